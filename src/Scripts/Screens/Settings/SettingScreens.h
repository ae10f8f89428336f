#pragma once
/// The settings shell and its plain pages: the shell itself, the information
/// page (privacy policy, terms of service, resetting the data on this device)
/// and the older options page that only opens the privacy policy.
///
/// Web pages open only through the platform's browser service, which opens
/// nothing but http and https addresses. A reset sends nothing to the server:
/// it restarts the client without its stored player, so offline it erases the
/// only save there is.

#include "Scripts/UI/Screens/UIScreen.h"

namespace Scripts
{

class SettingScreen final : public UIScreen
{
    QUARRIN_COMPONENT(SettingScreen)

public:
    struct SetupParameters : IScreenSetupParameters
    {
    };
    void Setup(const SetupParameters&) {}
};

class SettingScreenInfo final : public UIScreen
{
    QUARRIN_COMPONENT(SettingScreenInfo)

public:
    static inline const char* const PRIVACY_POLICY_KEY = "PrivacyPolicyURL";
    static inline const char* const TERMS_OF_SERVICE_KEY = "TermsOfServiceURL";
    /// True in the screen's model while either page has no address, so that the page says why its button does
    /// nothing.
    static inline const char* const PAGES_MISSING_KEY = "PagesMissing";

    void OnPush() override;

    struct SetupParameters : IScreenSetupParameters
    {
    };
    void Setup(const SetupParameters&) {}

    void OpenPrivacyPolicy();
    void OpenTermsAndConditions();
    /// Asks first; the confirmation restarts the client without its stored player.
    void ResetPlayerData();
};

class OptionsScreen final : public UIScreen
{
    QUARRIN_COMPONENT(OptionsScreen)

public:
    /// The privacy policy of the installation's settings.
    void OpenPrivacyPolicy();
};

/// Opens `address` in the registered browser; an empty address opens nothing and says nothing.
void OpenWebPage(const std::string& address);

/// The global tuning text `key` of the game data; empty when the data has none.
std::string GlobalText(std::string_view key);

} // namespace Scripts
