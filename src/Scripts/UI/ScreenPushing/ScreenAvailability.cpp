/*
 * Sets an object active or inactive by whether the screen manager knows a named screen. The check
 * runs at start and again after loading, so the later answer wins.
 */
#include "Scripts/UI/ScreenPushing/ScreenAvailability.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(ShowWhenScreenExists, "Scripts.ShowWhenScreenExists", Engine::Component,
                         QUARRIN_FIELDS(Field<&ShowWhenScreenExists::m_screenName>("m_screenName", 0),
                                        Field<&ShowWhenScreenExists::m_target>("m_target", 0)),
                         QUARRIN_OPERATIONS())

void ShowWhenScreenExists::OnStart()
{
    Apply();
    std::weak_ptr<bool> alive = m_alive;
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [this, alive]
        {
            // Applying again can also bring back a target that the first check hid, even the
            // component's own object, since this callback is skipped only once the component is
            // destroyed.
            if (!alive.expired())
            {
                Apply();
            }
        });
}

void ShowWhenScreenExists::Apply()
{
    Engine::SceneObject* target = m_target.Get() != nullptr ? m_target.Get() : &Object();
    target->SetActive(ScreenManager::HasScreen(m_screenName));
}

} // namespace Scripts
