/*
 * Hands out the record type getters as a span over a static array, which outlives the call.
 */
#include "CoreLib/Random/RandomTypes.h"

#include <array>

#include "CoreLib/Random/DebugCoreRandom.h"

namespace Core
{

std::span<const Fields::TypeGetter> RandomTypes()
{
    static const std::array TYPES = {
        &DebugRandomLog::StaticType,
    };
    return TYPES;
}

} // namespace Core
