/*
 * Plays objective events before and during a simulated replay and checks which names reach
 * analytics. The objective system is built over an inventory world with two fakes: one records the
 * reported names, the other supplies a replay flag that the test flips between events. One
 * scheduler frame runs before the recorded names are compared.
 */
#include "ClientLib/Objectives/EngineObjectiveSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Rooms/IRoomLibrary.h"
#include "Support/ManualScheduler.h"

namespace Core
{
namespace
{

using Testing::InventoryWorld;

/// Keeps the names of the events it is told.
class ReportedEvents final : public IAnalyticsManager
{
public:
    // All three overloads record alike, so a report is seen whichever one the system calls.
    void LogEvent(std::string_view name) override { names.emplace_back(name); }
    void LogEvent(std::string_view name, bool, std::shared_ptr<ValueMap>) override { names.emplace_back(name); }
    void LogEvent(std::string_view name, bool, std::shared_ptr<ValueMap>, double) override { names.emplace_back(name); }

    // Order and repeats are kept, so an event reported twice would fail the comparison as well.
    std::vector<std::string> names;
};

/// A room library that only says whether a stored walk is being replayed.
class ReplayingRooms final : public IRoomLibrary
{
public:
    Task<std::int32_t> RunRoom(RoomExecutionParameters) override { co_return 0; }
    bool isFastForwarding() const override { return replaying; }

    bool replaying = false;
};

TEST(EngineObjectiveSystemTest, AReplayedWalkReportsNoEventWithoutASubTypeAgain)
{
    InventoryWorld world;
    world.StartNewPlayer();
    Testing::ManualScheduler scheduler;
    ConditionLibrary conditions(ConditionLibrary::Services{world.data.reference.get(), nullptr});
    Systems::GameSystems systems;
    ReportedEvents analytics;
    ReplayingRooms rooms;
    EngineObjectiveSystem objectives(
        &world.dataCenter,
        ObjectiveSystem::Services{&conditions, world.data.reference.get(), &systems, &world.inventory},
        EngineObjectiveSystem::ClientServices{&scheduler, &analytics, nullptr, &rooms});
    ContextContainer context;

    objectives.Event("EntityLevel", 1, &context);
    // Both events below are sent with the replay flag on; they differ in that the second carries a
    // sub-type.
    rooms.replaying = true;
    objectives.Event("ChoiceBoxOpened", 1, &context);
    // GOLD is the sub-type that lets this event through during the replay.
    objectives.Event("Acquire", 2, &context, InventoryWorld::GOLD);
    scheduler.Frame();

    EXPECT_EQ(analytics.names, (std::vector<std::string>{"EntityLevel", "Acquire"}))
        << "the replayed walk's event without a sub-type was reported when it was first played";
}

} // namespace
} // namespace Core
