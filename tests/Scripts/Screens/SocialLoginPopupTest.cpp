/*
 * Drives the sign-in popup with simulated taps and frames, above a scripted platform sign-in and a
 * scripted server connection, and checks which alert appears, on which layer, and what was sent.
 * The fixture registers the connection and the account service; a test then opens the popup with
 * Open, taps a platform row with TapRow and looks at the layer stacks. Sent requests pile up for
 * the length of one test, so their counts are running totals. The account service outlives any
 * single popup and the text source is static, so tests that loop over popups or set a source put
 * things back themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Social/ScriptedSignIn.h"
#include "ClientLib/Social/SocialAccountManager.h"
#include "Engine/Widgets/UILabel.h"
#include "Platform/Preferences/Preferences.h"
#include "Scripts/Boot/PackTextSource.h"
#include "Scripts/Screens/SignIn/SocialLoginPopup.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"
#include "Support/TestPaths.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Scripts
{
namespace
{

namespace Net = Shared::NetMessages;

// The pack's two sign-in popups over the real social account service: Google Play Games signs in, Facebook has
// no code and refuses; the server answers what the test says.
class SocialLoginPopupTest : public ::testing::Test
{
protected:
    // The provider script and both systems must be in place before a popup is opened, because the
    // tests open it straight after construction. Facebook gets no entry here, which is what makes
    // its sign-in fail later.
    SocialLoginPopupTest()
    {
        signIn.providers["GooglePlayGames"].code = "auth-code";
        signIn.token = "cloud-token";
        screens.systems->RegisterSystem<Core::IConnectionManager>(connection, false);
        screens.systems->RegisterSystem<Core::ISocialAccountManager>(social, false);
        social->InitializePlatforms();
        screens.Frames(2);
    }

    // Pushes the popup, lets six frames pass so that it is up, and returns whatever popup is then
    // on top of the layer. The parameters are captured by value, so the setup callback does not
    // depend on the caller's variable.
    SocialLoginPopup& Open(const char* name, SocialLoginPopup::SetupParameters parameters, const char* layer)
    {
        screens.Layer(layer).PushScreen<SocialLoginPopup>(name, [parameters](SocialLoginPopup& popup)
                                                          { popup.Setup(parameters); });
        screens.Frames(6);
        auto* popup = dynamic_cast<SocialLoginPopup*>(screens.Layer(layer).GetTop());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    /// Taps the button at `path` of the platform row at `index` (Google Play Games, then Facebook).
    void TapRow(SocialLoginPopup& popup, int index, std::string_view path)
    {
        // The helper returns void because the ASSERT macros need it. A failed one leaves this
        // helper and not the calling test.
        auto* rows = Testing::FindPath(popup.Object(), "Window/Platforms")->GetComponent<UICollection>();
        ASSERT_EQ(rows->Length(), 2);
        Engine::SceneObject* button = Testing::FindPath(*(*rows)[index], path);
        ASSERT_NE(button, nullptr);
        screens.stage.Tap(*button);
        screens.Frames(8);
    }

    // Looks at the top of "overlay" alone. An alert on another layer counts as not shown, which
    // the first-start test uses to prove where the refusal went.
    bool AlertShown() { return dynamic_cast<AlertScreen*>(screens.Layer("overlay").GetTop()) != nullptr; }

    Testing::ScreenWorld screens;
    Testing::ScriptedSignIn signIn;
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
    // The service receives plain pointers to the scripted sign-in and the connection, so both are
    // declared above it and are destroyed after it.
    std::shared_ptr<Core::SocialAccountManager> social = std::make_shared<Core::SocialAccountManager>(
        Core::SocialAccountManager::Services{.signIn = &signIn,
                                             .connection = connection.get(),
                                             .loadAesthetic = {},
                                             .retroactiveAchievements = {},
                                             .prompt = {}});
};

// Reads the captions from the pack's own texts, for two languages and both popup templates, so a
// row bound to the wrong text key shows up here.
TEST_F(SocialLoginPopupTest, EachRowNamesItsPlatformInThePlayersLanguage)
{
    auto preferences = std::make_shared<Platform::MemoryPreferences>();
    Core::Data::GameText::SetSource(std::make_shared<PackTextSource>(Testing::PackDir(), preferences));
    Core::Data::GameText::Init().Get();
    // Names are indexed by row and captions by popup: 0 is the login template, 1 the bind
    // template. For FR, popup 1 and row 0 the test expects "Google Play Jeux" with "Lier".
    const struct
    {
        const char* language;
        std::vector<std::string> names;
        std::vector<std::string> captions;
    } LANGUAGES[] = {{"EN", {"Google Play Games", "Facebook"}, {"Sign in", "Link"}},
                     {"FR", {"Google Play Jeux", "Facebook"}, {"Connexion", "Lier"}}};
    const char* const TEMPLATES[] = {SocialLoginPopup::LOGIN_TEMPLATE, SocialLoginPopup::BIND_TEMPLATE};
    const auto text = [](Engine::SceneObject& row, std::string_view path)
    { return Testing::FindPath(row, path)->GetComponent<Engine::UILabel>()->Text(); };
    for (const auto& [language, names, captions] : LANGUAGES)
    {
        SCOPED_TRACE(language);
        // The language is set before the popup opens, so its rows are built with the new texts.
        Core::Data::GameText::SetLanguage(language).Get();
        for (int popupIndex = 0; popupIndex < 2; ++popupIndex)
        {
            SCOPED_TRACE(TEMPLATES[popupIndex]);
            SocialLoginPopup& popup = Open(TEMPLATES[popupIndex], {}, "default");
            auto* rows = Testing::FindPath(popup.Object(), "Window/Platforms")->GetComponent<UICollection>();
            ASSERT_EQ(rows->Length(), 2);
            for (int row = 0; row < 2; ++row)
            {
                EXPECT_EQ(text(*(*rows)[row], "Name"), names[row]);
                EXPECT_EQ(text(*(*rows)[row], "State/SignIn/Caption"), captions[popupIndex]);
            }
            // Clears the layer so that the next Open starts from an empty stack.
            screens.Layer("default").PopAllScreens();
            screens.Frames(4);
        }
    }
    // The source is static and would otherwise stay set for the tests that follow.
    Core::Data::GameText::SetSource(nullptr);
}

// Covers the login template with popScreenOnSuccess: a refusal leaves the popup where it was, a
// success removes it, and neither sends a request.
TEST_F(SocialLoginPopupTest, TheFirstStartsPromptSignsInWithoutTheServerAndStaysOpenAfterAFailure)
{
    SocialLoginPopup::SetupParameters prompt;
    prompt.popScreenOnSuccess = true;
    SocialLoginPopup& popup = Open(SocialLoginPopup::LOGIN_TEMPLATE, prompt, "servermessage");

    TapRow(popup, 1, "State/SignIn");
    // The prompt stands on the server-message layer, which is drawn above "overlay": the refusal is told above it.
    EXPECT_FALSE(AlertShown());
    auto* refusal = dynamic_cast<AlertScreen*>(screens.Layer("servermessage").GetTop());
    ASSERT_NE(refusal, nullptr) << "Facebook refused";
    // Two screens: the popup below and the refusal above it.
    EXPECT_EQ(screens.Layer("servermessage").GetStackCount(), 2);
    EXPECT_EQ(screens.Layer("overlay").GetStackCount(), 0) << "the loading screen went first";
    screens.Layer("servermessage").PopScreen();
    screens.Frames(4);
    // Comparing addresses shows that this is the same popup, not a new one opened after the
    // failure.
    EXPECT_EQ(screens.Layer("servermessage").GetTop(), &popup);

    TapRow(popup, 0, "State/SignIn");
    EXPECT_FALSE(AlertShown());
    // Zero means that the successful sign-in popped the popup itself, with no alert left in its
    // place.
    EXPECT_EQ(screens.Layer("servermessage").GetStackCount(), 0);
    EXPECT_TRUE(connection->sent.empty());
}

// The same row is first bound with a server that accepts and then unbound with one that gives no
// reply. Both requests are recorded, and both end in an alert on "overlay".
TEST_F(SocialLoginPopupTest, ABindKeepsThePopupOpenAndAnUnbindWithoutAReplySaysItFailed)
{
    connection->answer = [](const Core::BaseRequestMessage&) { return std::make_shared<Core::SuccessResponse>(); };
    SocialLoginPopup& popup = Open(SocialLoginPopup::BIND_TEMPLATE, {}, "default");

    TapRow(popup, 0, "State/SignIn");
    ASSERT_EQ(connection->sent.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<Net::BindSocialAccountRequest>(connection->sent[0]), nullptr);
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(screens.Layer().GetTop(), &popup);
    // The success alert has to go first, or the later AlertShown could be satisfied by it instead
    // of by the failure.
    screens.Layer("overlay").PopAllScreens();
    screens.Frames(4);

    // With no answer function the connection still records the request but has no success to hand
    // back.
    connection->answer = nullptr;
    TapRow(popup, 0, "State/Unbind");
    // The total includes the earlier bind: 1 + 1 = 2, so the unbind request is at index 1.
    ASSERT_EQ(connection->sent.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<Net::UnbindSocialAccountRequest>(connection->sent[1]), nullptr);
    EXPECT_TRUE(AlertShown()) << "the unbinding-failed alert";
    EXPECT_EQ(screens.Layer("overlay").GetStackCount(), 1) << "the loading screen went first";
}

// Each alert of the popup names the platform by its enumerator name, in either language.
TEST_F(SocialLoginPopupTest, ItsAlertsNameThePlatformByItsEnumeratorName)
{
    auto preferences = std::make_shared<Platform::MemoryPreferences>();
    Core::Data::GameText::SetSource(std::make_shared<PackTextSource>(Testing::PackDir(), preferences));
    Core::Data::GameText::Init().Get();
    // Row 0 succeeds and gives the bind alert, row 1 is refused and gives the failure alert, so
    // both kinds of message are covered.
    const struct
    {
        int row;
        const char* path;
        const char* platform;
    } CASES[] = {{0, "State/SignIn", "GooglePlayGames"}, {1, "State/SignIn", "Facebook"}};
    connection->answer = [](const Core::BaseRequestMessage&) { return std::make_shared<Core::SuccessResponse>(); };
    for (const char* language : {"EN", "FR"})
    {
        Core::Data::GameText::SetLanguage(language).Get();
        for (const auto& [row, path, platform] : CASES)
        {
            SCOPED_TRACE(std::string(language) + " " + platform);
            SocialLoginPopup& popup = Open(SocialLoginPopup::BIND_TEMPLATE, {}, "default");
            TapRow(popup, row, path);
            auto* alert = dynamic_cast<AlertScreen*>(screens.Layer("overlay").GetTop());
            ASSERT_NE(alert, nullptr);
            // Searching for a part of the text lets one check serve both languages. The shown name
            // "Google Play Games" has spaces and would not match "GooglePlayGames".
            EXPECT_NE(Testing::Text((*alert->modelContext())[AlertScreen::CONTENT_KEY]).find(platform),
                      std::string::npos);
            screens.Layer("overlay").PopAllScreens();
            screens.Layer("default").PopAllScreens();
            screens.Frames(4);
            // Row 0 left Google Play Games signed in on the shared service. Logging out lets the
            // next language start again from the sign-in button; Facebook was refused and has
            // nothing to undo.
            if (row == 0)
            {
                social->Logout(Core::SocialPlatform::GooglePlayGames);
            }
        }
    }
    Core::Data::GameText::SetSource(nullptr);
}

// The player closes the bind popup while the platform still asks for the account: a refused sign-in still says
// so, and an accepted one still binds and says so.
TEST_F(SocialLoginPopupTest, ABindAnsweredAfterThePopupClosedStillEndsWithItsAlert)
{
    connection->answer = [](const Core::BaseRequestMessage&) { return std::make_shared<Core::SuccessResponse>(); };
    // Refused comes first on purpose of the count below: sent requests add up, so the expected
    // totals are 0 and then 1. In the other order the refused pass would already find 1.
    for (const bool accepted : {false, true})
    {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        Testing::ScriptedProvider& provider = signIn.providers["GooglePlayGames"];
        // Holding the provider keeps the sign-in pending after the tap, which gives the test time
        // to close the popup before the result arrives.
        provider.hold = true;
        provider.result.authenticated = accepted;
        SocialLoginPopup& popup = Open(SocialLoginPopup::BIND_TEMPLATE, {}, "default");
        TapRow(popup, 0, "State/SignIn");
        screens.Layer("default").PopAllScreens();
        screens.Frames(4);

        {
            // The log expectation must exist before Release and last through the frames that
            // follow, hence the inner block. It stays empty in the accepted pass, where no such
            // log line is expected.
            std::optional<Testing::ExpectLog> refused;
            if (!accepted)
            {
                refused.emplace("Google Play Games Sign In Failed");
            }
            provider.Release();
            screens.Frames(8);
        }
        EXPECT_EQ(connection->sent.size(), accepted ? 1u : 0u);
        auto* alert = dynamic_cast<AlertScreen*>(screens.Layer("overlay").GetTop());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(screens.Layer("overlay").GetStackCount(), 1) << "the loading screen went first";
        screens.Layer("overlay").PopAllScreens();
        screens.Frames(4);
    }
}

} // namespace
} // namespace Scripts
