#pragma once
/// The root component of a tutorial's template; the manager's running copy of
/// the template carries it too, beside the graph that drives the tutorial.
/// It keeps a log of what happened to the copy (started, ended), for
/// inspection.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Templates/ComponentType.h"

namespace Scripts
{

class Tutorial final : public Engine::Component
{
    QUARRIN_COMPONENT(Tutorial)

public:
    enum class TutorialState : std::int32_t
    {
        Unknown = 0,
        Active = 1,
        Completed = 2,
    };
    struct TutorialEvent
    {
        std::string eventName;
        std::int64_t frameReceived = 0;
    };

    TutorialState State() const { return m_state; }
    void UpdateState(TutorialState state) { m_state = state; }
    void SendEvent(const std::string& eventName);
    const std::vector<TutorialEvent>& EventLog() const { return m_eventLog; }
    /// The tutorial's name: its template's object name, which every copy carries.
    const std::string& Name() const;
    /// For trying the tutorial out again from its first state (UserGuideManager::Debug_RestartTutorial).
    void Debug_RestartTutorial();

private:
    TutorialState m_state = TutorialState::Unknown;
    std::vector<TutorialEvent> m_eventLog;
};

} // namespace Scripts
