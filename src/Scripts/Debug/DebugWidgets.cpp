/*
 * Hides debug objects at their start and lets two widgets switch the skipping of combat
 * animations. Both widgets go through SaveSkipCombatAnimations, which sets the session's flag and
 * then tries to store it for the current user. The toggle copies the flag to its widget when
 * enabled and writes the widget's value back on a change, while the typed code flips whatever the
 * flag holds. Without a session neither widget changes anything.
 */
#include "Scripts/Debug/DebugWidgets.h"

#include <memory>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Boot/GameLoader.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(DebugObject, "Scripts.DebugObject", Engine::Component, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(
    DebugToggleCombatSkipAnimations, "Scripts.DebugToggleCombatSkipAnimations", Engine::Component,
    QUARRIN_FIELDS(Field<&DebugToggleCombatSkipAnimations::toggle>("toggle", 0)),
    QUARRIN_OPERATIONS(Operation<&DebugToggleCombatSkipAnimations::ToggleSkipAnimations>("ToggleSkipAnimations")))
QUARRIN_DEFINE_COMPONENT(SecretCodeInterpreter, "Scripts.SecretCodeInterpreter", Engine::Component,
                         QUARRIN_FIELDS(Field<&SecretCodeInterpreter::codeInput>("codeInput", 0),
                                        Field<&SecretCodeInterpreter::outputLabel>("outputLabel", 0)),
                         QUARRIN_OPERATIONS(Operation<&SecretCodeInterpreter::SetCode>("SetCode")))

namespace
{
std::shared_ptr<ModelBinding::SessionData> Session()
{
    // Stays null when no session is registered, so callers test the result before use.
    std::shared_ptr<ModelBinding::SessionData> session;
    Core::Systems::GameSystems::TryGet(session);
    return session;
}
} // namespace

bool SaveSkipCombatAnimations(bool skip)
{
    const std::shared_ptr<ModelBinding::SessionData> session = Session();
    if (session == nullptr)
    {
        return false;
    }
    // Set before the save is tried, so the choice takes effect even if a service is absent or the
    // save throws; the result is true in those cases too.
    session->skipCombatAnimations = skip;
    std::shared_ptr<Core::IBlobManager> blobs;
    std::shared_ptr<Core::IConnectionManager> connection;
    if (Core::Systems::GameSystems::TryGet(blobs) && Core::Systems::GameSystems::TryGet(connection))
    {
        try
        {
            blobs->SaveValue(connection->storageData().userId.Value(),
                             ModelBinding::SessionData::SKIP_COMBAT_ANIMATIONS_BLOB, Core::Value(skip));
        }
        catch (const std::exception& error)
        {
            // The choice holds for this session only.
            Core::Debug::LogException(error);
        }
    }
    return true;
}

void DebugObject::OnStart()
{
    Object().SetActive(false);
}

Engine::UIToggle* DebugToggleCombatSkipAnimations::Toggle()
{
    // The lookup runs only while the handle yields nothing; what it finds is kept in the handle
    // for later calls.
    if (toggle.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<Engine::UIToggle>())
        {
            toggle = own->HandleAs<Engine::UIToggle>();
        }
    }
    return toggle.Get();
}

void DebugToggleCombatSkipAnimations::OnEnable()
{
    const std::shared_ptr<ModelBinding::SessionData> session = Session();
    if (Engine::UIToggle* shown = Toggle(); shown != nullptr && session != nullptr)
    {
        // Set without notifying, since a change event would run ToggleSkipAnimations and save a
        // value that was only being displayed.
        shown->SetWithoutNotify(session->skipCombatAnimations);
    }
}

void DebugToggleCombatSkipAnimations::ToggleSkipAnimations(Engine::SceneObject* /*toggleObject*/)
{
    if (Engine::UIToggle* shown = Toggle())
    {
        SaveSkipCombatAnimations(shown->Value());
    }
}

void SecretCodeInterpreter::SetCode(std::string input)
{
    // Cleared before the code is checked, so a wrong entry does not leave the previous result on
    // view.
    if (Engine::UILabel* label = outputLabel.Get())
    {
        label->SetText("");
    }
    const std::string& code = GameLoader::Environment().settings.debugCode;
    const std::shared_ptr<ModelBinding::SessionData> session = Session();
    // The empty test matters because an empty input would otherwise equal an unset code and flip
    // the switch.
    if (code.empty() || input != code || session == nullptr)
    {
        return;
    }
    // Worked out from the flag before the save overwrites it: false gives true and the SKIPPED
    // text, true gives false and RESTORED.
    const bool skip = !session->skipCombatAnimations;
    if (Engine::UILabel* label = outputLabel.Get())
    {
        label->SetText(skip ? SKIPPED : RESTORED);
    }
    SaveSkipCombatAnimations(skip);
}

} // namespace Scripts
