/*
 * Plays real fights in which statuses react to combat events, poison their targets and summon
 * help, and checks health, trace counts and objective progress afterwards. The helpers build
 * status definitions and put them into the world's data. A test gives those statuses to entity
 * kinds, nests the kinds in loadouts of party, band and unit, and then starts the fight. One test
 * plays a single turn to measure one blow, while the others run the fight to its end. Each fight
 * gets a fresh world, so definitions with the same name do not meet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SharedLib/Actions/ActionWorld.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Objectives/ObjectiveSystem.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core::Actions
{
namespace
{

using Testing::FightWorld;

/// A skill of one rule aimed at one `type` tagged `tag`.
std::shared_ptr<Data::StatusDefinition> Skill(FightWorld& world, const std::string& name,
                                              std::shared_ptr<Data::RuleDefinition> rule, const std::string& type,
                                              const std::string& tag, std::int32_t weight)
{
    // The pieces hang on one another: the status holds the ability, which holds its aim, its rule
    // and its automatic choice. Putting the status into the data is therefore enough, and the
    // returned status is what a kind lists among its own.
    auto target = std::make_shared<Data::TargetDefinition>();
    target->SetName(name + "Aim");
    target->type.Set(type);
    target->tag.Set(tag);
    target->amount = Data::BoostableNumber(1.0);
    auto ability = std::make_shared<Data::AbilityDefinition>();
    ability->SetName(name + "Ability");
    ability->target = target;
    ability->rules.push_back(std::move(rule));
    auto choice = std::make_shared<Data::AbilityAutoChoiceDefinition>();
    choice->weight = weight;
    ability->autoChoice = choice;
    auto status = std::make_shared<Data::StatusDefinition>();
    status->SetName(name);
    status->activeAbility = ability;
    world.world.game.Put(status);
    return status;
}

/// Venom: three stacks at a time, each dealing 10 at the end of its carrier's turns, for three turns, in the name
/// of whoever put it on.
std::shared_ptr<Data::StatusDefinition> Envenom(FightWorld& world)
{
    // Three stacks of 10 make 30 damage at the end of one turn of the carrier, so several stings
    // can land on a target that the first of them has already killed.
    auto sting = FightWorld::Rule("Sting", "Damage", 10.0);
    // The damage is credited to the one who applied the venom, not to the carrier. The Kill
    // reaction on the poisoner and the count of defeats rest on this.
    sting->source.Set("Origin");
    auto venom = world.Reaction("Venom", "EndTurn", sting);
    // Reaction hands back a shared definition; the duration is set on a copy put in its place.
    auto timed = std::make_shared<Data::StatusDefinition>(*venom);
    timed->removeEvent.Set("EndTurn");
    timed->duration = 3;
    world.world.game.Put(timed);
    // The value is the number of stacks added, and the value string names the status, which must
    // match the name the definition was put under.
    auto envenom = FightWorld::Rule("Envenom", "AddStatus", 3.0);
    envenom->valueString.Set("Venom");
    return Skill(world, "Envenom", envenom, "Enemy", "Unit", 1);
}

/// Shows each kill its carrier makes.
std::shared_ptr<Data::StatusDefinition> Gloat(FightWorld& world)
{
    auto shown = FightWorld::Rule("Gloating", "PlayAesthetic", 0.0);
    // The rule helper asks for a number, but this rule is meant to have none, so it is cleared
    // again.
    shown->value.reset();
    shown->aesthetic.Set("Gloat");
    shown->aestheticEvent.Set("Gloat");
    // The trace writes the event before the aesthetic, and both have the same name here, so a kill
    // shows up as "Gloat Gloat".
    return world.Reaction("Gloat", "Kill", shown);
}

TEST(FightsWithActionsTest, BeforeEventsShapeARealBlow)
{
    struct Case
    {
        std::string reaction;
        double healthAfter;
    };
    // A cut of 9 on a guard of 18: halved by a shield, stopped by a ward.
    const std::vector<Case> cases = {{"", 9.0}, {"Shield", 13.5}, {"Ward", 18.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reaction.empty() ? "bare" : c.reaction);
        FightWorld world;
        auto halve = FightWorld::Rule("Halve", "MultiplyValue", 0.5);
        // The value string picks which contexts the reaction may change: those flagged "Hit". The
        // ward's rule below uses the same word to say what it cancels.
        halve->valueString.Set("Hit");
        // The value is how many context levels upwards the cancel is set. It has to reach the
        // context of the rule that raised the event, or the blow lands in spite of the ward.
        auto stop = FightWorld::Rule("Stop", "SetRuleCancel", 3.0);
        stop->valueString.Set("Hit");
        // Stays empty for the bare case, so the guard then has no reaction at all.
        std::vector<std::shared_ptr<Data::StatusDefinition>> statuses;
        if (c.reaction == "Shield")
        {
            statuses.push_back(world.Reaction("Shield", "BeforeHit", halve));
        }
        else if (c.reaction == "Ward")
        {
            statuses.push_back(world.Reaction("Ward", "BeforeHit", stop));
        }
        const auto cut = world.Ability("Cut", 9.0, 1.0, 3, "Unit", "Enemy", "Damage");
        world.Kind("Swordsman", {"Unit"}, {{"Health", 40.0}}, {cut});
        world.Kind("Guarded", {"Unit"}, {{"Health", 18.0}}, statuses);
        world.Loadout("SwordsmanLoadout", "Swordsman", {});
        world.Loadout("LoneSwordsman", "Warband", {"SwordsmanLoadout"});
        world.Loadout("SwordParty", "Party", {"LoneSwordsman"});
        world.Loadout("GuardedLoadout", "Guarded", {});
        world.Loadout("GuardBand", "Raiders", {"GuardedLoadout"});
        world.Loadout("Guards", "Horde", {"GuardBand"});

        FightWorld::Parameters& fight = world.Fight(world.Party("SwordParty"), "Guards", 5);
        // The party or horde holds a band and the band holds the unit, which is why the fighter is
        // two steps of equipment down.
        const EntityPtr swordsman = fight.playerInstance->AllEquipment().front()->AllEquipment().front();
        const EntityPtr guard = fight.enemyInstance->AllEquipment().front()->AllEquipment().front();
        // One turn only, so that the health read next is the result of a single cut and not of a
        // whole fight.
        EXPECT_TRUE(fight.simulator->InstantTurn(swordsman, *fight.combatContextContainer));
        EXPECT_DOUBLE_EQ(guard->health, c.healthAfter);
    }
}

TEST(FightsWithActionsTest, StackedVenomKillsOnceAndCountsTheDefeatOnce)
{
    FightWorld world;
    // The player's objectives, over an inventory of their own.
    Testing::InventoryWorld player;
    // The system counts in the player's inventory and data but uses the conditions and systems of
    // the fight's world.
    auto objectives = std::make_shared<ObjectiveSystem>(
        &player.dataCenter, ObjectiveSystem::Services{world.world.conditions.get(), player.data.reference.get(),
                                                      &world.world.systems, &player.inventory});
    InventoryCollaborators collaborators;
    collaborators.gameDataRef = player.data.reference;
    collaborators.rulesManager = &player.rules;
    // Inventory and objective system need each other. The objective system takes the inventory
    // when it is built, and the inventory gets its pointer back here, once both exist.
    collaborators.objectiveSystem = objectives.get();
    player.inventory.SetCollaborators(collaborators);
    player.StartNewPlayer();
    // Registered with the fight's systems, since that is where a defeat in the fight is reported.
    world.world.systems.RegisterSystem<IObjectiveSystem>(objectives, false);
    auto slayer = player.data.Add<Data::ObjectiveDefinition>("Slayer");
    slayer->type.Set("EntityDefeated");
    // Far above the single defeat of this fight, so the row shows a plain running count and the
    // objective is not completed.
    slayer->targetNumber = 100;
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->id = player.inventory.GenerateUniqueID();
    row->playerId = Testing::InventoryWorld::PLAYER;
    row->type = GetID("Objective");
    row->subType = slayer->id;
    row->level = 1;
    player.inventory.ReconcileAdd(row);
    // Tracking works on this same row object, so the progress can be read from it after the fight.
    objectives->Track(row);

    // Envenom is the only skill given to this kind, so the goblin's death has to come from venom.
    world.Kind("Poisoner", {"Unit"}, {{"Health", 40.0}}, {Envenom(world), Gloat(world)});
    world.Loadout("PoisonerLoadout", "Poisoner", {});
    world.Loadout("PoisonBand", "Warband", {"PoisonerLoadout"});
    world.Loadout("PoisonParty", "Party", {"PoisonBand"});
    world.Loadout("LoneGoblinBand", "Raiders", {"GoblinLoadout"});
    world.Loadout("LoneHorde", "Horde", {"LoneGoblinBand"});

    FightWorld::Parameters& fight = world.Fight(world.Party("PoisonParty"), "LoneHorde", 3);
    fight.simulator->RunHere();

    const EntityPtr goblin = fight.enemyInstance->AllEquipment().front()->AllEquipment().front();
    EXPECT_EQ(goblin->health, 0.0);
    // Stings that land after the killing one must not repeat anything: one death, one kill for the
    // poisoner and one step of objective progress.
    EXPECT_EQ(world.trace->Count("Death GoblinLook"), 1U);
    EXPECT_EQ(world.trace->Count("Gloat Gloat"), 1U);
    EXPECT_EQ(row->value, 1);
}

TEST(FightsWithActionsTest, AFightWithVenomSummonsAndEquipmentEndsAndLetsGo)
{
    FightWorld world;
    world.world.systems.RegisterSystem<IObjectiveSystem>(std::make_shared<Testing::RegisteredObjectives>(), false);
    auto summon = FightWorld::Rule("Call", "Spawn", 1.0);
    summon->valueString.Set("Whelp");
    // The summon is aimed at the allied leader and not at the caller, so the whelp joins that
    // entity's equipment.
    const auto call = Skill(world, "Call", summon, "Ally", "Leader", 1);
    const auto bite = world.Ability("Nip", 4.0, 1.0, 1, "Unit", "Enemy", "Damage");
    world.Kind("Whelp", {"Unit"}, {{"Health", 10.0}}, {bite});
    // Both skills have the same weight, so the automatic choice favours neither and the fight can
    // mix summons with venom.
    world.Kind("Caller", {"Unit"}, {{"Health", 30.0}}, {call, Envenom(world)});
    world.Loadout("CallerLoadout", "Caller", {});
    world.Loadout("CallerBand", "Warband", {"CallerLoadout", "CallerLoadout"});
    world.Loadout("CallerParty", "Party", {"CallerBand"});

    FightWorld::Parameters& fight = world.Fight(world.Party("CallerParty"), "Horde", 17);
    fight.simulator->RunHere();

    // These are lower bounds because the number of summons and deaths depends on how the fight
    // goes.
    EXPECT_GE(world.trace->Count("Spawn WhelpLook"), 1U);
    EXPECT_GE(world.trace->Count("Death GoblinLook"), 1U);
    world.Discard();
}

} // namespace
} // namespace Core::Actions
