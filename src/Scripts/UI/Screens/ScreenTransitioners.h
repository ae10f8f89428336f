#pragma once
/// The transition components of screens.
///
/// UIScreenTransitioner ends each transition in the call that starts it; it
/// blocks input from the start to the end of a push and forwards the four
/// moments to call lists that the template wires. UIScreenTweenTransitioner
/// plays the screen's tweens forward on a push and in reverse on a pop, and
/// ends when the last of them has finished.
///
/// Every transition ends: one with no tween to play ends at once, and so does
/// one whose component is skipped, hidden or destroyed while it runs, or whose
/// tweens have all stopped without finishing. A transition started while
/// another runs ends the other first.

#include <memory>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Templates/CallList.h"
#include "Engine/Widgets/UITweener.h"
#include "Scripts/UI/Screens/IScreenTransitioner.h"

namespace Scripts
{

class UIScreenTransitioner : public Engine::Component, public IScreenTransitioner
{
    QUARRIN_COMPONENT(UIScreenTransitioner)

public:
    bool m_disableInputWhileTransitioning = true;
    bool m_leaveTransitionIsPop = false;
    bool m_returnTransitionIsPush = false;
    Engine::CallList m_pushTransitionStarted;
    Engine::CallList m_pushTransitionFinished;
    Engine::CallList m_popTransitionStarted;
    Engine::CallList m_popTransitionFinished;

    bool isTransitioning() const override { return m_isTransitioning; }
    OneShotEvent& pushTransitionStartedEvent() override { return m_pushStarted; }
    OneShotEvent& pushTransitionFinishedEvent() override { return m_pushFinished; }
    OneShotEvent& popTransitionStartedEvent() override { return m_popStarted; }
    OneShotEvent& popTransitionFinishedEvent() override { return m_popFinished; }

    void PlayPushTransition() override;
    void PlayPopTransition() override;
    void PlayLeaveTransition() override;
    void PlayReturnTransition() override;
    void Skip() override {}

protected:
    void PushStart();
    void PushEnd();
    void PopStart();
    void PopEnd();

    bool m_isTransitioning = false;
    /// The push holds an input block until its end.
    bool m_holdsInputBlock = false;

private:
    OneShotEvent m_pushStarted;
    OneShotEvent m_pushFinished;
    OneShotEvent m_popStarted;
    OneShotEvent m_popFinished;
};

class UIScreenTweenTransitioner final : public UIScreenTransitioner
{
    QUARRIN_COMPONENT(UIScreenTweenTransitioner)

public:
    std::vector<Engine::Handle<Engine::UITweener>> m_tweens;

    void PlayPushTransition() override;
    void PlayPopTransition() override;
    void PlayLeaveTransition() override;
    void PlayReturnTransition() override;
    /// Every running tween jumps to its end; a transition in progress ends with it.
    void Skip() override;
    /// Takes the tweens of the object and its children, inactive ones included.
    void CollectTweensInChildren();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Run
    {
        bool push = true;
        int pending = 0;
        bool playing = false;
        bool ended = false;
    };

    void Play(bool push);
    void StartTweens(const std::shared_ptr<Run>& run);
    void TweenFinished(const std::shared_ptr<Run>& run);
    /// The end moment of the running transition, at most once.
    void End(const std::shared_ptr<Run>& run);
    void EndRunning();

    std::shared_ptr<Run> m_run;
};

} // namespace Scripts
