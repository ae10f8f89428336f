/*
 * Plays tweens in answer to model values, through two views that listen on a search key. One runs
 * a list of tweens around a countdown, with separate settings for its beginning, its running out
 * and the case where no time is left. The other plays a single tween forward on a change and can
 * turn it back once it has finished, at once or after a delay. Both keep the delay routine they
 * started, because it has to be stopped before another one begins and when the view ends or is
 * disabled.
 */
#include "ModelBinding/Views/UIModelAnimatedViews.h"

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"

namespace ModelBinding
{

// ---------------------------------------------------------------------------
// Tweens by timer and on change

void UIModelTweenByTimer::Play(const TweenSettings& settings)
{
    for (const auto& handle : tweens)
    {
        Engine::UITweener* tween = handle.Get();
        // An empty handle is skipped, so the remaining tweens still play.
        if (tween == nullptr)
        {
            continue;
        }
        if (settings.playForward)
        {
            tween->PlayForward();
            continue;
        }
        // A tween still stepping forward is toggled before it is sent back; one that already steps
        // backward only gets PlayReverse.
        if (tween->AmountPerDelta() > 0.0F)
        {
            tween->Toggle();
        }
        tween->PlayReverse();
    }
}

void UIModelTweenByTimer::Start(double secondsRemaining)
{
    // The old countdown goes first, otherwise its end would play m_timeElapsed in the middle of
    // the new one.
    StopRoutine(m_elapsed);
    m_elapsed = {};
    if (secondsRemaining <= 0.0)
    {
        Play(m_timerNotProgressing);
        return;
    }
    Play(m_timerProgressing);
    // With 2.5 seconds left, m_timerProgressing plays now and m_timeElapsed 2.5 seconds later. The
    // callback holds a bare this, so the routine must not outlive the view; EndView stops it.
    m_elapsed = StartRoutine(
        EngineLib::Coroutines::DelayAfterTime(static_cast<float>(secondsRemaining), [this] { Play(m_timeElapsed); }));
}

void UIModelTweenByTimer::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                // A time span is tried before a plain number. Its remainder is
                                // divided by 1000.0 to give the seconds Start expects, so 2500
                                // becomes 2.5. A value of neither kind leaves a running countdown
                                // alone.
                                if (auto span = value.GetObject<DeltaTime>())
                                {
                                    Start(static_cast<double>(span->TimeRemaining(clock->UtcNowMilliseconds())) /
                                          1000.0);
                                    return;
                                }
                                if (auto seconds = EngineLib::ModelContextUtility::UnBox<float>(value, false))
                                {
                                    Start(*seconds);
                                }
                            });
}

void UIModelTweenByTimer::EndView()
{
    StopRoutine(m_elapsed);
    m_elapsed = {};
    ModelKeySearchView::EndView();
}

void UIModelTweenOnChangeView::OnStart()
{
    Engine::UITweener* tween = m_tweener.Get();
    if (m_playReverseWhenDone && tween != nullptr)
    {
        // The callback holds a handle to the view instead of this, so a tween that finishes after
        // the view is gone does nothing.
        tween->AddOnFinished(
            [handle = HandleAs<UIModelTweenOnChangeView>()]
            {
                if (UIModelTweenOnChangeView* self = handle.Get())
                {
                    self->Reverse();
                }
            },
            false);
    }
}

void UIModelTweenOnChangeView::Reverse()
{
    Engine::UITweener* tween = m_tweener.Get();
    // Only the end of the forward play turns it back; the end of the way back is the rest.
    if (tween == nullptr || tween->GetDirection() != Engine::UITweener::Direction::Forward)
    {
        return;
    }
    if (m_reverseDelay > 0.0F)
    {
        // A reverse still waiting is replaced, so that at most one is pending. The new one
        // captures the tween's handle and checks it again when the delay is over.
        StopRoutine(m_reverse);
        m_reverse = StartRoutine(EngineLib::Coroutines::DelayAfterTime(m_reverseDelay,
                                                                       [handle = m_tweener]
                                                                       {
                                                                           if (Engine::UITweener* shown = handle.Get())
                                                                           {
                                                                               shown->PlayReverse();
                                                                           }
                                                                       }));
        return;
    }
    tween->PlayReverse();
}

void UIModelTweenOnChangeView::OnDisable()
{
    // A reverse that is still waiting is dropped, so it can't turn the tween back while the view
    // is disabled.
    StopRoutine(m_reverse);
    m_reverse = {};
    ModelKeySearchView::OnDisable();
}

void UIModelTweenOnChangeView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    Engine::UITweener* tween = m_tweener.Get();
    if (!eventData.IsModified() || tween == nullptr)
    {
        return;
    }
    // A change in the middle of a play doesn't restart the tween; it is only sampled at
    // m_resetFactorTo and its direction stays as it was.
    if (tween->IsPlaying())
    {
        tween->Sample(m_resetFactorTo, false);
        return;
    }
    // The direction is set first, so the reset acts on a tween that already plays forward, even if
    // its last play was the way back.
    tween->PlayForward();
    tween->ResetToBeginning();
}

// The quoted names are plain strings beside the member pointers: renaming a member doesn't change
// them.
QUARRIN_DEFINE_RECORD(TweenSettings, "ModelBinding.TweenSettings", void,
                      {Field<&TweenSettings::playForward>("playForward", 1)})

QUARRIN_DEFINE_COMPONENT(UIModelTweenByTimer, "ModelBinding.UIModelTweenByTimer", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelTweenByTimer::tweens>("tweens", 0),
                                        Field<&UIModelTweenByTimer::m_timerProgressing>("m_timerProgressing", 0),
                                        Field<&UIModelTweenByTimer::m_timerNotProgressing>("m_timerNotProgressing", 0),
                                        Field<&UIModelTweenByTimer::m_timeElapsed>("m_timeElapsed", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelTweenOnChangeView, "ModelBinding.UIModelTweenOnChangeView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelTweenOnChangeView::m_tweener>("m_tweener", 0),
                                        Field<&UIModelTweenOnChangeView::m_resetFactorTo>("m_resetFactorTo", 0),
                                        Field<&UIModelTweenOnChangeView::m_playReverseWhenDone>("m_playReverseWhenDone",
                                                                                                0),
                                        Field<&UIModelTweenOnChangeView::m_reverseDelay>("m_reverseDelay", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
