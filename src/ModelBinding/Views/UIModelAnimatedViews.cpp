/*
 * Shows numbers from a model context in motion: an experience bar that fills across level-ups, and
 * a label that writes an amount, counts towards it or keeps the highest one. For the bar, key
 * events store numbers, and a new main value starts a chain of delayed steps from BeginFill
 * through repeated LevelUp calls. Those steps set the start, the end and m_timer, and OnUpdate
 * moves the bar between them frame by frame. The label writes most directly from its handler; only
 * its Animated type leaves the counting to OnUpdate.
 */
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

/// A number written out in full, as a whole-number amount reads everywhere else: 10000000, never "1e+07".
std::string PlainText(float value)
{
    // A float of 2^63 or more does not fit std::int64_t, and casting it would be undefined, so
    // such values, like infinities and NaN, take the general format below. 3.0 gives "3" and 2.5
    // gives "2.5".
    constexpr float TWO_TO_63 = 9223372036854775808.0F;
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) < TWO_TO_63)
    {
        return fmt::format("{}", static_cast<std::int64_t>(value));
    }
    return fmt::format("{}", value);
}
} // namespace

std::span<const Core::Fields::EnumName> QuarrinEnumNames(LabelNumberType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Simple", 0}, {"Animated", 1}, {"Biggest", 2}};
    return NAMES;
}

// ---------------------------------------------------------------------------
// Experience bar

void UIModelAnimatedXpBarView::StartView()
{
    // The main key is registered by the base, so that call must stay; the further keys only supply
    // numbers that BeginFill and LevelUp read later.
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
        // Needs no test for empty keys, as UnregisterKeyChangeListener returns early for them.
        UnregisterKeyChangeListener(*key, FurtherCallback());
    }
    ModelKeySearchView::EndView();
}

void UIModelAnimatedXpBarView::OnFurtherKey(const BlackboardValueEventData& eventData)
{
    const std::string& key = eventData.key;
    // Handled before the test for a missing value, because an absent level clears the label while
    // the other keys keep their last number. The empty test stops an unset levelKey from matching
    // an event with an empty key.
    if (key == levelKey && !levelKey.empty())
    {
        if (Engine::UILabel* label = levelLabel.Get())
        {
            if (eventData.IsModified())
            {
                // Only stored here; the text is written by ShowLevel, which counts up to this
                // level during the animation.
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
    // Holds the bar still until BeginFill has set the new end value.
    m_isOn = false;
    // A new animation counts its level-ups from the first again.
    m_curLevel = 0;
    // m_steps holds the newest step of the chain, either the short delay or the next LevelUp.
    // Stopping it ends the old run, so two chains never advance the same counters.
    StopRoutine(m_steps);
    // BeginFill reads the fields of the further keys only after this delay, so numbers that arrive
    // within it still count for this run.
    m_steps = StartRoutine(EngineLib::Coroutines::DelayAfterTime(0.1F, [this] { BeginFill(); }));
}

void UIModelAnimatedXpBarView::BeginFill()
{
    // With levels gained the first stage fills to the end of the level; otherwise it adds the
    // gain. For example, with 100 needed, a start of 40 and a gain of 30, the bar goes from 0.4 to
    // 0.7.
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
    // Counts back to the level before the gain: level 7 with 2 gained starts at 5, and LevelUp
    // then shows 6 and 7.
    m_displayLevel = m_level - m_gainedLevels;
    ShowLevel();
    m_isOn = true;
    m_steps = StartRoutine(EngineLib::Coroutines::DelayAfterTime(AnimationTime, [this] { LevelUp(); }));
}

void UIModelAnimatedXpBarView::LevelUp()
{
    // Ends the chain. Each stage schedules one more call, so the call after the last stage arrives
    // here and schedules nothing; with no levels gained that is the first call.
    if (m_gainedLevels <= 0 || m_curLevel >= m_gainedLevels)
    {
        return;
    }
    ++m_curLevel;
    // OnUpdate rests once m_timer reaches AnimationTime, so setting it to zero is what starts the
    // next stage, now from an empty bar.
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
    // Stages before the last fill completely, and the last stops at the experience left over. With
    // 2 levels gained, 100 needed, a start of 40 and m_exp of 25, the stages run 40 to 100, 0 to
    // 100 and 0 to 25.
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
    // The frame that reaches AnimationTime uses m_finalValue itself, so a long frame cannot carry
    // the bar past its end.
    m_currentNumber = m_timer < AnimationTime
                          ? m_initialValue + (m_finalValue - m_initialValue) * (m_timer / AnimationTime)
                          : m_finalValue;
    // A level that needs no experience shows a full bar rather than dividing by zero.
    m_progressValue = m_xpToLevelUp != 0.0F ? m_currentNumber / m_xpToLevelUp : 1.0F;
    bar->SetValue(m_progressValue);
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
        // The first fetches registered above run at the end of the frame, so this clears an old
        // maximum before they deliver their values.
        m_currentNumber.reset();
    }
}

void UIModelNumberLabelView::EndView()
{
    for (const std::string& key : numberKeys)
    {
        UnregisterKeyChangeListener(key, NumberCallback());
    }
    // After the next enable the first number counts as new: Animated shows it without counting,
    // and Biggest accepts it whatever the earlier maximum was.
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
                // The first number has nothing to count from and is shown at once. Later ones only
                // set the two ends, and OnUpdate writes the text.
                if (m_currentNumber.has_value())
                {
                    m_fromNumber = m_currentNumber;
                    m_toNumber = value;
                    return;
                }
                m_currentNumber = value;
                Show(PlainText(value));
                return;
            case LabelNumberType::Biggest:
                // The maximum is shared by the events that reach this handler, whichever key they
                // carry: 5, 3 and 8 in turn show 5, leave it, then show 8.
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
    // Both ends being set is the mark of a running count; clearing them at the end stops it.
    if (type != LabelNumberType::Animated || !m_fromNumber.has_value() || !m_toNumber.has_value())
    {
        return;
    }
    m_timer += FrameSeconds(*this);
    if (m_timer >= AnimationTime)
    {
        m_timer = 0.0F;
        // Takes the target itself, so the count ends on the exact number, fraction included.
        m_currentNumber = m_toNumber;
        m_fromNumber.reset();
        m_toNumber.reset();
    }
    else
    {
        // Cut to a whole number so that no fractions flicker past: from 10 to 20, a quarter of the
        // way gives 12.5 and shows 12.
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

} // namespace ModelBinding
