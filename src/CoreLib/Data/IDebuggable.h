#pragma once
/// A thing that can give a snapshot of its state for diagnostics: the sync
/// log reads systems through it, and a generator answers it too.

#include "CoreLib/Values/Value.h"

namespace Core
{

class IDebuggable
{
public:
    virtual ~IDebuggable() = default;
    virtual ValueMap ToDebugObject() const = 0;
};

} // namespace Core
