/*
 * Fits scene objects to the device row in force. OnCreate finds the component to adjust and, for
 * cameras and UI roots, remembers its starting values; OnEnable then queues a registration with
 * the device scaler manager for when loading is over, and the manager hands rows to
 * OnDeviceScalingChanged until OnDisable withdraws the key. Sizes are worked out from the
 * remembered values, not the current ones, so successive rows do not build on each other.
 * UIScreenSizeReference ignores the row's contents and measures the picture instead, on updates as
 * well.
 */
#include "EngineLib/DeviceScaler/Components/DeviceScalerComponents.h"

#include "CoreLib/Systems/GameSystems.h"
#include <cmath>

#include "Engine/Frame/Display.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"

namespace EngineLib
{

// Of the members, only the handles are listed as fields. The initial sizes are left out, since
// OnCreate reads them from the live component.
QUARRIN_DEFINE_COMPONENT(DeviceScalerComponent, "EngineLib.DeviceScalerComponent", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(CameraOrthographicDeviceScaler, "EngineLib.CameraOrthographicDeviceScaler",
                         DeviceScalerComponent,
                         QUARRIN_FIELDS(Field<&CameraOrthographicDeviceScaler::m_camera>("m_camera", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ComicTemplateScaleDeviceScaler, "EngineLib.ComicTemplateScaleDeviceScaler",
                         DeviceScalerComponent, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIRootDeviceScaler, "EngineLib.UIRootDeviceScaler", DeviceScalerComponent,
                         QUARRIN_FIELDS(Field<&UIRootDeviceScaler::m_root>("m_root", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(PostProcessingLayerDeviceScaler, "EngineLib.PostProcessingLayerDeviceScaler",
                         DeviceScalerComponent,
                         QUARRIN_FIELDS(Field<&PostProcessingLayerDeviceScaler::m_layer>("m_layer", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIScreenSizeReference, "EngineLib.UIScreenSizeReference", DeviceScalerComponent,
                         QUARRIN_FIELDS(Field<&UIScreenSizeReference::m_widget>("m_widget", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIScreenSizeReference::Execute>("Execute")))

void DeviceScalerComponent::OnEnable()
{
    // Marks this enabling. Enable, disable and enable again before loading ends gives generations
    // 1, 2 and 3 and leaves two callbacks queued: the one holding 1 is dropped and the one holding
    // 3 registers.
    const int generation = ++m_generation;
    // The callbacks hold a handle instead of `this`, because the component may be destroyed before
    // they run; the handle then reads as null.
    Engine::Handle<DeviceScalerComponent> self = HandleAs<DeviceScalerComponent>();
    PostLoad::RegisterPostLoadCallback(
        [self, generation]
        {
            DeviceScalerComponent* component = self.Get();
            // By now the component may be gone, disabled, enabled anew or already registered, and
            // in each case this callback must do nothing. A key of 0 or above means registered.
            if (component == nullptr || !component->IsActiveAndEnabled() || component->m_generation != generation ||
                component->m_key >= 0)
            {
                return;
            }
            // A client without a display has no manager (tests, tools): the component then keeps what it has.
            std::shared_ptr<IDeviceScalerManager> manager;
            if (Core::Systems::GameSystems::TryGet(manager) && manager != nullptr)
            {
                component->m_key = manager->RegisterForDeviceScalingChanges(
                    [self](const DeviceRow& row)
                    {
                        if (DeviceScalerComponent* target = self.Get())
                        {
                            target->OnDeviceScalingChanged(row);
                        }
                    });
            }
        });
}

void DeviceScalerComponent::OnDisable()
{
    // Done even when nothing is registered yet, so that a callback still queued from OnEnable
    // finds another generation and gives up.
    ++m_generation;
    if (m_key < 0)
    {
        return;
    }
    // The manager is looked up again, not kept, since it may have gone in the meantime. The key is
    // cleared either way, which lets the next enabling register.
    std::shared_ptr<IDeviceScalerManager> manager;
    if (Core::Systems::GameSystems::TryGet(manager) && manager != nullptr)
    {
        manager->UnregisterForDeviceScalingChanges(m_key);
    }
    m_key = -1;
}

void CameraOrthographicDeviceScaler::OnCreate()
{
    // A handle that is already set wins; only an empty one falls back to the camera on the same
    // object.
    if (!m_camera)
    {
        if (auto* camera = Object().GetComponent<Engine::Camera>())
        {
            m_camera = camera->HandleAs<Engine::Camera>();
        }
    }
    if (Engine::Camera* camera = m_camera.Get())
    {
        // Read here, before registration, so it is the size that no row has touched yet.
        m_initialSize = camera->orthographicSize;
    }
}

void CameraOrthographicDeviceScaler::OnDeviceScalingChanged(const DeviceRow& row)
{
    // A perspective camera is left alone, as its orthographic size has no effect.
    Engine::Camera* camera = m_camera.Get();
    if (camera == nullptr || !camera->orthographic)
    {
        return;
    }
    const bool scaled = row != nullptr && row->orthographicMod.has_value();
    // From an initial size of 5, a factor of 1.2 gives 6 and a later row with 1.5 gives 7.5, not
    // 9. A row without the factor brings back 5.
    camera->orthographicSize = scaled ? m_initialSize * *row->orthographicMod : m_initialSize;
}

void ComicTemplateScaleDeviceScaler::OnDeviceScalingChanged(const DeviceRow& row)
{
    const bool scaled = row != nullptr && row->comicTemplateScaleMod.has_value();
    // Replaces the local scale outright on all three axes: a factor of 0.8 gives 0.8 on each, and
    // no factor gives 1, whatever the object's scale was before.
    Object().GetTransform().SetLocalScale(glm::vec3(scaled ? *row->comicTemplateScaleMod : 1.0F));
}

void UIRootDeviceScaler::OnCreate()
{
    if (!m_root)
    {
        if (auto* root = Object().GetComponent<Engine::UIRoot>())
        {
            m_root = root->HandleAs<Engine::UIRoot>();
        }
    }
    if (const Engine::UIRoot* root = m_root.Get())
    {
        // Both sizes are kept because a row that gives no full resolution must restore them
        // together.
        m_initialWidth = root->manualWidth;
        m_initialHeight = root->manualHeight;
    }
}

void UIRootDeviceScaler::OnDeviceScalingChanged(const DeviceRow& row)
{
    Engine::UIRoot* root = m_root.Get();
    if (root == nullptr)
    {
        return;
    }
    // Width and height count only as a pair. With an initial 1280 by 720, a row giving only a
    // width of 1920 leaves 1280 by 720, so the two sources never mix.
    const bool manual = row != nullptr && row->uiResolutionWidth.has_value() && row->uiResolutionHeight.has_value();
    root->manualWidth = manual ? *row->uiResolutionWidth : m_initialWidth;
    root->manualHeight = manual ? *row->uiResolutionHeight : m_initialHeight;
}

// No starting state is remembered here: the layer's own enabled flag is overwritten by the first
// call, whether or not there is a row.
void PostProcessingLayerDeviceScaler::OnCreate()
{
    if (!m_layer)
    {
        if (auto* layer = Object().GetComponent<Engine::PostProcessingLayer>())
        {
            m_layer = layer->HandleAs<Engine::PostProcessingLayer>();
        }
    }
}

void PostProcessingLayerDeviceScaler::OnDeviceScalingChanged(const DeviceRow& row)
{
    if (Engine::PostProcessingLayer* layer = m_layer.Get())
    {
        layer->SetEnabled(row != nullptr && row->enablePostProcess.value_or(false));
    }
}

void UIScreenSizeReference::OnCreate()
{
    if (!m_widget)
    {
        if (auto* widget = Object().GetComponent<Engine::UIWidget>())
        {
            m_widget = widget->HandleAs<Engine::UIWidget>();
        }
    }
}

// Measured again on each update, because the picture can change size without a new device row
// being applied.
void UIScreenSizeReference::OnUpdate()
{
    if (m_widget)
    {
        Execute();
    }
}

void UIScreenSizeReference::OnParentChanged()
{
    // A new parent may sit under another root.
    m_uiRoot = {};
    Execute();
}

void UIScreenSizeReference::OnDeviceScalingChanged(const DeviceRow& /*row*/)
{
    Execute();
}

void UIScreenSizeReference::Execute()
{
    Engine::UIWidget* widget = m_widget.Get();
    if (widget == nullptr)
    {
        return;
    }
    // The root is searched for only while the handle is empty, which includes the case where the
    // cached root has been destroyed.
    if (!m_uiRoot)
    {
        if (auto* root = Object().GetComponentInParent<Engine::UIRoot>())
        {
            m_uiRoot = root->HandleAs<Engine::UIRoot>();
        }
    }
    const glm::vec2 screen(Engine::PictureSize(Manager().Services()));
    // The sizes are divisors below, so an empty picture leaves the widget as it was.
    if (screen.x <= 0.0F || screen.y <= 0.0F)
    {
        return;
    }
    // A desktop window has no unsafe edges: its safe area is the whole picture.
    const glm::vec2 safe = screen;
    const Engine::UIRoot* root = m_uiRoot.Get();
    // Converts pixels to UI units: a pixel scale of 2 gives 0.5. Without a root, or with a scale
    // that is not positive, one pixel counts as one unit.
    const float adjustment = root != nullptr && root->PixelScale() > 0.0F ? 1.0F / root->PixelScale() : 1.0F;
    // The anchors are switched off first, so that the size and position set below are not tied to
    // other edges.
    widget->leftAnchor.enabled = widget->rightAnchor.enabled = false;
    widget->bottomAnchor.enabled = widget->topAnchor.enabled = false;
    // Rounded up so that the widget never falls short of the picture by a fraction: 1921 by 1080
    // pixels at a pixel scale of 2 is 960.5 by 540 units and becomes 961 by 540.
    widget->SetDimensions(std::ceil(safe.x / screen.x * adjustment * screen.x),
                          std::ceil(safe.y / screen.y * adjustment * screen.y));
    Object().GetTransform().SetLocalPosition(glm::vec3(0.0F));
}

} // namespace EngineLib
