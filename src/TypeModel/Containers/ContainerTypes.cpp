/*
 * Hands out the type getters of the string map and its pair as a span over a static array.
 */
#include "TypeModel/Containers/ContainerTypes.h"

#include <array>

#include "TypeModel/Containers/StringValueDictionary.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> ContainerTypes()
{
    static const std::array TYPES = {
        &StringValueDictionary::StaticType,
        &StringValueDictionary::KeyValuePair::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
