#pragma once
/// The failure of a local store: a read or write that did not happen. The
/// stored state is as it was before the call.

#include <stdexcept>

namespace Core
{

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Core
