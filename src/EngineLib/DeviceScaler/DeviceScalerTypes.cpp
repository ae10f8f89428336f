/*
 * Lists the type getters of the device scaling components in a fixed table and hands it out as a
 * view.
 */
#include "EngineLib/DeviceScaler/DeviceScalerTypes.h"

#include "EngineLib/DeviceScaler/Components/DeviceScalerComponents.h"

namespace EngineLib
{

std::span<const Engine::ComponentTypeGetter> DeviceScalerComponentTypes()
{
    // The span does not own its elements, so the table must be static to outlive the call.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &DeviceScalerComponent::StaticComponentType,          &CameraOrthographicDeviceScaler::StaticComponentType,
        &ComicTemplateScaleDeviceScaler::StaticComponentType, &UIRootDeviceScaler::StaticComponentType,
        &UIScreenSizeReference::StaticComponentType,          &PostProcessingLayerDeviceScaler::StaticComponentType,
    };
    return TYPES;
}

} // namespace EngineLib
