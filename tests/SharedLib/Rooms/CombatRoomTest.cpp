/*
 * Runs whole combat rooms through the room library and checks what they report. The fixture adds a
 * reward container, an objective recorder and one room, the ambush, to the registry of the fight
 * world. Each run gets a party and a fresh room context with a seeded generator, then the result
 * is compared with the party's own units and with the recorded objective event. A last test
 * repeats fights to see that pooled contexts come back.
 */
#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Rewards/RewardContainer.h"
#include "SharedLib/Rooms/RoomLibrary.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Progression/DifficultyData.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;

/// The fights' registry with what a combat room needs besides: the reward container that takes the experience,
/// an objective recorder and the room library.
class CombatRoomTest : public ::testing::Test
{
protected:
    // `fights` must stay declared before `rewards`, whose services point into it.
    CombatRoomTest()
        : rewards(nullptr,
                  RewardContainer::Services{nullptr, fights.world.game.reference.get(), fights.entities.get(), nullptr})
    {
        Core::Systems::GameSystems& systems = fights.world.systems;
        // The registry gets pointers that own nothing, since these objects are members of the
        // fixture and must not be deleted through it.
        systems.RegisterSystem<IRewardContainer>(Testing::Unowned<IRewardContainer>(rewards), false);
        systems.RegisterSystem<IObjectiveSystem>(Testing::Unowned<IObjectiveSystem>(objectives), false);
        systems.RegisterSystem<Quarrin::UtilityFunctions>(Testing::Unowned(fights.utility), false);
        // Collaborators are set from the registry, so this follows the registrations above.
        fights.utility.SetCollaborators(systems);
        rooms.SetCollaborators(systems);

        // The game data hands its tuning out as const. The cast lets the fixture put in a single
        // difficulty band, worth 10 experience.
        auto tuning = std::const_pointer_cast<Data::GlobalData>(fights.world.game.data->GetGlobalTuning());
        auto band = std::make_shared<Data::DifficultyData>();
        band->SetName("Even");
        band->experience = Data::BoostableNumber(10);
        tuning->difficulties = {band};
        auto ambush = std::make_shared<Data::RoomDefinition>();
        ambush->SetName("Ambush");
        ambush->type = RecordText("Combat");
        ambush->content = RecordText("Horde");
        fights.world.game.Put(ambush);
        room = ambush;
    }

    /// Runs the ambush for the party in a room context whose generator starts from `seed`.
    std::int32_t Ambush(const EntityPtr& party, std::uint32_t seed)
    {
        ContextContainer roomContext;
        roomContext.Set(Keys::Random, Value(std::make_shared<CoreRandom>(seed)));
        roomContext.Set(Keys::Source, Value(party));
        roomContext.Set(Keys::Target, Value(party));
        RoomExecutionParameters parameters;
        parameters.context = &roomContext;
        parameters.playerLoadout = party;
        parameters.roomDefinition = room;
        parameters.roomLevel = 1;
        const std::int32_t result = rooms.RunRoom(parameters).Get();
        // The room gives its result twice, as the task's value and under Success in its context,
        // and the two must agree.
        EXPECT_EQ(roomContext.GetValueAs<std::int32_t>(Keys::Success), result);
        EXPECT_NE(roomContext.At(Keys::Aesthetic).GetObject<DummyCombatAesthetic>(), nullptr)
            << "a room's combat shows nothing";
        // The checks above read from the context, so they have to come before it is disposed.
        roomContext.Dispose();
        return result;
    }

    // Counts units with health above zero, so one at exactly 0 has fallen: healths of 12 and 0
    // would give 1.
    static std::int32_t Standing(const EntityInstance& party)
    {
        std::vector<EntityPtr> units;
        party.GetChildren("Unit", units);
        std::int32_t standing = 0;
        for (const EntityPtr& unit : units)
        {
            standing += unit->health > 0.0 ? 1 : 0;
        }
        return standing;
    }

    Testing::FightWorld fights;
    RewardContainer rewards;
    Testing::ObjectiveRecorder objectives;
    RoomLibrary rooms;
    Data::DefinitionPtr<Data::RoomDefinition> room;
};

// The count may be 0 when the party loses, and the room still reports its completion.
TEST_F(CombatRoomTest, ACombatRoomCountsThePartysUnitsStillStanding)
{
    for (std::uint32_t seed : {3u, 11u, 40u})
    {
        SCOPED_TRACE(seed);
        const EntityPtr party = fights.Party("PlayerParty");
        const std::int32_t standing = Ambush(party, seed);
        EXPECT_EQ(standing, Standing(*party));
        EXPECT_GE(standing, 0);
        EXPECT_EQ(objectives.events.back(), (Testing::ObjectiveEvent{"RoomComplete", 1, GetID("Ambush")}));

        // The replay needs a new party, because the first one carries the wounds of its fight and
        // would not start from the same state.
        const EntityPtr again = fights.Party("PlayerParty");
        EXPECT_EQ(Ambush(again, seed), standing) << "the same generator gives the same fight";
    }
}

TEST_F(CombatRoomTest, PartiesKeptAcrossManyFightsLeaveTheRulesPoolWhole)
{
    // Parties live as long as the session, so their entities must hold nothing of the pool that the fights'
    // steps take their children from; every fight gives back what it took.
    ContextContainerPool& pool = fights.world.rules->SharedContextPool();
    // Taken before the first fight as the baseline. Comparing for equality catches a context that
    // was not given back as well as one given back twice.
    const std::int32_t stocked = pool.Count();
    for (std::uint32_t seed = 1; seed <= 24; ++seed)
    {
        Ambush(fights.Party("PlayerParty"), seed);
    }
    EXPECT_EQ(pool.Count(), stocked);
}

} // namespace
} // namespace Core
