/*
 * Implements the plain settings pages, whose buttons open web pages or reset the client. The
 * information page takes its addresses from the game data through `GlobalText`, while the older
 * options page takes its one from the loaded environment settings; both hand them to
 * `OpenWebPage`. Services are looked up at the moment of use, and a missing one makes the action
 * do nothing.
 */
#include "Scripts/Screens/Settings/SettingScreens.h"

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "Platform/Browser/WebBrowser.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(SettingScreen, "Scripts.SettingScreen", UIScreen, QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(
    SettingScreenInfo, "Scripts.SettingScreenInfo", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&SettingScreenInfo::OpenPrivacyPolicy>("OpenPrivacyPolicy"),
                       Operation<&SettingScreenInfo::OpenTermsAndConditions>("OpenTermsAndConditions"),
                       Operation<&SettingScreenInfo::ResetPlayerData>("ResetPlayerData")))

QUARRIN_DEFINE_COMPONENT(OptionsScreen, "Scripts.OptionsScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&OptionsScreen::OpenPrivacyPolicy>("OpenPrivacyPolicy")))

void OpenWebPage(const std::string& address)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (address.empty() || systems == nullptr)
    {
        return;
    }
    if (const auto browser = Actions::Optional<Platform::IWebBrowser>(*systems))
    {
        browser->Open(address);
    }
}

// An absent registry, absent game data, an unknown key and an empty value all give the same empty
// string, so callers need only one check. Nothing is cached: each call searches the current data
// again.
std::string GlobalText(std::string_view key)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    if (systems == nullptr)
    {
        return {};
    }
    const auto reference = Actions::Optional<Core::DataRef<Core::Data::IGameData>>(*systems);
    const auto data = reference != nullptr ? reference->Ref() : nullptr;
    std::vector<Core::Data::DefinitionPtr<Core::Data::GlobalData>> tuning;
    if (data != nullptr)
    {
        data->GetAllOfType(tuning);
    }
    if (tuning.empty())
    {
        return {};
    }
    // Only the first tuning definition is consulted; a key found solely in a later one counts as
    // missing.
    const auto& variables = tuning.front()->globalVariables;
    const auto found = variables.find(std::string(key));
    return found != variables.end() ? found->second : std::string();
}

void SettingScreenInfo::OnPush()
{
    UIScreen::OnPush();
    if (auto* context = Object().GetComponent<EngineLib::ModelContext>())
    {
        // One missing address is enough to set the flag, even if the other page can be opened. It
        // is worked out on each push, so it follows game data that changed in between.
        const bool missing = GlobalText(PRIVACY_POLICY_KEY).empty() || GlobalText(TERMS_OF_SERVICE_KEY).empty();
        context->SetValue(PAGES_MISSING_KEY, Core::Value(missing));
    }
}

void SettingScreenInfo::OpenPrivacyPolicy()
{
    OpenWebPage(GlobalText(PRIVACY_POLICY_KEY));
}

void SettingScreenInfo::OpenTermsAndConditions()
{
    OpenWebPage(GlobalText(TERMS_OF_SERVICE_KEY));
}

void SettingScreenInfo::ResetPlayerData()
{
    // Nothing is reset until CONFIRM is pressed; CANCEL carries an empty handler. The confirm
    // handler captures nothing and finds the registry when it runs, so it does not rely on this
    // screen still being there.
    Alerts::Show(ScreenManager::OVERLAY_LAYER_NAME, "DeleteAccountConfirmationTitle", "DeleteAccountConfirmationDesc",
                 {{"CANCEL", {}},
                  {"CONFIRM", []
                   {
                       const auto systems = Core::Systems::GameSystems::StaticInstance();
                       if (systems == nullptr)
                       {
                           return;
                       }
                       if (const auto connection = Actions::Optional<Core::IConnectionManager>(*systems))
                       {
                           connection->ResetGame(Core::ResetSettings::WipeClientData);
                       }
                   }}});
}

void OptionsScreen::OpenPrivacyPolicy()
{
    // Does not go through the game data, so this page can open its policy even when no tuning is
    // loaded.
    OpenWebPage(GameLoader::Environment().settings.privacyPolicyAddress);
}

} // namespace Scripts
