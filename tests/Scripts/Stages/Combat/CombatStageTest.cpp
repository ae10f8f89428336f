#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>

#include "Engine/Render/Renderer.h"

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Events/MessageHub.h"
#include "Scripts/Dungeons/HeadlessCombatPresenter.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStageWorld.h"
#include "Support/LogExpectations.h"

namespace
{
using Testing::CombatStageWorld;
using Testing::FightWorld;

using Scripts::Dungeons::HeadlessCombatPresenter;

/// Who shows a fight: the stage, animated or in quick mode, the headless presenter in either of its modes, or no
/// one at all, as the server plays it.
enum class Watcher
{
    Animated,
    Quick,
    HeadlessQuick,
    NoStage,
    Server,
};

/// Every event of the fight from `seed` as `watcher` shows it, in the order the fight reported it (with the
/// statuses' lives, each blow's damage and each target's health), then its outcome: the stalemate flag, every
/// unit's health and the generator's state.
std::vector<std::string> Watched(Watcher watcher, std::uint32_t seed)
{
    CombatStageWorld world;
    world.fights.trace->statuses = true;
    FightWorld::Parameters* fight = nullptr;
    if (watcher == Watcher::Server)
    {
        fight = &world.fights.Fight(world.fights.Party("Brawlers"), "Horde", seed);
        fight->simulator->RunHere();
    }
    else if (watcher == Watcher::Animated || watcher == Watcher::Quick)
    {
        world.Push();
        world.stage->SetSkipCombatAnimations(watcher == Watcher::Quick);
        EXPECT_TRUE(world.SetUp(seed));
        EXPECT_EQ(world.stage->placement().RegisteredCount(), 8U) << "two leaders and their six units";
        EXPECT_TRUE(world.stage->aesthetics().Contains("PunchSwing")) << "an ability's own look is ready before";
        EXPECT_TRUE(world.PlayToTheEnd());
        EXPECT_TRUE(world.task.IsCompletedSuccessfully());
        if (watcher == Watcher::Quick)
        {
            EXPECT_TRUE(world.waits.empty()) << "quick mode holds the worker for nothing";
        }
        else
        {
            EXPECT_FALSE(world.waits.empty());
            for (const std::int32_t wait : world.waits)
            {
                // The longest of a turn's visuals (run, attack, run back), or a gauge fill of at most 2.5 s.
                EXPECT_LE(wait, 2500);
            }
        }
        fight = world.fight;
    }
    else
    {
        HeadlessCombatPresenter presenter(watcher == Watcher::NoStage ? HeadlessCombatPresenter::Mode::NoStage
                                                                      : HeadlessCombatPresenter::Mode::Quick,
                                          world.screens.systems->GetSystem<Core::IBehaviourUtility>().get());
        EXPECT_TRUE(world.SetUp(presenter, seed));
        EXPECT_TRUE(world.PlayToTheEnd());
        EXPECT_TRUE(world.task.IsCompletedSuccessfully());
        presenter.Clear();
        fight = world.fight;
    }
    FightWorld::AddOutcome(*world.fights.trace, *fight);
    return world.fights.trace->Lines();
}

/// Shows the stage every event on a copy of the event's context, and writes over the copy as soon as the stage
/// has had it, as the fight does with its own context when it goes on; the values each blow carried are kept.
class OverwritingRelay final : public Core::ICombatAesthetic
{
public:
    static constexpr double OVERWRITTEN = 4321.0;

    explicit OverwritingRelay(std::shared_ptr<Core::ICombatAesthetic> stage) : m_stage(std::move(stage)) {}

    void Play(std::string_view aestheticName, std::string_view eventName, Core::ContextContainer& context) override
    {
        // A container of its own, not one of the fight's pool, which the kept copies would drain.
        auto copy = std::make_unique<Core::ContextContainer>();
        context.CopyTo(*copy);
        m_stage->Play(aestheticName, eventName, *copy);
        const std::lock_guard lock(m_mutex);
        if (const Core::Value* value = copy->Find(Core::Data::Consts::Value); value != nullptr && eventName == "Action")
        {
            carried.insert(Testing::Text(*value));
        }
        copy->Set(Core::Data::Consts::Value, Core::Value(OVERWRITTEN));
        copy->Set(Core::Data::Consts::Critical, Core::Value(true));
        m_copies.push_back(std::move(copy));
    }
    void OnStatusAdded(Core::StatusInstance& status) override { m_stage->OnStatusAdded(status); }
    void OnStatusDestroyed(Core::StatusInstance& status) override { m_stage->OnStatusDestroyed(status); }
    void OnStatusChanged(Core::StatusInstance& status) override { m_stage->OnStatusChanged(status); }

    /// Lets go of the copies, which hold the fighters.
    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_copies.clear();
    }

    std::set<std::string> carried;

private:
    std::shared_ptr<Core::ICombatAesthetic> m_stage;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Core::ContextContainer>> m_copies;
};

// The stage shows a blow some time after the fight reported it, while the fight goes on with the event's context:
// what the blow shows is what its event carried.
TEST(CombatStageTest, ABlowShowsTheDamageItsEventCarriedWhateverTheContextHoldsLater)
{
    CombatStageWorld world;
    world.Push();
    ASSERT_TRUE(world.SetUp(31));
    const auto relay = std::make_shared<OverwritingRelay>(world.stage->Aesthetic());
    world.fights.trace->shownBy = relay;
    std::set<std::string> shown;
    const auto readShown = [&]
    {
        world.stage->RunActionOnEntities(
            [&](Scripts::EntityHandler& unit)
            {
                const EngineLib::ModelContext* model = unit.modelContext();
                if (const std::optional<Core::Value> taken = model != nullptr ? (*model)["damageTaken"] : std::nullopt)
                {
                    shown.insert(Testing::Text(taken));
                }
            });
        return world.task.IsCompleted();
    };
    // The worker waits for the game's time, as in a watched fight, so each blow is shown while the fight goes on.
    world.stage->pacing().SetSleeper({});
    world.task = world.stage->StartCombat();
    ASSERT_TRUE(world.FramesUntil(readShown, 3000, 0.1F));
    world.fights.trace->shownBy = nullptr;
    relay->Release();

    ASSERT_FALSE(shown.empty()) << "blows were shown";
    for (const std::string& damage : shown)
    {
        EXPECT_TRUE(relay->carried.contains(damage)) << damage << " was never carried by a blow";
    }
}

TEST(CombatStageTest, OneSeedGivesTheSameFightAnimatedInQuickModeHeadlessAndUnwatched)
{
    for (const std::uint32_t seed : {31U, 5U})
    {
        SCOPED_TRACE(seed);
        const std::vector<std::string> server = Watched(Watcher::Server, seed);
        // Not a fight that ends before it starts: blows land, statuses come, units fall and one side wins.
        const auto count = [&server](std::string_view prefix)
        {
            return std::ranges::count_if(server,
                                         [prefix](const std::string& line) { return line.starts_with(prefix); });
        };
        EXPECT_GT(count("Action PunchLook"), 4);
        EXPECT_GT(count("StatusAdded"), 0);
        EXPECT_EQ(count("Stalemate=false"), 1);
        EXPECT_GT(std::ranges::count_if(server, [](const std::string& line) { return line.ends_with(" hp=0"); }), 0);
        for (const Watcher watcher : {Watcher::Animated, Watcher::Quick, Watcher::HeadlessQuick, Watcher::NoStage})
        {
            SCOPED_TRACE(static_cast<int>(watcher));
            const std::vector<std::string> shown = Watched(watcher, seed);
            EXPECT_EQ(shown, server);
            const auto first = std::ranges::mismatch(shown, server);
            if (first.in1 != shown.end() && first.in2 != server.end())
            {
                ADD_FAILURE() << "first difference: " << *first.in1 << " | " << *first.in2;
            }
        }
    }
}

// A fight played to its end: the leader whose units have all fallen is shown fallen too, and only that one.
TEST(CombatStageTest, ALeaderIsShownFallenOnceEveryOneOfItsUnitsHasFallen)
{
    CombatStageWorld world;
    world.Push();
    ASSERT_TRUE(world.SetUp(5));
    ASSERT_TRUE(world.PlayToTheEnd());
    // Each leader shown as its units stand; `report` also names the leaders that are shown otherwise.
    const auto shownAsTheyStand = [&](bool report)
    {
        int beaten = 0;
        bool matches = true;
        for (const Core::EntityPtr& side : {world.fight->playerInstance, world.fight->enemyInstance})
        {
            for (const Core::EntityPtr& leader : side->AllEquipment())
            {
                std::vector<Core::EntityPtr> units;
                leader->GetChildren("Unit", units);
                const Scripts::EntityHandler* visual = world.stage->GetEntityController(leader->instanceId);
                if (units.empty() || visual == nullptr)
                {
                    continue;
                }
                const bool fallen =
                    std::ranges::all_of(units, [](const Core::EntityPtr& unit) { return unit->health <= 0.0; });
                matches = matches && visual->isDead() == fallen;
                if (report)
                {
                    EXPECT_EQ(visual->isDead(), fallen) << leader->GetDataName().value_or("?");
                }
                beaten += fallen ? 1 : 0;
            }
        }
        return std::pair{matches, beaten};
    };
    // The stage hears of the fight's end on the main thread, in a frame after it, once the worker's posts arrive.
    world.FramesUntil([&] { return shownAsTheyStand(false).first; });
    const int beaten = shownAsTheyStand(true).second;
    EXPECT_EQ(beaten, 1) << "one side was beaten: "
                         << ::testing::PrintToString(CombatStageWorld::Outcome(*world.fight));
}

TEST(CombatStageTest, ReadinessWaitsForTheHudThePlacementAndTheArena)
{
    CombatStageWorld world;
    world.stage->OnStagePushed();
    EXPECT_FALSE(world.stage->isReady()) << "the HUD is on its way";
    ASSERT_TRUE(world.FramesUntil([&] { return world.stage->hud() != nullptr; }));

    world.fights.aesthetic = world.stage->Aesthetic();
    world.fight = &world.fights.Fight(world.fights.Party("Brawlers"), "Horde", 5);
    Core::Task<> setup =
        world.stage->Setup(nullptr, nullptr, world.fight->simulator, *world.fight->combatContextContainer,
                           world.fight->playerInstance, world.fight->enemyInstance);
    EXPECT_FALSE(world.stage->isReady()) << "the teams are placed some frames after the set-up";
    ASSERT_TRUE(world.FramesUntil([&] { return world.stage->isReady(); }));

    // The leaders' cards are on the HUD, each leader's health in its card.
    Scripts::CombatHUDScreen& hud = *world.stage->hud();
    const Core::EntityPtr leader = world.fight->playerInstance->AllEquipment().front();
    ASSERT_TRUE(world.FramesUntil([&] { return hud.GetLeaderHUDContextInstant(leader->instanceId) != nullptr; }));
    world.screens.Frames(2);
    EngineLib::ModelContext* card = hud.GetLeaderHUDContextInstant(leader->instanceId);
    EXPECT_EQ(Testing::Text((*card)["HealthMax"]), "90");
    // The card is made from its leader visual's own values, whole once the visual's set-up is done.
    EngineLib::ModelContext* visual = world.stage->GetEntityController(leader->instanceId)->modelContext();
    EXPECT_TRUE((*card)["Aesthetic"].has_value());
    EXPECT_EQ(Testing::Text((*card)["Aesthetic"]), Testing::Text((*visual)["Aesthetic"]));
    // So does the leader's own bar on the stage.
    EngineLib::ModelContext* own = world.stage->GetEntityController(leader->instanceId)->modelContext();
    EXPECT_EQ(Testing::Text((*own)["HealthPercent"]), Testing::Text((*card)["HealthPercent"]));
    EXPECT_EQ(Testing::Text((*own)["HealthPercent"]), "1");

    // Popped, the stage unloads the arena, and the next fight loads it again.
    const auto shownRoots = [&world]
    {
        const Engine::Scene* arena = world.screens.stage.app.Scenes().FindScene(world.stage->m_defaultEnvironmentScene);
        std::pair<size_t, size_t> shown{0, arena != nullptr ? arena->RootCount() : 0};
        for (size_t i = 0; i < shown.second; ++i)
        {
            shown.first += arena->Root(i).ActiveInHierarchy() ? 1 : 0;
        }
        return shown;
    };
    const auto [shownInFight, roots] = shownRoots();
    EXPECT_GT(roots, 0U);
    EXPECT_EQ(shownInFight, roots);
    world.stage->OnStagePopped();
    world.screens.Frames(1);
    EXPECT_EQ(world.screens.stage.app.Scenes().FindScene(world.stage->m_defaultEnvironmentScene), nullptr);
    world.Push();
    ASSERT_TRUE(world.SetUp(6));
    EXPECT_EQ(shownRoots(), std::make_pair(roots, roots));
}

TEST(CombatStageTest, ClearingInMidFightEndsItAndTheNextFightReusesEveryVisual)
{
    CombatStageWorld world;
    world.Push();
    ASSERT_TRUE(world.SetUp(77));
    const size_t made = world.stage->placement().InstantiatedCount();
    // The worker really waits here, so the clear must wake it.
    world.stage->pacing().SetSleeper({});
    world.task = world.stage->StartCombat();
    world.screens.Frames(5);
    // The picture of a fight under way, for the project's front page, when asked for.
    if (const char* shot = std::getenv("QUARRIN_FIGHT_SHOT"); shot != nullptr)
    {
        world.screens.Frames(150);
        if (const auto* renderer = world.screens.stage.app.Scenes().Services().Find<Engine::Renderer>())
        {
            renderer->SavePng(shot);
        }
    }

    world.stage->Clear();
    ASSERT_TRUE(world.FramesUntil([&] { return world.task.IsCompleted(); }));
    EXPECT_EQ(world.stage->placement().RegisteredCount(), 0U);
    EXPECT_EQ(world.stage->pacing().QueuedCount(), 0U);
    EXPECT_TRUE(world.stage->totalExperienceById().empty());

    world.stage->pacing().SetSleeper([&](std::int32_t ms) { world.waits.push_back(ms); });
    ASSERT_TRUE(world.SetUp(78));
    EXPECT_EQ(world.stage->placement().InstantiatedCount(), made) << "every visual came from the pool";
}

TEST(CombatStageTest, ASkippedFightShowsNothingMoreAndHoldsTheWorkerNoLonger)
{
    CombatStageWorld world;
    world.Push();
    ASSERT_TRUE(world.SetUp(9));
    const auto statusesBefore = world.stage->currentDisplayedStatuses();
    world.stage->SkipCombat();
    ASSERT_TRUE(world.PlayToTheEnd());
    EXPECT_TRUE(world.waits.empty());
    EXPECT_EQ(world.stage->currentDisplayedStatuses(), statusesBefore);
    EXPECT_TRUE(world.stage->totalExperienceById().empty());
}

TEST(CombatStageTest, StartingExperienceKeepsTheOrderInWhichTheFightToldIt)
{
    CombatStageWorld world;
    world.Push();
    std::vector<Core::EntityPtr> units;
    world.fights.Party("Brawlers")->GetChildren("Unit", units);
    ASSERT_GE(units.size(), 2U);
    // Told last unit first, then the first, then the last again with a new amount.
    const std::pair<Core::EntityPtr, std::int64_t> TOLD[] = {{units.back(), 5}, {units.front(), 7}, {units.back(), 9}};
    for (const auto& [unit, experience] : TOLD)
    {
        Core::ContextContainer context;
        context.Set(Core::Data::Consts::Target, Core::Value(unit));
        context.Set(Core::Data::Consts::Value, Core::Value(experience));
        world.stage->Play("Unit", "StartingExperience", context);
    }
    const std::vector<std::pair<Core::EntityPtr, std::int64_t>> expected{{units.back(), 9}, {units.front(), 7}};
    EXPECT_EQ(world.stage->startingExperienceByEntity(), expected);
}

} // namespace

TEST(CombatStageTest, AStartedFightIsAnnouncedOnTheHubOnce)
{
    using Core::EventBus::Messages::CombatEventMessage;
    using Core::EventBus::Messages::CombatMessageType;
    CombatStageWorld world;
    world.screens.systems->RegisterSystem<Core::MessageHub>(
        std::shared_ptr<Core::MessageHub>(&world.screens.hub, [](Core::MessageHub*) {}), false);
    std::vector<std::pair<const void*, CombatMessageType>> announced;
    const Core::Subscription subscription = world.screens.hub.Subscribe<CombatEventMessage>(
        [&](const CombatEventMessage& message) { announced.emplace_back(message.sender, message.messageType); });
    world.Push();
    ASSERT_TRUE(world.SetUp(12));
    EXPECT_TRUE(announced.empty()) << "a fight set up is not yet started";
    ASSERT_TRUE(world.PlayToTheEnd());
    // The fight's end is announced by whoever shows what follows it, not by the stage.
    const std::vector<std::pair<const void*, CombatMessageType>> expected{{world.stage, CombatMessageType::Started}};
    EXPECT_EQ(announced, expected);
}

TEST(CombatStageTest, AFighterFallenInOneFightStandsInTheNextOnTheSameVisual)
{
    CombatStageWorld world;
    world.Push();
    ASSERT_TRUE(world.SetUp(5));
    ASSERT_TRUE(world.PlayToTheEnd());
    world.screens.Frames(2);
    int fallen = 0;
    world.stage->RunActionOnEntities([&fallen](Scripts::EntityHandler& handler)
                                     { fallen += handler.isDead() ? 1 : 0; });
    ASSERT_GT(fallen, 0) << "someone fell";
    const size_t made = world.stage->placement().InstantiatedCount();

    world.stage->OnStagePopped();
    world.screens.Frames(2);
    world.Push();
    ASSERT_TRUE(world.SetUp(6));
    world.screens.Frames(2);
    EXPECT_EQ(world.stage->placement().InstantiatedCount(), made) << "the visuals came from the pool";
    int standing = 0;
    world.stage->RunActionOnEntities(
        [&standing](Scripts::EntityHandler& handler)
        {
            const Engine::Animator* animator = handler.animator();
            EXPECT_FALSE(handler.isDead());
            if (animator != nullptr && animator->HasController())
            {
                EXPECT_FALSE(animator->GetBool("death")) << handler.Object().Name();
                ++standing;
            }
        });
    EXPECT_GT(standing, 0);
}
