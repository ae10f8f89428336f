#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Render/Renderer.h"

#include "CoreLib/Context/Consts.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/CombatStageWorld.h"
#include "Support/LogExpectations.h"

namespace
{
using Testing::CombatStageWorld;
using Testing::FightWorld;

/// The same seed without anyone watching: the server's way.
std::vector<std::string> Unwatched(FightWorld& fights, std::uint32_t seed)
{
    fights.aesthetic = std::make_shared<Core::DummyCombatAesthetic>();
    FightWorld::Parameters& fight = fights.Fight(fights.Party("Brawlers"), "Horde", seed);
    fight.simulator->RunHere();
    return CombatStageWorld::Outcome(fight);
}

TEST(CombatStageTest, AShownFightIsTheFightTheServerRuns)
{
    for (const bool quick : {false, true})
    {
        SCOPED_TRACE(quick ? "quick" : "animated");
        CombatStageWorld world;
        world.Push();
        world.stage->SetSkipCombatAnimations(quick);
        ASSERT_TRUE(world.SetUp(31));
        EXPECT_EQ(world.stage->placement().RegisteredCount(), 8U) << "two leaders and their six units";
        EXPECT_TRUE(world.stage->aesthetics().Contains("PunchSwing")) << "an ability's own look is ready before";
        ASSERT_TRUE(world.PlayToTheEnd());
        ASSERT_TRUE(world.task.IsCompletedSuccessfully());

        EXPECT_EQ(CombatStageWorld::Outcome(*world.fight), Unwatched(world.fights, 31));
        if (quick)
        {
            EXPECT_TRUE(world.waits.empty()) << "quick mode holds the worker for nothing";
        }
        else
        {
            ASSERT_FALSE(world.waits.empty());
            for (const std::int32_t wait : world.waits)
            {
                // The longest of a turn's visuals (run, attack, run back), or a gauge fill of at most 2.5 s.
                EXPECT_LE(wait, 2500);
            }
        }
    }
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

} // namespace
