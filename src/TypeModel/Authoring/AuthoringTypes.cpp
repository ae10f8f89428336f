/*
 * Gathers the type getters of the build profiles, the root document and its file entries into one
 * table.
 */
#include "TypeModel/Authoring/AuthoringTypes.h"

#include <array>

#include "TypeModel/Authoring/BuildProfileDefinition.h"
#include "TypeModel/Authoring/RootData.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> AuthoringTypes()
{
    // Static because the returned span merely points at the array.
    static const std::array TYPES = {
        &BuildProfileDefinition::StaticType,
        &AndroidBuildProfileDefinition::StaticType,
        &IOSBuildProfileDefinition::StaticType,
        &RootData::StaticType,
        &FileDefinition::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
