/*
 * Runs rooms through the client's room library on a pumped engine and checks what they leave
 * behind. A fight is compared by value with the same room and seed run by the shared library,
 * whether it was shown, replayed unseen or had its HUD covered. Other tests make the fight fail,
 * stop it by a restart, or run rooms that change the party on a thread of their own. In the fight
 * tests the room is started on the test's thread and the test then pumps frames until the state it
 * waits for is reached.
 */
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/Text/Format.h"
#include "Scripts/Dungeons/CombatOutcome.h"
#include "Scripts/Dungeons/ShownWalkWorld.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Support/LogExpectations.h"

namespace
{

using Testing::ShownWalkWorld;
using Testing::WalkWorld;

/// What a combat room left behind: its result, the party's units, the objective events in their order (the
/// experience pass before the room's completion), and the next draw of the room's generator.
struct RoomAftermath
{
    std::int32_t result = 0;
    std::vector<std::string> units;
    std::vector<std::string> events;
    // Shows how far the room moved its generator on. A client that drew once more or once less
    // than the server would most likely differ here, even if the units came out alike.
    std::int32_t nextDraw = 0;

    bool operator==(const RoomAftermath&) const = default;
};

RoomAftermath ServerAmbushHere(std::uint32_t seed);

// Reads the party and the events from `walk`, so it must be the world the room ran in, and the
// room must have ended.
RoomAftermath Aftermath(std::int32_t result, const WalkWorld& walk, Core::ContextContainer& roomContext)
{
    RoomAftermath aftermath;
    aftermath.result = result;
    std::vector<Core::EntityPtr> units;
    walk.party->GetChildren("Unit", units);
    for (const Core::EntityPtr& unit : units)
    {
        aftermath.units.push_back(Core::Format("hp={0} xp={1} level={2}", unit->health, unit->experience, unit->level));
    }
    for (const Testing::ObjectiveEvent& event : walk.roomObjectives.events)
    {
        aftermath.events.push_back(event.name);
    }
    // This draw itself advances the generator: a second call for the same context would give
    // another value, so take one aftermath per room.
    aftermath.nextDraw = roomContext.GetValueAs<Core::CoreRandom>(Core::Data::Consts::Random)->NextInt(1000);
    return aftermath;
}

/// The same room run by the shared library, as the server runs it: on a thread of its own, since the test's
/// thread is the engine's main thread, whose waits resume only in a frame.
RoomAftermath ServerAmbush(std::uint32_t seed)
{
    RoomAftermath aftermath;
    // The lambda writes through a reference to the local above, which is sound because the join
    // comes before the return and makes the write visible here.
    std::thread server([seed, &aftermath] { aftermath = ServerAmbushHere(seed); });
    server.join();
    return aftermath;
}

RoomAftermath ServerAmbushHere(std::uint32_t seed)
{
    WalkWorld server;
    const auto ambush = Testing::PrepareAmbush(server);
    Core::ContextHandle roomContext = Testing::RoomContext(server, seed);
    const std::int32_t result = server.rooms.RunRoom(server.Parameters(ambush, *roomContext)).Get();
    // The aftermath holds only numbers and strings, so it outlives this world, which is destroyed
    // on return.
    return Aftermath(result, server, *roomContext);
}

TEST(ShownCombatRoomTest, AShownFightGivesTheServersResultAndGrantsItsExperienceBeforeTheRoomEnds)
{
    for (const std::uint32_t seed : {3U, 11U, 2024U})
    {
        SCOPED_TRACE(seed);
        ShownWalkWorld client;
        Core::ContextHandle roomContext = client.RoomContext(seed);
        Core::Task<std::int32_t> room = client.rooms->RunRoom(client.walk.Parameters(client.ambush, *roomContext));
        // Frames come first and Get later: a blocking Get on this thread would hold up the very
        // frames that the room needs to end.
        ASSERT_TRUE(client.FramesUntil([&room] { return room.IsCompleted(); }));
        const RoomAftermath shown = Aftermath(room.Get(), client.walk, *roomContext);
        EXPECT_EQ(shown, ServerAmbush(seed));
        EXPECT_EQ(shown.events, (std::vector<std::string>{"EntityExperience", "EntityExperience", "RoomComplete"}))
            << "the experience is granted before the room completes";

        EXPECT_EQ(client.combatStage.setups, 1) << "the fight was shown on the combat stage";
        EXPECT_EQ(client.journal, (std::vector<std::string>{"DungeonStage pushed", "CombatStage pushed"}))
            << "the combat stage stays until the dungeon has shown the fight's end";
        // The outcome may follow the room by a few frames. The wait's result is ignored, because
        // an outcome that never came leaves a null pointer for the check below.
        client.FramesUntil([&client] { return client.session->quarrinCombatSim.Value() != nullptr; }, 5);
        const auto outcome =
            std::dynamic_pointer_cast<Scripts::Dungeons::CombatOutcome>(client.session->quarrinCombatSim.Value());
        ASSERT_NE(outcome, nullptr);
        // A fight's result is the number of units still standing: 2 means two survivors and a
        // victory, 0 a defeat.
        EXPECT_EQ(outcome->standingUnits, room.Get());
        EXPECT_EQ(outcome->victory, room.Get() > 0);
        // One entry for each unit of the party, matching the two experience events above.
        EXPECT_EQ(outcome->startingExperienceById.size(), 2u);
        for (const auto& [id, experience] : outcome->startingExperienceById)
        {
            EXPECT_EQ(experience, 0) << "the rewards screen shows where the units started";
        }
        EXPECT_FALSE(client.transitions.isTransitioning());
        EXPECT_TRUE(client.screens.InputOpen());
        // The dungeon stage lets the outcome go once it has shown the fight's end, while the rules that own its
        // contexts still run; this world has no dungeon stage, so it lets it go itself.
        client.session->quarrinCombatSim.SetValue(nullptr);
    }
}

TEST(ShownCombatRoomTest, AReplayedFightIsComputedUnseen)
{
    ShownWalkWorld client;
    // Must be set before the room starts. The room then leaves the combat stage alone and
    // publishes no outcome, yet its result, experience and draws have to equal the server's.
    client.rooms->SetFastForwarding(true);
    Core::ContextHandle roomContext = client.RoomContext(11);
    Core::Task<std::int32_t> room = client.rooms->RunRoom(client.walk.Parameters(client.ambush, *roomContext));
    ASSERT_TRUE(client.FramesUntil([&room] { return room.IsCompleted(); }));
    EXPECT_EQ(Aftermath(room.Get(), client.walk, *roomContext), ServerAmbush(11));
    EXPECT_EQ(client.combatStage.setups, 0);
    EXPECT_EQ(client.session->quarrinCombatSim.Value(), nullptr);

    client.rooms->StopSystem(Core::ResetSettings::Default);
    EXPECT_FALSE(client.rooms->isFastForwarding()) << "a soft restart ends a replay cut short";
}

TEST(ShownCombatRoomTest, AFightThatCannotBeLoadedOrFinishedFailsItsRoomAndLetsTheDungeonBack)
{
    // `arrange` spoils a fresh world before its room starts, and `logged` is the text expected in
    // the log for that failure.
    struct Case
    {
        const char* name;
        std::function<void(ShownWalkWorld&)> arrange;
        const char* logged;
    };
    // The two cases fail at different points: the first while the opponents are looked up, the
    // second only when the combat stage is told to start a fight it has already set up.
    const Case cases[] = {
        {"no such opponents", [](ShownWalkWorld& world) { world.ambush->content = Core::RecordText("Nobody"); },
         "Nobody"},
        {"a fight that faults", [](ShownWalkWorld& world) { world.combatStage.faultFights = true; },
         "The fight broke down"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShownWalkWorld client;
        c.arrange(client);
        // In place before the room starts, so that it covers whatever the failure logs.
        const Testing::ExpectLog failed(c.logged);
        Core::ContextHandle roomContext = client.RoomContext(11);
        Core::Task<std::int32_t> room = client.rooms->RunRoom(client.walk.Parameters(client.ambush, *roomContext));
        ASSERT_TRUE(client.FramesUntil([&room] { return room.IsCompleted(); }));
        // A faulted task counts as completed, which is why the wait above ends. The room's value
        // is not read here, since Get would throw the failure.
        EXPECT_TRUE(room.IsFaulted());
        // The room may fail while the way back to the dungeon is still in transition, so this
        // needs a wait of its own.
        EXPECT_TRUE(client.FramesUntil([&client] { return !client.transitions.isTransitioning(); }));
        EXPECT_TRUE(client.screens.InputOpen());
        EXPECT_EQ(client.stages->GetCurrentStage(), &client.dungeonStage) << "the combat stage is gone again";
        EXPECT_EQ(client.session->quarrinCombatSim.Value(), nullptr) << "no rewards screen follows";
        for (const Testing::ObjectiveEvent& event : client.walk.roomObjectives.events)
        {
            EXPECT_NE(event.name, "EntityExperience") << "a fight that never ended grants nothing";
        }
    }
}

TEST(ShownCombatRoomTest, TheHudOnTopAtTheStartPlaysTheClosingEvenWhenCoveredBeforeTheRoomGoesOn)
{
    ShownWalkWorld client;
    // Stands in for the combat stage's own push of its HUD, so that the HUD is on top by the time
    // the fight starts.
    client.combatStage.whenPushed = [&client] { client.screens.Layer().PushScreen("CombatHUDScreen"); };
    Core::ContextHandle roomContext = client.RoomContext(11);
    Core::Task<std::int32_t> room = client.rooms->RunRoom(client.walk.Parameters(client.ambush, *roomContext));
    // The stage counts a start as StartCombat is called, so the wait ends with the fight begun and
    // the HUD in its opening state.
    ASSERT_TRUE(client.FramesUntil([&client] { return client.combatStage.starts == 1; }));
    auto* hud = dynamic_cast<Scripts::CombatHUDScreen*>(client.screens.Layer().GetTop());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(Testing::Text((*hud->modelContext())[hud->COMBAT_STATE_KEY]), "CombatStart");

    // Covers the HUD without popping it, so `hud` stays valid. A room that looked for the top
    // screen at the fight's end would find this one and miss the HUD.
    client.screens.Layer().PushScreen(hud->INFORMATION_SCREEN);
    ASSERT_TRUE(client.FramesUntil([&room] { return room.IsCompleted(); }));
    EXPECT_NE(client.screens.Layer().GetTop(), hud) << "the information still covers the HUD";
    EXPECT_EQ(Testing::Text((*hud->modelContext())[hud->COMBAT_STATE_KEY]), "CombatEnd")
        << "the room goes on only once the closing has played";
    EXPECT_EQ(Aftermath(room.Get(), client.walk, *roomContext), ServerAmbush(11));
    client.session->quarrinCombatSim.SetValue(nullptr);
}

// A soft restart stops the fight's loading routine wherever it is and resets the stages. The fight's set-up, whose
// statuses and contexts hold one another, goes with the combat stage's reset, once the fight's worker has ended.
TEST(ShownCombatRoomTest, AFightStoppedByARestartIsReleasedWithTheStagesReset)
{
    // With 0 the restart comes when the fight is set up but not started; with 1 it comes after the
    // start, when the fight may still be running.
    for (const int started : {0, 1})
    {
        SCOPED_TRACE(started);
        ShownWalkWorld client;
        Core::ContextHandle roomContext = client.RoomContext(11);
        Core::Task<std::int32_t> room = client.rooms->RunRoom(client.walk.Parameters(client.ambush, *roomContext));
        ASSERT_TRUE(client.FramesUntil(
            [&client, started] { return client.combatStage.isReady() && client.combatStage.starts == started; }));
        // Held weakly, so that the test does not itself keep alive what it expects to be released.
        const std::weak_ptr<Core::EntityInstance> opponents = client.combatStage.opponents;
        // Were the opponents gone already, the check at the end would pass without showing
        // anything.
        ASSERT_FALSE(opponents.expired());

        // The loading routine is stopped before the stages are reset, so it cannot go on to use a
        // stage that has been cleared.
        client.utility.StopAllCoroutinesEx();
        client.stages->StopSystem(Core::ResetSettings::Default);
        // Needs frames rather than an immediate check, because a fight that has started lets go
        // only after its worker ends.
        EXPECT_TRUE(client.FramesUntil([&opponents] { return opponents.expired(); }, 200))
            << "the opponents are let go";
    }
}

TEST(ShownRoomsTest, RoomsThatChangeThePartyAnnounceItOnTheMainThread)
{
    const struct
    {
        const char* type;
        const char* content;
    } cases[] = {{"FullyRecover", ""}, {"PlayerStatus", "Omens"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        ShownWalkWorld client;
        client.walk.inventoryWorld.data.Add<Core::Data::StatusDefinition>("Blessed");
        client.walk.inventoryWorld.tuning->orderedNames["Omens"] = {"Blessed"};
        // Queued beforehand, so that a status room finds its answer without waiting for a player.
        client.walk.recorded->Enqueue(0);
        std::vector<std::thread::id> announced;
        // The listener notes the thread it is called on, which is what the checks below compare.
        client.session->playerLoadout.Register(Core::Delegate<void(const Core::EntityPtr&)>(
            &announced, 1, [&announced](const Core::EntityPtr&) { announced.push_back(std::this_thread::get_id()); }));

        // The room runs on a thread of its own, as a walk's rooms do.
        Core::ContextHandle roomContext = client.RoomContext(11);
        // Starts at a value that cannot be mistaken for the expected 1.
        std::int32_t result = -1;
        std::thread room(
            [&]
            {
                result =
                    client.rooms
                        ->RunRoom(client.walk.Parameters(client.walk.Room("Spring", c.type, c.content), *roomContext))
                        .Get();
            });
        // No frame runs while this thread waits here, so anything announced by now could only have
        // come from the room's thread. The room must therefore be able to end without a frame.
        room.join();
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(announced.empty()) << "nothing is announced on the room's thread";
        ASSERT_TRUE(client.FramesUntil([&announced] { return !announced.empty(); }, 5));
        // Equality with a list of one checks both the thread and that the change was announced
        // just once.
        EXPECT_EQ(announced, std::vector<std::thread::id>{std::this_thread::get_id()});
    }
}

} // namespace
