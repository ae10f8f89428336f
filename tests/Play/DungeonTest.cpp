#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <glm/geometric.hpp>

#include "ClientLib/Dungeons/ExpeditionStart.h"
#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "ModelBinding/Views/UIModelAnimatedViews.h"
#include "Play/PlayClient.h"
#include "Scripts/Dungeons/CombatOutcome.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Dungeon/DungeonPathSearch.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace
{

using Scripts::DungeonStage;
using Testing::PlayClient;

constexpr std::int32_t SCROLL = Core::GetID("Scroll");

/// Starts the run of the player's first scroll as the scroll's button does; null, as a failure, when it cannot.
std::shared_ptr<Quarrin::QuarrinDungeonSession> StartRun(PlayClient& client, std::int32_t& scrollLevel)
{
    auto systems = client.Systems();
    auto inventory = systems->GetSystem<Core::IInventoryManager>();
    Core::InventoryRow scroll;
    for (const auto& row : inventory->GetInstances())
    {
        if (row->type == SCROLL)
        {
            scroll = row;
            break;
        }
    }
    if (scroll == nullptr)
    {
        ADD_FAILURE() << "a new player holds a scroll";
        return nullptr;
    }
    scrollLevel = scroll->level;
    auto data = systems->GetSystem<ModelBinding::SessionData>();
    auto party = std::shared_ptr<Core::PartyVariable>(data, &data->playerLoadout);
    auto start = Quarrin::StartExpeditionRun(*systems, party, scroll);
    if (!client.RunUntil([&] { return start.IsCompleted(); }) || start.Get() == nullptr)
    {
        ADD_FAILURE() << "the walk starts";
        return nullptr;
    }
    return start.Get();
}

/// The walk under way, as the session data holds it.
std::shared_ptr<Quarrin::QuarrinDungeonSession> CurrentWalk()
{
    return std::dynamic_pointer_cast<Quarrin::QuarrinDungeonSession>(
        Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->currentDungeonSession.Value());
}

/// Starts a walk of the player's first scroll as the scroll's button does, behind the village.
DungeonStage* StartWalk(PlayClient& client)
{
    std::int32_t level = 0;
    const std::shared_ptr<Quarrin::QuarrinDungeonSession> walk = StartRun(client, level);
    if (walk == nullptr)
    {
        return nullptr;
    }
    auto systems = client.Systems();
    auto* stage = systems->GetSystem<Scripts::IStageManager>()->PushStage<DungeonStage>();
    const Core::AwaitToken<bool> shown = stage->Setup(walk);
    EXPECT_TRUE(client.RunUntil([&] { return shown.IsComplete(); }));
    EXPECT_TRUE(shown.Get()) << "the map is shown";
    auto screens = systems->GetSystem<Scripts::IScreenManager>();
    screens->GetLayer({})->PushScreen<Scripts::ExpeditionScreen>([walk, level](Scripts::ExpeditionScreen& screen)
                                                                 { screen.Setup({walk, level}); });
    EXPECT_TRUE(client.RunUntilScreen("ExpeditionScreen"));
    return stage;
}

/// The total of the statistic whose look is named `textId` in a list of statistics, or -1 without one.
double StatTotal(const Core::Value* stats, std::string_view textId)
{
    const std::shared_ptr<Core::ValueList>* list = stats != nullptr ? stats->GetList() : nullptr;
    if (list == nullptr || *list == nullptr)
    {
        return -1.0;
    }
    for (const Core::Value& entry : **list)
    {
        const Core::ValueMap& stat = **entry.GetMap();
        const Core::ValueMap& look = **stat.at("Aesthetic").GetMap();
        if (look.contains("locNameId") && Core::ConvertValue<std::string>(look.at("locNameId")).value == textId)
        {
            return Core::ConvertValue<double>(stat.at("Value")).value;
        }
    }
    return -1.0;
}

/// What a fight's rewards screen says the party did: its side's damage and the damage of each unit added up.
std::pair<double, double> DamageShown(Scripts::UIScreen& rewards)
{
    EngineLib::ModelContext& model = *rewards.modelContext();
    double units = 0.0;
    const std::optional<Core::Value> entities = model["Entities"];
    for (const Core::Value& unit : **entities->GetList())
    {
        const Core::ValueMap& values = **unit.GetMap();
        const auto stats = values.find("CombatStats");
        units += stats != values.end() ? std::max(StatTotal(&stats->second, "DamageStatName"), 0.0) : 0.0;
    }
    const std::optional<Core::Value> side = model["FriendlyTeamStats"];
    return {side.has_value() ? StatTotal(&*side, "DamageStatName") : -1.0, units};
}

/// Steps towards `goal` until the walk stands on it; false when it was not reached.
bool WalkTo(PlayClient& client, DungeonStage& stage, std::int32_t goal)
{
    for (int taps = 0; stage.currentTile() >= 0 && stage.currentTile() != goal && taps < 200; ++taps)
    {
        if (!client.StepTowards(goal))
        {
            return false;
        }
    }
    return stage.currentTile() == goal;
}

/// A new player's first walk, shown behind its screen from an empty data folder, and the exit it leads to.
class DungeonWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.BootToVillage());
        stage = StartWalk(client);
        ASSERT_NE(stage, nullptr);
        exit = client.ExitTile();
        ASSERT_GE(exit, 0);
    }

    Testing::TempFolder data;
    PlayClient client{data.Path()};
    DungeonStage* stage = nullptr;
    std::int32_t exit = -1;
};

TEST_F(DungeonWalkTest, AWalkIsTappedThroughTheFogToTheExitAndItsRewardsComeHome)
{
    ASSERT_EQ(client.Amount("Dungeon", "MossyHollow"), 1) << "the scroll is a running dungeon while it is walked";
    const auto* audio =
        dynamic_cast<EngineLib::AudioManager*>(client.Systems()->GetSystem<EngineLib::IAudioManager>().get());
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->CurrentDungeonAesthetic(), nullptr) << "the shown walk handed its look, which names its music, on";
    const std::int32_t start = stage->currentTile();
    EXPECT_FALSE(stage->IsTileState(exit, Scripts::Bits(Scripts::TileState::Visible)))
        << "the exit is still in the fog";

    // Each tap goes as far along the way as the player can see; rooms on the way stop the walk.
    int taps = 0;
    std::vector<std::pair<double, double>> damage;
    // Every unit shown on a fight's rewards has its experience bar, tied to its bar, its level label and its sound.
    std::vector<std::pair<std::size_t, std::size_t>> bars;
    const auto fightRewards = [&](Scripts::UIScreen& rewards)
    {
        damage.push_back(DamageShown(rewards));
        std::vector<ModelBinding::UIModelAnimatedXpBarView*> views;
        rewards.Object().GetComponentsInChildren(views);
        const auto tied =
            std::ranges::count_if(views, [](const ModelBinding::UIModelAnimatedXpBarView* view)
                                  { return view->m_progressBar && view->levelLabel && view->levelUpSFX; });
        const std::optional<Core::Value> entities = (*rewards.modelContext())["Entities"];
        bars.emplace_back(static_cast<std::size_t>(tied), entities.has_value() ? (*entities->GetList())->size() : 0);
    };
    while (stage->currentTile() != exit && taps < 200)
    {
        ASSERT_TRUE(client.StepTowards(exit, fightRewards)) << "tap " << taps;
        ++taps;
        // The picture of a walk under way, for the project's front page, when asked for.
        if (taps == 2)
        {
            const auto* renderer = stage->Manager().Services().Find<Engine::Renderer>();
            if (const char* shot = std::getenv("QUARRIN_DUNGEON_SHOT"); shot != nullptr && renderer != nullptr)
            {
                client.Frames(20);
                renderer->SavePng(shot);
            }
        }
    }
    EXPECT_NE(stage->currentTile(), start);
    EXPECT_GT(taps, 1) << "the fog hid the way: it took more than one tap";
    ASSERT_FALSE(damage.empty()) << "the way to the exit runs through a fight";
    for (const auto& [side, units] : damage)
    {
        EXPECT_GT(side, 0.0) << "the party's side dealt damage";
        EXPECT_DOUBLE_EQ(side, units) << "the side's damage is its units' damage";
    }
    for (const auto& [tied, units] : bars)
    {
        EXPECT_GT(units, 0U);
        EXPECT_EQ(tied, units);
    }
    ASSERT_TRUE(client.LeaveThroughExit());
    EXPECT_EQ(stage->currentTile(), -1) << "the stage forgot the walk";
    const auto running = client.Systems()->GetSystem<Core::IInventoryManager>()->GetInstances();
    EXPECT_EQ(std::count_if(running.begin(), running.end(),
                            [](const Core::InventoryRow& row) { return row->type == Core::GetID("Dungeon"); }),
              0)
        << "the run was settled: its scroll is no longer a running dungeon";
    EXPECT_EQ(Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->currentDungeonSession.Value(), nullptr);
}

TEST(DungeonTest, AWalkResumedAfterARestartStillEndsAtItsExit)
{
    Testing::TempFolder data;
    std::int32_t left = -1;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        DungeonStage* stage = StartWalk(client);
        ASSERT_NE(stage, nullptr);
        // One tap as far as the fog lets the party see, short of the exit.
        const std::int32_t exit = client.ExitTile();
        ASSERT_GE(exit, 0);
        ASSERT_TRUE(client.StepTowards(exit));
        ASSERT_NE(stage->currentTile(), exit);
        left = stage->currentTile();
    }

    // The next start asks whether to go back in, then replays the stored walk and puts the party back where it was.
    PlayClient client(data.Path());
    ASSERT_TRUE(client.AnswerStoredWalk(PlayClient::StoredWalkAnswer::Continue));
    ASSERT_TRUE(client.RunUntilScreen("ExpeditionScreen")) << client.DescribeState();
    auto* stage = client.Systems()->GetSystem<Scripts::IStageManager>()->GetCurrentStage<DungeonStage>();
    ASSERT_NE(stage, nullptr);
    const auto replaying = []
    {
        const auto walk = CurrentWalk();
        // The flow lifts its loading screen once the replay has ended.
        const auto overlay = Core::Systems::GameSystems::Get<Scripts::IScreenManager>()->GetLayer("overlay");
        return walk == nullptr || walk->isRunningDungeonRecovery() || overlay->GetTop() != nullptr;
    };
    // Once the replay has moved the party, the party is drawn where it is, never back on the entrance.
    int framesOffItsTile = 0;
    const auto settled = [&]
    {
        const Engine::SceneObject* marker = stage->GetPlayerTransform();
        if (marker != nullptr && stage->currentTile() >= 0 &&
            glm::distance(marker->GetTransform().LocalPosition(), stage->GetLocalPositionOfTile(stage->currentTile())) >
                1e-3F)
        {
            ++framesOffItsTile;
        }
        return !replaying() && stage->currentTile() >= 0 && client.WalkSettled();
    };
    ASSERT_TRUE(client.RunUntil(settled)) << client.DescribeState();
    EXPECT_EQ(stage->currentTile(), left);
    EXPECT_EQ(framesOffItsTile, 0);
    ASSERT_GE(client.WalkToExit(), 0) << client.DescribeState();
    EXPECT_TRUE(client.RunUntil(
        [&] { return client.ScreenOnTop("DungeonExitPopup") || client.ScreenOnTop("DungeonRewardScreen"); }))
        << client.DescribeState();
}

// The walk's screen says where the party is and what the number beside the star is: how hard the scroll is for
// the party's level, and the rewards' multiplier that follows from it.
TEST_F(DungeonWalkTest, TheWalksScreenNamesItsDungeonAndHowHardItIsForTheParty)
{
    auto* screen = dynamic_cast<Scripts::ExpeditionScreen*>(
        Core::Systems::GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(client.RunUntil([&] { return !client.LabelText("ExpeditionScreen/Multiplier/Value").empty(); }));
    client.Frames(5);
    client.Shot("walk-named");
    const auto gameData = Core::Systems::GameSystems::Get<Core::Data::IGameData>();
    const auto package = gameData->GetData<Core::Data::DisplayPackageData>(
        CurrentWalk()->dungeonInstance().dungeonDefinitionName(), false);
    ASSERT_NE(package, nullptr) << "the dungeon has a name to show";
    EXPECT_EQ(client.LabelText("ExpeditionScreen/Dungeon/Name"),
              Core::Data::GameText::Get(*package->contents->Find("locNameId")));
    const std::optional<Core::Value> difficulty = (*screen->modelContext())["Difficulty"];
    ASSERT_TRUE(difficulty.has_value());
    const std::string bandName = Core::ConvertValue<std::string>((*difficulty->GetMap())->at("DataName")).value;
    EXPECT_EQ(client.LabelText("ExpeditionScreen/Multiplier/Band"),
              Core::Data::GameText::Get("Difficulty" + bandName + "Name"));
    const std::string pattern = Core::Data::GameText::Get("ExpeditionMultiplier");
    const std::string named = pattern.substr(0, pattern.find("{multiplier}"));
    EXPECT_FALSE(named.empty() || named.starts_with("×")) << "a word comes before the factor";
    EXPECT_TRUE(client.LabelText("ExpeditionScreen/Multiplier/Value").starts_with(named))
        << "the number is named as the rewards' multiplier";
}

// A walk whose scroll does not match the party's level says on its screen what the star's number is: how hard the
// walk is for the party, and that the number multiplies the rewards.
TEST(DungeonTest, AWalkBelowThePartysLevelNamesItsRewardsMultiplier)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    // The party has grown since its scrolls were made: each unit gains a level from what it learnt, so a scroll of
    // the first level is below the party's.
    {
        const auto entities = Core::Systems::GameSystems::Get<Core::IEntityManager>();
        const auto party = Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->playerLoadout.Value();
        ASSERT_NE(party, nullptr);
        std::vector<Core::EntityPtr> units;
        party->GetChildren("Unit", units);
        ASSERT_FALSE(units.empty());
        const auto rewards = Core::Systems::GameSystems::Get<Core::IRewardContainer>();
        const Core::InventoryContext scope = Core::Systems::GameSystems::Get<Core::IInventoryManager>()->GetContext();
        Core::ContextContainer context;
        for (const Core::EntityPtr& unit : units)
        {
            const Core::Task<> learnt = rewards->AddExperienceEarned(
                unit, entities->GetExperienceForNextLevel(*unit) - unit->experience, context);
            ASSERT_TRUE(client.RunUntil([&] { return learnt.IsCompleted(); }));
        }
        rewards->Clear(context);
        EXPECT_EQ(entities->GetAverageLevel(*party, "Unit"), 2);
    }
    // The maze's scroll, fifth of the portal keeper's stock, for 500 of the new player's 1000 coins.
    constexpr std::size_t THORN_MAZE_GOOD = 4;
    ASSERT_TRUE(client.BuyScroll(THORN_MAZE_GOOD)) << client.DescribeState();
    ASSERT_TRUE(client.UseScroll(Core::Data::GameText::Get("ThornMazeName"))) << client.DescribeState();
    ASSERT_TRUE(client.RunUntilScreen("ExpeditionScreen"));
    auto* screen = dynamic_cast<Scripts::ExpeditionScreen*>(
        Core::Systems::GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(client.RunUntil([&] { return !client.LabelText("ExpeditionScreen/Multiplier/Value").empty(); }));
    client.Frames(30);
    client.Shot("walk-multiplier");
    const std::optional<Core::Value> difficulty = (*screen->modelContext())["Difficulty"];
    ASSERT_TRUE(difficulty.has_value());
    const auto& band = **difficulty->GetMap();
    const float multiplier = Core::ConvertValue<float>(band.at("RewardMultiplier")).value;
    EXPECT_LT(multiplier, 1.0F) << "a walk below the party's level brings less";
    const std::string bandName = Core::ConvertValue<std::string>(band.at("DataName")).value;
    EXPECT_EQ(client.LabelText("ExpeditionScreen/Multiplier/Band"),
              Core::Data::GameText::Get("Difficulty" + bandName + "Name"));
    const std::string pattern = Core::Data::GameText::Get("ExpeditionMultiplier");
    const std::string shown = client.LabelText("ExpeditionScreen/Multiplier/Value");
    EXPECT_TRUE(shown.starts_with(pattern.substr(0, pattern.find("{multiplier}"))))
        << "the number is named as the rewards' multiplier: " << shown;
    EXPECT_EQ(shown.find("×1"), std::string::npos) << shown;
}

// The camera stays still while the party walks, so the tiles ahead stay under the finger, and centres on the party
// once, when the walk has ended.
TEST_F(DungeonWalkTest, TheCameraHoldsStillDuringAWalkAndCentresOnThePartyAtItsEnd)
{
    Engine::Camera* camera = stage->mainCamera();
    ASSERT_NE(camera, nullptr);
    // The farthest tile in sight that a walk of several steps reaches.
    const Scripts::DungeonTileStates& states = stage->tileStates();
    const Core::IDungeon& map = CurrentWalk()->dungeonInstance();
    std::int32_t target = -1;
    std::size_t longest = 1;
    for (std::int32_t tile = 0; tile < states.size(); ++tile)
    {
        std::int32_t end = tile;
        std::vector<std::int32_t> path;
        if (tile != stage->currentTile() && map.TryGetDungeonRoom(tile) == nullptr &&
            states.Is(tile, Scripts::TileState::Traversable) &&
            Scripts::DungeonPathSearch(map, states).FindPath(stage->currentTile(), end, path) && end == tile &&
            path.size() > longest)
        {
            target = tile;
            longest = path.size();
        }
    }
    ASSERT_GE(target, 0) << "a walk of several steps is in sight";
    const glm::vec3 before = camera->Object().GetTransform().WorldPosition();
    ASSERT_TRUE(stage->MoveTo(target));
    int steps = 0;
    while (!stage->pendingSteps().empty() || stage->isMoving())
    {
        client.Frames(1);
        steps += stage->isMoving() ? 0 : 1;
        ASSERT_LT(glm::distance(camera->Object().GetTransform().WorldPosition(), before), 1e-4F) << "step " << steps;
    }
    ASSERT_TRUE(client.RunUntil([&] { return client.WalkSettled(); }, PlayClient::FIGHT_FRAME_LIMIT));
    client.Frames(30);
    const glm::vec3 after = camera->Object().GetTransform().WorldPosition();
    const glm::vec3 party = stage->GetPlayerPosition();
    EXPECT_NEAR(after.x, party.x, 1e-3F) << "centred on the party at the walk's end";
    EXPECT_NEAR(after.y, party.y, 1e-3F);
    EXPECT_FLOAT_EQ(after.z, before.z);
}

// A tap on a tile of the walk that the party cannot reach from where it stands (still in the fog, or with no way
// there) moves nobody, and the walk's screen says so for a moment.
TEST_F(DungeonWalkTest, ATapOnATileThatCannotBeReachedSaysThereIsNoWayThere)
{
    ASSERT_FALSE(stage->IsTileState(exit, Scripts::Bits(Scripts::TileState::Visible))) << "the exit is in the fog";
    const std::int32_t standing = stage->currentTile();
    EXPECT_EQ(client.Find("ExpeditionScreen/NoWayThere"), nullptr) << "no note before the tap";
    int selected = 0;
    stage->IndexSelected().Add(Core::Delegate<void(std::int32_t)>(this, 1, [&](std::int32_t) { ++selected; }));
    EXPECT_FALSE(stage->MoveTo(exit)) << "a tile in the fog takes no tap";
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("ExpeditionScreen/NoWayThere") != nullptr; }));
    client.Frames(5);
    client.Shot("walk-no-way");
    EXPECT_EQ(client.LabelText("ExpeditionScreen/NoWayThere/Text"), Core::Data::GameText::Get("ExpeditionNoWayThere"));
    EXPECT_EQ(stage->currentTile(), standing) << "nobody moved";
    EXPECT_EQ(selected, 0) << "a refused tap selects nothing";
    EXPECT_TRUE(client.WalkSettled());
    const int frames =
        static_cast<int>(Scripts::ExpeditionScreen::NO_WAY_THERE_SECONDS * 1000.0F) / PlayClient::FRAME_MILLISECONDS +
        10;
    client.Frames(frames);
    EXPECT_EQ(client.Find("ExpeditionScreen/NoWayThere"), nullptr) << "the note goes after a moment";
    stage->IndexSelected().Remove(Core::Delegate<void(std::int32_t)>(this, 1, [](std::int32_t) {}));
}

TEST_F(DungeonWalkTest, TreasureFoundOnTheWayLandsOnTheShelfOneItemPerKind)
{
    auto* screen = dynamic_cast<Scripts::ExpeditionScreen*>(
        Core::Systems::GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop());
    ASSERT_NE(screen, nullptr);
    Scripts::UICollection* shelf = screen->m_rewardCollection.Get();
    ASSERT_NE(shelf, nullptr);
    client.Frames(2);
    EXPECT_EQ(shelf->Length(), 0) << "nothing found yet";

    // The first treasure room of the map, walked to as the player would.
    const Core::IDungeon& map = CurrentWalk()->dungeonInstance();
    const auto gameData = Core::Systems::GameSystems::Get<Core::Data::IGameData>();
    std::int32_t hoard = -1;
    for (std::int32_t tile = 0; tile < static_cast<std::int32_t>(map.map().size()) && hoard < 0; ++tile)
    {
        const Core::Data::SavedRoomInstance* room = map.TryGetDungeonRoom(tile);
        const auto definition = room != nullptr
                                    ? gameData->GetData<Core::Data::RoomDefinition>(room->definitionName.str(), false)
                                    : nullptr;
        hoard = definition != nullptr && definition->type.str() == "ObtainableTreasure" ? tile : -1;
    }
    ASSERT_GE(hoard, 0) << "the first walk holds a treasure";
    ASSERT_TRUE(WalkTo(client, *stage, hoard)) << client.DescribeState();
    ASSERT_TRUE(client.RunUntil([&] { return shelf->Length() > 0; })) << "the hoard's rewards landed on the shelf";
    EXPECT_EQ(shelf->Length(), static_cast<int>(screen->found().size())) << "one item per kind of reward";
    for (int index = 0; index < shelf->Length(); ++index)
    {
        // Each item reads its own reward, so it shows that reward's picture and amount.
        const auto* item = (*shelf)[index]->GetComponent<EngineLib::ModelContext>();
        ASSERT_NE(item, nullptr);
        const std::optional<Core::Value> amount = (*item)["Amount"];
        ASSERT_TRUE(amount.has_value());
        EXPECT_EQ(Core::ConvertValue<std::int64_t>(*amount).value, screen->found()[static_cast<size_t>(index)].amount);
    }
    EXPECT_EQ(screen->nextEmitter(), 1U) << "the hoard flew from the party";
}

// Each room on the way begins with its entry effect on its own tile, shown while its particles play and hidden
// again before the room runs; the rooms after the first show the same pooled instance.
TEST_F(DungeonWalkTest, ARoomBeginsWithItsEffectOnItsTileAndLaterRoomsReuseIt)
{
    struct Shown
    {
        const Engine::SceneObject* effect;
        glm::vec3 at;
        glm::vec3 tile;
    };
    std::vector<Shown> shows;
    bool wasActive = false;
    const auto watch = [&]
    {
        const auto& pool = stage->pooledOnEnterTileTemplates();
        const auto found = pool.find("vfx/room_enter");
        const Engine::SceneObject* effect = found != pool.end() ? found->second.Get() : nullptr;
        const bool active = effect != nullptr && effect->ActiveSelf();
        if (active && !wasActive)
        {
            shows.push_back({effect, effect->GetTransform().WorldPosition(), stage->GetCurrentTilePosition()});
        }
        wasActive = active;
    };
    for (int taps = 0; shows.size() < 2 && stage->currentTile() != exit && taps < 200; ++taps)
    {
        ASSERT_TRUE(client.TapTowards(exit)) << client.DescribeState();
        ASSERT_TRUE(client.RunUntil(
            [&]
            {
                watch();
                if (client.ScreenOnTop("CombatRewardsScreen"))
                {
                    client.Tap("CombatRewardsScreen/Window/Continue");
                }
                client.CloseCelebrationOnTop();
                return client.WalkSettled() || client.ChoiceOnTop();
            },
            PlayClient::FIGHT_FRAME_LIMIT))
            << client.DescribeState();
        if (client.ChoiceOnTop())
        {
            ASSERT_TRUE(client.AnswerChoice(0)) << client.DescribeState();
        }
    }
    ASSERT_EQ(shows.size(), 2U) << "the way to the exit runs through two rooms";
    EXPECT_EQ(stage->pooledOnEnterTileTemplates().size(), 1U);
    EXPECT_EQ(shows[0].effect, shows[1].effect) << "the second room shows the pooled effect again";
    for (const Shown& show : shows)
    {
        EXPECT_LT(glm::distance(show.at, show.tile), 1e-4F) << "the effect stands on the room's tile";
    }
    EXPECT_FALSE(wasActive) << "the effect is hidden once its room has begun";
}

// A lost fight and a fight called a stalemate end the walk alike; the stalemate first says why, in the player's
// words.
TEST(DungeonTest, ADefeatShowsTheFailScreenThenWindsTheWalkUpAndTheVillageReturns)
{
    for (const bool stalemate : {false, true})
    {
        SCOPED_TRACE(stalemate ? "a stalemate" : "a defeat");
        Testing::TempFolder data;
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        DungeonStage* stage = StartWalk(client);
        ASSERT_NE(stage, nullptr);

        // The views bound to the party hear of it again after the fight, and the fight's end is announced.
        auto session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
        int partySets = 0;
        const Core::Delegate<void(const Core::EntityPtr&)> partySet(&partySets, 1,
                                                                    [&](const Core::EntityPtr&) { ++partySets; });
        session->playerLoadout.Register(partySet);
        std::vector<const void*> finished;
        const Core::Subscription announced =
            Core::Systems::GameSystems::Get<Core::MessageHub>()
                ->Subscribe<Core::EventBus::Messages::CombatEventMessage>(
                    [&](const Core::EventBus::Messages::CombatEventMessage& message)
                    {
                        if (message.messageType == Core::EventBus::Messages::CombatMessageType::Finished)
                        {
                            finished.push_back(message.sender);
                        }
                    });

        // A fight lost: its outcome is published as a shown combat room publishes it.
        auto outcome =
            std::make_shared<Scripts::Dungeons::CombatOutcome>(Quarrin::UtilityFunctions::CombatSimulationParameters{});
        outcome->stalemate = stalemate;
        session->quarrinCombatSim.SetValue(outcome);
        if (stalemate)
        {
            ASSERT_TRUE(client.RunUntilScreen("AlertScreen")) << client.DescribeState();
            const Engine::SceneObject* title = client.Find("AlertScreen/Window/Title");
            const auto* label = title != nullptr ? title->GetComponent<Engine::UILabel>() : nullptr;
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(Core::Data::GameText::HasID("stalemateExplainTitle"));
            EXPECT_EQ(label->Text(), Core::Data::GameText::Get("stalemateExplainTitle"));
            ASSERT_TRUE(client.TapAlertButton("Okay"));
        }
        ASSERT_TRUE(client.RunUntilScreen("CombatRewardsScreen")) << client.DescribeState();
        EXPECT_EQ(partySets, 1) << "the party is set again before the rewards are shown";
        ASSERT_TRUE(client.Tap("CombatRewardsScreen/Window/Continue"));
        ASSERT_TRUE(client.RunUntilScreen("DungeonFailScreen")) << client.DescribeState();
        EXPECT_EQ(stage->currentTile() >= 0, true) << "the walk waits until the fail screen is closed";
        ASSERT_TRUE(client.Tap("DungeonFailScreen/Window/Home"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        EXPECT_EQ(stage->currentTile(), -1);
        EXPECT_EQ(Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->quarrinCombatSim.Value(), nullptr);
        EXPECT_EQ(Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->currentDungeonSession.Value(), nullptr);
        EXPECT_EQ(finished, std::vector<const void*>{stage}) << "the fight's end is announced once, by the stage";
        session->playerLoadout.Unregister(partySet);
    }
}

// A walk ended while a room's entry runs (a defeat, a restart) leaves nothing behind on the stage: the entry, its
// room and the steps still to take are gone, and none of them wakes in the walk shown next.
TEST_F(DungeonWalkTest, AResetInMidRoomStopsItsEntryAndNothingOfItRunsInTheNextWalk)
{
    bool inRoom = false;
    for (int taps = 0; !inRoom && stage->currentTile() != exit && taps < 50; ++taps)
    {
        ASSERT_TRUE(client.TapTowards(exit)) << client.DescribeState();
        ASSERT_TRUE(client.RunUntil([&] { return stage->executingRoom() || client.WalkSettled(); }))
            << client.DescribeState();
        if (!stage->executingRoom())
        {
            // An entry begins in the frame after its tile is reached.
            client.Frames(2);
        }
        inRoom = stage->executingRoom();
    }
    ASSERT_TRUE(inRoom) << "the way to the exit runs through a room";

    const auto walk = CurrentWalk();
    ASSERT_NE(walk, nullptr);
    const std::vector<std::int32_t> entered = walk->tilesEntered();
    stage->ResetStage();
    EXPECT_FALSE(stage->executingRoom());
    EXPECT_FALSE(stage->isMoving());
    EXPECT_TRUE(stage->pendingSteps().empty());
    EXPECT_EQ(stage->currentTile(), -1);

    const Core::AwaitToken<bool> shown = stage->Setup(walk);
    ASSERT_TRUE(client.RunUntil([&] { return shown.IsComplete(); }));
    ASSERT_TRUE(shown.Get());
    client.Frames(600);
    EXPECT_EQ(walk->tilesEntered(), entered) << "the room whose entry was cut short never ran";
    EXPECT_FALSE(stage->executingRoom());
    EXPECT_FALSE(stage->Playback().IsBusy());
}

// A stage without its timeline player shows no entries, but every room on the way still runs and the walk goes on.
TEST_F(DungeonWalkTest, WithoutATimelinePlayerTheRoomsStillRunAndTheWalkGoesOn)
{
    stage->m_timelinePlayer = {};
    const auto walk = CurrentWalk();
    ASSERT_NE(walk, nullptr);
    for (int taps = 0; walk->cachedTileResults().empty() && stage->currentTile() != exit && taps < 50; ++taps)
    {
        ASSERT_TRUE(client.StepTowards(exit)) << client.DescribeState();
    }
    EXPECT_FALSE(walk->cachedTileResults().empty()) << "a room on the way ran";
    EXPECT_TRUE(client.RunUntil([&] { return client.WalkSettled(); })) << client.DescribeState();
}

// Every room of the game enters through the timeline its look names, the beat in which the room is shown; a room
// without one would run at once, with the walk's input left open.
TEST(DungeonTest, EveryRoomOfTheGameHasALookWithAnEntryTimeline)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    std::vector<Core::Data::DefinitionPtr<Core::Data::NamedResource>> rooms;
    Core::Systems::GameSystems::Get<Core::Data::IGameData>()->AppendAllOfType(Core::Data::RoomDefinition::StaticType(),
                                                                              rooms);
    ASSERT_GT(rooms.size(), 10U);
    for (const auto& room : rooms)
    {
        SCOPED_TRACE(room->name.str());
        // A look that is not there gives the base look, which has no timeline.
        Core::Task<std::shared_ptr<EngineLib::AestheticData>> look =
            ModelBinding::ToModeContextConversions::GetAestheticData(room);
        ASSERT_TRUE(client.RunUntil([&look] { return look.IsCompleted(); }));
        ASSERT_TRUE(look.IsCompletedSuccessfully());
        EXPECT_TRUE(look.Get()->ToDictionary().contains(std::string(Scripts::DungeonTileAssets::ENTRY_TIMELINE_KEY)));
    }
}

// The look's loads go on over many frames; a client closed at any of them ends them, and none is a fault.
TEST(DungeonTest, ClosingTheClientWhileTheDungeonsLookLoadsLogsNothing)
{
    for (int frames : {0, 1, 3, 8, 20})
    {
        SCOPED_TRACE(frames);
        Testing::TempFolder data;
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        std::int32_t level = 0;
        const auto walk = StartRun(client, level);
        ASSERT_NE(walk, nullptr);
        auto* stage = client.Systems()->GetSystem<Scripts::IStageManager>()->PushStage<DungeonStage>();
        static_cast<void>(stage->Setup(walk));
        client.Frames(frames);
    }
}

} // namespace

namespace
{

// What is taken out of a satchel found on the way is the player's at once, not one of the walk's finds: a note names
// it while the walk goes on, the finds stay as they were, and a walk lost afterwards keeps it.
TEST(DungeonTest, WhatIsTakenOutOfASatchelIsNamedAndKeptWhenTheWalkIsLost)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    {
        auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
        std::vector<Core::Data::Obtainable> scroll{Core::Data::Obtainable(SCROLL, Core::GetID("EmberBurrow"), 1)};
        Core::ContextContainer context;
        const Core::InventoryContext scope = inventory->GetContext();
        inventory->Add(scroll, context);
    }
    static_cast<void>(client.Systems()->GetSystem<ModelBinding::SessionData>()->UpdateInventoryScriptables());
    ASSERT_TRUE(client.UseScroll(Core::Data::GameText::Get("EmberBurrowName")));
    const std::int32_t satchel = client.RoomTile("BurrowSatchel");
    ASSERT_GE(satchel, 0) << "the burrow has its satchel";
    for (int tap = 0; tap < 50 && !client.ChoiceOnTop(); ++tap)
    {
        ASSERT_TRUE(client.StepTowards(satchel)) << "tap " << tap;
    }
    ASSERT_TRUE(client.ChoiceOnTop()) << client.DescribeState();
    const std::vector<Engine::SceneObject*> options = client.FindAll("ChoiceScreen/Window/Choices/Choice");
    ASSERT_FALSE(options.empty());
    std::shared_ptr<Core::Data::Obtainable> taken;
    auto* option = options.front()->GetComponent<EngineLib::ModelContext>();
    ASSERT_TRUE(client.RunUntil([&] { return option->SearchWithKey("Instance", taken) && taken != nullptr; }));
    const auto gameData = client.Systems()->GetSystem<Core::Data::IGameData>();
    const auto package = gameData->GetData<Core::Data::DisplayPackageData>(taken->subType);
    ASSERT_NE(package, nullptr);
    const std::string name = Core::Data::GameText::Get(*package->contents->Find("locNameId"));
    const std::string kind = package->name.str();
    const std::int64_t before = client.Amount("Entity", kind);
    const std::size_t finds =
        client.Find("ExpeditionScreen")->GetComponent<Scripts::ExpeditionScreen>()->found().size();

    ASSERT_TRUE(client.AnswerChoice(0));
    EXPECT_EQ(client.Amount("Entity", kind), before + 1);
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("ExpeditionScreen/BoxTaken/Text") != nullptr; }));
    const std::string note = client.LabelText("ExpeditionScreen/BoxTaken/Text");
    EXPECT_NE(note.find(name), std::string::npos) << note;
    EXPECT_EQ(client.Find("ExpeditionScreen")->GetComponent<Scripts::ExpeditionScreen>()->found().size(), finds)
        << "it is no find of the walk's";
    client.Frames(20);
    client.Shot("walk-satchel-taken");
    EXPECT_TRUE(client.RunUntil([&] { return client.Find("ExpeditionScreen/BoxTaken") == nullptr; }, 600))
        << "the note goes after a while";

    // Running away counts as a lost walk: its finds are gone, what the satchel gave is not.
    ASSERT_TRUE(client.Withdraw(PlayClient::Withdrawal::RunAway));
    EXPECT_EQ(client.Amount("Entity", kind), before + 1);
}

} // namespace
