/*
 * Checks how the target container sorts entities by team bits, tags and life, and how it gathers
 * and cuts the candidates for an aim. The fixture makes entities in a combat world and registers
 * them; the tests then ask for lists or move entities with Death and Revive. Expected lists are
 * compared in order, so the order of registration, death and revival is part of what is checked.
 * Seeded contexts make the random cut repeatable, and a twin generator accounts for the draws
 * spent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SharedLib/Combat/CombatWorld.h"
#include "SharedLib/Combat/TargetContainer.h"
#include "Support/LogExpectations.h"

namespace Quarrin::Simulation
{
namespace
{

using Core::EntityList;
using Core::EntityPtr;

class TargetContainerTest : public ::testing::Test
{
protected:
    TargetContainerTest()
    {
        world.Define("Imp", {"Unit", "Monster"});
        world.Define("Rock", {});
        world.Define("Chief", {"Leader"});
    }

    // Registers at once, so the order of calls is the order the tests expect in the lists. A
    // health of 0 out of 100 puts the entity among the dead from the start.
    EntityPtr Spawned(const std::string& name, std::uint32_t team, double health = 50.0, double maxHealth = 100.0)
    {
        EntityPtr entity = world.Make(name, team, health, maxHealth);
        targets.Register(entity, context);
        return entity;
    }

    static Core::Data::TargetDefinition Aim(std::string type, std::string tag, std::optional<double> amount = {})
    {
        Core::Data::TargetDefinition aim;
        aim.type.Set(std::move(type));
        aim.tag.Set(std::move(tag));
        if (amount.has_value())
        {
            aim.amount = Core::Data::BoostableNumber(*amount);
        }
        return aim;
    }

    // Must stay declared ahead of the container, which is built from its systems: members are
    // constructed in this order and destroyed in reverse.
    Testing::CombatWorld world;
    TargetContainer targets{world.systems};
    Core::ContextContainer context;
};

TEST_F(TargetContainerTest, TeamsAreAlliesWhenTheyShareABit)
{
    const EntityPtr one = Spawned("Imp", 1);
    const EntityPtr two = Spawned("Imp", 2);
    const EntityPtr three = Spawned("Imp", 3);
    const EntityPtr zero = Spawned("Imp", 0);

    // 1 & 3 is 1, so one and three are allies; 1 & 2 and 1 & 0 are 0, so two and zero are enemies.
    EXPECT_EQ(targets.GetAllies(*one, "Unit"), (EntityList{one, three}));
    EXPECT_EQ(targets.GetEnemies(*one, "Unit"), (EntityList{two, zero}));
    EXPECT_EQ(targets.GetAllies(*three, "Unit"), (EntityList{one, two, three}));
    // Team 0 shares no bit even with itself: it is its own enemy, entered twice.
    EXPECT_EQ(targets.GetAllies(*zero, "Unit"), EntityList{});
    EXPECT_EQ(targets.GetEnemies(*zero, "Unit"), (EntityList{one, two, three, zero, zero}));
    EXPECT_TRUE(targets.AnyOpposition("Unit"));
}

TEST_F(TargetContainerTest, DeathAndReviveMoveAnEntityBetweenItsTagsAndTheDead)
{
    const EntityPtr imp = Spawned("Imp", 1);
    const EntityPtr foe = Spawned("Imp", 2);
    const EntityPtr corpse = Spawned("Imp", 2, 0.0);
    // With a maximum health of 0, a health of -5 does not count as death, so this one is listed
    // with the living.
    const EntityPtr statless = Spawned("Imp", 2, -5.0, 0.0);

    EXPECT_EQ(targets.GetEnemies(*imp, "Monster"), (EntityList{foe, statless}));
    EXPECT_EQ(targets.GetDeadEnemies(*imp, "Unit"), EntityList{corpse});

    targets.Death(foe, context);
    EXPECT_EQ(targets.GetEnemies(*imp, "Unit"), EntityList{statless});
    EXPECT_EQ(targets.GetEnemies(*imp, "Monster"), EntityList{statless});
    EXPECT_EQ(targets.GetDeadEnemies(*imp, "Unit"), (EntityList{corpse, foe}));
    // A second death finds it in no list and does not bury it twice.
    targets.Death(foe, context);
    EXPECT_EQ(targets.GetDeadEnemies(*imp, "Unit").size(), 2U);
    // The living of both teams come first, then the dead, so foe moves from second place to last.
    EXPECT_EQ(targets.GetAll("Unit"), (EntityList{imp, statless, corpse, foe}));

    targets.Revive(foe, context);
    EXPECT_EQ(targets.GetEnemies(*imp, "Unit"), (EntityList{statless, foe}));
    EXPECT_EQ(targets.GetDeadEnemies(*imp, "Unit"), EntityList{corpse});
}

TEST_F(TargetContainerTest, OppositionNeedsLivingTaggedEntitiesOnEnemyTeams)
{
    Spawned("Imp", 1);
    EXPECT_FALSE(targets.AnyOpposition("Unit"));
    const EntityPtr foe = Spawned("Imp", 2);
    EXPECT_TRUE(targets.AnyOpposition("Unit"));
    EXPECT_FALSE(targets.AnyOpposition("Leader"));
    targets.Death(foe, context);
    EXPECT_FALSE(targets.AnyOpposition("Unit"));
}

TEST_F(TargetContainerTest, UnknownTeamsAndUntaggedEntitiesAreRefusedAndLogged)
{
    // Made but never registered, and nobody else is on team 4, so the team itself is unknown to
    // the container.
    const EntityPtr stranger = world.Make("Imp", 4, 10.0);
    {
        const Testing::ExpectLog log("asked to Death something not on a valid team. Entity Type: Imp");
        targets.Death(stranger, context);
    }
    {
        const Testing::ExpectLog log("asked to Unregister something not on a valid team");
        EXPECT_FALSE(targets.UnRegister(stranger, context));
    }
    const EntityPtr rock = Spawned("Rock", 4);
    EXPECT_FALSE(targets.UnRegister(rock, context));
    // This makes team 5 known, so the unregistered chief gets past the team check and fails on its
    // own missing entry.
    Spawned("Imp", 5);
    const EntityPtr chief = world.Make("Chief", 5, 10.0);
    const Testing::ExpectLog log("wasn't correctly registered. Entity Type: Chief");
    EXPECT_FALSE(targets.UnRegister(chief, context));
}

TEST_F(TargetContainerTest, TargetTypesGatherTheirCandidates)
{
    const EntityPtr self = Spawned("Imp", 1);
    const EntityPtr friendly = Spawned("Imp", 1);
    const EntityPtr foe = Spawned("Imp", 2);
    const EntityPtr holder = world.Make("Chief", 1, 10.0);
    // The holder is unregistered and tagged Leader, yet the parent cases aim at Unit and expect
    // it: parents are not filtered by the aim's tag.
    Testing::CombatWorld::Hold(holder, self, "Unit");
    Testing::CombatWorld::Hold(holder, foe, "Unit");
    const auto notAnEntity = std::make_shared<Core::Object>();

    struct Case
    {
        std::string type;
        std::shared_ptr<Core::Object> position;
        EntityList expected;
    };
    const std::vector<Case> cases = {
        {"Ally", nullptr, {self, friendly}},
        {"Enemy", nullptr, {foe}},
        {"All", nullptr, {self, friendly, foe}},
        {"Target", foe, {foe}},
        {"Target", notAnEntity, {}},
        {"Source", nullptr, {self}},
        {"TargetParent", foe, {holder}},
        {"SourceParent", nullptr, {holder}},
        {"Sideways", foe, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const EntityList picked = targets.GetTargets(self, c.position, Aim(c.type, "Unit"), context);
        EXPECT_EQ(picked, c.expected);
        // The context is shared by the cases, so the count must be written even for an empty pick;
        // otherwise the 1 left by the first Target case would still stand in the next.
        EXPECT_EQ(context.GetValueAs<std::int32_t>(Core::Data::Consts::TargetNum),
                  static_cast<std::int32_t>(c.expected.size()));
    }
}

TEST_F(TargetContainerTest, AnAmountCutsARunOfCandidatesFromOneDraw)
{
    const EntityPtr source = Spawned("Imp", 1);
    EntityList foes;
    for (int i = 0; i < 5; ++i)
    {
        foes.push_back(Spawned("Imp", 2));
    }
    // Seeds whose first draw from 1 to 5 is 5 and 4: the run starts at index 0 and at index 4.
    struct Case
    {
        std::int32_t draw;
        EntityList expected;
    };
    // Both starts fit the draw modulo 5; a run of two from index 4 wraps round to index 0.
    for (const Case& c : {Case{5, {foes[0], foes[1]}}, Case{4, {foes[4], foes[0]}}})
    {
        SCOPED_TRACE(c.draw);
        std::uint64_t seed = 1;
        while (Core::CoreRandom(seed).Range(1, 6) != c.draw)
        {
            ++seed;
        }
        const auto seeded = Testing::CombatWorld::SeededContext(seed);
        // An amount of 2.9 is cut down to 2, not rounded to 3.
        EXPECT_EQ(targets.GetTargets(source, nullptr, Aim("Enemy", "Unit", 2.9), *seeded), c.expected);
        EXPECT_EQ(seeded->GetValueAs<std::int32_t>(Core::Data::Consts::TargetNum), 2);
    }

    // A limit of none still draws; a list within the limit, or an empty one, costs no draw.
    const auto seeded = Testing::CombatWorld::SeededContext(9);
    Core::CoreRandom twin("Twin", std::uint64_t{9});
    EXPECT_TRUE(targets.GetTargets(source, nullptr, Aim("Enemy", "Unit", 0.0), *seeded).empty());
    twin.Range(1, 6);
    EXPECT_EQ(targets.GetTargets(source, nullptr, Aim("Enemy", "Unit", 5.0), *seeded).size(), 5U);
    EXPECT_TRUE(targets.GetTargets(source, nullptr, Aim("Enemy", "Leader", 1.0), *seeded).empty());
    Core::ContextRead<Core::CoreRandom> random;
    seeded->TryGetValueAs<Core::CoreRandom>(Core::Data::Consts::Random, random);
    // Equal states show that the three calls spent one draw between them, the one for the amount
    // of 0.
    EXPECT_EQ(random->Seed(), twin.Seed());
}

} // namespace
} // namespace Quarrin::Simulation
