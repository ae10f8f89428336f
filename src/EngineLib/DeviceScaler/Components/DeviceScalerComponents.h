#pragma once
/// Scene components that adjust one sibling to the applied device row: a
/// camera's orthographic size and a comic template's scale.
///
/// Each registers with the device scaler once loading has completed (or at
/// once when it has), which applies the current row to it at once and every
/// later row as it is applied; disabling unregisters it. Without a row, or
/// with the row's factor absent, the value the component remembered stays.

#include "Engine/Render/Camera.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"

namespace EngineLib
{

class DeviceScalerComponent : public Engine::Component
{
    QUARRIN_COMPONENT(DeviceScalerComponent)

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnDeviceScalingChanged(const DeviceRow& row) = 0;

private:
    int m_key = -1;
    // Enabling again before the load ends must not register twice.
    int m_generation = 0;
};

class CameraOrthographicDeviceScaler : public DeviceScalerComponent
{
    QUARRIN_COMPONENT(CameraOrthographicDeviceScaler)

public:
    Engine::Handle<Engine::Camera> m_camera;
    /// The camera's orthographic size when the component was made; 1 before that.
    float m_initialSize = 1.0F;

protected:
    void OnCreate() override;
    void OnDeviceScalingChanged(const DeviceRow& row) override;
};

class ComicTemplateScaleDeviceScaler : public DeviceScalerComponent
{
    QUARRIN_COMPONENT(ComicTemplateScaleDeviceScaler)

protected:
    void OnDeviceScalingChanged(const DeviceRow& row) override;
};

} // namespace EngineLib
