#include "TypeModel/Authoring/AuthoringTypes.h"

#include <array>

#include "TypeModel/Authoring/BuildProfileDefinition.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> AuthoringTypes()
{
    static const std::array TYPES = {
        &BuildProfileDefinition::StaticType,
        &AndroidBuildProfileDefinition::StaticType,
        &IOSBuildProfileDefinition::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
