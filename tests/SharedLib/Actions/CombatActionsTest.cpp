/*
 * Runs the stock actions that summon, clone, equip and unequip entities or move their turn gauge,
 * and checks the state they leave behind. A test makes entities through the shared world, builds a
 * rule whose function is the action under test, and runs it in a context that carries source,
 * target and trace. Summon tests add a combat simulation to that context, and its target
 * container, not the world's, is where summoned units are looked for. The trace keeps growing
 * through a test, so later checks compare against an earlier count or line number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Actions/ActionWorld.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Probability/Probability.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core::Actions
{
namespace
{

using Testing::ActionWorld;

class CombatActionsTest : public ::testing::Test
{
protected:
    // A Nest has one slot with a limit of 1 and a Whelp has size 1, so a single Whelp fills it.
    // The tests on refused summons and dropped clones depend on these numbers.
    CombatActionsTest()
    {
        world.Kind("Nest", 50.0, "Brood", 1.0);
        world.Kind("Whelp", 30.0);
        world.Kind("Blade", 1.0, {}, 0.0, {"Weapon"});
    }

    // A summon made by the Spawn action is not in the world's own list of created entities, so it
    // is released here through the combat container. This body runs before the members are
    // destroyed, while the world and its systems still exist.
    ~CombatActionsTest() override
    {
        for (const EntityPtr& unit : combat->GetTargetContainer().GetAll("Unit"))
        {
            unit->ReleaseTree();
        }
    }

    // The function name doubles as the aesthetic, so the trace count of "Action" plus that name
    // tells whether the action got as far as presenting itself.
    std::shared_ptr<Data::RuleDefinition> Rule(const std::string& function, std::optional<double> value = {},
                                               const std::string& valueString = {})
    {
        auto rule = ActionWorld::Rule(function, function, value, valueString);
        rule->aesthetic.Set(function);
        return rule;
    }

    ContextHandle InCombat(const EntityPtr& source, const EntityPtr& target)
    {
        ContextHandle context = world.Context(source, target);
        context->Set(Data::Consts::CombatSim, Value(combat));
        return context;
    }

    ActionWorld world;
    // Declared after the world because it is built from the world's systems, which also means it
    // is destroyed first.
    std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> combat =
        std::make_shared<Quarrin::Simulation::QuarrinCombatSimulation>(world.systems);
};

TEST_F(CombatActionsTest, ASummonJoinsTheHoldersSideAtLevelOneWithFullHealth)
{
    // Team 2 differs from the default of 1, so finding 2 on the whelp shows that the side came
    // from its holder.
    const EntityPtr nest = world.Create("Nest", 2);
    // The value of 7.9 must not leak into the level: the whelp still comes out at level 1.
    auto spawn = Rule("Spawn", 7.9, "Whelp");
    const ContextHandle context = InCombat(nest, nest);

    world.rules->Run(*spawn, *context);

    const std::vector<EntityPtr> brood = nest->AllEquipment();
    ASSERT_EQ(brood.size(), 1U);
    const EntityPtr& whelp = brood[0];
    EXPECT_EQ(whelp->level, 1);
    EXPECT_EQ(whelp->health, 30.0);
    EXPECT_EQ(whelp->team, 2U);
    // The nest was not registered with the combat simulation, so the summon is the sole unit
    // listed.
    EXPECT_EQ(combat->GetTargetContainer().GetAll("Unit"), (EntityList{whelp}));
    EXPECT_EQ(world.trace->Count("Action Spawn"), 1U);

    // The one place is taken: the second summon joins nothing, and is still presented.
    world.rules->Run(*spawn, *context);
    EXPECT_EQ(nest->AllEquipment().size(), 1U);
    EXPECT_EQ(combat->GetTargetContainer().GetAll("Unit").size(), 1U);
    EXPECT_EQ(world.trace->Count("Action Spawn"), 2U);
}

TEST_F(CombatActionsTest, ASummonWithoutAHolderIsMadeAndThenFails)
{
    const EntityPtr nest = world.Create("Nest", 2);
    const ContextHandle context = InCombat(nest, nest);
    context->Remove(Data::Consts::Target);
    // Reading the id also uses one up. If this read gives 10, the summon takes 11 and the read
    // after the failure gives 12, hence the expected difference of 2.
    const std::int64_t before = world.rules->GetDisposableUniqueId();

    EXPECT_THROW(world.rules->Run(*Rule("Spawn", 3.0, "Whelp"), *context), std::invalid_argument);

    EXPECT_EQ(world.rules->GetDisposableUniqueId(), before + 2) << "the summon took its id before the equip failed";
    EXPECT_TRUE(combat->GetTargetContainer().GetAll("Unit").empty());
    // No trace line means the presentation comes after the equip, which threw first.
    EXPECT_EQ(world.trace->Count("Action Spawn"), 0U);
}

TEST_F(CombatActionsTest, SpawningAnEntityNeedsATeamNumber)
{
    const EntityPtr whelp = world.Create("Whelp");
    const ContextHandle context = InCombat(whelp, whelp);

    {
        // The argument has the right type here, but the context has no entity under "Spawn" yet.
        // The block limits the expected log to this one call.
        Testing::ExpectLog bad("Int32");
        world.actions->RunAction("Spawn", ActionArgument(Value(std::uint32_t{4})), *context);
    }
    EXPECT_TRUE(combat->GetTargetContainer().GetAll("Unit").empty());

    context->Set("Spawn", whelp);
    // With the entity in place, a signed 4 is refused with an exception while the unsigned 4 below
    // is accepted, so the exact number type matters to callers.
    EXPECT_THROW(world.actions->RunAction("Spawn", ActionArgument(Value(std::int32_t{4})), *context),
                 std::invalid_argument);
    world.actions->RunAction("Spawn", ActionArgument(Value(std::uint32_t{4})), *context);
    // The whelp was created on team 1, so 4 can only have come from the argument.
    EXPECT_EQ(whelp->team, 4U);
    EXPECT_EQ(combat->GetTargetContainer().GetAll("Unit"), (EntityList{whelp}));
}

TEST_F(CombatActionsTest, SpawnRandomOnlyDraws)
{
    // The action finds its probability service through the registered systems, so this has to be
    // in place before the rule runs.
    auto probability = std::make_shared<Probability>(world.game.reference.get(), world.conditions.get());
    world.systems.RegisterSystem<IProbability>(probability, false);
    std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>> leaves;
    for (const char* name : {"Whelp", "Nest"})
    {
        auto leaf = std::make_shared<Data::ProbabilityLeaf>(name, Data::BoostableNumber(1.0), RecordText(),
                                                            RecordText("Entity"), Data::BoostableNumber(1.0));
        // The leaves and the tree are built in code instead of being read from data, so AfterRead
        // is called on them by hand.
        leaf->AfterRead();
        leaves.push_back(leaf);
    }
    auto tree = std::make_shared<Data::ProbabilityBranch>("Summons", Data::BoostableNumber(1.0), RecordText(),
                                                          Data::BoostableNumber(1.0), false, std::move(leaves),
                                                          std::vector<std::string>{});
    tree->AfterRead();
    world.game.Put(tree);

    const EntityPtr nest = world.Create("Nest", 2);
    const ContextHandle context = InCombat(nest, nest);
    auto random = std::make_shared<CoreRandom>("Test", 5);
    context->Set(Data::Consts::Random, random);
    // A draw moves the seed. Comparing it before and after proves that the tree was rolled,
    // although no entity appears on the nest or in the combat container.
    const std::uint64_t before = random->Seed();

    world.rules->Run(*Rule("SpawnRandom", std::nullopt, "Summons"), *context);

    EXPECT_NE(random->Seed(), before);
    EXPECT_TRUE(nest->AllEquipment().empty());
    EXPECT_TRUE(combat->GetTargetContainer().GetAll("").empty());
}

TEST_F(CombatActionsTest, TurnProgressMovesTheGaugeByTheTruncatedValue)
{
    const EntityPtr whelp = world.Create("Whelp");
    // The value is truncated towards zero before it is added to a gauge of 10: -2.7 becomes -2 and
    // gives 8, where rounding down would give 7, and 2.7 becomes 2 and gives 12.
    const struct
    {
        double value;
        std::int32_t gauge;
    } cases[] = {{-2.7, 8}, {2.7, 12}, {0.4, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The gauge lives in the entity's own context and keeps its value between runs, so it is
        // put back to 10 for every case.
        whelp->context->Set(Data::Consts::TurnProgress, 10);
        world.Run(Rule("CombatTurnProgress", c.value), whelp, whelp);
        EXPECT_EQ(whelp->context->GetValueAs<std::int32_t>(Data::Consts::TurnProgress), c.gauge);
    }

    // Without a gauge nothing happens, not even the presentation.
    whelp->context->Remove(Data::Consts::TurnProgress);
    const std::size_t shown = world.trace->Count("Action CombatTurnProgress");
    world.Run(Rule("CombatTurnProgress", 5.0), whelp, whelp);
    EXPECT_FALSE(whelp->context->Contains(Data::Consts::TurnProgress));
    EXPECT_EQ(world.trace->Count("Action CombatTurnProgress"), shown);
}

TEST_F(CombatActionsTest, EquipmentRulesRunOverDirectPiecesOrTheWholeTree)
{
    const EntityPtr knight = world.Make("Knight", 1, 100.0);
    const EntityPtr weapon = world.Make("Goblin", 1, 1.0);
    const EntityPtr gem = world.Make("Goblin", 1, 1.0);
    Testing::CombatWorld::Hold(knight, weapon, "Hand");
    Testing::CombatWorld::Hold(weapon, gem, "Socket");
    // Runs the rule with a probe as its child and returns the labels of the entities the probe was
    // aimed at, in trace order. Lines from earlier calls are skipped by starting at the old line
    // count.
    const auto targetsOf = [&](std::optional<double> value)
    {
        std::vector<std::string> seen;
        auto rule = Rule("RunEquipmentRules", value);
        auto probe = ActionWorld::Show("Piece");
        rule->rules.push_back(probe);
        const std::size_t before = world.trace->Lines().size();
        world.Run(rule, knight, knight);
        const std::vector<std::string> lines = world.trace->Lines();
        for (std::size_t i = before; i < lines.size(); ++i)
        {
            if (lines[i].starts_with("Hit Piece"))
            {
                // Cuts out the target's label, which stands between " > " and " hp". With those
                // found at 11 and 20, the label starts at 14 and is 20 - 11 - 3 = 6 characters
                // long.
                seen.push_back(
                    lines[i].substr(lines[i].find(" > ") + 3, lines[i].find(" hp") - lines[i].find(" > ") - 3));
            }
        }
        return seen;
    };
    const std::string weaponLabel = Testing::TraceAesthetic::Label(*weapon);
    const std::string gemLabel = Testing::TraceAesthetic::Label(*gem);

    EXPECT_EQ(targetsOf(1.0), (std::vector<std::string>{weaponLabel}));
    // Without a value the gem inside the weapon is reached too, after the weapon that holds it.
    EXPECT_EQ(targetsOf(std::nullopt), (std::vector<std::string>{weaponLabel, gemLabel}));
}

TEST_F(CombatActionsTest, ClonedEquipmentThatDoesNotFitIsDropped)
{
    const EntityPtr nest = world.Create("Nest", 2);
    const EntityPtr rival = world.Make("Knight", 1, 100.0);
    const EntityPtr first = world.Create("Whelp", 1, 3);
    const EntityPtr second = world.Create("Whelp", 1, 4);
    Testing::CombatWorld::Hold(rival, first, "Hand");
    Testing::CombatWorld::Hold(rival, second, "Hand");
    auto clone = Rule("CloneEquipment");
    clone->rules.push_back(ActionWorld::Show("Cloned"));

    // Copies go from the rule's target to its source. The nest has room for one, so the copy of
    // the level 3 whelp is kept, the level 4 one is dropped, and the child rule runs once.
    world.Run(clone, nest, rival);

    const std::vector<EntityPtr> copies = nest->AllEquipment();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_NE(copies[0], first);
    EXPECT_EQ(copies[0]->DefinitionStringId(), GetID("Whelp"));
    EXPECT_EQ(copies[0]->level, 3);
    EXPECT_EQ(world.trace->Count("Hit Cloned"), 1U);
    // The rival keeps both originals, since cloning takes nothing away from it.
    EXPECT_EQ(rival->AllEquipment().size(), 2U);
}

TEST_F(CombatActionsTest, UnequipSelfLeavesTheHolder)
{
    const EntityPtr nest = world.Create("Nest", 2);
    const EntityPtr whelp = world.Create("Whelp", 2);
    // Without this assertion a failed equip would let the later checks pass on a whelp that was
    // not held at all.
    ASSERT_TRUE(world.entities->Equip(*nest, whelp));

    world.Run(Rule("UnequipSelf"), whelp, whelp);

    EXPECT_TRUE(nest->AllEquipment().empty());
    EXPECT_EQ(whelp->EquippedBy(), nullptr);
    // Nothing holds it now: a second run does nothing.
    world.Run(Rule("UnequipSelf"), whelp, whelp);
}

TEST_F(CombatActionsTest, AnUnknownResourceIsLogged)
{
    const EntityPtr whelp = world.Create("Whelp");
    Testing::ExpectLog unknown("Could not find resource");
    // The failure message is expected twice over the two runs below. Both expectations have to
    // exist before the first run.
    Testing::ExpectLog failed("AddStatus Action failed, breakpoint here", 2);
    world.Run(Rule("AddEntityResource", 3.0, "Mana"), whelp, whelp);
    world.Run(Rule("RemoveEntityResource", 3.0, "Mana"), whelp, whelp);
    // Neither adding to nor removing from an unknown resource may leave an entry behind.
    EXPECT_TRUE(whelp->resourcesByName.empty());
}

} // namespace
} // namespace Core::Actions
