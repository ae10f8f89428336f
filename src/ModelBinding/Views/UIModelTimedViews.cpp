/*
 * Three views turn key values into movement in different ways. The timer view stores a time span
 * and measures it against the current time on each update. The fill view gathers a target, a start
 * point and a duration from up to three keys, whose handlers only store numbers, and its update
 * works out the bar's value from them. The marker view has no update of its own: it places its
 * object and hands the movement to a position tween. Each registers its extra listeners, if it has
 * them, at start and removes them at end.
 */
#include "ModelBinding/Views/UIModelAnimatedViews.h"

#include <algorithm>

#include <fmt/format.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Text/GameText.h"

namespace ModelBinding
{

using Core::Data::GameText;

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimerDisplayType)
{
    // These names and numbers must stay in step with the enum in the header.
    static constexpr Core::Fields::EnumName NAMES[] = {{"cooldown", 0}, {"timeRemaining", 1}, {"progress", 2}};
    return NAMES;
}

// ---------------------------------------------------------------------------
// Timer

void UIModelTimerView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // A key that goes away does not stop a countdown already running; the stored span carries on.
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<std::shared_ptr<DeltaTime>>(eventData,
                                           [this](std::shared_ptr<DeltaTime> span)
                                           {
                                               // The span is copied, so the countdown runs on the
                                               // view's own data. A new value replaces it at any
                                               // time and starts the countdown again after an
                                               // earlier one has finished.
                                               m_deltaTime = *span;
                                               Engine::UILabel* label = m_label.Get();
                                               // In cooldown mode the label gets the full length
                                               // once, here; OnUpdate leaves it alone until the
                                               // time is up.
                                               if (labelDisplayType == TimerDisplayType::cooldown && label != nullptr)
                                               {
                                                   label->SetText(
                                                       GameText::GetTimeAmountStringFrom(span->TotalTime() / 1000));
                                               }
                                           });
}

std::int64_t UIModelTimerView::NowMilliseconds() const
{
    // The spans are cut by the conversions on the calendar service's time, which may carry the server's offset
    // from this device's clock; they are read on the same time.
    std::shared_ptr<Core::Calendar::ICalendarService> calendar;
    if (Core::Systems::GameSystems::TryGet(calendar) && calendar != nullptr)
    {
        // The result is used as milliseconds, like the clock's below, because both are compared
        // with the same spans.
        return calendar->GetTicksFromEpoch();
    }
    return clock->UtcNowMilliseconds();
}

// Does nothing until a span has arrived. The bar is updated first, then the label, from the same
// progress.
void UIModelTimerView::OnUpdate()
{
    if (!m_deltaTime.has_value())
    {
        return;
    }
    // The time is read once, so progress and remaining time describe the same moment.
    const std::int64_t now = NowMilliseconds();
    const float progress = m_deltaTime->Progress(now);
    const std::int64_t remaining = m_deltaTime->TimeRemaining(now);
    if (Engine::UIProgressBar* bar = m_progressBar.Get())
    {
        if (progress >= 1.0F)
        {
            // Clearing the span ends the work on later frames. Progress was read into a local
            // above, so the label below still gets its completion text in this frame.
            m_deltaTime.reset();
            bar->SetValue(1.0F);
        }
        else
        {
            bar->SetValue(progress);
        }
    }
    Engine::UILabel* label = m_label.Get();
    if (label == nullptr)
    {
        return;
    }
    if (progress < 1.0F)
    {
        if (labelDisplayType == TimerDisplayType::timeRemaining)
        {
            // Whole seconds, rounded down: 1999 milliseconds left shows as 1 second.
            label->SetText(GameText::GetTimeAmountStringFrom(remaining / 1000));
        }
        else if (labelDisplayType == TimerDisplayType::progress)
        {
            // The cast cuts off the fraction, so a progress of 0.456 shows as 45%.
            label->SetText(fmt::format("{}%", static_cast<int>(progress * 100.0F)));
        }
        return;
    }
    // Only the two modes that change while running can show the completion text, and only if its
    // id exists. Otherwise the label shows a time of zero.
    const bool namesCompletion = labelDisplayType != TimerDisplayType::cooldown && !locTimerCompleteText.empty() &&
                                 GameText::HasID(locTimerCompleteText);
    label->SetText(namesCompletion ? GameText::Get(locTimerCompleteText) : GameText::GetTimeAmountStringFrom(0));
}

// ---------------------------------------------------------------------------
// Fill bar

void UIModelProgressBarFillView::StartView()
{
    // Both extra keys are optional. Without a previous-position key the start point stays 0;
    // without a duration key the target time stays 0, which OnUpdate takes as a direct jump to the
    // target.
    ModelKeySearchView::StartView();
    if (!previousPositionKey.empty())
    {
        RegisterKeyChangeListener(previousPositionKey, PreviousCallback(), true);
    }
    if (!durationKey.empty())
    {
        RegisterKeyChangeListener(durationKey, DurationCallback(), true);
    }
}

void UIModelProgressBarFillView::EndView()
{
    // Clears the last run so that a restarted view does not continue from old points. A zero
    // target time also restores the mark for no duration received.
    m_startTime = m_targetTime = m_startPoint = m_targetPoint = 0.0F;
    UnregisterKeyChangeListener(previousPositionKey, PreviousCallback());
    UnregisterKeyChangeListener(durationKey, DurationCallback());
    ModelKeySearchView::EndView();
}

// Start and target times and the comparison in OnUpdate all use this clock, so the duration key
// must hold the same unit.
float UIModelProgressBarFillView::Now() const
{
    return static_cast<float>(Manager().Clock().time);
}

void UIModelProgressBarFillView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
        // The current target is passed as the fallback, and the result is held within 0 to 1, so
        // 1.4 becomes 1. A new target does not restart the timing; only OnDuration does that.
        m_targetPoint = std::clamp(eventData.UnBoxValue<float>(m_targetPoint), 0.0F, 1.0F);
    }
}

void UIModelProgressBarFillView::OnPrevious(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
        m_startPoint = std::clamp(eventData.UnBoxValue<float>(m_startPoint), 0.0F, 1.0F);
    }
}

void UIModelProgressBarFillView::OnDuration(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
        // The movement starts when the duration arrives, not when the points do. A duration of 0
        // makes both times equal, so the next update goes straight to the target.
        m_startTime = Now();
        m_targetTime = m_startTime + eventData.UnBoxValue<float>(0.0F);
    }
}

void UIModelProgressBarFillView::OnUpdate()
{
    Engine::UIProgressBar* bar = m_widget.Get();
    // Once the bar stands at the target, later frames end here until the target or the bar's value
    // changes.
    if (bar == nullptr || bar->Value() == m_targetPoint)
    {
        return;
    }
    const float now = Now();
    const float elapsed = now - m_startTime;
    const float span = m_targetTime - m_startTime;
    if (m_targetTime == 0.0F || now >= m_targetTime)
    {
        bar->SetValue(m_targetPoint);
    }
    else if (elapsed > 0.0F && elapsed < span)
    {
        // Linear between the two points. From 0.2 to 0.8 with times 10 and 14, at time 11 the
        // elapsed quarter gives 0.2 + 0.25 * 0.6 = 0.35.
        bar->SetValue(m_startPoint + elapsed / span * (m_targetPoint - m_startPoint));
    }
    else
    {
        // Covers an update at the very moment the duration arrived, when no time has elapsed: the
        // bar is put at its start point.
        bar->SetValue(m_startPoint);
    }
}

// ---------------------------------------------------------------------------
// Marker on a bar

void UIModelPlaceOnWidgetView::StartView()
{
    // Falls back to the parent's widget. This comes before the base start so that the reference is
    // set before any update that the start may bring.
    if (widget.Get() == nullptr && Object().Parent() != nullptr)
    {
        if (auto* parent = Object().Parent()->GetComponent<Engine::UIWidget>())
        {
            widget = parent->HandleAs<Engine::UIWidget>();
        }
    }
    ModelKeySearchView::StartView();
    // Movement needs both keys. A change of either runs the main handler again, which then reads
    // all three values from the context and not from the event.
    if (!previousPositionKey.empty() && !durationKey.empty())
    {
        RegisterKeyChangeListener(previousPositionKey, MainAgain(), true);
        RegisterKeyChangeListener(durationKey, MainAgain(), true);
    }
}

void UIModelPlaceOnWidgetView::EndView()
{
    UnregisterKeyChangeListener(previousPositionKey, MainAgain());
    UnregisterKeyChangeListener(durationKey, MainAgain());
    ModelKeySearchView::EndView();
}

// Maps 0 to 1 onto the span from -right to right, taking the rectangle as centred on its origin.
// With right at 100, a fraction of 0.25 gives -50 and 0.5 gives 0. The fraction is not clamped, so
// 1.2 gives 140. Without a reference the result is the origin.
glm::vec3 UIModelPlaceOnWidgetView::PositionAt(float fraction) const
{
    const Engine::UIWidget* reference = widget.Get();
    const float right = reference != nullptr ? reference->LocalRect().z : 0.0F;
    return {2.0F * right * fraction - right, 0.0F, 0.0F};
}

void UIModelPlaceOnWidgetView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified() && previousPositionKey.empty())
    {
        // An event without a value, or with one that is no number, leaves the object where it is.
        if (std::optional<float> fraction =
                eventData.value ? EngineLib::ModelContextUtility::UnBox<float>(*eventData.value, false) : std::nullopt)
        {
            Object().GetTransform().SetLocalPosition(PositionAt(*fraction));
        }
        return;
    }
    ModelContext* context = GetModelContext();
    if (tweenPosition.Get() == nullptr || context == nullptr)
    {
        return;
    }
    float current = 0.0F;
    float previous = 0.0F;
    float duration = 0.0F;
    // All three values must be found, so while the keys are still filling up nothing moves, and
    // the update that completes the set starts the movement.
    if (context->SearchWithKey(m_key, current) && context->SearchWithKey(previousPositionKey, previous) &&
        context->SearchWithKey(durationKey, duration))
    {
        // Begin is given only the duration and the end position, so the object is put at the
        // previous fraction first to make the movement start there.
        Object().GetTransform().SetLocalPosition(PositionAt(previous));
        Engine::TweenPosition::Begin(Object(), duration, PositionAt(current));
    }
}

// The timer's clock and stored span are not registered, nor are the fill view's times and points;
// code or key updates supply them.
QUARRIN_DEFINE_COMPONENT(UIModelTimerView, "ModelBinding.UIModelTimerView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelTimerView::m_label>("m_label", 0),
                                        Field<&UIModelTimerView::m_progressBar>("m_progressBar", 0),
                                        Field<&UIModelTimerView::labelDisplayType>("labelDisplayType", 0),
                                        Field<&UIModelTimerView::locTimerCompleteText>("locTimerCompleteText", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelProgressBarFillView, "ModelBinding.UIModelProgressBarFillView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelProgressBarFillView::m_widget>("m_widget", 0),
                                        Field<&UIModelProgressBarFillView::previousPositionKey>("previousPositionKey",
                                                                                                0),
                                        Field<&UIModelProgressBarFillView::durationKey>("durationKey", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelPlaceOnWidgetView, "ModelBinding.UIModelPlaceOnWidgetView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelPlaceOnWidgetView::previousPositionKey>("previousPositionKey", 0),
                                        Field<&UIModelPlaceOnWidgetView::durationKey>("durationKey", 0),
                                        Field<&UIModelPlaceOnWidgetView::widget>("widget", 0),
                                        Field<&UIModelPlaceOnWidgetView::tweenPosition>("tweenPosition", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
