/*
 * Lists the localisation record types for the registry that KnownTypes joins together.
 */
#include "TypeModel/Localisation/LocalisationTypes.h"

#include <array>

#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace Core::Data
{

std::span<const Core::Fields::TypeGetter> LocalisationTypes()
{
    static const std::array TYPES = {
        &TextData::StaticType,
        &LanguageData::StaticType,
        &DeviceScalerDataDefinition::StaticType,
    };
    // The array is static, so the returned span does not outlive what it points to.
    return TYPES;
}

} // namespace Core::Data
