#pragma once
/// Views that change their widget over time: an experience bar that counts
/// through level-ups, a number label that counts to its new value, a
/// countdown, a bar that fills towards a point over a duration, a marker
/// placed along a bar, and tweens played by timers or by changes.
///
/// Each works per frame only while it animates, and its delayed steps are
/// routines of its own component, so they end with it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "CoreLib/Time/Clock.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UITweener.h"
#include "Engine/Widgets/UIWidget.h"
#include "EngineLib/Audio/AudioManager.h"
#include "ModelBinding/States/DeltaTime.h"
#include "ModelBinding/Views/ModelView.h"

namespace ModelBinding
{

/// Fills a bar from the experience it starts at, once per gained level, while the level label counts up.
class UIModelAnimatedXpBarView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelAnimatedXpBarView)

public:
    std::string totalExperienceEarnedKey;
    std::string experienceForNextLevelKey;
    std::string gainedLevelsKey;
    std::string experienceKey;
    std::string levelKey;
    Engine::Handle<Engine::UILabel> levelLabel;
    Engine::Handle<Engine::UITweener> scaleTween;
    Engine::Handle<Engine::UIProgressBar> m_progressBar;
    Engine::Handle<EngineLib::AudioTrigger> levelUpSFX;
    Engine::Handle<Engine::ParticleSystem> levelUpVFX;
    float AnimationTime = 1.0F;

    int DisplayLevel() const { return m_displayLevel; }

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
    void OnUpdate() override;

private:
    void OnFurtherKey(const BlackboardValueEventData& eventData);
    void BeginFill();
    void LevelUp();
    void ShowLevel();
    EngineLib::ContextKeyChangedCallback FurtherCallback() { return {this, &UIModelAnimatedXpBarView::OnFurtherKey}; }

    float m_initialValue = 1.0F;
    float m_gainedValue = 10.0F;
    float m_xpToLevelUp = 20.0F;
    int m_gainedLevels = 1;
    float m_exp = 0.0F;
    int m_level = 0;
    int m_displayLevel = 0;
    float m_finalValue = 0.0F;
    int m_curLevel = 0;
    float m_timer = 0.0F;
    float m_currentNumber = 0.0F;
    float m_progressValue = 0.0F;
    bool m_isOn = false;
    Engine::RoutineHandle m_steps;
};

enum class LabelNumberType : std::int32_t
{
    Simple = 0,
    Animated = 1,
    Biggest = 2,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(LabelNumberType);

/// A number as its amount text: at once, counted from the last one, or the biggest of several keys.
class UIModelNumberLabelView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelNumberLabelView)

public:
    LabelNumberType type = LabelNumberType::Simple;
    float AnimationTime = 1.0F;
    Engine::Handle<Engine::UILabel> labelComponent;
    std::vector<std::string> numberKeys;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
    void OnUpdate() override;

private:
    void Show(const std::string& text);
    EngineLib::ContextKeyChangedCallback NumberCallback() { return {this, &UIModelNumberLabelView::OnNumberKey}; }
    void OnNumberKey(const BlackboardValueEventData& eventData) { HandleMainSearchKeyUpdated(eventData); }

    float m_timer = 0.0F;
    std::optional<float> m_currentNumber;
    std::optional<float> m_fromNumber;
    std::optional<float> m_toNumber;
};

enum class TimerDisplayType : std::int32_t
{
    cooldown = 0,
    timeRemaining = 1,
    progress = 2,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimerDisplayType);

/// Counts down a time span on a label and a bar.
class UIModelTimerView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelTimerView)

public:
    Engine::Handle<Engine::UILabel> m_label;
    Engine::Handle<Engine::UIProgressBar> m_progressBar;
    TimerDisplayType labelDisplayType = TimerDisplayType::cooldown;
    std::string locTimerCompleteText = "collectButton";
    /// The time of day where no calendar service runs; the device's clock unless a test gives another.
    const Core::IClock* clock = &Core::SystemClock::Instance();

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
    void OnUpdate() override;

private:
    /// The calendar service's time when it runs, else the clock's.
    std::int64_t NowMilliseconds() const;

    std::optional<DeltaTime> m_deltaTime;
};

/// Moves a bar from a previous point to its key's point over a duration.
class UIModelProgressBarFillView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelProgressBarFillView)

public:
    Engine::Handle<Engine::UIProgressBar> m_widget;
    std::string previousPositionKey;
    std::string durationKey;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
    void OnUpdate() override;

private:
    void OnPrevious(const BlackboardValueEventData& eventData);
    void OnDuration(const BlackboardValueEventData& eventData);
    EngineLib::ContextKeyChangedCallback PreviousCallback() { return {this, &UIModelProgressBarFillView::OnPrevious}; }
    EngineLib::ContextKeyChangedCallback DurationCallback() { return {this, &UIModelProgressBarFillView::OnDuration}; }
    float Now() const;

    float m_startTime = 0.0F;
    float m_targetTime = 0.0F;
    float m_startPoint = 0.0F;
    float m_targetPoint = 0.0F;
};

/// Places its object at a fraction of a reference widget's width, moving there over a duration when asked.
class UIModelPlaceOnWidgetView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelPlaceOnWidgetView)

public:
    std::string previousPositionKey;
    std::string durationKey;
    Engine::Handle<Engine::UIWidget> widget;
    /// When set, the object moves from the previous fraction to the new one; without it, only a value with no
    /// previous-position key places it.
    Engine::Handle<Engine::TweenPosition> tweenPosition;

protected:
    void StartView() override;
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    glm::vec3 PositionAt(float fraction) const;
    EngineLib::ContextKeyChangedCallback MainAgain() { return {this, &UIModelPlaceOnWidgetView::OnOtherKey}; }
    void OnOtherKey(const BlackboardValueEventData& eventData) { HandleMainSearchKeyUpdated(eventData); }
};

struct TweenSettings : Core::Record
{
    QUARRIN_RECORD(TweenSettings)

    bool playForward = true;
};

/// Plays one set of tweens while a timer runs, another once it has run out, a third when none runs.
class UIModelTweenByTimer final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelTweenByTimer)

public:
    std::vector<Engine::Handle<Engine::UITweener>> tweens;
    TweenSettings m_timerProgressing;
    TweenSettings m_timerNotProgressing;
    TweenSettings m_timeElapsed;
    const Core::IClock* clock = &Core::SystemClock::Instance();

protected:
    void EndView() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void Play(const TweenSettings& settings);
    void Start(double secondsRemaining);

    Engine::RoutineHandle m_elapsed;
};

/// Plays a tween on every change, optionally back again after a delay.
class UIModelTweenOnChangeView final : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelTweenOnChangeView)

public:
    Engine::Handle<Engine::UITweener> m_tweener;
    float m_resetFactorTo = 1.0F;
    bool m_playReverseWhenDone = false;
    float m_reverseDelay = 1.0F;

protected:
    void OnStart() override;
    void OnDisable() override;
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;

private:
    void Reverse();

    Engine::RoutineHandle m_reverse;
};

} // namespace ModelBinding
