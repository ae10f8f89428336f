#pragma once
/// The button of lists and panels built from display data. Its source is a
/// value of a model context (or the whole context): a tap hands it to an
/// observer, publishes the context in a variable and pushes a screen that
/// receives the value, unless a condition for the player fails, in which case
/// a screen tells why. Holding fills an indicator and, when full, publishes
/// the context and pushes a second screen. A drag in the restricted direction
/// cancels the press, so the button can sit in a scrolling list.

#include <cstdint>
#include <optional>
#include <string>

#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContextObserver.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

enum class Restriction : std::int32_t
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(Restriction);

class UIModelControllerButton final : public Engine::UIButton
{
    QUARRIN_COMPONENT(UIModelControllerButton)

public:
    Restriction restriction = Restriction::None;
    Engine::Handle<UIScreen> m_screen;
    EngineLib::ModelContextInspectorValue m_sourceValue;
    Engine::Handle<EngineLib::ModelContextObserver> m_observer;
    std::string m_observerKey;
    /// The screen pushed on a tap, by its template path; its asset name is the screen name.
    std::string m_screenTemplate;
    std::string m_pushScreenCondition;
    Engine::Shared<EngineLib::ModelContextVariable> m_onClickScriptableVariable;
    Engine::Shared<EngineLib::ModelContextVariable> m_onHoldScriptableVariable;
    float m_holdDuration = 1.0F;
    float m_holdDelay = 0.1F;
    Engine::Handle<Engine::UISprite> m_holdSprite;
    std::string m_onHoldScreenTemplate;
    bool m_startDisabled = false;

    /// (timer − delay) ÷ duration, in 0..1.
    float holdPercetange() const;
    float holdTimer() const { return m_holdTimer; }
    bool isPressed() const { return m_isPressed; }

    using Engine::Component::SetEnabled;
    void SetEnabled();
    void SetDisabled();
    /// Forgets the press, not the time held: a drag that starts on the button lets the hold run down.
    void UnpressButton() { m_isPressed = false; }
    void ResetPressedState();
    void PushScreenConditionally();
    /// The layer of the button's screen, else the default layer.
    IScreenStack* GetUILayer() const;

    void OnPress(bool pressed, const Engine::UIEventData& event) override;
    void OnDrag(const Engine::UIEventData& event) override;
    void OnClick() override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// Hands the source value to a new screen's context.
    std::function<void(UIScreen&)> GiveSource() const;
    void Push(IScreenStack* layer, const std::string& screenTemplate);

    bool m_isPressed = false;
    float m_holdTimer = 0.0F;
    /// The pointer that pressed, and how far it has moved since.
    std::optional<int> m_touch;
    glm::vec2 m_touchMovement{0.0F};
};

} // namespace Scripts
