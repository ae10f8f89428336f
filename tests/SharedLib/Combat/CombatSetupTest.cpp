/*
 * Checks what surrounds a fight: seeding, spawning both sides, building and copying entity trees,
 * levels, and the experience paid out afterwards. A FightWorld supplies the definitions, the
 * systems and the utility under test, and keeps the fights and parties that are created. The trees
 * are nested in the same way, a party holding leaders and a leader holding units, hence the paired
 * AllEquipment calls. Where a test edits a definition and then builds from it, the edit has to
 * come first to be in place when the tree is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"

namespace Quarrin
{
namespace
{

using Core::EntityPtr;
using Testing::FightWorld;
namespace Consts = Core::Data::Consts;

// The root's id comes first, followed by those of its DebugEntities in the order that call returns
// them. The tests check that the list is sorted, which shows that ids were handed out parent
// first.
std::vector<std::int64_t> IdsOf(const EntityPtr& root)
{
    std::vector<std::int64_t> ids = {root->instanceId};
    for (const EntityPtr& child : root->DebugEntities())
    {
        ids.push_back(child->instanceId);
    }
    return ids;
}

TEST(CombatSetupTest, TheSeedIsOneDrawOfTheCallerOrItsValue)
{
    struct Case
    {
        const char* name;
        // When present, the calling context carries a generator of this seed and the value below
        // is not put into it.
        std::optional<std::uint64_t> callerSeed;
        double value;
        std::uint32_t seed;
    };
    // A generator of the same seed makes the one draw the setup should make, so the expected
    // number follows from the rule and need not be written down.
    const std::uint32_t drawn = static_cast<std::uint32_t>(Core::CoreRandom(std::uint64_t{77}).Range(1, 2147483647));
    // A value is cut to a whole number and then kept as 32 unsigned bits: 12345.9 gives 12345, and
    // -1.0 gives -1, which reads as 2^32 - 1 = 4294967295.
    const std::vector<Case> cases = {
        {"the caller's generator", 77, 0.0, drawn},
        {"a value, truncated", std::nullopt, 12345.9, 12345},
        {"a negative value keeps its bits", std::nullopt, -1.0, 4294967295U},
        {"no value at all", std::nullopt, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FightWorld world;
        const EntityPtr player = world.Party("PlayerParty");
        Core::ContextContainer calling;
        calling.Set(Consts::Aesthetic, Core::Value(world.aesthetic));
        std::shared_ptr<Core::CoreRandom> callerRandom;
        if (c.callerSeed.has_value())
        {
            callerRandom = std::make_shared<Core::CoreRandom>("Caller", *c.callerSeed);
            calling.Set(Consts::Random, Core::Value(callerRandom));
        }
        else if (c.value != 0.0)
        {
            // 0.0 marks the case without a value: the entry is left out altogether, and the seed
            // has to come out as 0.
            calling.Set(Consts::Value, Core::Value(c.value));
        }
        FightWorld::Parameters& fight = world.fights.emplace_back();
        world.utility.BuildCombatSimulationParameters(world.Party("Horde"), player, calling, world.world.systems,
                                                      fight);
        Core::ContextContainer& combat = *fight.combatContextContainer;
        EXPECT_EQ(combat.GetValueAs<std::uint32_t>(Consts::Seed), c.seed);
        Core::ContextRead<Core::CoreRandom> random;
        ASSERT_TRUE(combat.TryGetValueAs<Core::CoreRandom>(Consts::Random, random));
        // Compared with a fresh generator of the expected seed, so the test need not assume that
        // Seed() returns the number passed to the constructor.
        EXPECT_EQ(random->Seed(), Core::CoreRandom(std::uint64_t{c.seed}).Seed());
        if (callerRandom != nullptr)
        {
            Core::CoreRandom twin(std::uint64_t{77});
            // The twin repeats the single draw, after which both generators must report the same
            // Seed().
            twin.Range(1, 2147483647);
            EXPECT_EQ(callerRandom->Seed(), twin.Seed()) << "the caller's generator drew more than once";
        }
        // The builder also leaves the simulator in the calling context, where the caller's later
        // rules can find it.
        EXPECT_EQ(calling.Find(Consts::CombatSim)->GetObject<Simulation::QuarrinCombatSimulation>(), fight.simulator);
        calling.Dispose();
    }
}

TEST(CombatSetupTest, SidesAreSpawnedOnTheirTeamsAndOnlyTheOpponentsRecover)
{
    FightWorld world;
    const EntityPtr player = world.Party("PlayerParty");
    const EntityPtr wounded = player->AllEquipment().front()->AllEquipment().front();
    // One unit on each side is wounded beforehand, so the health read after the setup tells which
    // side was healed.
    wounded->health = 5.0;
    const EntityPtr horde = world.Party("Horde");
    const EntityPtr goblin = horde->AllEquipment().front()->AllEquipment().front();
    goblin->health = 1.0;

    FightWorld::Parameters& fight = world.fights.emplace_back();
    Core::ContextContainer calling;
    calling.Set(Consts::Aesthetic, Core::Value(world.aesthetic));
    // The first party becomes team 1 and keeps its wounds, so the unit stays at 5. The second
    // becomes team 2 and is restored, which takes the goblin from 1 back to 18.
    world.utility.BuildCombatSimulationParameters(player, horde, calling, world.world.systems, fight);

    EXPECT_EQ(wounded->health, 5.0);
    EXPECT_EQ(goblin->health, 18.0);
    for (const EntityPtr& entity : player->DebugEntities())
    {
        EXPECT_EQ(entity->team, 1U);
    }
    for (const EntityPtr& entity : horde->DebugEntities())
    {
        EXPECT_EQ(entity->team, 2U);
    }
    Core::ITargetContainer& targets = fight.simulator->GetTargetContainer();
    // The party brings three units and the horde three goblins; leaders and the two roots are not
    // found under this tag.
    EXPECT_EQ(targets.GetAll("Unit").size(), 6U);
    EXPECT_EQ(targets.GetAll("Player"), std::vector<EntityPtr>{player});
    // Every status of a spawned entity knows its fight.
    for (const Core::StatusPtr& status : wounded->statusContainer.AllStatuses())
    {
        EXPECT_EQ(status->Context()->Find(Consts::CombatSim)->GetObject<Simulation::QuarrinCombatSimulation>(),
                  fight.simulator);
    }
    calling.Dispose();
}

TEST(CombatSetupTest, LoadoutsBuildTheirTreesParentFirst)
{
    FightWorld world;
    // The store hands out its definitions as const. The cast edits the one this world builds from,
    // so it must happen before the party below is made.
    auto& horde = const_cast<Core::Data::EntityLoadoutDefinition&>(
        *world.world.game.data->GetData<Core::Data::EntityLoadoutDefinition>("RaidersLoadout"));
    // At a base level of 5 the modifier gives 7.9, and the fraction is cut to leave level 7. The
    // goblins underneath stay at 5, so a leader's modifier is not passed down.
    horde.levelModifier = Core::Data::BoostableNumber(2.9);
    // A knight has no slot for a goblin: it is built, given its health, and left out.
    world.Loadout("OddKnight", "Knight", {"GoblinLoadout"});

    const EntityPtr raiders = world.Party("RaidersLoadout", 5);
    EXPECT_EQ(raiders->level, 7);
    for (const EntityPtr& goblin : raiders->AllEquipment())
    {
        EXPECT_EQ(goblin->level, 5);
        EXPECT_EQ(goblin->health, 18.0);
    }
    const std::vector<std::int64_t> ids = IdsOf(raiders);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    const EntityPtr knight = world.Party("OddKnight");
    EXPECT_TRUE(knight->AllEquipment().empty());

    // A copy has the same kinds and levels under fresh ids, parent first again.
    const EntityPtr copy = world.utility.CloneEntity(*raiders, world.world.systems);
    world.parties.push_back(copy);
    ASSERT_EQ(copy->AllEquipment().size(), 3U);
    EXPECT_EQ(copy->level, 7);
    EXPECT_EQ(copy->AllEquipment().front()->level, 5);
    // The ids of the original are sorted, so the last one is its highest. With the copy's root
    // above it and the copy's own ids rising from there, the two trees cannot share an id.
    EXPECT_GT(copy->instanceId, ids.back());
    const std::vector<std::int64_t> copyIds = IdsOf(copy);
    EXPECT_TRUE(std::is_sorted(copyIds.begin(), copyIds.end()));
}

TEST(CombatSetupTest, ABuiltTreeKeepsTheContextItWasBuiltInUntilItIsReleased)
{
    FightWorld world;
    Core::ContextContainer calling;
    calling.Set(Consts::Value, Core::Value(7.0));
    const auto loadout = world.world.game.data->GetData<Core::Data::EntityLoadoutDefinition>("RaidersLoadout");
    const EntityPtr raiders = world.utility.CreateFromLoadout(*loadout, 5, world.world.systems, &calling, nullptr);
    world.parties.push_back(raiders);
    const EntityPtr copy = world.utility.CloneEntity(*raiders, world.world.systems);
    world.parties.push_back(copy);

    // A rule run on a built entity's own context reads the build context as its parent, as the server's does.
    const Core::ContextContainer* build = raiders->context->GetParent();
    ASSERT_NE(build, nullptr);
    // The build context names the built entity as its source, next to the entries taken over from
    // the caller.
    EXPECT_EQ(build->At(Consts::Source).GetObject<Core::EntityInstance>(), raiders);
    EXPECT_EQ(build->GetValueAs<double>(Consts::Value), 7.0) << "a copy of the caller's entries";
    EXPECT_NE(copy->context->GetParent(), nullptr) << "a record's tree keeps its context too";

    // The entity refers to its build context, and that context names the entity as its source.
    // Releasing the tree undoes this circle from the entity's side.
    raiders->ReleaseTree();
    EXPECT_EQ(raiders->buildContext.Get(), nullptr);
}

TEST(CombatSetupTest, AMaxLevelCopyOfAnEntityWhoseLevelTableIsMissingFails)
{
    FightWorld world;
    auto& knight = const_cast<Core::Data::EntityDefinition&>(
        *world.world.game.data->GetData<Core::Data::EntityDefinition>("Knight"));
    // Building the party gets by with the unknown table name; the failure is due only when the
    // maximum level is looked up for the copy.
    knight.levelDataName.Set("NoSuchLevels");
    Testing::ExpectLog missing("Could not find resource", 1);
    const EntityPtr party = world.Party("PlayerParty");
    {
        EXPECT_THROW(world.utility.GetMaxLevelCopy(*party, "Unit", *party->context, nullptr), std::runtime_error);
    }
}

TEST(CombatSetupTest, LevelsAndTheDiagnosticOfAParty)
{
    FightWorld world;
    auto table = std::make_shared<Core::Data::EntityLevelDefinition>();
    table->SetName("KnightLevels");
    table->levels.emplace();
    for (std::int32_t level = 1; level <= 4; ++level)
    {
        Core::Data::EntityProgression progression;
        // Level n asks for n * 100, so an expected amount tells which entry of the table was read.
        progression.experienceRequired = Core::Data::BoostableNumber(100.0 * level);
        table->levels->Add(level, std::move(progression));
    }
    world.world.game.Put(table);
    auto& knight = const_cast<Core::Data::EntityDefinition&>(
        *world.world.game.data->GetData<Core::Data::EntityDefinition>("Knight"));
    knight.levelDataName.Set("KnightLevels");

    struct Case
    {
        std::int32_t level;
        double required;
    };
    // Level 1 needs the 200 of level 2, and level 3 the 400 of level 4. Level 4 is the last one
    // and answers with its own 400, while level 9, which the table does not hold, gives 0.
    for (const Case c : {Case{1, 200.0}, Case{3, 400.0}, Case{4, 400.0}, Case{9, 0.0}})
    {
        Core::Storage::InventoryInstance row;
        row.subType = Core::GetID("Knight");
        row.level = c.level;
        EXPECT_EQ(world.utility.GetTotalEntityExperienceForNextLevel(row, nullptr), c.required) << c.level;
    }

    const EntityPtr party = world.Party("PlayerParty");
    const EntityPtr topped = world.utility.GetMaxLevelCopy(*party, "Unit", *party->context, nullptr);
    world.parties.push_back(topped);
    const std::vector<EntityPtr> units = topped->AllEquipment().front()->AllEquipment();
    ASSERT_EQ(units.size(), 3U);
    EXPECT_EQ(units[0]->level, 4) << "a knight has a level table of four levels";
    EXPECT_EQ(units[1]->level, 1) << "an archer has none";
    EXPECT_EQ(topped->AllEquipment().front()->level, 1) << "a leader is not tagged for it";

    // With the archer down, two knights share the total: 80 over the 2 still alive is 40, so the
    // dead do not lower the average.
    party->AllEquipment().front()->AllEquipment()[1]->health = 0.0;
    EXPECT_EQ(world.utility.LogEntitiesStatus(*party),
              "Leaders [Warband] Total Health 80, Average Health 40, Alive 2, Dead 1");
}

} // namespace
} // namespace Quarrin

namespace Quarrin
{
namespace
{

/// Writes down the objective events it is told of; the objective rows themselves belong to the inventory.
class RecordedObjectives final : public Core::Object, public Core::IObjectiveSystem
{
public:
    // Name, progress and subtype are joined into one string, so a whole sequence of events can be
    // compared as a list.
    void Event(std::string_view eventName, std::int64_t progress, Core::ContextContainer*,
               std::int32_t eventSubType) override
    {
        events.push_back(std::string(eventName) + " " + std::to_string(progress) + " " + std::to_string(eventSubType));
    }
    // An event told without a subtype is written with 0, which gives both overloads the same
    // format.
    void Event(std::string_view eventName, std::int64_t progress, Core::ContextContainer* context) override
    {
        Event(eventName, progress, context, 0);
    }
    void Track(const std::shared_ptr<Core::Storage::InventoryInstance>&) override {}
    void UnTrack(const std::shared_ptr<Core::Storage::InventoryInstance>&) override {}
    void LoadFromInventory(Core::IInventoryManager&) override {}
    // There is no session data here to return a reference to, so a call ends in an exception.
    Core::IObjectiveSessionData& SessionData() override { throw std::logic_error("no session data here"); }

    std::vector<std::string> events;
};

TEST(CombatSetupTest, EveryUnitLearnsFromEveryDeadEnemyDeadOrAlive)
{
    FightWorld world;
    auto& goblin = const_cast<Core::Data::EntityDefinition&>(
        *world.world.game.data->GetData<Core::Data::EntityDefinition>("Goblin"));
    goblin.sizeInSlot = Core::Data::BoostableNumber(2.0);
    auto band = std::make_shared<Core::Data::DifficultyData>();
    band->SetName("Even");
    band->difference = 10.0f;
    band->experience = Core::Data::BoostableNumber(30.0);
    auto& tuning = const_cast<Core::Data::GlobalData&>(*world.world.game.data->GetGlobalTuning());
    tuning.difficulties.push_back(band);

    auto rewards = std::make_shared<Core::RewardContainer>(
        nullptr,
        Core::RewardContainer::Services{nullptr, world.world.game.reference.get(), world.entities.get(), nullptr});
    auto objectives = std::make_shared<RecordedObjectives>();
    world.world.systems.RegisterSystem<Core::IRewardContainer>(rewards, false);
    world.world.systems.RegisterSystem<Core::IObjectiveSystem>(objectives, false);
    // Comes after the two registrations, because the utility takes its collaborators from the
    // systems and has to find the rewards and the recorder there.
    world.utility.SetCollaborators(world.world.systems);

    const EntityPtr party = world.Party("PlayerParty");
    FightWorld::Parameters& fight = world.Fight(party, "Horde", 7);
    fight.simulator->RunHere();
    const std::vector<EntityPtr> units = party->AllEquipment().front()->AllEquipment();
    // The archer is marked dead once the fight is over, yet must be credited with the same amount
    // as the two knights.
    units[1]->health = 0.0;

    // On a worker, as a room runs it: the awaited rewards then resume there, with no main thread to pump.
    const Core::Data::DifficultyData difficulty =
        Core::ThreadPool::Shared()
            .Run([&] { return world.utility.ApplyQuarrinExperience(party, fight.simulator); }, Core::WorldAccess::Free)
            .Get();
    EXPECT_EQ(difficulty.name.str(), "Even");
    // Three dead goblins of size 2, each worth 30 a unit of the same level: 180 for every unit, the fallen too.
    EXPECT_EQ(world.trace->Count("TotalExperience"), 3U);
    for (const std::string& line : world.trace->Lines())
    {
        if (line.starts_with("TotalExperience"))
        {
            EXPECT_TRUE(line.ends_with("value=180")) << line;
        }
    }
    const std::string knight = "EntityExperience 180 " + std::to_string(Core::GetID("Knight"));
    const std::string archer = "EntityExperience 180 " + std::to_string(Core::GetID("Archer"));
    EXPECT_EQ(objectives->events, (std::vector<std::string>{knight, archer, knight}));

    // A dead enemy without a size cannot be weighed: the pass fails, as it does on the server.
    goblin.sizeInSlot.reset();
    // The fight is not played again: the same fallen goblins are weighed a second time, now
    // against a definition without a size. The exception comes out of Get, which hands on the
    // failure of the task.
    EXPECT_THROW(world.utility.ApplyQuarrinExperience(party, fight.simulator).Get(), std::runtime_error);
}

} // namespace
} // namespace Quarrin
