/*
 * Runs the push and pop transitions of a screen and reports their start and end. The base class
 * goes through PushStart and PushEnd, or PopStart and PopEnd, in one call. The tween version
 * begins in Play, waits a frame, starts its tweens in StartTweens, and then reaches End through
 * TweenFinished, OnUpdate or EndRunning, whichever comes first. A shared Run records one
 * transition, and its ended flag keeps the end from being reported twice.
 */
#include "Scripts/UI/Screens/ScreenTransitioners.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    UIScreenTransitioner, "Scripts.UIScreenTransitioner", Engine::Component,
    QUARRIN_FIELDS(Field<&UIScreenTransitioner::m_disableInputWhileTransitioning>("m_disableInputWhileTransitioning",
                                                                                  0),
                   Field<&UIScreenTransitioner::m_leaveTransitionIsPop>("m_leaveTransitionIsPop", 0),
                   Field<&UIScreenTransitioner::m_returnTransitionIsPush>("m_returnTransitionIsPush", 0),
                   Field<&UIScreenTransitioner::m_pushTransitionStarted>("m_pushTransitionStarted", 0),
                   Field<&UIScreenTransitioner::m_pushTransitionFinished>("m_pushTransitionFinished", 0),
                   Field<&UIScreenTransitioner::m_popTransitionStarted>("m_popTransitionStarted", 0),
                   Field<&UIScreenTransitioner::m_popTransitionFinished>("m_popTransitionFinished", 0)),
    QUARRIN_OPERATIONS(Operation<&UIScreenTransitioner::PlayPushTransition>("PlayPushTransition"),
                       Operation<&UIScreenTransitioner::PlayPopTransition>("PlayPopTransition")))

QUARRIN_DEFINE_COMPONENT(
    UIScreenTweenTransitioner, "Scripts.UIScreenTweenTransitioner", UIScreenTransitioner,
    QUARRIN_FIELDS(Field<&UIScreenTweenTransitioner::m_tweens>("m_tweens", 0)),
    QUARRIN_OPERATIONS(Operation<&UIScreenTweenTransitioner::Skip>("Skip"),
                       Operation<&UIScreenTweenTransitioner::CollectTweensInChildren>("CollectTweensInChildren")))

void UIScreenTransitioner::PushStart()
{
    m_isTransitioning = true;
    if (m_disableInputWhileTransitioning)
    {
        if (ScreenManager* manager = ScreenManager::Instance().Get())
        {
            manager->DisableInput("StartPushTransitionEvent");
            // Remembers that a block was really taken, so PushEnd releases it even if the setting
            // changes during the transition, and releases nothing when none was taken.
            m_holdsInputBlock = true;
        }
    }
    m_pushStarted.Raise();
    m_pushTransitionStarted.Invoke();
}

void UIScreenTransitioner::PushEnd()
{
    // The wired list comes before the one-shot callbacks at a push's end, after them at a pop's.
    m_pushTransitionFinished.Invoke();
    m_pushFinished.Raise();
    if (m_holdsInputBlock)
    {
        m_holdsInputBlock = false;
        if (ScreenManager* manager = ScreenManager::Instance().Get())
        {
            manager->EnableInput("FinishedPushTransitionEvent");
        }
    }
    // Cleared last, so the handlers of the end moment still see a transition in progress.
    m_isTransitioning = false;
}

// Unlike a push, a pop takes no input block.
void UIScreenTransitioner::PopStart()
{
    m_isTransitioning = true;
    m_popStarted.Raise();
    m_popTransitionStarted.Invoke();
}

void UIScreenTransitioner::PopEnd()
{
    m_popFinished.Raise();
    m_popTransitionFinished.Invoke();
    m_isTransitioning = false;
}

void UIScreenTransitioner::PlayPushTransition()
{
    PushStart();
    PushEnd();
}

void UIScreenTransitioner::PlayPopTransition()
{
    PopStart();
    PopEnd();
}

void UIScreenTransitioner::PlayLeaveTransition()
{
    if (m_leaveTransitionIsPop)
    {
        PlayPopTransition();
    }
}

void UIScreenTransitioner::PlayReturnTransition()
{
    if (m_returnTransitionIsPush)
    {
        PlayPushTransition();
    }
}

// ---------------------------------------------------------------------------

void UIScreenTweenTransitioner::OnCreate()
{
    // A list filled in beforehand is kept; the search runs when there is none.
    if (m_tweens.empty())
    {
        CollectTweensInChildren();
    }
}

void UIScreenTweenTransitioner::CollectTweensInChildren()
{
    m_tweens.clear();
    std::vector<Engine::UITweener*> found;
    Object().GetComponentsInChildren<Engine::UITweener>(found, true);
    for (Engine::UITweener* tween : found)
    {
        m_tweens.push_back(tween->HandleAs<Engine::UITweener>());
    }
}

void UIScreenTweenTransitioner::PlayPushTransition()
{
    Play(true);
}

void UIScreenTweenTransitioner::PlayPopTransition()
{
    Play(false);
}

void UIScreenTweenTransitioner::PlayLeaveTransition()
{
    if (m_leaveTransitionIsPop)
    {
        Play(false);
    }
}

void UIScreenTweenTransitioner::PlayReturnTransition()
{
    if (m_returnTransitionIsPush)
    {
        Play(true);
    }
}

void UIScreenTweenTransitioner::Play(bool push)
{
    // The old run has to end before PushStart, because m_holdsInputBlock can record just one block
    // and a second one taken on top would not be released.
    EndRunning();
    // The callbacks keep the Run they were made for, so a late report from an old transition finds
    // its own ended flag and does not touch the new one.
    auto run = std::make_shared<Run>();
    run->push = push;
    m_run = run;
    if (push)
    {
        PushStart();
    }
    else
    {
        PopStart();
    }

    for (const Engine::Handle<Engine::UITweener>& handle : m_tweens)
    {
        Engine::UITweener* tween = handle.Get();
        if (tween == nullptr)
        {
            continue;
        }
        ++run->pending;
        // A negative AmountPerDelta means the tween runs backwards. On a push, -0.5 gives true ==
        // true and is toggled, while 0.5 is left alone; on a pop it is the reverse. The reset
        // follows, with the new direction in place.
        if ((tween->AmountPerDelta() < 0.0F) == push)
        {
            tween->Toggle();
        }
        tween->ResetToBeginning();
    }
    // With no live tween, or on a hidden object, the start and the end are both reported before
    // this call returns.
    if (run->pending == 0 || !Object().ActiveInHierarchy())
    {
        End(run);
        return;
    }
    // A handle and not this, since the component may be destroyed while the routine waits.
    Engine::Handle<UIScreenTweenTransitioner> self = HandleAs<UIScreenTweenTransitioner>();
    StartRoutine(EngineLib::Coroutines::DelayAfterOneFrame(
        [self, run]
        {
            if (UIScreenTweenTransitioner* alive = self.Get())
            {
                alive->StartTweens(run);
            }
        }));
}

void UIScreenTweenTransitioner::StartTweens(const std::shared_ptr<Run>& run)
{
    if (run->ended)
    {
        return;
    }
    int started = 0;
    for (const Engine::Handle<Engine::UITweener>& handle : m_tweens)
    {
        Engine::UITweener* tween = handle.Get();
        if (tween == nullptr)
        {
            continue;
        }
        Engine::Handle<UIScreenTweenTransitioner> self = HandleAs<UIScreenTweenTransitioner>();
        tween->AddOnFinished(
            [self, run]
            {
                if (UIScreenTweenTransitioner* alive = self.Get())
                {
                    alive->TweenFinished(run);
                }
            });
        tween->Play(run->push);
        ++started;
    }
    // Counted anew, as tweens can be destroyed during the wait: if Play counted 3 and one is gone,
    // 2 finishes must end the run.
    run->pending = started;
    // From here on OnUpdate may end the run. Earlier it would find no tween playing yet and end it
    // too soon.
    run->playing = true;
    if (started == 0)
    {
        End(run);
    }
}

void UIScreenTweenTransitioner::TweenFinished(const std::shared_ptr<Run>& run)
{
    if (run->ended)
    {
        return;
    }
    if (--run->pending <= 0)
    {
        End(run);
    }
}

void UIScreenTweenTransitioner::OnUpdate()
{
    // A tween that was destroyed or stopped from outside never reports its end: when none plays any more, the
    // transition is over.
    const std::shared_ptr<Run> run = m_run;
    if (run == nullptr || run->ended || !run->playing)
    {
        return;
    }
    for (const Engine::Handle<Engine::UITweener>& handle : m_tweens)
    {
        if (Engine::UITweener* tween = handle.Get(); tween != nullptr && tween->IsPlaying())
        {
            return;
        }
    }
    End(run);
}

void UIScreenTweenTransitioner::Skip()
{
    for (const Engine::Handle<Engine::UITweener>& handle : m_tweens)
    {
        if (Engine::UITweener* tween = handle.Get(); tween != nullptr && tween->IsPlaying())
        {
            tween->Finish();
        }
    }
    // Ends a run that the loop did not, such as one still in its one-frame wait, when its tweens
    // do not play yet.
    EndRunning();
}

// Without this, a push cut off by hiding the screen would keep its input block, since PushEnd is
// what releases it.
void UIScreenTweenTransitioner::OnDisable()
{
    EndRunning();
}

void UIScreenTweenTransitioner::OnDestroy()
{
    EndRunning();
}

void UIScreenTweenTransitioner::EndRunning()
{
    // A copy: End forgets the running transition.
    if (const std::shared_ptr<Run> run = m_run)
    {
        End(run);
    }
}

void UIScreenTweenTransitioner::End(const std::shared_ptr<Run>& run)
{
    if (run->ended)
    {
        return;
    }
    run->ended = true;
    // Cleared before the end is reported, so a handler that starts a new transition does not have
    // its run wiped afterwards. run is still read below, so callers pass a pointer of their own
    // and not m_run.
    if (m_run == run)
    {
        m_run = nullptr;
    }
    if (run->push)
    {
        PushEnd();
    }
    else
    {
        PopEnd();
    }
}

} // namespace Scripts
