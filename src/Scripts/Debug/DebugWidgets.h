#pragma once
/// Small components for the developers' debug panels, entered only through
/// their widgets' events or when their object is made; nothing on a player's
/// road calls them.
///
/// Two of them switch the skipping of combat animations. The switch lives in
/// the session (`SessionData::skipCombatAnimations`, which the combat stage
/// obeys) and in the current player's bool blob "SkipCombatAnimations", which
/// the session reads back at its next start.

#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class SceneObject;
class UIInput;
class UILabel;
class UIToggle;
} // namespace Engine

namespace Scripts
{

/// Sets the session's skip switch and saves it for the current player; false without a session.
bool SaveSkipCombatAnimations(bool skip);

/// Hides its own object before its first frame, so that a debug panel under it stays hidden until something
/// shows it.
class DebugObject final : public Engine::Component
{
    QUARRIN_COMPONENT(DebugObject)

protected:
    void OnStart() override;
};

/// Shows the session's skip switch on a toggle each time it is enabled, and copies the toggle to the switch.
class DebugToggleCombatSkipAnimations final : public Engine::Component
{
    QUARRIN_COMPONENT(DebugToggleCombatSkipAnimations)

public:
    /// The toggle it drives; the toggle on its own object when the template names none.
    Engine::Handle<Engine::UIToggle> toggle;

    /// Bound to the toggle's change, with the toggle's object, which it does not need: the switch takes the
    /// toggle's value and is saved.
    void ToggleSkipAnimations(Engine::SceneObject* toggleObject);

protected:
    void OnEnable() override;

private:
    Engine::UIToggle* Toggle();
};

/// Flips the skip switch when the developers' code is typed, and says which way it went.
///
/// The code is the installation's setting `debugCode`; while it is empty no input matches.
class SecretCodeInterpreter final : public Engine::Component
{
    QUARRIN_COMPONENT(SecretCodeInterpreter)

public:
    static constexpr const char* SKIPPED = "[ff4c4c]Combat Animations will be Skipped[-]";
    static constexpr const char* RESTORED = "[89ff89]Combat Animations Restored[-]";

    Engine::Handle<Engine::UIInput> codeInput;
    Engine::Handle<Engine::UILabel> outputLabel;

    /// Bound to the input's change or submit: clears the result line, and flips the switch when `input` is the
    /// code exactly.
    void SetCode(std::string input);
};

} // namespace Scripts
