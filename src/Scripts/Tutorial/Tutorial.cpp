#include "Scripts/Tutorial/Tutorial.h"

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(Tutorial, "Scripts.Tutorial", Engine::Component, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

void Tutorial::SendEvent(const std::string& eventName)
{
    m_eventLog.push_back({eventName, Manager().Clock().frameCount});
}

const std::string& Tutorial::Name() const
{
    return Object().Name();
}

} // namespace Scripts
