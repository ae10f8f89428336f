/*
 * Logs a tutorial's events with the frame they came in, and passes a debug restart on to the user
 * guide manager.
 */
#include "Scripts/Tutorial/Tutorial.h"

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/Tutorial/UserGuideManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(Tutorial, "Scripts.Tutorial", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&Tutorial::Debug_RestartTutorial>("Debug_RestartTutorial")))

void Tutorial::SendEvent(const std::string& eventName)
{
    // Entries stay in the order sent, and repeats are kept.
    m_eventLog.push_back({eventName, Manager().Clock().frameCount});
}

void Tutorial::Debug_RestartTutorial()
{
    // Without a manager the restart does nothing.
    if (UserGuideManager* guide = FindUserGuide())
    {
        guide->Debug_RestartTutorial(this);
    }
}

const std::string& Tutorial::Name() const
{
    return Object().Name();
}

} // namespace Scripts
