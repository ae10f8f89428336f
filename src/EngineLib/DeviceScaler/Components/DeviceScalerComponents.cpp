#include "EngineLib/DeviceScaler/Components/DeviceScalerComponents.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(DeviceScalerComponent, "EngineLib.DeviceScalerComponent", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(CameraOrthographicDeviceScaler, "EngineLib.CameraOrthographicDeviceScaler",
                         DeviceScalerComponent,
                         QUARRIN_FIELDS(Field<&CameraOrthographicDeviceScaler::m_camera>("m_camera", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ComicTemplateScaleDeviceScaler, "EngineLib.ComicTemplateScaleDeviceScaler",
                         DeviceScalerComponent, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

void DeviceScalerComponent::OnEnable()
{
    const int generation = ++m_generation;
    Engine::Handle<DeviceScalerComponent> self = HandleAs<DeviceScalerComponent>();
    PostLoad::RegisterPostLoadCallback(
        [self, generation]
        {
            DeviceScalerComponent* component = self.Get();
            if (component == nullptr || !component->IsActiveAndEnabled() || component->m_generation != generation ||
                component->m_key >= 0)
            {
                return;
            }
            if (auto manager = Core::Systems::GameSystems::Get<IDeviceScalerManager>())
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
    ++m_generation;
    if (m_key < 0)
    {
        return;
    }
    if (auto manager = Core::Systems::GameSystems::Get<IDeviceScalerManager>())
    {
        manager->UnregisterForDeviceScalingChanges(m_key);
    }
    m_key = -1;
}

void CameraOrthographicDeviceScaler::OnCreate()
{
    if (!m_camera)
    {
        if (auto* camera = Object().GetComponent<Engine::Camera>())
        {
            m_camera = camera->HandleAs<Engine::Camera>();
        }
    }
    if (Engine::Camera* camera = m_camera.Get())
    {
        m_initialSize = camera->orthographicSize;
    }
}

void CameraOrthographicDeviceScaler::OnDeviceScalingChanged(const DeviceRow& row)
{
    Engine::Camera* camera = m_camera.Get();
    if (camera == nullptr || !camera->orthographic)
    {
        return;
    }
    const bool scaled = row != nullptr && row->orthographicMod.has_value();
    camera->orthographicSize = scaled ? m_initialSize * *row->orthographicMod : m_initialSize;
}

void ComicTemplateScaleDeviceScaler::OnDeviceScalingChanged(const DeviceRow& row)
{
    const bool scaled = row != nullptr && row->comicTemplateScaleMod.has_value();
    Object().GetTransform().SetLocalScale(glm::vec3(scaled ? *row->comicTemplateScaleMod : 1.0F));
}

} // namespace EngineLib
