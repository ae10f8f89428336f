/*
 * Lists the type getters of BoostMap and its BoostInstance in a static array, so the returned span
 * stays valid.
 */
#include "CoreLib/Boosts/BoostTypes.h"

#include <array>

#include "CoreLib/Boosts/BoostMap.h"

namespace Core
{

std::span<const Fields::TypeGetter> BoostTypes()
{
    static const std::array TYPES = {
        &BoostMap::StaticType,
        &BoostMap::BoostInstance::StaticType,
    };
    return TYPES;
}

} // namespace Core
