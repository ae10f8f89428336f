#pragma once
/// Scene components that adjust one sibling to the applied device row: a
/// camera's orthographic size, a comic template's scale, a UI root's design
/// size, a camera's post-processing; and one that sizes a widget to the
/// screen's safe area.
///
/// Each registers with the device scaler once loading has completed (or at
/// once when it has), which applies the current row to it at once and every
/// later row as it is applied; disabling unregisters it. Without a row, or
/// with the row's factor absent, the value the component remembered stays.

#include "Engine/Render/Camera.h"
#include "Engine/Render/PostProcessingLayer.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UIWidget.h"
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

class UIRootDeviceScaler : public DeviceScalerComponent
{
    QUARRIN_COMPONENT(UIRootDeviceScaler)

public:
    Engine::Handle<Engine::UIRoot> m_root;
    int m_initialWidth = 0;
    int m_initialHeight = 0;

protected:
    void OnCreate() override;
    void OnDeviceScalingChanged(const DeviceRow& row) override;
};

/// Turns the post-processing layer on only where the device row asks for it: off when the row leaves it
/// out, and off without a row.
class PostProcessingLayerDeviceScaler : public DeviceScalerComponent
{
    QUARRIN_COMPONENT(PostProcessingLayerDeviceScaler)

public:
    Engine::Handle<Engine::PostProcessingLayer> m_layer;

protected:
    void OnCreate() override;
    void OnDeviceScalingChanged(const DeviceRow& row) override;
};

/// Keeps its widget the size of the screen's safe area in the UI's units,
/// anchored nowhere and centred on its parent.
class UIScreenSizeReference : public DeviceScalerComponent
{
    QUARRIN_COMPONENT(UIScreenSizeReference)

public:
    Engine::Handle<Engine::UIWidget> m_widget;
    void Execute();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnParentChanged() override;
    void OnDeviceScalingChanged(const DeviceRow& row) override;

private:
    Engine::Handle<Engine::UIRoot> m_uiRoot;
};

} // namespace EngineLib
