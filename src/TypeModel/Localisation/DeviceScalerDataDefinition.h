#pragma once
/// One device-quality level of the device scaler.
///
/// A level is chosen for a device by `deviceId` (the model or the start of
/// one; empty means any), `platform`, and the least `memory` and
/// `graphicsMemory` in megabytes where these are set; `lower` and `higher`
/// chain the levels. The rest says what the level applies: the engine quality
/// level, the screen height (a decimal number as text; empty keeps the
/// screen's own), the frame-rate target, post-processing, and the factors of
/// the user interface, the camera and the comic templates.

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct DeviceScalerDataDefinition : NamedResource
{
    QUARRIN_RECORD(DeviceScalerDataDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 103;
    static constexpr std::int32_t ROOT_DATA_ID = 7;
    static constexpr std::string_view ITEM_NAME = "device";

    Core::RecordText deviceId;
    std::optional<std::int32_t> memory;
    Core::RecordText platform;
    Core::RecordText GPU;
    std::optional<std::int32_t> graphicsMemory;
    Core::RecordText lower;
    Core::RecordText higher;
    std::optional<std::int32_t> targetFPS;
    Core::RecordText qualitySettingsName;
    Core::RecordText screenResolutionHeight;
    std::optional<std::int32_t> uiResolutionWidth;
    std::optional<std::int32_t> uiResolutionHeight;
    std::optional<float> orthographicMod;
    std::optional<float> comicTemplateScaleMod;
    std::optional<std::int32_t> uiResolutionWidthAdjustment;
    std::optional<std::int32_t> uiResolutionHeightAdjustment;
    std::optional<bool> enablePostProcess;
};

} // namespace Core::Data
