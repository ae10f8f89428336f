#pragma once
/// Views that decide "enabled" from their key, and what each drives with it:
/// an object's active state and a widget's alpha, a button, or a tweener.
///
/// The check: a key that is missing is enabled only for KeyExistent with
/// `m_invert`; a present key gives, by check type, whether it exists, whether
/// it holds a value, its flag, or its number compared with `m_compareNumber`
/// (each flipped by `m_invert`). A set `m_mustBeActive` that is not active in
/// the hierarchy disables the view whatever the value.

#include <cstdint>
#include <functional>

#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UITweener.h"
#include "Engine/Widgets/UIWidget.h"
#include "ModelBinding/Views/ModelView.h"

namespace ModelBinding
{

enum class CheckType : std::int32_t
{
    KeyExistent = 0,
    HasValue = 1,
    Value = 2,
    NumberValue = 3,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(CheckType);

enum class CompareType : std::int32_t
{
    EqualTo = 0,
    GreaterThan = 1,
    LessThan = 2,
    GreaterOrEqualTo = 3,
    LessOrEqualTo = 4,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(CompareType);

class UIModelEnableView : public ModelKeySearchView
{
    QUARRIN_COMPONENT(UIModelEnableView)

public:
    CheckType m_checkType = CheckType::KeyExistent;
    bool m_invert = false;
    std::int64_t m_compareNumber = 0;
    CompareType m_compareNumberType = CompareType::EqualTo;
    Engine::Handle<Engine::SceneObject> m_mustBeActive;

    /// The check on a present value (waited for first when it is pending).
    bool IsEnabledFor(const Core::Value& value) const;

protected:
    /// Calls `then` with the check's result, at once or once a pending value has come.
    void IsEnabled(const BlackboardValueEventData& eventData, std::function<void(bool)> then);
};

class UIModelActiveView final : public UIModelEnableView
{
    QUARRIN_COMPONENT(UIModelActiveView)

public:
    Engine::Handle<Engine::SceneObject> m_target;
    Engine::Handle<Engine::UIWidget> m_widget;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

class UIModelButtonEnableView final : public UIModelEnableView
{
    QUARRIN_COMPONENT(UIModelButtonEnableView)

public:
    Engine::Handle<Engine::UIButton> m_button;
    /// Keeps the button clickable and shows the state only in its tint.
    bool allowClickOnDisable = false;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

class UIModelTweenView final : public UIModelEnableView
{
    QUARRIN_COMPONENT(UIModelTweenView)

public:
    Engine::Handle<Engine::UITweener> tweener;
    bool pingPong = false;

protected:
    void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) override;
};

} // namespace ModelBinding
