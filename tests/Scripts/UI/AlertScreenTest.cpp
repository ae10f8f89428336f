/*
 * Checks how alert and loading screens turn their setup parameters into what the player sees, and
 * how a screen offers set-ups for trying it out. Alerts go through one helper onto the server
 * message layer; the setup callback fills the model values and the button collection, which the
 * tests read and tap after a few frames. Loading screens go onto the overlay layer and ask their
 * functions for progress and caption while they are shown. The last test calls its screens
 * directly and needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UILabel.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/LoadingScreen.h"
#include "Support/LogExpectations.h"

using Scripts::AlertScreen;
using Scripts::LoadingScreen;

namespace
{

// Pushes an alert and returns it once the push has completed, which takes frames. The setup is
// captured by value, so the callback does not depend on the caller's object. The result can be
// null, so callers assert on it first.
AlertScreen* PushAlert(Testing::ScreenWorld& world, const AlertScreen::SetupParameters& setup)
{
    auto token = world.Layer(Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME)
                     .PushScreen<AlertScreen>([setup](AlertScreen& alert) { alert.Setup(setup); });
    world.Frames(5);
    EXPECT_TRUE(token.IsComplete());
    return token.Result().Get();
}

} // namespace

TEST(AlertScreenTest, EachButtonCallsOnlyItsOwnCallbackAndTheAlertStays)
{
    Testing::ScreenWorld world;
    std::vector<std::string> calls;
    AlertScreen::SetupParameters setup("Lost connection", "The server did not answer.");
    // A button may carry a value that is handed to its callback, or take a callback without
    // arguments. The order of the calls gives the index in the collection: RETRY 0, WAIT 1, QUIT
    // 2.
    setup
        .AddButton("RETRY", Core::Value(std::int32_t{7}),
                   [&](const Core::Value& data) { calls.push_back("retry " + Testing::Text(data)); })
        .AddButton("WAIT", [&] { calls.emplace_back("wait"); })
        .AddButton("QUIT", Core::Value(std::string("bye")),
                   [&](const Core::Value& data) { calls.push_back("quit " + Testing::Text(data)); });
    AlertScreen* alert = PushAlert(world, setup);
    ASSERT_NE(alert, nullptr);

    Scripts::UICollection* buttons = alert->m_collection.Get();
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->Length(), 3);
    EXPECT_EQ(Testing::Text((*(*buttons)[2]->GetComponent<EngineLib::ModelContext>())["Text"]), "QUIT");
    EXPECT_EQ(Testing::Text((*alert->modelContext())["Title"]), "Lost connection");
    EXPECT_EQ(Testing::Text((*alert->modelContext())["Content"]), "The server did not answer.");
    // The template's views show them.
    EXPECT_EQ(Testing::FindPath(alert->Object(), "Window/Title")->GetComponent<Engine::UILabel>()->Text(),
              "Lost connection");
    EXPECT_EQ(Testing::FindPath(*(*buttons)[2], "Caption")->GetComponent<Engine::UILabel>()->Text(), "QUIT");

    // Taps on 1, 1 and 0 must give "wait", "wait" and "retry 7". QUIT is not tapped, so a "quit
    // bye" in the list would mean a callback reached the wrong button.
    world.stage.Tap(*(*buttons)[1]);
    world.stage.Tap(*(*buttons)[1]);
    world.stage.Tap(*(*buttons)[0]);
    EXPECT_EQ(calls, (std::vector<std::string>{"wait", "wait", "retry 7"}));
    // Even after three taps the alert is still on top; closing it is left to the callbacks.
    EXPECT_EQ(world.Layer(Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME).GetTop(), alert);
}

TEST(AlertScreenTest, AnEmptyAlertShowsNoTitleNoTextAndNoButtonsAfterAFullOne)
{
    Testing::ScreenWorld world;
    AlertScreen::SetupParameters full("Title", "Text");
    full.AddButton("OKAY", [] {});
    AlertScreen* alert = PushAlert(world, full);
    ASSERT_NE(alert, nullptr);
    // The full alert has to be popped before the next push, or there would be no free instance to
    // reuse.
    world.Layer(Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME).PopScreen();
    world.Frames(1);

    // The pooled instance comes back; only what the latest setup wrote shows.
    AlertScreen* again = PushAlert(world, AlertScreen::SetupParameters("", ""));
    // The same pointer proves the reuse, which makes leftovers possible. Empty strings leave the
    // model values unset, not set to empty text, and the earlier OKAY button is gone from the
    // collection.
    EXPECT_EQ(again, alert);
    EXPECT_FALSE((*again->modelContext())["Title"].has_value());
    EXPECT_FALSE((*again->modelContext())["Content"].has_value());
    EXPECT_EQ(again->m_collection->Length(), 0);
}

TEST(LoadingScreenTest, TheBarAndCaptionFollowTheirFunctionsWhileShown)
{
    Testing::ScreenWorld world;
    // Captured by reference in the provider below, so a change here reaches the bar on the next
    // frame.
    float progress = std::numeric_limits<float>::quiet_NaN();
    // One screen class under three screen names, and each must behave the same.
    for (const char* name : {"TitleScreen", "LightLoadingScreen", "LoadingScreen"})
    {
        SCOPED_TRACE(name);
        auto token = world.Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME)
                         .PushScreen<LoadingScreen>(name,
                                                    [&](LoadingScreen& screen)
                                                    {
                                                        LoadingScreen::SetupParameters setup;
                                                        setup.progressProviderFunction = [&] { return progress; };
                                                        setup.progressNameProviderFunction = [] { return "Loading"; };
                                                        screen.Setup(std::move(setup));
                                                    });
        world.Frames(5);
        LoadingScreen* screen = token.Result().Get();
        ASSERT_NE(screen, nullptr);
        // Rounds after the first begin with the 0.9 left by the previous one, so the value is set
        // back to not-a-number.
        progress = std::numeric_limits<float>::quiet_NaN();
        world.Frames(1);
        // A progress that is not a number shows as an empty bar.
        EXPECT_EQ(screen->m_progressBar->Value(), 0.0F);
        progress = 0.5F;
        world.Frames(1);
        EXPECT_EQ(screen->m_progressBar->Value(), 0.5F);
        EXPECT_EQ(screen->m_label->Text(), "Loading");

        // Popped, it stops asking.
        world.Layer(Scripts::ScreenManager::OVERLAY_LAYER_NAME).PopScreen();
        progress = 0.9F;
        world.Frames(1);
        // The bar keeps 0.5 although the function would now give 0.9, so the popped screen did not
        // ask again.
        EXPECT_EQ(screen->m_progressBar->Value(), 0.5F);
    }
}

namespace
{

/// A screen that offers alert set-ups for trying it out, one id twice.
class TriedScreen final : public Scripts::UIScreen
{
public:
    // Titles of the set-ups applied, in order, so a test can tell which one an id led to.
    std::vector<std::string> shown;

    using UIScreen::SetupWithDebugParameter;
    // The using declaration above keeps the base's overload that takes an id callable, which this
    // override would otherwise hide. The cast is to a reference, so parameters of another type
    // throw std::bad_cast.
    void SetupWithDebugParameter(const Scripts::IScreenSetupParameters& parameters) override
    {
        shown.push_back(dynamic_cast<const AlertScreen::SetupParameters&>(parameters).titleText);
    }

protected:
    // Both "Offline" entries have different titles, so picking the later one would show up as
    // "again".
    std::vector<Scripts::ScreenDebugParameters> DebugParameters() override
    {
        const auto alert = [](const char* title) { return std::make_shared<AlertScreen::SetupParameters>(title, ""); };
        return {{"Offline", alert("offline")}, {"Update", alert("update")}, {"Offline", alert("again")}};
    }
};

} // namespace

TEST(ScreenDebugParametersTest, AScreenOffersItsSetUpsByIdAndARepeatedIdKeepsItsFirst)
{
    TriedScreen screen;
    {
        const Testing::ExpectLog repeated("Found multiple SetupDebugParameters with the id");
        // The list starts with an empty id ahead of the screen's own, and the repeated "Offline"
        // is logged and left out.
        EXPECT_EQ(screen.GetDebugParameters(), (std::vector<std::string>{"", "Offline", "Update"}));
    }
    screen.SetupWithDebugParameter("Update");
    screen.SetupWithDebugParameter("Offline");
    // An unknown id still applies a set-up, here the one titled "offline", which is why that title
    // appears twice below.
    screen.SetupWithDebugParameter("Nowhere");
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"update", "offline", "offline"}));

    // A screen without set-ups of its own offers just the empty id, and asking it for an unknown
    // one passes without effect on the test.
    Scripts::UIScreen plain;
    EXPECT_EQ(plain.GetDebugParameters(), std::vector<std::string>{""});
    plain.SetupWithDebugParameter("Anything");
}
