#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Combat/UnitTurns.h"
#include "Support/LogExpectations.h"

namespace Quarrin::Simulation
{
namespace
{

using Core::EntityPtr;
using Testing::FightWorld;
namespace Consts = Core::Data::Consts;

/// A lone knight against the horde, set up and not started.
struct Duel
{
    using Statuses = std::vector<std::shared_ptr<Core::Data::StatusDefinition>>;

    /// `statuses` gives the knight's statuses, made in the duel's world.
    explicit Duel(const std::function<Statuses(FightWorld&)>& statuses)
    {
        world.Kind("Duellist", {"Unit"}, {{"Health", 40.0}}, statuses(world));
        world.Loadout("DuellistLoadout", "Duellist", {});
        world.Loadout("DuellistBand", "Warband", {"DuellistLoadout"});
        world.Loadout("DuellistParty", "Party", {"DuellistBand"});
        fight = &world.Fight(world.Party("DuellistParty"), "Horde", 21);
        knight = fight->playerInstance->AllEquipment().front()->AllEquipment().front();
    }

    std::uint64_t GeneratorState() const
    {
        Core::ContextRead<Core::CoreRandom> random;
        fight->combatContextContainer->TryGetValueAs<Core::CoreRandom>(Consts::Random, random);
        return random->Seed();
    }

    FightWorld world;
    FightWorld::Parameters* fight = nullptr;
    EntityPtr knight;
};

TEST(UnitTurnsTest, ATurnWithoutAUsableAbilityOrWithAnExitDoesNothing)
{
    {
        Duel duel([](FightWorld&) { return Duel::Statuses{}; });
        EXPECT_FALSE(duel.fight->simulator->InstantTurn(duel.knight, *duel.fight->combatContextContainer));
        EXPECT_EQ(duel.world.trace->Count("AbilityCompleted"), 0U);
    }
    {
        Duel duel([](FightWorld& world) { return Duel::Statuses{world.Ability("Lunge", 5.0, 1.0, 1)}; });
        duel.knight->context->Set(Consts::TurnExit, Core::Value(true));
        EXPECT_TRUE(duel.fight->simulator->InstantTurn(duel.knight, *duel.fight->combatContextContainer));
        EXPECT_EQ(duel.world.trace->Count("AbilityStarted"), 0U);
        EXPECT_EQ(duel.world.trace->Count("AbilityCompleted"), 1U);
        EXPECT_FALSE(duel.knight->context->GetValueAs<bool>(Consts::TurnExit));
        // The exit is spent: the next turn acts.
        EXPECT_TRUE(duel.fight->simulator->InstantTurn(duel.knight, *duel.fight->combatContextContainer));
        EXPECT_EQ(duel.world.trace->Count("AbilityStarted Lunge"), 1U);
    }
}

TEST(UnitTurnsTest, GrantedTurnsNestUpToTheBoundAndAnEndlessChainEndsTheFightAsAStalemate)
{
    constexpr std::int32_t LIMIT = QuarrinCombatSimulation::INSTANT_TURN_DEPTH_LIMIT;
    // Each rally grants the rallying knight another turn from inside its own.
    const auto rally = [](FightWorld& world)
    { return Duel::Statuses{world.Ability("Rally", 0.0, 1.0, 1, "Unit", "Source", "GrantTurn")}; };
    // So deep a chain runs short of the rules' stock of contexts on the way, and says so.
    const Testing::ExpectLog stock("had to create more ContextContainers", 0);
    {
        Duel duel(rally);
        duel.knight->context->Set(Testing::GrantTurn::GRANTS, Core::Value(LIMIT - 1));
        EXPECT_TRUE(duel.fight->simulator->InstantTurn(duel.knight, *duel.fight->combatContextContainer));
        EXPECT_EQ(duel.world.trace->Count("AbilityStarted Rally"), static_cast<std::size_t>(LIMIT))
            << "a chain as deep as the bound runs whole";
        EXPECT_EQ(duel.world.trace->Count("AbilityCompleted"), static_cast<std::size_t>(LIMIT));
    }
    {
        Duel duel(rally);
        const Testing::ExpectLog refused("instant turns nested more than 64 deep");
        duel.fight->simulator->RunHere();
        EXPECT_EQ(refused.Count(), 1);
        EXPECT_EQ(duel.world.trace->Count("AbilityStarted Rally"), static_cast<std::size_t>(LIMIT + 1))
            << "the frame's own turn, then as many granted ones as the bound allows";
        EXPECT_TRUE(duel.fight->simulator->GetContext().GetValueAs<bool>(Consts::Stalemate));
        EXPECT_EQ(duel.world.trace->Count("CombatOver"), 1U);
    }
    {
        // A status that runs out on "EndTurn" and grants a turn as it does: the turn's own "EndTurn" finds it
        // still there, and runs it out again.
        Duel duel(
            [](FightWorld& world)
            {
                auto haste = world.Reaction("Haste", "NaturalExpiry", FightWorld::Rule("Again", "InstantTurn", 0.0));
                haste->removeEvent.Set("EndTurn");
                haste->duration = 1;
                return Duel::Statuses{world.Ability("Lunge", 5.0, 1.0, 1), haste};
            });
        const Testing::ExpectLog refused("instant turns nested more than 64 deep");
        duel.fight->simulator->RunHere();
        EXPECT_EQ(refused.Count(), 1);
        EXPECT_TRUE(duel.fight->simulator->GetContext().GetValueAs<bool>(Consts::Stalemate));
        EXPECT_EQ(duel.world.trace->Count("CombatOver"), 1U);
    }
}

TEST(UnitTurnsTest, AnAbilityWithoutTargetsIsNeverChosenAndCostsNoDraw)
{
    // "Aimless" looks for dragons, and there are none; it comes first in name order and weighs far more.
    Duel duel(
        [](FightWorld& world)
        {
            return Duel::Statuses{world.Ability("Strike", 5.0, 1.0, 1),
                                  world.Ability("Aimless", 5.0, 1.0, 50, "Dragon")};
        });

    // Only the strike has targets, and a single candidate is taken without a draw; the one draw made is the
    // strike's choice of one of the three goblins.
    Core::CoreRandom twin(std::uint64_t{duel.fight->combatContextContainer->GetValueAs<std::uint32_t>(Consts::Seed)});
    twin.Range(1, 4);
    EXPECT_TRUE(duel.fight->simulator->InstantTurn(duel.knight, *duel.fight->combatContextContainer));
    EXPECT_EQ(duel.world.trace->Count("AbilityStarted Strike"), 1U);
    EXPECT_EQ(duel.world.trace->Count("AbilityStarted Aimless"), 0U);
    EXPECT_EQ(duel.GeneratorState(), twin.Seed());
}

TEST(UnitTurnsTest, TargetWeightsCountOnlyEntriesWithAWeightWhoseConditionHolds)
{
    FightWorld world;
    const EntityPtr goblin = world.Party("GoblinLoadout");
    auto tagged = [](const std::string& tag)
    {
        return std::make_shared<Core::Data::ConditionData>(
            "Tagged",
            std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
                std::make_shared<Core::Data::Condition>("Tag", tag, "Equal", 1)},
            false);
    };
    Core::Data::AbilityAutoChoiceDefinition choice;
    const auto entry = [&](std::optional<std::int32_t> weight, std::shared_ptr<Core::Data::ConditionData> condition)
    {
        Core::Data::AutoChoiceTargetWeight& added = choice.targetWeights.emplace_back();
        added.weight = weight;
        added.condition = std::move(condition);
    };
    entry(5, nullptr);
    entry(7, tagged("Monster"));
    entry(100, tagged("Leader"));
    entry(std::nullopt, tagged("Monster"));
    Core::ContextContainer context;
    EXPECT_EQ(UnitTurns::GetTargetAutoChoiceWeight(goblin, choice, *world.world.conditions, context), 12);
}

TEST(UnitTurnsTest, AMissingSpeedTargetReadsZeroAndTheFightStillEnds)
{
    FightWorld world(20, std::nullopt);
    FightWorld::Parameters& fight = world.Fight(world.Party("PlayerParty"), "Horde", 4);
    const Testing::ExpectLog missing("Asked for a Global Variable that doesn't exist: [CombatTurnSpeedTarget]");
    fight.simulator->RunHere();
    EXPECT_EQ(fight.simulator->SpeedTargetPerTurn(), 0);
    EXPECT_EQ(world.trace->Count("CombatOver"), 1U);
}

} // namespace
} // namespace Quarrin::Simulation
