/*
 * Experience, level-ups and level bonuses are checked here against small tables written in each
 * test. The fixture builds a world around one "Imp" definition and plugs in a log that records
 * objective events, so a test can compare both the entity's final state and the events raised on
 * the way. A test that needs a different Imp sets the configure hook before it asks for the world.
 */
#include <gtest/gtest.h>

#include "SharedLib/Entities/EntityWorld.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::Entity;
using Testing::EntityWorld;
using Testing::GiveSlots;
using Testing::Levels;
using Testing::MemoryGameData;

/// Counts the objective events raised, with the level each one reported.
class ObjectiveLog final : public IObjectiveSystem
{
public:
    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context, std::int32_t) override
    {
        // Drops the last argument so that both overloads end up in the same log format.
        Event(eventName, progress, context);
    }
    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context) override
    {
        // An entry reads like "EntityLevel+1@4": name, progress, then the level taken from the
        // context. The caller therefore has to pass a context that holds the level.
        events.push_back(std::string(eventName) + "+" + std::to_string(progress) + "@" +
                         std::to_string(context->GetValueAs<std::int32_t>(Data::Consts::Level)));
    }
    void Track(const std::shared_ptr<Storage::InventoryInstance>&) override {}
    void UnTrack(const std::shared_ptr<Storage::InventoryInstance>&) override {}
    void LoadFromInventory(IInventoryManager&) override {}
    IObjectiveSessionData& SessionData() override { throw std::logic_error("not kept"); }

    std::vector<std::string> events;
};

class EntityLevelsTest : public ::testing::Test
{
protected:
    /// A world whose "Imp" uses a table of the given health and requirements per level.
    std::unique_ptr<EntityWorld> World(std::vector<double> health, std::vector<double> required,
                                       std::vector<std::shared_ptr<Data::NamedResource>> more = {})
    {
        auto imp = Entity("Imp");
        imp->levelDataName = RecordText("ImpLevels");
        imp->levelModifier = Data::BoostableNumber(0.0);
        GiveSlots(*imp, {{"Abilities", 10, ""}});
        // The hook runs while the definition is still being put together, so it has no effect if
        // it is set after World has been called.
        if (m_configure)
        {
            m_configure(*imp);
        }
        more.push_back(imp);
        more.push_back(Levels("ImpLevels", std::move(health), std::move(required)));
        EntityManager::Services services;
        // A plain pointer to the fixture's log, which outlives the worlds because those are locals
        // of the test bodies.
        services.objectiveSystem = &objectives;
        return std::make_unique<EntityWorld>(std::move(more), services);
    }

    // Does not wait: it requires the task to be finished already when the call returns. A failed
    // assertion leaves only this helper, and the test body carries on.
    static void Await(const Task<>& task) { ASSERT_TRUE(task.IsCompleted()); }

    ObjectiveLog objectives;
    std::function<void(Data::EntityDefinition&)> m_configure;
};

TEST_F(EntityLevelsTest, ExperienceCarriesOverFromLevelToLevel)
{
    // The first entry is level 1, so levels 4, 5 and 6 cost 100, 150 and 200. The 40 left after
    // level 5 falls short of 200, which ends the climb.
    auto world = World({10, 20, 30, 40, 50, 60}, {0, 0, 0, 100, 150, 200});
    const EntityPtr imp = world->Make("Imp", 3);
    imp->experience = 40;

    Await(world->manager->AddExperience(imp, 250, world->root));
    EXPECT_EQ(imp->level, 5) << "40 + 250 reaches 100 (190 left), which reaches 150 (40 left)";
    EXPECT_EQ(imp->experience, 40);
    EXPECT_EQ(imp->GetStat("Level"), 5);
    EXPECT_EQ(objectives.events, (std::vector<std::string>{"EntityLevel+1@4", "EntityLevel+1@5"}));
}

TEST_F(EntityLevelsTest, ARequirementOfZeroNeverLevelsUp)
{
    // A requirement of 0 means that the level cannot be bought, not that it is free. Experience
    // still piles up to 500 + 500 = 1000.
    auto world = World({10, 20}, {0, 0});
    const EntityPtr imp = world->Make("Imp");
    Await(world->manager->AddExperience(imp, 500, world->root));
    Await(world->manager->AddExperience(imp, 500, world->root));
    EXPECT_EQ(imp->level, 1);
    EXPECT_EQ(imp->experience, 1000);
    EXPECT_TRUE(objectives.events.empty());
}

TEST_F(EntityLevelsTest, HealthKeepsItsShareOfTheMaximum)
{
    struct Case
    {
        const char* what;
        double before;
        double firstMaximum;
        double secondMaximum;
        double after;
    };
    // The rounding applies to the resulting health, not to the share: 50 / 150 x 200 gives
    // 66.6667, while a share cut to 0.3333 would give 66.66. This is also why the doubles can be
    // compared exactly.
    const Case CASES[] = {
        {"a quarter stays a quarter", 50, 200, 300, 75},
        {"a third is rounded to four places", 50, 150, 200, 66.6667},
        {"no health stays none", 0, 200, 300, 0},
    };
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(test.what);
        // No requirements are needed, since LevelUp is called directly and no experience is spent.
        auto world = World({test.firstMaximum, test.secondMaximum}, {});
        const EntityPtr imp = world->Make("Imp");
        imp->health = test.before;
        Await(world->manager->LevelUp(imp, world->root));
        EXPECT_EQ(imp->level, 2);
        EXPECT_EQ(imp->health, test.after);
    }
}

TEST_F(EntityLevelsTest, TheFinalLevelStillRunsItsRuleAndCounts)
{
    auto rule = Testing::StatusWorld::Rule("LevelRule");
    m_configure = [&](Data::EntityDefinition& imp) { imp.levelUpRule = rule; };
    auto world = World({10, 20}, {0, 5});
    std::vector<std::int32_t> ruleLevels;
    world->actions.scripts["LevelRule"] = [&](const auto&, ContextContainer& context)
    { ruleLevels.push_back(context.GetValueAs<std::int32_t>(Data::Consts::Level)); };
    const EntityPtr imp = world->Make("Imp", 2);

    // A context of its own, so that the flag set during the level-up can be read back from it
    // below.
    ContextContainer context;
    // The table ends at level 2, so that level's own requirement is used again: 7 - 5 leaves 2,
    // which is below 5 and stops a second round.
    Await(world->manager->AddExperience(imp, 7, context));
    EXPECT_EQ(imp->level, 2) << "the level and its stats stay";
    EXPECT_EQ(imp->GetStat("Health"), 20);
    EXPECT_EQ(imp->experience, 2) << "the requirement of 5 is met once, and the remainder counts again";
    EXPECT_TRUE(context.GetValueAs<bool>(GetID("FinalLevel")));
    EXPECT_EQ(ruleLevels, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(objectives.events, (std::vector<std::string>{"EntityLevel+1@2"}));

    const Testing::ExpectLog missing("Could not find level 3");
    EXPECT_EQ(world->manager->GetExperienceForNextLevel(*imp), 0);
    EXPECT_FALSE(world->manager->HasNextLevelData(*imp));
}

TEST_F(EntityLevelsTest, ALevelBonusFiresOnlyOnTheStepThatReachesIt)
{
    auto spark = Entity("Spark", {}, 1);
    auto ward = MemoryGameData::Named<Data::StatusDefinition>("Ward");
    m_configure = [&](Data::EntityDefinition& imp)
    {
        Data::EntityLevelBonus bonus;
        // Counted from the start level, so an imp that starts at 2 earns this at level 4.
        bonus.relativeLevel = 2;
        bonus.status = ward;
        bonus.equipEntity = spark;
        imp.levelBonuses.push_back(bonus);
    };
    auto world = World({10, 20, 30, 40, 50}, {}, {spark, ward});
    const EntityPtr imp = world->Make("Imp", 2, 2);

    // The steps reach levels 3, 4 and 5, or relative levels 1, 2 and 3. The last one passes the
    // bonus level and must not grant it a second time.
    for (int step = 0; step < 3; ++step)
    {
        Await(world->manager->LevelUp(imp, world->root));
    }
    EXPECT_EQ(imp->level, 5);
    const std::vector<EntityPtr> granted = imp->AllEquipment();
    ASSERT_EQ(granted.size(), 1u) << "granted on reaching level 4 only";
    EXPECT_EQ(granted[0]->level, 1);
    EXPECT_EQ(granted[0]->instanceId, -1);
    EXPECT_EQ(imp->statusContainer.AllStatuses().size(), 1u);
}

} // namespace
} // namespace Core
