/*
 * Binds the seventeen members of a device-quality level to their data names and field numbers, on
 * top of NamedResource. The members that hold numbers or the post-processing flag are optional, so
 * a value that is not set can be told apart from 0 or false.
 */
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"

namespace Core::Data
{

// The field numbers follow the order of the members in the struct. Each number is written out, so
// moving an entry does not renumber it. The screen height is text while the interface sizes are
// optional integers, so code that reads them must treat the two differently.
QUARRIN_DEFINE_RECORD(
    DeviceScalerDataDefinition, "Core.Data.DeviceScalerDataDefinition", NamedResource,
    {Field<&DeviceScalerDataDefinition::deviceId>("deviceId", 1),
     Field<&DeviceScalerDataDefinition::memory>("memory", 2),
     Field<&DeviceScalerDataDefinition::platform>("platform", 3), Field<&DeviceScalerDataDefinition::GPU>("GPU", 4),
     Field<&DeviceScalerDataDefinition::graphicsMemory>("graphicsMemory", 5),
     Field<&DeviceScalerDataDefinition::lower>("lower", 6), Field<&DeviceScalerDataDefinition::higher>("higher", 7),
     Field<&DeviceScalerDataDefinition::targetFPS>("targetFPS", 8),
     Field<&DeviceScalerDataDefinition::qualitySettingsName>("qualitySettingsName", 9),
     Field<&DeviceScalerDataDefinition::screenResolutionHeight>("screenResolutionHeight", 10),
     Field<&DeviceScalerDataDefinition::uiResolutionWidth>("uiResolutionWidth", 11),
     Field<&DeviceScalerDataDefinition::uiResolutionHeight>("uiResolutionHeight", 12),
     Field<&DeviceScalerDataDefinition::orthographicMod>("orthographicMod", 13),
     Field<&DeviceScalerDataDefinition::comicTemplateScaleMod>("comicTemplateScaleMod", 14),
     Field<&DeviceScalerDataDefinition::uiResolutionWidthAdjustment>("uiResolutionWidthAdjustment", 15),
     Field<&DeviceScalerDataDefinition::uiResolutionHeightAdjustment>("uiResolutionHeightAdjustment", 16),
     Field<&DeviceScalerDataDefinition::enablePostProcess>("enablePostProcess", 17)})

} // namespace Core::Data
