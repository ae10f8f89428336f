#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinChoiceLibrary.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Audio/AudioAssets.h"
#include "EngineLib/Audio/AudioHandler.h"
#include "EngineLib/Audio/AudioManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Boot/BootLoader.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Boot/InputReadiness.h"
#include "Scripts/Connection/ScreenConnectionAlerts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

/// How many times the cloud analytics were given `event`, as the local stand-in wrote it down.
int CloudEvents(const std::filesystem::path& dataFolder, std::string_view event)
{
    std::ifstream file(dataFolder / "analytics.jsonl");
    const std::string named = "\"event\":\"" + std::string(event) + "\"";
    int count = 0;
    for (std::string line; std::getline(file, line);)
    {
        count += line.find("\"service\":\"cloud\"") != std::string::npos && line.find(named) != std::string::npos;
    }
    return count;
}

TEST(BootTest, AFreshClientBootsOfflineIntoTheVillageWithoutASocketAndBootsAgainFromItsOwnData)
{
    Testing::TempFolder data;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "first start" : "second start");
        PlayClient client(data.Path());
        EXPECT_TRUE(client.Client().Offline());
        // The title screen covers the start from its first frames, before the loader has made the systems, until
        // the start's flow has shown the village or the first walk.
        EXPECT_TRUE(client.RunUntilScreen("TitleScreen", Scripts::ScreenManager::OVERLAY_LAYER_NAME));
        ASSERT_TRUE(client.BootToVillage());
        EXPECT_EQ(Scripts::GameLoader::State(), Scripts::LoadingState::Loaded);
        if (run == 0)
        {
            EXPECT_GT(client.Amount("Currency", "Coins"), 0) << "a new player is granted the starting coins";
            holdings = client.Holdings();
        }
        else
        {
            EXPECT_EQ(client.Holdings(), holdings) << "the second start reads the rows the first one left";
        }
        EXPECT_EQ(client.SocketsOpened(), 0);
    }
}

// The frame loop runs frames back to back while the player waits, and a timed start ends at the first frame that
// takes input: both read the start from these two answers, which must not call the first walk ready while its
// covers are still up, nor keep calling it a wait once it is shown.
TEST(BootTest, AFreshStartWaitsOnTheClientUntilTheFirstWalkTakesInput)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    client.Frames(1);
    EXPECT_TRUE(Scripts::InputReadiness::PlayerWaits()) << "the game data is still loading";
    bool walkShownEarlier = false;
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            const bool ready = Scripts::InputReadiness::TakesInput();
            walkShownEarlier =
                walkShownEarlier || (!ready && client.InWalk() && !Scripts::InputReadiness::PlayerWaits());
            return ready;
        }));
    EXPECT_TRUE(client.InWalk()) << "a new player's first screen is the first walk";
    EXPECT_FALSE(walkShownEarlier) << "the walk was shown and still before it took input";
    EXPECT_EQ(Scripts::InputReadiness::CurrentStageName(), "DungeonStage");
    client.Frames(30);
    EXPECT_TRUE(Scripts::InputReadiness::TakesInput()) << "a walk left alone keeps taking input";
    EXPECT_FALSE(Scripts::InputReadiness::PlayerWaits());
}

TEST(BootTest, ASoftRestartStopsAndRestartsEverySystemAndKeepsThePlayer)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    const auto holdings = client.Holdings();
    ASSERT_FALSE(holdings.empty());
    // What the game announces on its message hub reaches the analytics: the starts, and every screen pushed.
    EXPECT_EQ(CloudEvents(client.Client().DataFolder(), "application_start"), 1);
    EXPECT_EQ(CloudEvents(client.Client().DataFolder(), "system_start"), 1);
    EXPECT_GT(CloudEvents(client.Client().DataFolder(), "screen_push"), 0);
    for (int restart = 0; restart < 2; ++restart)
    {
        SCOPED_TRACE(restart);
        ASSERT_TRUE(client.SoftRestart());
        EXPECT_EQ(client.Holdings(), holdings);
        EXPECT_EQ(CloudEvents(client.Client().DataFolder(), "system_stop"), restart + 1);
        EXPECT_EQ(CloudEvents(client.Client().DataFolder(), "system_start"), restart + 2);
    }
    EXPECT_EQ(client.SocketsOpened(), 0);
}

/// A question that answers 1, 2, 3 ... without a screen.
class Counting final : public Core::IPlayerChoice
{
public:
    Core::Task<std::int32_t> GetChoice(Core::ContextContainer&) override { co_return ++m_asked; }

private:
    std::int32_t m_asked = 0;
};

TEST(BootTest, ASoftRestartEndsTheRecordingOfAWalksAnswers)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    const auto library = std::dynamic_pointer_cast<Quarrin::QuarrinChoiceLibrary>(
        Core::Systems::GameSystems::Get<Core::IPlayerChoiceLibrary>());
    ASSERT_NE(library, nullptr);
    library->SetChoice("Counted", std::make_unique<Counting>());
    auto recorded = std::make_shared<std::vector<std::int32_t>>();
    library->StartRecordChoices(recorded);
    Core::ContextContainer context;
    EXPECT_EQ(library->GetChoice("Counted", context).Get(), 1);

    ASSERT_TRUE(client.SoftRestart());
    EXPECT_EQ(library->GetChoice("Counted", context).Get(), 2);
    EXPECT_EQ(*recorded, (std::vector<std::int32_t>{1})) << "the walk cut off by the restart takes no later answer";
}

// The market converts its stores when it opens, and the session data converts them after every change of the
// inventory; a restart asked for while the market's template loads or those conversions wait ends every wait and
// unloads the game data under them.
TEST(BootTest, ARestartWhileTheMarketOpensLogsNothingAndTheMarketOpensAfterIt)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    const auto market = []
    {
        return Core::Systems::GameSystems::Get<Scripts::IScreenManager>()->GetLayer(
            Scripts::ScreenManager::DEFAULT_LAYER_NAME);
    };
    for (int frames : {0, 2, 6})
    {
        SCOPED_TRACE(frames);
        market()->PushScreen(std::string("VillageStoresScreen"));
        static_cast<void>(Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->UpdateInventoryScriptables());
        client.Frames(frames);
        ASSERT_TRUE(client.SoftRestart());
    }
    market()->PushScreen(std::string("VillageStoresScreen"));
    EXPECT_TRUE(client.RunUntilScreen("VillageStoresScreen"));
}

TEST(BootTest, TheRestartButtonOfAConnectionAlertClosesItAndRestartsTheClient)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    auto connection = client.Systems()->GetSystem<Core::IConnectionManager>();
    Scripts::ScreenConnectionAlerts alerts;
    alerts.Push(
        {"UnknownConnectionErrorTitle",
         "UnknownConnectionErrorDesc",
         {},
         {{"Okay", [connection]
           { connection->ResetGame(Core::ResetSettings::WipeClientData | Core::ResetSettings::KeepPlayerID); }}}});
    ASSERT_TRUE(client.RunUntilScreen("AlertScreen", Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME));
    const int restarts = Scripts::BootLoader::restartCount();

    ASSERT_TRUE(client.Tap("AlertScreen/Window/Buttons/Button"));
    EXPECT_EQ(Scripts::BootLoader::restartCount(), restarts + 1);
    EXPECT_FALSE(alerts.HasTopScreen());
    EXPECT_TRUE(client.BootToVillage());
}

} // namespace

TEST(BootTest, TheVillageBringsItsOwnMusicAndTheHandlerAppliesTheStoredVolumes)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    const auto playing = []
    {
        const EngineLib::AudioHandler* handler = EngineLib::AudioHandler::Instance();
        const Engine::AudioSource* music = handler != nullptr ? handler->GlobalBGMSource.Get() : nullptr;
        return music != nullptr && music->clip != nullptr ? std::filesystem::path(music->clip->Name()).stem().string()
                                                          : std::string();
    };
    // The stage change cross-fades from the title's tune to one of the village's.
    EXPECT_TRUE(client.RunUntil([&] { return playing() == "village"; })) << "playing: " << playing();

    EngineLib::AudioSettings* settings = EngineLib::AudioHandler::Instance()->Settings();
    ASSERT_NE(settings, nullptr);
    const auto* music = settings->GetAudioSetting(EngineLib::AudioSettings::GLOBAL_MIXER_ID,
                                                  EngineLib::AudioSettings::GLOBAL_MUSIC_VOLUME);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->settingValue, 0.71428573F);
    auto audio =
        std::dynamic_pointer_cast<EngineLib::AudioManager>(Core::Systems::GameSystems::Get<EngineLib::IAudioManager>());
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->GetRandomClip("CombatStage_BGM"), nullptr);
    // A library clip is found by its category and its own name.
    audio->PlayMusic("CombatStage_BGM/combat");
    EXPECT_EQ(EngineLib::AudioHandler::Instance()->GlobalBGMSource->clip->Name(), "combat");
}
