/*
 * Each handler passes its event to IsEnabled, which turns the key's state into one yes or no and
 * hands it to a callback that applies it to the view's target. IsEnabled settles a missing key
 * itself and leaves a present value to IsEnabledFor, once that value has been unboxed. The
 * callback may therefore run after the handler has returned, so it looks up its target handles
 * when it runs rather than before. The target handles are optional: an unset one is skipped.
 */
#include "ModelBinding/Views/UIModelEnableViews.h"

#include "Engine/Templates/FieldKinds.h"

namespace ModelBinding
{

// The names and numbers repeat the enum in the header, so a new check type needs an entry here as
// well as a case in IsEnabledFor.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(CheckType)
{
    // The returned span only points at this array; static storage keeps it valid after the
    // function returns.
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"KeyExistent", 0}, {"HasValue", 1}, {"Value", 2}, {"NumberValue", 3}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(CompareType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"EqualTo", 0}, {"GreaterThan", 1}, {"LessThan", 2}, {"GreaterOrEqualTo", 3}, {"LessOrEqualTo", 4}};
    return NAMES;
}

// Settles the active-object gate first, then the check type. A value that does not unbox to the
// wanted type counts as false or 0 and is still flipped by m_invert, so an unreadable flag with
// m_invert set gives true.
bool UIModelEnableView::IsEnabledFor(const Core::Value& value) const
{
    const Engine::SceneObject* mustBeActive = m_mustBeActive.Get();
    if (mustBeActive != nullptr && !mustBeActive->ActiveInHierarchy())
    {
        // This answer is not flipped: an inactive gate object gives false even with m_invert set.
        return false;
    }
    switch (m_checkType)
    {
    case CheckType::KeyExistent:
        return !m_invert;
    case CheckType::HasValue:
        // The comparison with m_invert works as an exclusive or, here and in the cases below. An
        // empty value with m_invert set gives false != true, which is true.
        return !value.IsNone() != m_invert;
    case CheckType::Value:
        return EngineLib::ModelContextUtility::UnBox<bool>(value, false).value_or(false) != m_invert;
    case CheckType::NumberValue:
    {
        // A value that yields no number is compared as 0, so with EqualTo and a compare number of
        // 0 it passes as if it were a real zero.
        const std::int64_t n = EngineLib::ModelContextUtility::UnBox<std::int64_t>(value, false).value_or(0);
        const std::int64_t c = m_compareNumber;
        switch (m_compareNumberType)
        {
        case CompareType::EqualTo:
            return (n == c) != m_invert;
        case CompareType::GreaterThan:
            return (n > c) != m_invert;
        case CompareType::LessThan:
            return (n < c) != m_invert;
        case CompareType::GreaterOrEqualTo:
            return (n >= c) != m_invert;
        case CompareType::LessOrEqualTo:
            return (n <= c) != m_invert;
        }
        // Reached only when the stored compare type matches no case. It counts as a failed
        // comparison, and false flipped by m_invert equals m_invert.
        return m_invert;
    }
    }
    // A check type outside the enum gives disabled, whatever m_invert says.
    return false;
}

void UIModelEnableView::IsEnabled(const BlackboardValueEventData& eventData, std::function<void(bool)> then)
{
    if (!eventData.IsModified())
    {
        then(m_checkType == CheckType::KeyExistent && m_invert);
        return;
    }
    // The value may arrive later, so the lambda keeps a handle and looks the view up again. If the
    // view is gone, then is not called, which is what lets the derived views capture this in their
    // callbacks. The check fields are read at that moment, not when the event came.
    UnBoxValue<Core::Value>(eventData,
                            [handle = HandleAs<UIModelEnableView>(), then](const Core::Value& value)
                            {
                                if (const UIModelEnableView* self = handle.Get())
                                {
                                    then(self->IsEnabledFor(value));
                                }
                            });
}

void UIModelActiveView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    IsEnabled(eventData,
              [this](bool enabled)
              {
                  if (Engine::UIWidget* widget = m_widget.Get())
                  {
                      // Alpha is set to exactly 1 or 0, so a partial alpha set elsewhere on this
                      // widget is overwritten at each update.
                      widget->SetAlpha(enabled ? 1.0F : 0.0F);
                  }
                  if (Engine::SceneObject* target = m_target.Get())
                  {
                      target->SetActive(enabled);
                  }
              });
}

// Works in two modes. Normally the button's enabled flag and its visual state change together;
// with allowClickOnDisable neither is touched and only a colour is written.
void UIModelButtonEnableView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    IsEnabled(eventData,
              [this](bool enabled)
              {
                  Engine::UIButton* button = m_button.Get();
                  if (button == nullptr)
                  {
                      return;
                  }
                  if (!allowClickOnDisable)
                  {
                      button->SetIsEnabled(enabled);
                      button->SetState(enabled ? Engine::UIButton::State::Normal : Engine::UIButton::State::Disabled,
                                       true);
                      return;
                  }
                  Engine::UIWidget* tint = button->tweenTarget.Get();
                  // Without a tween target, the tint goes to a widget on the button's own object;
                  // if there is none either, nothing changes.
                  if (tint == nullptr)
                  {
                      tint = button->Object().GetComponent<Engine::UIWidget>();
                  }
                  if (tint != nullptr)
                  {
                      tint->color = enabled ? button->DefaultColor() : button->disabledColor;
                  }
              });
}

void UIModelTweenView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    IsEnabled(eventData,
              [this](bool enabled)
              {
                  Engine::UITweener* tween = tweener.Get();
                  if (tween == nullptr)
                  {
                      return;
                  }
                  tween->SetEnabled(enabled);
                  if (!pingPong)
                  {
                      // Without pingPong the tween goes back to its beginning on both results:
                      // enabled starts it from there, disabled leaves it resting there. With
                      // pingPong it is not reset.
                      tween->ResetToBeginning();
                      return;
                  }
                  tween->Play(!enabled);
              });
}

// The base registers the five fields of the check. The three views after it name it as their
// parent and list only the fields they add.
QUARRIN_DEFINE_COMPONENT(UIModelEnableView, "ModelBinding.UIModelEnableView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&UIModelEnableView::m_checkType>("m_checkType", 0),
                                        Field<&UIModelEnableView::m_invert>("m_invert", 0),
                                        Field<&UIModelEnableView::m_compareNumber>("m_compareNumber", 0),
                                        Field<&UIModelEnableView::m_compareNumberType>("m_compareNumberType", 0),
                                        Field<&UIModelEnableView::m_mustBeActive>("m_mustBeActive", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelActiveView, "ModelBinding.UIModelActiveView", UIModelEnableView,
                         QUARRIN_FIELDS(Field<&UIModelActiveView::m_target>("m_target", 0),
                                        Field<&UIModelActiveView::m_widget>("m_widget", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelButtonEnableView, "ModelBinding.UIModelButtonEnableView", UIModelEnableView,
                         QUARRIN_FIELDS(Field<&UIModelButtonEnableView::m_button>("m_button", 0),
                                        Field<&UIModelButtonEnableView::allowClickOnDisable>("allowClickOnDisable", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIModelTweenView, "ModelBinding.UIModelTweenView", UIModelEnableView,
                         QUARRIN_FIELDS(Field<&UIModelTweenView::tweener>("tweener", 0),
                                        Field<&UIModelTweenView::pingPong>("pingPong", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
