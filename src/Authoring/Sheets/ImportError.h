#pragma once
/// The one failure of the content tools: malformed or inconsistent input. Its
/// message names the file, the line or cell, and what was expected there.
#include <stdexcept>
#include <string>

namespace Core::Data
{

class ImportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Core::Data
