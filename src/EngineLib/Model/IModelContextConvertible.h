#pragma once
/// An object that a display model can show as a whole: its values under text
/// keys, written into a context as one write per entry.

#include "CoreLib/Values/Value.h"

namespace EngineLib
{

class IModelContextConvertible
{
public:
    virtual ~IModelContextConvertible() = default;

    virtual const Core::ValueMap& ToDictionary() = 0;
};

} // namespace EngineLib
