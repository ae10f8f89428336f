#include <gtest/gtest.h>

#include <algorithm>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Platform/Preferences/IPreferences.h"
#include "Play/PlayClient.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Screens/PvP/PVPScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

// These names serve to push a screen, to ask which one is on top, and as the first part of a path
// to an object inside it. They are matched letter by letter, so the different endings of
// "PVPVictoryPopup" and "PVPDefeatPopUp" must stay.
constexpr const char* SETTINGS = "SettingScreen";
constexpr const char* OPTIONS = "SettingScreenOptions";
constexpr const char* ACCOUNT = "SettingScreenAccount";
constexpr const char* INFO = "SettingScreenInfo";
constexpr const char* RENAME = "UsernameInputScreen";
constexpr const char* PVP = "PVPScreen";
constexpr const char* VICTORY = "PVPVictoryPopup";
constexpr const char* DEFEAT = "PVPDefeatPopUp";
constexpr const char* REWARDS = "LeaderboardRewardPopup";
constexpr const char* HUD = "CombatHUDScreen";

/// Opens the settings from the village, as the village's settings button does.
bool OpenSettings(PlayClient& client)
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PushScreen(std::string(SETTINGS));
    // The push alone does not bring the screen up for the player; frames have to run until it is
    // there.
    return client.RunUntilScreen(SETTINGS);
}

// Gives -1 when the object or its slider is missing. No volume has that value, so a wrong path
// cannot pass for a muted one.
float SliderValue(PlayClient& client, std::string_view path)
{
    Engine::SceneObject* slider = client.Find(path);
    const auto* widget = slider != nullptr ? slider->GetComponent<Engine::UISlider>() : nullptr;
    return widget != nullptr ? widget->Value() : -1.0F;
}

// A missing object and an empty label both give an empty text, so a caller that waits for some
// text covers both.
std::string LabelText(PlayClient& client, std::string_view path)
{
    Engine::SceneObject* object = client.Find(path);
    const auto* label = object != nullptr ? object->GetComponent<Engine::UILabel>() : nullptr;
    return label != nullptr ? label->Text() : std::string();
}

TEST(AccountPlayTest, TheVolumeAndTheLanguageChosenInTheOptionsSurviveARestart)
{
    // Outlives both clients below; it is the only thing the second one takes over from the first.
    Testing::TempFolder data;
    {
        // The block ends this client before the next one starts on the same folder.
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        ASSERT_TRUE(OpenSettings(client));
        ASSERT_TRUE(client.Tap("SettingScreen/Page/Options"));
        ASSERT_TRUE(client.RunUntilScreen(OPTIONS));
        EXPECT_FLOAT_EQ(SliderValue(client, "SettingScreenOptions/Page/Music/Slider"), 1.0F);
        client.Shot("options-en");
        // One press lowers the volume by a seventh: three presses bring the music from 1 to 4/7,
        // and the single press on the sound below leaves it at 6/7.
        for (int press = 0; press < 3; ++press)
        {
            ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Music/Down"));
        }
        ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Sound/Down"));
        EXPECT_NEAR(SliderValue(client, "SettingScreenOptions/Page/Music/Slider"), 4.0F / 7.0F, 1e-5F);

        // The tap only chooses a language, shown by the caption. The switch is made by
        // ApplyLanguage, after which the client has to come back to the village.
        ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Language"));
        EXPECT_EQ(LabelText(client, "SettingScreenOptions/Page/Language/Caption"), "Français");
        ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/ApplyLanguage"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        EXPECT_EQ(Core::Data::GameText::GetCurrentLanguage(), "FR");
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    EXPECT_EQ(Core::Data::GameText::GetCurrentLanguage(), "FR");
    auto preferences = Core::Systems::GameSystems::Get<Platform::IPreferences>();
    // The music slider is kept as "Ambient_Volume" and the sound slider as "SFX_Volume". The
    // fallback of -1 makes a key that was never written fail the check.
    EXPECT_NEAR(preferences->GetFloat("Ambient_Volume", -1.0F), 4.0F / 7.0F, 1e-5F);
    EXPECT_NEAR(preferences->GetFloat("SFX_Volume", -1.0F), 6.0F / 7.0F, 1e-5F);
    ASSERT_TRUE(OpenSettings(client));
    EXPECT_EQ(LabelText(client, "SettingScreen/Page/Options/Caption"), "Options");
    EXPECT_EQ(LabelText(client, "SettingScreen/Page/Account/Caption"), "Compte");
    ASSERT_TRUE(client.Tap("SettingScreen/Page/Options"));
    ASSERT_TRUE(client.RunUntilScreen(OPTIONS));
    // The preferences were right already; this checks that the page also sets its sliders from
    // them.
    EXPECT_NEAR(SliderValue(client, "SettingScreenOptions/Page/Music/Slider"), 4.0F / 7.0F, 1e-5F);
    EXPECT_NEAR(SliderValue(client, "SettingScreenOptions/Page/Sound/Slider"), 6.0F / 7.0F, 1e-5F);
    // The language button names the language in use, and its first press offers the other one.
    client.Shot("options-fr");
    EXPECT_EQ(LabelText(client, "SettingScreenOptions/Page/Language/Caption"), "Français");
    ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Language"));
    EXPECT_EQ(LabelText(client, "SettingScreenOptions/Page/Language/Caption"), "English");
    ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Language"));
    EXPECT_EQ(LabelText(client, "SettingScreenOptions/Page/Language/Caption"), "Français");
}

// A switch of language in the options reaches the texts that the village shows from its models: a building's
// sign and the advisor's banner read the new language without a restart.
TEST(AccountPlayTest, TheVillageSignsAndTheAdvisorFollowASwitchOfLanguage)
{
    constexpr const char* SIGN = "WorkshopSign";
    constexpr const char* SIGN_LABEL = "WorkshopSign/Body/Name/Text";
    constexpr const char* ADVISOR = "VillageScreen/Advisor";
    constexpr const char* ADVISOR_LABEL = "VillageScreen/Advisor/Text";
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    client.CloseCelebrations();
    ASSERT_EQ(Core::Data::GameText::GetCurrentLanguage(), "EN");
    Engine::SceneObject* sign = client.Find(SIGN);
    ASSERT_NE(sign, nullptr);
    // The id of the building's name, not the name itself, so the same id can be looked up once in
    // English and once in French.
    std::string nameId;
    // The sign can exist before its model is filled, so the lookup is repeated until the id is
    // there.
    ASSERT_TRUE(client.RunUntil(
        [&] { return sign->GetComponent<EngineLib::ModelContext>()->SearchWithKey("Aesthetic/locNameId", nameId); }));
    const std::string englishName = Core::Data::GameText::Get(nameId);
    // The sign must show the English name first; without this, the French text later would not
    // prove that anything changed.
    ASSERT_TRUE(client.RunUntil([&] { return client.LabelText(SIGN_LABEL) == englishName; }))
        << client.LabelText(SIGN_LABEL);

    ASSERT_TRUE(OpenSettings(client));
    ASSERT_TRUE(client.Tap("SettingScreen/Page/Options"));
    ASSERT_TRUE(client.RunUntilScreen(OPTIONS));
    ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/Language"));
    ASSERT_TRUE(client.Tap("SettingScreenOptions/Page/ApplyLanguage"));
    // Both conditions are needed: the village by itself would not show that the new language is in
    // force.
    ASSERT_TRUE(
        client.RunUntil([&] { return client.InVillage() && Core::Data::GameText::GetCurrentLanguage() == "FR"; }))
        << client.DescribeState();

    const std::string frenchName = Core::Data::GameText::Get(nameId);
    // If the two names were equal, the check of the sign would pass without any refresh.
    ASSERT_NE(frenchName, englishName);
    EXPECT_TRUE(client.RunUntil([&] { return client.LabelText(SIGN_LABEL) == frenchName; }))
        << client.LabelText(SIGN_LABEL);

    std::string suggestion;
    // Waits until the advisor's model holds a suggestion that is a known text id; anything else
    // could not be compared with a translated text.
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            Engine::SceneObject* advisor = client.Find(ADVISOR);
            return advisor != nullptr &&
                   advisor->GetComponent<EngineLib::ModelContext>()->SearchWithKey("HelpfulName", suggestion) &&
                   Core::Data::GameText::HasID(suggestion);
        }));
    // The id is the one read just above, so the label is compared with the text of that suggestion
    // in the current language.
    EXPECT_TRUE(
        client.RunUntil([&] { return client.LabelText(ADVISOR_LABEL) == Core::Data::GameText::Get(suggestion); }))
        << client.LabelText(ADVISOR_LABEL) << " for " << suggestion;
    client.Frames(60); // the banner writes its text a letter at a time
    client.Shot("village-after-switch-fr");
}

/// Opens the PvP screen from the village, as the village's PvP button does, and waits for its list; the rewards of
/// a finished standing may come up over it at once, and are left to the caller.
bool OpenPvP(PlayClient& client)
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PushScreen(std::string(PVP));
    const bool shown = client.RunUntil(
        [&]
        {
            // Looked up anew on every try, since the screen may not exist yet in the first frames.
            // "Self" in its model is the sign that the list has arrived.
            auto* screen = client.Find(PVP);
            auto* model = screen != nullptr ? screen->GetComponent<EngineLib::ModelContext>() : nullptr;
            return (client.ScreenOnTop(PVP) || client.ScreenOnTop(REWARDS)) && model != nullptr &&
                   (*model)["Self"].has_value();
        });
    // Reports the state of the client here, where the wait failed; the result is returned as well,
    // so that the caller can stop its test.
    EXPECT_TRUE(shown) << "the PvP screen never showed its list: " << client.DescribeState();
    return shown;
}

/// Whether the PvP screen's "Selected" is the entries of one of its player cards themselves, not a copy.
bool SelectedIsACardsOwn(PlayClient& client)
{
    auto* screen = client.Find(PVP);
    auto* model = screen != nullptr ? screen->GetComponent<EngineLib::ModelContext>() : nullptr;
    // A missing screen, model or selection leaves this empty and the answer becomes false.
    const std::optional<Core::Value> selected = model != nullptr ? (*model)["Selected"] : std::nullopt;
    const std::shared_ptr<Core::ValueMap>* entries = selected.has_value() ? selected->GetMap() : nullptr;
    std::vector<EngineLib::ModelContext*> cards;
    if (Engine::SceneObject* players = client.Find("PVPScreen/Page/Players"); players != nullptr)
    {
        players->GetComponentsInChildren<EngineLib::ModelContext>(cards, true);
    }
    // Compares the shared pointers, not the contents. A copy with equal entries is a different
    // map, and changes to the card would not reach it.
    return entries != nullptr && std::any_of(cards.begin(), cards.end(), [&](const EngineLib::ModelContext* card)
                                             { return card->Blackboard() == *entries; });
}

// Declared ahead of its definition further down, because ChallengeUntilTheVerdict already uses it.
std::int64_t ModelNumber(PlayClient& client, std::string_view screen, const std::string& path);

/// Refreshes the list, challenges its first player and runs until the popup of the verdict is on top; counts into
/// `framesShown` the frames in which the fight was on the combat stage under its HUD, and puts into `challenged`
/// the id of the player challenged.
bool ChallengeUntilTheVerdict(PlayClient& client, int* framesShown = nullptr, std::int64_t* challenged = nullptr)
{
    // The player is picked from the new list: one from the list it replaced may no longer be challenged.
    const auto refreshed = [&]
    {
        // Read from the model on each try; a state that is missing or not a text counts as not yet
        // refreshed.
        auto* screen = client.Find(PVP);
        auto* model = screen != nullptr ? screen->GetComponent<EngineLib::ModelContext>() : nullptr;
        const std::optional<Core::Value> state =
            model != nullptr ? (*model)["RefreshState"] : std::optional<Core::Value>();
        return state.has_value() && state->GetText() != nullptr && *state->GetText() == "Paid";
    };
    // The steps run from left to right and stop at the first that fails, so no player is tapped
    // before the refresh has been paid.
    if (!client.Tap("PVPScreen/Page/Refreshes/Refresh") || !client.RunUntil(refreshed) ||
        !client.Tap("PVPScreen/Page/Players/Player"))
    {
        return false;
    }
    // Checked right after the tap on the player, which is what sets the selection.
    EXPECT_TRUE(SelectedIsACardsOwn(client)) << "\"Selected\" holds the chosen card's own entries";
    // Read before the challenge is sent, while the PvP screen still holds the selection.
    if (challenged != nullptr)
    {
        *challenged = ModelNumber(client, PVP, "Selected/userId");
    }
    if (!client.Tap("PVPScreen/Page/Challenge"))
    {
        return false;
    }
    // An achievement the fight completed may be celebrated over the verdict first.
    const auto verdict = [&] { return client.ScreenOnTop(VICTORY) || client.ScreenOnTop(DEFEAT); };
    const auto celebrating = [&]
    { return client.ScreenOnTop("AchievementCompletePopup") || client.ScreenOnTop("ObjectiveCompletePopup"); };
    // Besides answering, this counts: each time it is asked while the HUD is on top, the frame is
    // added to the caller's number. It must therefore be the condition the client runs on, not an
    // extra check.
    const auto settled = [&]
    {
        if (framesShown != nullptr && client.ScreenOnTop(HUD))
        {
            ++*framesShown;
        }
        return verdict() || celebrating();
    };
    // All the work is in the condition. The wait ends at a verdict, which ends the loop, or at a
    // celebration, which is closed before waiting again. If the wait runs out, or there is nothing
    // to close, the loop ends too, and the return below then tells whether a verdict is on top.
    while (client.RunUntil(settled, 20000) && !verdict() && client.CloseCelebrations() > 0)
    {
    }
    return verdict();
}

void GiveCoins(std::int64_t amount)
{
    // The coins go straight into the inventory of the running client and are added to what it
    // holds, so a client must have booted first.
    auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
    std::vector<Core::Data::Obtainable> coins{
        Core::Data::Obtainable(Core::GetID("Currency"), Core::GetID("Coins"), amount)};
    Core::ContextContainer context;
    const Core::InventoryContext scope = inventory->GetContext();
    inventory->Add(coins, context);
}

/// Boots to the village and waits until the arena's weekly board is open, with coins enough for any challenge.
bool BootIntoTheArenasWeek(PlayClient& client)
{
    // The inventory and the clock used below belong to the booted client, so nothing else is tried
    // when the boot fails.
    if (!client.BootToVillage())
    {
        return false;
    }
    // The weekly board opens on the first Monday of the year; the fake clock starts on the first of January.
    client.Wait(4 * 24 * 3600 + 3600);
    // Refreshing the list and challenging can cost coins; with this many, a price never decides
    // the outcome of a test.
    GiveCoins(100000);
    return true;
}

TEST(AccountPlayTest, OverFiftyChallengesTheFightEndsAsTheServersVerdictSays)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(BootIntoTheArenasWeek(client)) << client.DescribeState();
    // Shared with the game: the flag set on it in the loop decides how the next fight is shown.
    auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    // The list of replays is static and may already hold fights from earlier in the same process,
    // so later counts are taken relative to this one.
    const std::size_t before = Scripts::PVPScreen::Replays().size();
    int claims = 0;
    for (int challenge = 0; challenge < 50; ++challenge)
    {
        SCOPED_TRACE(challenge);
        // The first fight is watched whole; the others are shown in quick mode, which is the same fight.
        session->skipCombatAnimations = challenge > 0;
        // A new list an hour later: a challenged player leaves the list.
        client.Wait(3601);
        // A popup left open over the village would be in the way of the next screen.
        client.CloseCelebrations();
        ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
        // OpenPvP also returns when the rewards cover the list; they have to be closed before a
        // player can be tapped.
        if (client.ScreenOnTop(REWARDS))
        {
            ++claims;
            ASSERT_TRUE(client.Tap(std::string(REWARDS) + "/Window/Close"));
            ASSERT_TRUE(client.RunUntilScreen(PVP));
        }
        // Starts at zero for each fight, so each one must appear on the stage, including those in
        // quick mode.
        int framesShown = 0;
        ASSERT_TRUE(ChallengeUntilTheVerdict(client, &framesShown)) << client.DescribeState();
        EXPECT_GT(framesShown, 0) << "the fight is shown on the combat stage";
        // Exactly one replay is added per fight: in the first pass the size must be before + 0 +
        // 1.
        ASSERT_EQ(Scripts::PVPScreen::Replays().size(), before + challenge + 1);
        const auto& replay = Scripts::PVPScreen::Replays().back();
        // The fight as played on the client must end the way the server decided, and the popup
        // checked next must agree with both.
        EXPECT_EQ(replay.fightWon, replay.serverSaysWon);
        EXPECT_EQ(client.ScreenOnTop(VICTORY), replay.serverSaysWon);
        ASSERT_TRUE(client.Tap(std::string(replay.serverSaysWon ? VICTORY : DEFEAT) + "/Window/Close"));
        // The next pass opens the arena from the village again, so it must not begin earlier.
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    }
    // The waits of the loop add up to 50 * 3601 = 180050 seconds, a little over two days. They do
    // not reach the next week, so the one claim allowed is that of the standing from before the
    // week.
    EXPECT_LE(claims, 1) << "one week's participation is claimed once";
}

/// A whole number read from a screen's model context by its "/" path; -1 when it holds none.
std::int64_t ModelNumber(PlayClient& client, std::string_view screen, const std::string& path)
{
    Engine::SceneObject* object = client.Find(screen);
    auto* model = object != nullptr ? object->GetComponent<EngineLib::ModelContext>() : nullptr;
    std::int64_t number = -1;
    // Ranks, points and ids lie above zero in these tests, so -1 is never mistaken for a real one
    // and a caller can wait for a value greater than zero.
    return model != nullptr && model->SearchWithKey(path, number) ? number : -1;
}

// A new player joins the arena among rivals of about its own points, not above all of them, and a verdict moves
// the standing: a won fight up past the rivals it overtook, a lost one down.
TEST(AccountPlayTest, ANewPlayerRanksAmongItsRivalsAndAVerdictMovesTheStanding)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(BootIntoTheArenasWeek(client)) << client.DescribeState();
    // A celebration on top would keep OpenPvP from seeing its screen.
    client.CloseCelebrations();
    ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
    // The village's first look at the arena came before the week began: that standing is claimed first, and the
    // screen opened again shows the one the player takes into the week.
    if (client.RunUntil([&] { return client.ScreenOnTop(REWARDS); }, 300))
    {
        ASSERT_TRUE(client.Tap(std::string(REWARDS) + "/Window/Close"));
        ASSERT_TRUE(client.RunUntilScreen(PVP));
        // The open screen still shows the claimed standing; leaving it and opening it again loads
        // the new one.
        ASSERT_TRUE(client.Tap("CommonTitleBar/Heading/Back"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
    }
    // The number is -1 until the standing is in the model, so this also waits for its arrival.
    ASSERT_TRUE(client.RunUntil([&] { return ModelNumber(client, PVP, "Leaderboard/Rank") > 0; }))
        << client.DescribeState();
    // Kept from before the fight; the verdict popup is compared with both values below.
    const std::int64_t rank = ModelNumber(client, PVP, "Leaderboard/Rank");
    const std::int64_t points = ModelNumber(client, PVP, "Leaderboard/Points");
    client.Frames(30);
    client.Shot("arena");
    EXPECT_EQ(points, 1000) << "a new player joins with the starting points";
    // Rank 1 would put the new player above all its rivals.
    EXPECT_GT(rank, 1) << "pretend rivals of the board's own kind hold points about a new player's";

    std::vector<EngineLib::ModelContext*> cards;
    client.Find("PVPScreen/Page/Players")->GetComponentsInChildren<EngineLib::ModelContext>(cards, false);
    std::vector<std::int64_t> ratings;
    for (EngineLib::ModelContext* card : cards)
    {
        std::int64_t rating = 0;
        // The children may include models that are not player cards; those without a rating are
        // passed over.
        if (card->SearchWithKey("rating", rating))
        {
            ratings.push_back(rating);
        }
    }
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(ratings.empty()) << "the arena lists rivals";
    for (const std::int64_t rating : ratings)
    {
        // For a player with 1000 points, ratings from 700 to 1300 are accepted.
        EXPECT_LE(std::abs(rating - points), 300) << "a rival is listed near the player's own points";
    }

    std::int64_t challenged = -1;
    // The frames are not counted here; only the id of the rival is wanted, for the check of the
    // list afterwards.
    ASSERT_TRUE(ChallengeUntilTheVerdict(client, nullptr, &challenged)) << client.DescribeState();
    // Either outcome is allowed. It is noted while the popup is still open, because both the
    // checks and the path of the close button depend on it.
    const bool won = client.ScreenOnTop(VICTORY);
    const char* popup = won ? VICTORY : DEFEAT;
    client.Frames(30);
    client.Shot("arena-verdict");
    // The popup carries the standing before and after the fight in its own model, under the same
    // keys for a victory and a defeat.
    const std::int64_t before = ModelNumber(client, popup, "PreviousLeaderboard/Rank");
    const std::int64_t after = ModelNumber(client, popup, "CurrentLeaderboard/Rank");
    const std::int64_t pointsAfter = ModelNumber(client, popup, "CurrentLeaderboard/Points");
    EXPECT_NE(pointsAfter, points) << "a verdict moves the points";
    // The rank the popup starts from must be the one the arena showed before the fight.
    EXPECT_EQ(before, rank);
    if (won)
    {
        // Rank 1 is the top, so climbing means a smaller number.
        EXPECT_LT(after, before) << "a won fight climbs past the rivals it overtook";
    }
    else
    {
        EXPECT_GT(after, before) << "a lost fight drops below the rivals it fell behind";
    }
    ASSERT_TRUE(client.Tap(std::string(popup) + "/Window/Close"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    // A rival once challenged leaves the list, whichever side won, and the others stay on it.
    ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
    std::vector<std::int64_t> listed;
    std::vector<EngineLib::ModelContext*> cardsAfter;
    // The cards are collected again from the newly opened screen; the earlier pointers belong to
    // the screen that was closed.
    client.Find("PVPScreen/Page/Players")->GetComponentsInChildren<EngineLib::ModelContext>(cardsAfter, false);
    for (EngineLib::ModelContext* card : cardsAfter)
    {
        std::int64_t userId = 0;
        if (card->SearchWithKey("userId", userId))
        {
            listed.push_back(userId);
        }
    }
    // If the id had not been read it would be -1, which no card has, and the next check would pass
    // without proving anything.
    EXPECT_GT(challenged, 0);
    EXPECT_EQ(std::ranges::count(listed, challenged), 0) << "the rival challenged is still listed";
    EXPECT_FALSE(listed.empty()) << "the other rivals stay listed";
    // The rankings are opened from the village menu, so the arena has to be left first.
    ASSERT_TRUE(client.Tap("CommonTitleBar/Heading/Back"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    // The rankings opened afterwards show the standing the verdict left.
    ASSERT_TRUE(client.Tap("VillageScreen/Menu/Rankings"));
    ASSERT_TRUE(client.RunUntilScreen("LeaderboardDisplayScreen")) << client.DescribeState();
    // Finds the points of the first board that has any. It gives -1 while the screen, its model or
    // its list is not there yet, which makes it usable as a condition to wait on.
    const auto shownPoints = [&]
    {
        Engine::SceneObject* object = client.Find("LeaderboardDisplayScreen");
        auto* model = object != nullptr ? object->GetComponent<EngineLib::ModelContext>() : nullptr;
        const std::optional<Core::Value> boards = model != nullptr ? (*model)["Leaderboards"] : std::nullopt;
        const auto* list = boards.has_value() ? boards->GetList() : nullptr;
        // Two things can be missing: the value may not be a list at all, or the shared pointer it
        // holds may be null.
        if (list == nullptr || *list == nullptr)
        {
            return std::int64_t{-1};
        }
        for (const Core::Value& board : **list)
        {
            const auto* entry = board.GetMap();
            if (entry == nullptr || *entry == nullptr)
            {
                continue;
            }
            if (const auto found = (*entry)->find("Points"); found != (*entry)->end())
            {
                // Points that are not a whole number of this type end the search with -1; later
                // boards are not tried.
                const auto* number = found->second.Get<std::int64_t>();
                return number != nullptr ? *number : std::int64_t{-1};
            }
        }
        return std::int64_t{-1};
    };
    ASSERT_TRUE(client.RunUntil([&] { return shownPoints() >= 0; })) << client.DescribeState();
    // The screen must show the points the verdict popup announced, not those from before the
    // fight.
    EXPECT_EQ(shownPoints(), pointsAfter);
}

// From the first of January to an hour into the weekly board, and then to an hour into the next week.
constexpr std::int64_t INTO_THE_WEEK = 4 * 24 * 3600 + 3600;
// 349200 seconds into the first week plus 604800 for seven days makes 954000, counted from the
// first of January.
constexpr std::int64_t NEXT_WEEK = INTO_THE_WEEK + 7 * 24 * 3600;

/// Takes part in the weekly board with one challenge, whatever its verdict, and goes back to the village.
void ChallengeOnce(PlayClient& client)
{
    // The ASSERT macros return from the function they stand in. A failure here ends this helper
    // and is recorded, but the calling test goes on with its next line.
    ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
    // A standing taken before the board's first period began is finished, and claimed first.
    if (client.ScreenOnTop(REWARDS))
    {
        ASSERT_TRUE(client.Tap(std::string(REWARDS) + "/Window/Close"));
        ASSERT_TRUE(client.RunUntilScreen(PVP));
    }
    ASSERT_TRUE(ChallengeUntilTheVerdict(client)) << client.DescribeState();
    // Which popup to close is read from the screen, since the fight may go either way.
    ASSERT_TRUE(client.Tap(std::string(client.ScreenOnTop(VICTORY) ? VICTORY : DEFEAT) + "/Window/Close"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
}

TEST(AccountPlayTest, AWeeksEndPaysItsRewardsOnceWhileTheClientRuns)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    // The board must be open before the challenge, or the standing would not belong to the week
    // that is ended below.
    client.Wait(INTO_THE_WEEK);
    GiveCoins(100000);
    client.CloseCelebrations();
    ChallengeOnce(client);
    // Seven days after a moment one hour into the week is one hour into the next, so the week of
    // the challenge is over.
    client.Wait(7 * 24 * 3600);
    client.CloseCelebrations();
    // The first opening must pay and the second must not, within the same running client.
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE(opening);
        // Taken anew for each opening, so the second one is measured against what was held after
        // the first payment.
        const auto before = client.Holdings();
        ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
        // The popup may come up a little after the list. The limit of 300 keeps the second
        // opening, where none is expected, from waiting long.
        const bool claimed = client.RunUntil([&] { return client.ScreenOnTop(REWARDS); }, 300);
        EXPECT_EQ(claimed, opening == 0) << "the finished week is claimed at the first opening only";
        if (claimed)
        {
            auto* popup = client.Find(REWARDS)->GetComponent<Scripts::UIScreen>();
            ASSERT_NE(popup, nullptr);
            // Checked as soon as the popup is found on top, before the tap that closes it.
            EXPECT_FALSE(popup->transitioner().isTransitioning()) << "the rewards come up without a push transition";
            ASSERT_TRUE(client.Tap(std::string(REWARDS) + "/Window/Close"));
            ASSERT_TRUE(client.RunUntilScreen(PVP));
            EXPECT_NE(client.Holdings(), before) << "the week's rank paid its rewards";
        }
        else
        {
            EXPECT_EQ(client.Holdings(), before);
        }
        ASSERT_TRUE(client.Tap("CommonTitleBar/Heading/Back"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    }
}

TEST(AccountPlayTest, AWeeksEndPaysItsRewardsOnceAcrossRestarts)
{
    Testing::TempFolder data;
    {
        // The challenge is made in a client of its own, so the finished week is known to the later
        // ones only through the data folder.
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        client.Wait(INTO_THE_WEEK);
        GiveCoins(100000);
        client.CloseCelebrations();
        ChallengeOnce(client);
    }
    // Declared outside the loop, because the second start is compared with what the first one held
    // after it was paid.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> paid;
    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE(start);
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        // The clock starts on the first of January again in each client, so both starts wait the
        // full time from there and arrive in the same week.
        client.Wait(NEXT_WEEK);
        client.CloseCelebrations();
        const auto before = client.Holdings();
        ASSERT_TRUE(OpenPvP(client)) << client.DescribeState();
        const bool claimed = client.RunUntil([&] { return client.ScreenOnTop(REWARDS); }, 300);
        EXPECT_EQ(claimed, start == 0) << "the finished week is claimed by the first start only";
        if (claimed)
        {
            ASSERT_TRUE(client.Tap(std::string(REWARDS) + "/Window/Close"));
            ASSERT_TRUE(client.RunUntilScreen(PVP));
            paid = client.Holdings();
            EXPECT_NE(paid, before) << "the week's rank paid its rewards";
        }
        else
        {
            // Compared with the holdings of the first start, not with those of a moment ago: the
            // rewards must have been saved, and must not be paid a second time.
            EXPECT_EQ(client.Holdings(), paid);
        }
    }
}

/// Opens a page of the settings from the village, as a player taps through to it.
bool OpenSettingsPage(PlayClient& client, std::string_view button, std::string_view page)
{
    // Each step needs the screen the one before it opened; the chain stops at the first that fails
    // and gives false.
    return OpenSettings(client) && client.Tap(std::string("SettingScreen/Page/") + std::string(button)) &&
           client.RunUntilScreen(page);
}

std::int64_t PlayerId()
{
    return Core::Systems::GameSystems::Get<Core::IConnectionManager>()->storageData().userId.Value();
}

TEST(AccountPlayTest, OfflineARenameShowsOnTheAccountPageAndSurvivesARestart)
{
    Testing::TempFolder data;
    // Kept outside the block so that the id can be compared after the restart.
    std::int64_t player = 0;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        client.CloseCelebrations();
        ASSERT_TRUE(OpenSettingsPage(client, "Account", ACCOUNT));
        // The page can be up before its name is filled in, and the old name is needed below.
        ASSERT_TRUE(client.RunUntil([&] { return !LabelText(client, "SettingScreenAccount/Page/Name").empty(); }));
        const std::string before = LabelText(client, "SettingScreenAccount/Page/Name");
        // The new name must differ from the old one, or the rename would show nothing.
        ASSERT_NE(before, "Bramble");
        const auto holdings = client.Holdings();
        player = PlayerId();
        // Offline every player has the stand-in server's one number, so the page says it is offline instead.
        ASSERT_EQ(player, Core::DebugOfflineConnectionManager::TEMP_PLAYER_ID);
        // Offline the object with the id must be absent altogether, not just empty, so the wait is
        // for Find to return null.
        EXPECT_TRUE(client.RunUntil([&] { return client.Find("SettingScreenAccount/Page/Id") == nullptr; }));
        EXPECT_EQ(LabelText(client, "SettingScreenAccount/Page/IdOffline"),
                  Core::Data::GameText::Get("AccountIdOffline"));
        client.Frames(60);
        client.Shot("account-offline");

        ASSERT_TRUE(client.Tap("SettingScreenAccount/Page/Rename"));
        ASSERT_TRUE(client.RunUntilScreen(RENAME));
        // The field starts out with the current name, and the test has to erase exactly that.
        ASSERT_TRUE(
            client.RunUntil([&] { return LabelText(client, "UsernameInputScreen/Window/Field/Text") == before; }));
        // The player taps the field, rubs the old name out and types the new one.
        ASSERT_TRUE(client.Tap("UsernameInputScreen/Window/Field"));
        const auto* field = client.Find("UsernameInputScreen/Window/Field")->GetComponent<Engine::UIInput>();
        // The typed keys are meant for the selected field, so none is sent before the tap has
        // selected it.
        ASSERT_TRUE(client.RunUntil([&] { return field->IsSelected(); }));
        // The key goes down in one frame and up in the next, so that each call counts as a
        // separate press.
        const auto press = [&](Engine::Key key)
        {
            client.App().GetInput().InjectKey(key, true);
            client.Frames(1);
            client.App().GetInput().InjectKey(key, false);
            client.Frames(1);
        };
        // Puts the cursor behind the last character, since Backspace removes what stands before
        // it.
        press(Engine::Key::End);
        // The size counts bytes. A name in UTF-8 has at most as many characters, so the presses
        // are enough, and further ones on an empty field do no harm.
        for (std::size_t key = 0; key < before.size(); ++key)
        {
            press(Engine::Key::Backspace);
        }
        ASSERT_TRUE(client.RunUntil([&] { return field->Value().empty(); }))
            << field->Value() << " selected " << field->IsSelected();
        client.App().GetInput().InjectText("Bramble");
        ASSERT_TRUE(client.RunUntil([&] { return field->Value() == "Bramble"; })) << field->Value();
        ASSERT_TRUE(client.Tap("UsernameInputScreen/Window/Confirm"));
        ASSERT_TRUE(client.RunUntilScreen("AlertScreen"));
        ASSERT_TRUE(client.Tap("AlertScreen/Window/Buttons/Button"));
        ASSERT_TRUE(client.RunUntilScreen(ACCOUNT));
        EXPECT_TRUE(client.RunUntil([&] { return LabelText(client, "SettingScreenAccount/Page/Name") == "Bramble"; }))
            << LabelText(client, "SettingScreenAccount/Page/Name");
        // A rename changes the name alone: the player keeps the same id and the same holdings.
        EXPECT_EQ(PlayerId(), player);
        EXPECT_EQ(client.Holdings(), holdings);
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    client.CloseCelebrations();
    ASSERT_TRUE(OpenSettingsPage(client, "Account", ACCOUNT));
    // A new client has only the data folder to take the name from, so it must have been saved
    // there.
    EXPECT_TRUE(client.RunUntil([&] { return LabelText(client, "SettingScreenAccount/Page/Name") == "Bramble"; }))
        << LabelText(client, "SettingScreenAccount/Page/Name");
    EXPECT_EQ(PlayerId(), player);
}

// The starter game names no web address for its privacy policy or terms, so the information page says why their
// buttons open nothing.
TEST(AccountPlayTest, TheInformationPageSaysItsWebPagesHaveNoAddress)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
    client.CloseCelebrations();
    ASSERT_TRUE(OpenSettingsPage(client, "Info", INFO));
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            return LabelText(client, "SettingScreenInfo/Page/PagesNotSet") ==
                   Core::Data::GameText::Get("WebPagesNotSet");
        }))
        << LabelText(client, "SettingScreenInfo/Page/PagesNotSet");
    client.Shot("settings-info");
}

TEST(AccountPlayTest, OfflineLoggingOutOrResettingErasesTheOnlySave)
{
    // The two ways to erase the save differ in the settings page and the button on it; the checks
    // afterwards are the same for both.
    const struct
    {
        const char* name;
        const char* settingsButton;
        const char* page;
        const char* button;
    } WAYS[] = {
        {"log out", "Account", ACCOUNT, "SettingScreenAccount/Page/Logout"},
        {"reset", "Info", INFO, "SettingScreenInfo/Page/Reset"},
    };
    for (const auto& way : WAYS)
    {
        SCOPED_TRACE(way.name);
        // Each way gets its own folder, so the second does not start from what the first left
        // behind.
        Testing::TempFolder data;
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        client.CloseCelebrations();
        // Read before any coins are given: this is what a new player starts with, and what must be
        // there again after the reset.
        const std::int64_t coins = client.Amount("Currency", "Coins");
        client.Wait(INTO_THE_WEEK);
        GiveCoins(100000);
        client.CloseCelebrations();
        // Gives the player a standing on the board, so there is something besides the coins that
        // has to disappear.
        ChallengeOnce(client);
        // The standings are reached through the offline manager itself and not through the general
        // interface. The cast gives null if another kind of connection is in use.
        auto* offline = dynamic_cast<Core::DebugOfflineConnectionManager*>(
            Core::Systems::GameSystems::Get<Core::IConnectionManager>().get());
        ASSERT_NE(offline, nullptr);
        const std::int32_t board = Core::GetID(Scripts::PVPScreen::PVP_BOARD);
        const auto player = static_cast<std::int32_t>(PlayerId());
        const auto standing = offline->Leaderboards().GetParticipant(board, player);
        ASSERT_NE(standing, nullptr);
        // Needed to tell the old standing from a new one, as the player's id may be the same
        // afterwards.
        const std::int64_t joined = standing->joinEpochMilliseconds;

        ASSERT_TRUE(OpenSettingsPage(client, way.settingsButton, way.page));
        ASSERT_TRUE(client.Tap(way.button));
        // The tap opens a question first; nothing is erased until it is answered.
        ASSERT_TRUE(client.RunUntil([&] { return client.Find("AlertScreen/Window/Buttons/Button") != nullptr; }));
        // The second button confirms.
        ASSERT_TRUE(client.Tap("AlertScreen/Window/Buttons/Button"));
        // The new player starts again with the first walk.
        ASSERT_TRUE(client.RunUntil([] { return Scripts::GameLoader::State() != Scripts::LoadingState::Loaded; }));
        // The same client boots a second time. The wait above comes first because the loader still
        // reports the old game as loaded until the restart begins, and that could pass for a
        // finished boot.
        ASSERT_TRUE(client.BootToVillage()) << client.DescribeState();
        client.CloseCelebrations();
        // The 100000 coins given above must be gone, along with whatever else changed the amount.
        EXPECT_EQ(client.Amount("Currency", "Coins"), coins) << "a new player's coins: the save is gone";
        // Fetched again, since the restart may have replaced the manager and the earlier pointer
        // must not be relied on.
        offline = dynamic_cast<Core::DebugOfflineConnectionManager*>(
            Core::Systems::GameSystems::Get<Core::IConnectionManager>().get());
        ASSERT_NE(offline, nullptr);
        // A new player may join the board again at once, from scratch.
        const auto after = offline->Leaderboards().GetParticipant(board, player);
        // Two results are right: no standing at all, or one joined later than the erased one. A
        // standing with the old join time would mean that the board had been kept.
        EXPECT_TRUE(after == nullptr || after->joinEpochMilliseconds > joined) << "and so is the PvP standing";
    }
}

} // namespace
