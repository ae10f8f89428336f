#include "ModelBinding/Views/UIModelAnimatedViews.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "SharedLib/Text/GameText.h"

namespace ModelBinding
{

using Core::Data::GameText;

namespace
{
float FrameSeconds(const Engine::Component& component)
{
    return component.Manager().Clock().deltaTime;
}

/// A float's amount text; whole numbers through the integer form so that 12000 reads "12k".
std::string AmountText(float value)
{
    return GameText::GetAmountStringOf(static_cast<double>(value));
}
} // namespace

std::span<const Core::Fields::EnumName> QuarrinEnumNames(LabelNumberType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Simple", 0}, {"Animated", 1}, {"Biggest", 2}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimerDisplayType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"cooldown", 0}, {"timeRemaining", 1}, {"progress", 2}};
    return NAMES;
}

// ---------------------------------------------------------------------------
// Experience bar

void UIModelAnimatedXpBarView::StartView()
{
    ModelKeySearchView::StartView();
    for (const std::string* key :
         {&totalExperienceEarnedKey, &experienceForNextLevelKey, &gainedLevelsKey, &experienceKey, &levelKey})
    {
        if (!key->empty())
        {
            RegisterKeyChangeListener(*key, FurtherCallback(), true);
        }
    }
}

void UIModelAnimatedXpBarView::EndView()
{
    for (const std::string* key :
         {&totalExperienceEarnedKey, &experienceForNextLevelKey, &gainedLevelsKey, &experienceKey, &levelKey})
    {
        UnregisterKeyChangeListener(*key, FurtherCallback());
    }
    ModelKeySearchView::EndView();
}

void UIModelAnimatedXpBarView::OnFurtherKey(const BlackboardValueEventData& eventData)
{
    const std::string& key = eventData.key;
    if (key == levelKey && !levelKey.empty())
    {
        if (Engine::UILabel* label = levelLabel.Get())
        {
            if (eventData.IsModified())
            {
                m_level = eventData.UnBoxValue<std::int32_t>(0);
            }
            else
            {
                label->SetText({});
            }
        }
        return;
    }
    if (!eventData.IsModified())
    {
        return;
    }
    if (key == totalExperienceEarnedKey)
    {
        m_gainedValue = eventData.UnBoxValue<float>(m_gainedValue);
    }
    else if (key == experienceForNextLevelKey)
    {
        m_xpToLevelUp = eventData.UnBoxValue<float>(m_xpToLevelUp);
    }
    else if (key == gainedLevelsKey)
    {
        m_gainedLevels = eventData.UnBoxValue<std::int32_t>(m_gainedLevels);
    }
    else if (key == experienceKey)
    {
        m_exp = eventData.UnBoxValue<float>(m_exp);
    }
}

void UIModelAnimatedXpBarView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    m_initialValue = eventData.UnBoxValue<float>(m_initialValue);
    m_timer = 0.0F;
    m_currentNumber = 0.0F;
    m_isOn = false;
    // A new animation counts its level-ups from the first again.
    m_curLevel = 0;
    StopRoutine(m_steps);
    m_steps = StartRoutine(EngineLib::Coroutines::DelayAfterTime(0.1F, [this] { BeginFill(); }));
}

void UIModelAnimatedXpBarView::BeginFill()
{
    m_finalValue = m_gainedLevels > 0 ? m_xpToLevelUp : m_initialValue + m_gainedValue;
    if (scaleTween.Get() == nullptr)
    {
        if (Engine::UILabel* label = levelLabel.Get())
        {
            if (auto* own = label->Object().GetComponent<Engine::UITweener>())
            {
                scaleTween = own->HandleAs<Engine::UITweener>();
            }
        }
    }
    else
    {
        scaleTween.Get()->ResetToBeginning();
    }
    m_displayLevel = m_level - m_gainedLevels;
    ShowLevel();
    m_isOn = true;
    m_steps = StartRoutine(EngineLib::Coroutines::DelayAfterTime(AnimationTime, [this] { LevelUp(); }));
}

void UIModelAnimatedXpBarView::LevelUp()
{
    if (m_gainedLevels <= 0 || m_curLevel >= m_gainedLevels)
    {
        return;
    }
    ++m_curLevel;
    m_timer = 0.0F;
    m_currentNumber = 0.0F;
    m_initialValue = 0.0F;
    ++m_displayLevel;
    ShowLevel();
    if (EngineLib::AudioTrigger* sound = levelUpSFX.Get())
    {
        sound->PlayAudio();
    }
    if (Engine::ParticleSystem* effect = levelUpVFX.Get())
    {
        std::vector<Engine::ParticleSystem*> effects;
        effect->Object().GetComponentsInChildren(effects, true);
        for (Engine::ParticleSystem* each : effects)
        {
            each->Play();
        }
    }
    if (Engine::UITweener* tween = scaleTween.Get())
    {
        tween->SetEnabled(true);
    }
    m_finalValue = m_curLevel < m_gainedLevels ? m_xpToLevelUp : m_exp;
    m_steps = StartRoutine(EngineLib::Coroutines::DelayAfterTime(AnimationTime, [this] { LevelUp(); }));
}

void UIModelAnimatedXpBarView::ShowLevel()
{
    if (Engine::UILabel* label = levelLabel.Get())
    {
        label->SetText(std::to_string(m_displayLevel));
    }
}

void UIModelAnimatedXpBarView::OnUpdate()
{
    Engine::UIProgressBar* bar = m_progressBar.Get();
    if (bar == nullptr || !m_isOn || m_timer >= AnimationTime)
    {
        return;
    }
    m_timer += FrameSeconds(*this);
    m_currentNumber = m_timer < AnimationTime
                          ? m_initialValue + (m_finalValue - m_initialValue) * (m_timer / AnimationTime)
                          : m_finalValue;
    // A level that needs no experience shows a full bar rather than dividing by zero.
    bar->SetValue(m_xpToLevelUp != 0.0F ? m_currentNumber / m_xpToLevelUp : 1.0F);
}

// ---------------------------------------------------------------------------
// Number label

void UIModelNumberLabelView::StartView()
{
    if (labelComponent.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::UILabel>())
        {
            labelComponent = own->HandleAs<Engine::UILabel>();
        }
    }
    ModelKeySearchView::StartView();
    if (type == LabelNumberType::Biggest)
    {
        for (const std::string& key : numberKeys)
        {
            if (!key.empty())
            {
                RegisterKeyChangeListener(key, NumberCallback(), true);
            }
        }
        m_currentNumber.reset();
    }
}

void UIModelNumberLabelView::EndView()
{
    for (const std::string& key : numberKeys)
    {
        UnregisterKeyChangeListener(key, NumberCallback());
    }
    m_currentNumber.reset();
    ModelKeySearchView::EndView();
}

void UIModelNumberLabelView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<float>(
        eventData,
        [this](float value)
        {
            switch (type)
            {
            case LabelNumberType::Simple:
                Show(AmountText(value));
                return;
            case LabelNumberType::Animated:
                if (m_currentNumber.has_value())
                {
                    m_fromNumber = m_currentNumber;
                    m_toNumber = value;
                    return;
                }
                m_currentNumber = value;
                Show(fmt::format("{}", value));
                return;
            case LabelNumberType::Biggest:
                if (!m_currentNumber.has_value() || value > *m_currentNumber)
                {
                    m_currentNumber = value;
                    Show(AmountText(value));
                }
                return;
            }
        },
        false, static_cast<int>(std::hash<std::string>{}(eventData.key) & 0x7FFFFFFF));
}

void UIModelNumberLabelView::OnUpdate()
{
    if (type != LabelNumberType::Animated || !m_fromNumber.has_value() || !m_toNumber.has_value())
    {
        return;
    }
    m_timer += FrameSeconds(*this);
    if (m_timer >= AnimationTime)
    {
        m_timer = 0.0F;
        m_currentNumber = m_toNumber;
        m_fromNumber.reset();
        m_toNumber.reset();
    }
    else
    {
        m_currentNumber = std::trunc(*m_fromNumber + (*m_toNumber - *m_fromNumber) * (m_timer / AnimationTime));
    }
    Show(AmountText(*m_currentNumber));
}

void UIModelNumberLabelView::Show(const std::string& text)
{
    if (Engine::UILabel* label = labelComponent.Get())
    {
        label->SetText(text);
    }
}

// ---------------------------------------------------------------------------
// Timer

void UIModelTimerView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<std::shared_ptr<DeltaTime>>(eventData,
                                           [this](std::shared_ptr<DeltaTime> span)
                                           {
                                               m_deltaTime = *span;
                                               Engine::UILabel* label = m_label.Get();
                                               if (labelDisplayType == TimerDisplayType::cooldown && label != nullptr)
                                               {
                                                   label->SetText(
                                                       GameText::GetTimeAmountStringFrom(span->TotalTime() / 1000));
                                               }
                                           });
}

void UIModelTimerView::OnUpdate()
{
    if (!m_deltaTime.has_value())
    {
        return;
    }
    const std::int64_t now = clock->UtcNowMilliseconds();
    const float progress = m_deltaTime->Progress(now);
    const std::int64_t remaining = m_deltaTime->TimeRemaining(now);
    if (Engine::UIProgressBar* bar = m_progressBar.Get())
    {
        if (progress >= 1.0F)
        {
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
            label->SetText(GameText::GetTimeAmountStringFrom(remaining / 1000));
        }
        else if (labelDisplayType == TimerDisplayType::progress)
        {
            label->SetText(fmt::format("{}%", static_cast<int>(progress * 100.0F)));
        }
        return;
    }
    const bool namesCompletion = labelDisplayType != TimerDisplayType::cooldown && !locTimerCompleteText.empty() &&
                                 GameText::HasID(locTimerCompleteText);
    label->SetText(namesCompletion ? GameText::Get(locTimerCompleteText) : GameText::GetTimeAmountStringFrom(0));
}

// ---------------------------------------------------------------------------
// Fill bar

void UIModelProgressBarFillView::StartView()
{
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
    m_startTime = m_targetTime = m_startPoint = m_targetPoint = 0.0F;
    UnregisterKeyChangeListener(previousPositionKey, PreviousCallback());
    UnregisterKeyChangeListener(durationKey, DurationCallback());
    ModelKeySearchView::EndView();
}

float UIModelProgressBarFillView::Now() const
{
    return static_cast<float>(Manager().Clock().time);
}

void UIModelProgressBarFillView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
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
        m_startTime = Now();
        m_targetTime = m_startTime + eventData.UnBoxValue<float>(0.0F);
    }
}

void UIModelProgressBarFillView::OnUpdate()
{
    Engine::UIProgressBar* bar = m_widget.Get();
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
        bar->SetValue(m_startPoint + elapsed / span * (m_targetPoint - m_startPoint));
    }
    else
    {
        bar->SetValue(m_startPoint);
    }
}

// ---------------------------------------------------------------------------
// Marker on a bar

void UIModelPlaceOnWidgetView::StartView()
{
    if (widget.Get() == nullptr && Object().Parent() != nullptr)
    {
        if (auto* parent = Object().Parent()->GetComponent<Engine::UIWidget>())
        {
            widget = parent->HandleAs<Engine::UIWidget>();
        }
    }
    ModelKeySearchView::StartView();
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
    if (context->SearchWithKey(m_key, current) && context->SearchWithKey(previousPositionKey, previous) &&
        context->SearchWithKey(durationKey, duration))
    {
        Object().GetTransform().SetLocalPosition(PositionAt(previous));
        Engine::TweenPosition::Begin(Object(), duration, PositionAt(current));
    }
}

// ---------------------------------------------------------------------------
// Tweens by timer and on change

void UIModelTweenByTimer::Play(const TweenSettings& settings)
{
    for (const auto& handle : tweens)
    {
        Engine::UITweener* tween = handle.Get();
        if (tween == nullptr)
        {
            continue;
        }
        if (settings.playForward)
        {
            tween->PlayForward();
            continue;
        }
        if (tween->AmountPerDelta() > 0.0F)
        {
            tween->Toggle();
        }
        tween->PlayReverse();
    }
}

void UIModelTweenByTimer::Start(double secondsRemaining)
{
    StopRoutine(m_elapsed);
    m_elapsed = {};
    if (secondsRemaining <= 0.0)
    {
        Play(m_timerNotProgressing);
        return;
    }
    Play(m_timerProgressing);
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
    if (tween->IsPlaying())
    {
        tween->Sample(m_resetFactorTo, false);
        return;
    }
    tween->PlayForward();
    tween->ResetToBeginning();
}

QUARRIN_DEFINE_RECORD(TweenSettings, "ModelBinding.TweenSettings", void,
                      {Field<&TweenSettings::playForward>("playForward", 1)})

QUARRIN_DEFINE_COMPONENT(
    UIModelAnimatedXpBarView, "ModelBinding.UIModelAnimatedXpBarView", ModelKeySearchView,
    QUARRIN_FIELDS(Field<&UIModelAnimatedXpBarView::totalExperienceEarnedKey>("totalExperienceEarnedKey", 0),
                   Field<&UIModelAnimatedXpBarView::experienceForNextLevelKey>("experienceForNextLevelKey", 0),
                   Field<&UIModelAnimatedXpBarView::gainedLevelsKey>("gainedLevelsKey", 0),
                   Field<&UIModelAnimatedXpBarView::experienceKey>("experienceKey", 0),
                   Field<&UIModelAnimatedXpBarView::levelKey>("levelKey", 0),
                   Field<&UIModelAnimatedXpBarView::levelLabel>("levelLabel", 0),
                   Field<&UIModelAnimatedXpBarView::scaleTween>("scaleTween", 0),
                   Field<&UIModelAnimatedXpBarView::m_progressBar>("m_progressBar", 0),
                   Field<&UIModelAnimatedXpBarView::levelUpSFX>("levelUpSFX", 0),
                   Field<&UIModelAnimatedXpBarView::levelUpVFX>("levelUpVFX", 0),
                   Field<&UIModelAnimatedXpBarView::AnimationTime>("AnimationTime", 0)),
    QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelNumberLabelView, "ModelBinding.UIModelNumberLabelView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelNumberLabelView::type>("type", 0),
                                        Field<&UIModelNumberLabelView::AnimationTime>("AnimationTime", 0),
                                        Field<&UIModelNumberLabelView::labelComponent>("labelComponent", 0),
                                        Field<&UIModelNumberLabelView::numberKeys>("numberKeys", 0)),
                         QUARRIN_OPERATIONS())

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
