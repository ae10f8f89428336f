/*
 * Runs rooms of several types through the room library and checks their result, the context they
 * leave behind and their effect on party, rewards and inventory. A `WalkWorld` supplies the
 * systems, and a test usually defines its data and room, queues the player's answers, then runs
 * the room in a child of the world's context. Answers are used up in the order they were queued,
 * so they must match the choices the room will ask for. Results differ in meaning by type: a
 * treasure room gives the number of entries, a status room whether one was added.
 */
#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;
using Testing::InventoryWorld;
using Testing::ObjectiveEvent;
using Testing::WalkWorld;

// Waits for the room's task, so a caller can check effects at once. The parameters carry the
// world's party and its level of 4.
std::int32_t RunRoom(WalkWorld& world, const std::shared_ptr<Data::RoomDefinition>& room, ContextContainer& roomContext)
{
    return world.rooms.RunRoom(world.Parameters(room, roomContext)).Get();
}

TEST(RoomLibraryTest, ARoomStoresItsResultAndReportsItsCompletionUnlessItsTypeIsUnknown)
{
    WalkWorld world;
    struct Case
    {
        const char* type;
        std::int32_t result;
    };
    for (const Case c : {Case{"Empty", 1}, Case{"Exit", 1}})
    {
        SCOPED_TRACE(c.type);
        ContextHandle roomContext = world.context.CreateChild();
        const auto room = world.Room(std::string("Hall") + c.type, c.type);
        EXPECT_EQ(RunRoom(world, room, *roomContext), c.result);
        EXPECT_EQ(roomContext->GetValueAs<std::int32_t>(Keys::Success), c.result);
        // The 1 in the event is not the room's level, which is 4 in this world.
        EXPECT_EQ(world.roomObjectives.events.back(), (ObjectiveEvent{"RoomComplete", 1, GetID(room->name.str())}));
    }

    // Drops the events of the two known rooms, so the emptiness check below speaks for the unknown
    // one alone.
    world.roomObjectives.events.clear();
    ContextHandle roomContext = world.context.CreateChild();
    // Set up before the run, since the message is logged during it.
    const Testing::ExpectLog unknown("Unable to find Room type of name Lava");
    // An unknown type gives 0 and leaves neither a Success value nor an objective event. A caller
    // can thus tell it from a room that ran and stored its result.
    EXPECT_EQ(RunRoom(world, world.Room("Pit", "Lava"), *roomContext), 0);
    EXPECT_FALSE(roomContext->Contains(Keys::Success));
    EXPECT_TRUE(world.roomObjectives.events.empty());
}

TEST(RoomLibraryTest, EntryRulesRunFirstExitRulesSeeTheResultInACopyAndExitEventsReachTheParty)
{
    WalkWorld world;
    std::vector<std::string> trail;
    // Records whether Success is already present, so the trail would read "enter late" if entry
    // rules ran after the room.
    world.scripts.scripts["Enter"] = [&trail](const Data::RuleDefinition&, ContextContainer& context)
    {
        trail.push_back(context.Contains(Keys::Success) ? "enter late" : "enter");
        context.Set("Entered", 1);
    };
    world.scripts.scripts["Leave"] = [&trail](const Data::RuleDefinition&, ContextContainer& context)
    {
        trail.push_back("leave " + std::to_string(context.GetValueAs<std::int32_t>(Keys::Success)));
        context.Set("Left", 1);
    };
    world.scripts.scripts["Rest"] = [&trail](const Data::RuleDefinition&, ContextContainer&)
    { trail.push_back("rest"); };
    auto rested = world.inventoryWorld.data.Add<Data::StatusDefinition>("Rested");
    // The status listens for "Camp", the same name the room lists in its exit events below. That
    // match is what makes "rest" appear in the trail.
    rested->ruleEvent = RecordText("Camp");
    rested->rules.push_back(Testing::StatusWorld::Rule("Rest"));
    world.party->statusContainer.AddStatus(*rested, world.context, world.systems);

    const auto room = world.Room("Camp", "Empty");
    room->entryRules.push_back(Testing::StatusWorld::Rule("Enter"));
    room->exitRules.push_back(Testing::StatusWorld::Rule("Leave"));
    room->exitEvents = {"Camp"};
    ContextHandle roomContext = world.context.CreateChild();
    EXPECT_EQ(RunRoom(world, room, *roomContext), 1);
    // The order is the point: entry rule, then exit rule with the result 1 in sight, then the
    // party's statuses hearing the exit event.
    EXPECT_EQ(trail, (std::vector<std::string>{"enter", "leave 1", "rest"}));
    // Entry rules write into the room context itself, so their values outlast the run, unlike
    // those of exit rules.
    EXPECT_TRUE(roomContext->Contains(GetID("Entered")));
    EXPECT_FALSE(roomContext->Contains(GetID("Left"))) << "exit rules write into a copy of the room context";
}

TEST(RoomLibraryTest, TreasureIsHeldForTheEndOfTheWalkAndScaledOnlyWithAMultiplier)
{
    WalkWorld world;
    auto pile = world.inventoryWorld.data.Add<Data::ObtainablesDefinition>("Pile");
    pile->obtainables = {Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(5)),
                         Data::BoostableObtainable("Resource", "Wood", Data::BoostableNumber(2))};
    const auto room = world.Room("Hoard", "ObtainableTreasure", "Pile");
    MessageHub hub;
    std::vector<std::size_t> announced;
    const Subscription heard = hub.Subscribe<RoomTreasureGrantedMessage>(
        [&announced](const RoomTreasureGrantedMessage& message) { announced.push_back(message.obtainables.size()); });
    world.rooms.SetMessageHub(&hub);

    ContextHandle roomContext = world.context.CreateChild();
    // The result is the number of entries, gold and wood, and not their sum of 7. The message
    // carries the same 2.
    EXPECT_EQ(RunRoom(world, room, *roomContext), 2);
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 5);
    EXPECT_TRUE(world.inventoryWorld.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD).empty())
        << "nothing reaches the inventory before the walk ends";
    EXPECT_EQ(announced, (std::vector<std::size_t>{2}));

    // Without this policy the multiplier of 1.5 finds no scaling to apply, so the second run adds
    // a plain 5 to the 5 gold already held and the total is 10.
    world.inventoryWorld.tuning->rewardPolicyByMajorId.clear();
    ContextHandle scaled = world.context.CreateChild();
    scaled->Set(Keys::RewardMultiplier, 1.5f);
    EXPECT_EQ(RunRoom(world, room, *scaled), 2);
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 10)
        << "without a level policy the scaled amount is the amount";
}

TEST(RoomLibraryTest, ARecoveryRoomHealsAndAStatusRoomAddsTheStatusTaken)
{
    WalkWorld world;
    // Brought below the 50 the party is born with, so that a full recovery shows.
    world.party->health = 10.0;
    ContextHandle spring = world.context.CreateChild();
    EXPECT_EQ(RunRoom(world, world.Room("Spring", "FullyRecover"), *spring), 1);
    EXPECT_DOUBLE_EQ(world.party->health, 50.0);

    world.inventoryWorld.data.Add<Data::StatusDefinition>("Blessed");
    world.inventoryWorld.data.Add<Data::StatusDefinition>("Cursed");
    world.inventoryWorld.tuning->orderedNames["Omens"] = {"Blessed", "Cursed"};
    const auto shrine = world.Room("Shrine", "PlayerStatus", "Omens");
    // One answer for each of the next two runs. The 1 is a zero-based index into Omens and takes
    // "Cursed"; the -1 declines.
    world.recorded->Enqueue(1);
    world.recorded->Enqueue(-1);

    ContextHandle first = world.context.CreateChild();
    EXPECT_EQ(RunRoom(world, shrine, *first), 1);
    ASSERT_EQ(world.party->statusContainer.AllStatuses().size(), 1u);
    EXPECT_EQ(world.party->statusContainer.AllStatuses().front()->DefinitionName(), "Cursed");
    // The names offered stay in the room context, both of them, whichever was taken.
    EXPECT_EQ(first->GetValueAs<ValueList>(Keys::ChoiceNames)->size(), 2u);

    ContextHandle declined = world.context.CreateChild();
    EXPECT_EQ(RunRoom(world, shrine, *declined), 0) << "a negative answer adds nothing";
    // Still the one status from the first run, so declining neither adds nor removes anything.
    EXPECT_EQ(world.party->statusContainer.AllStatuses().size(), 1u);

    // "Void" names no known content, so the room logs its complaint and gives 0 without asking for
    // an answer; the queue is empty by now.
    ContextHandle nowhere = world.context.CreateChild();
    const Testing::ExpectLog neither("PlayerStatus Room had content [Void] that was neither an OrderedNames or "
                                     "Probability Tree");
    EXPECT_EQ(RunRoom(world, world.Room("Altar", "PlayerStatus", "Void"), *nowhere), 0);
}

TEST(RoomLibraryTest, AChoiceBoxRoomOpensItsBoxAtOnceWithTheRecordedAnswer)
{
    WalkWorld world;
    // Makes a leaf for a resource whose last number is the amount granted, as the 7 wood below
    // shows.
    const auto leaf = [](const std::string& name, double value)
    {
        return std::make_shared<Data::ProbabilityLeaf>(name, Data::BoostableNumber(0), RecordText(),
                                                       RecordText("Resource"), Data::BoostableNumber(value));
    };
    world.inventoryWorld.data.Put(std::make_shared<Data::ProbabilityBranch>(
        "Goods", Data::BoostableNumber(1), RecordText(), Data::BoostableNumber(2), false,
        std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{leaf("Gold", 5), leaf("Wood", 7)},
        std::vector<std::string>{}));
    auto crate = world.inventoryWorld.data.Add<Data::ChoiceBoxDefinition>("Crate");
    crate->probability.Set("Goods");
    crate->numChoices = Data::BoostableNumber(1);
    // Makes room for the wood, which would otherwise depend on the default policy. Gold already
    // has such a limit from the world's set-up.
    world.inventoryWorld.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::WOOD, 1e9, 1e9);
    // Index 1 is the second leaf, so the box must give 7 wood and not 5 gold.
    world.recorded->Enqueue(1);

    ContextHandle roomContext = world.context.CreateChild();
    roomContext->Set(Keys::Level, 1);
    EXPECT_EQ(RunRoom(world, world.Room("Cellar", "ChoiceBox", "Crate"), *roomContext), 1);
    EXPECT_EQ(world.inventoryWorld.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD),
              (std::vector<std::int64_t>{7}));
    EXPECT_TRUE(world.inventoryWorld.inventory.GetInstances(Keys::ChoiceBox, crate->id)->empty())
        << "the box is spent as it is opened";
    // An empty queue shows that the room asked for its one choice and used the answer.
    EXPECT_EQ(world.recorded->Count(), 0u);
}

TEST(RoomLibraryTest, AChoiceBoxRoomEquipsTheEntitiesItGivesIntoThePartyOrTheFirstMemberThatTakesThem)
{
    WalkWorld world;
    world.Enlist();
    // The band from `Enlist` is the party's first and so far only equipment. It is kept to tell it
    // from the leader the box adds.
    const EntityPtr band = world.party->AllEquipment().at(0);
    const auto entity = [](const std::string& name)
    {
        return std::make_shared<Data::ProbabilityLeaf>(name, Data::BoostableNumber(0), RecordText(),
                                                       RecordText("Entity"), Data::BoostableNumber(2));
    };
    world.inventoryWorld.data.Put(std::make_shared<Data::ProbabilityBranch>(
        "Recruits", Data::BoostableNumber(1), RecordText(), Data::BoostableNumber(2), false,
        std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{entity("Warband"), entity("Knight")},
        std::vector<std::string>{}));
    auto barracks = world.inventoryWorld.data.Add<Data::ChoiceBoxDefinition>("Barracks");
    barracks->probability.Set("Recruits");
    barracks->numChoices = Data::BoostableNumber(2);
    // The leader first, which the party's own slot takes; then a knight, which only a leader's slot takes.
    world.recorded->Enqueue(0);
    // The same index takes a different entity this time: with the warband already chosen, the
    // knight is first among what remains.
    world.recorded->Enqueue(0);

    ContextHandle roomContext = world.context.CreateChild();
    roomContext->Set(Keys::Level, 1);
    EXPECT_EQ(RunRoom(world, world.Room("Gate", "ChoiceBox", "Barracks"), *roomContext), 2);

    // Turns the inventory's rows of one kind into live entities, so that their holders and health
    // can be checked.
    const auto live = [&world](std::int32_t kind)
    {
        std::vector<EntityPtr> found;
        for (const InventoryRow& row : *world.inventoryWorld.inventory.GetInstances(Keys::Entity, kind))
        {
            found.push_back(
                world.inventoryWorld.inventory.GetPersistentEntity(row, &world.systems, world.context, nullptr, false));
        }
        return found;
    };
    const std::vector<EntityPtr> leaders = live(GetID("Warband"));
    const std::vector<EntityPtr> knights = live(GetID("Knight"));
    // Stops the test before the indexing below. `Enlist` made one leader and two knights, and the
    // box adds one of each.
    ASSERT_EQ(leaders.size(), 2u);
    ASSERT_EQ(knights.size(), 3u);
    EXPECT_EQ(leaders[1]->equippedBy.lock(), world.party) << "the party's slot takes a leader";
    // The new leader has an empty slot as well, but the old band is asked first and has 2 of its
    // 10 places filled.
    EXPECT_EQ(knights[2]->equippedBy.lock(), band) << "a knight goes to the first leader with room";
    EXPECT_DOUBLE_EQ(knights[2]->health, 40.0);
    EXPECT_EQ(world.party->AllEquipment().size(), 2u);

    // The rows hold it too: the party made again from them after a reload has the same band.
    world.inventoryWorld.inventory.ReloadFromLocalStorage();
    InventoryRow root;
    ASSERT_TRUE(world.inventoryWorld.inventory.GetUniqueInstance(Keys::Entity, GetID("Party"), root));
    const EntityPtr again =
        world.inventoryWorld.inventory.GetPersistentEntity(root, &world.systems, world.context, nullptr, true);
    std::vector<EntityPtr> members;
    again->GetChildren("Leader", members);
    EXPECT_EQ(members.size(), 2u);
    // Cleared so that the second count holds units alone. Units sit one level below the leaders,
    // and the search from the party reaches them: 2 enlisted and 1 from the box.
    members.clear();
    again->GetChildren("Unit", members);
    EXPECT_EQ(members.size(), 3u);
}

} // namespace
} // namespace Core
