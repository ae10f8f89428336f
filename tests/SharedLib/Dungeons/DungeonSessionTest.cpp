/*
 * Runs dungeon walks through DungeonSession in an in-memory world and checks what they leave
 * behind. A walk starts with OnEnterDungeon, goes from tile to tile with OnEnterTile and ends by
 * OnExitDungeon, OnPaidExit or OnPlayerDeath. Loot found on the way is held in the world's rewards
 * until the end decides whether it reaches the inventory or the salvager. The fixture builds its
 * session by hand, while the later tests go through CreateDungeonSession and compare the outcomes
 * of repeated walks. "Success" in the context tells the ends apart: 0 for a fall, 1 for the exit,
 * 2 for the paid exit.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "SharedLib/Dungeons/DungeonWorld.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;
using Testing::InventoryWorld;
using Testing::ObjectiveEvent;
using Testing::WalkWorld;

/// A walk of the 3 × 2 "Cave" from a scroll row at level 4: a hall on tile 1, a hoard of 5 gold on tile 2, a
/// spring on tile 4 and the stairs on tile 5. Leaving early costs 1,000 gold.
class DungeonSessionTest : public ::testing::Test
{
protected:
    DungeonSessionTest()
    {
        world.Room("Hall", "Empty");
        world.Room("Hoard", "ObtainableTreasure", "Pile");
        world.Room("Spring", "FullyRecover");
        world.Room("Stairs", "Exit");
        auto pile = world.inventoryWorld.data.Add<Data::ObtainablesDefinition>("Pile");
        pile->obtainables = {Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(5))};
        // The price is kept in a field so that a test can lower it after the dungeon already
        // points at it.
        price = world.inventoryWorld.data.Add<Data::ObtainablesDefinition>("Toll");
        price->obtainables = {Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(1000))};
        cave = world.inventoryWorld.data.Add<Data::DungeonDefinition>("Cave");
        cave->safeExitCost = price;

        world.inventoryWorld.GiveRows(InventoryWorld::SCROLL, InventoryWorld::CAVE, {1});
        // This is the inventory's own row, not a stand-alone record: its id goes to the session,
        // and the row disappears when the walk is settled.
        scroll = world.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
        scroll->level = WalkWorld::LEVEL;

        auto record = std::make_shared<Data::Dungeon>();
        record->width = 3;
        record->height = 2;
        // Row 0 is the entrance and two rooms, row 1 an empty tile, a room and the exit. Tile 3
        // holds 0 and gets no saved room, which gives the tests a tile where nothing runs.
        record->map = std::vector<std::uint8_t>{1, 8, 8, 0, 8, 2};
        record->pathMap.assign(6, Data::DungeonPath::None);
        // Only the first pair spells out its type; the braces after it are converted to the same
        // pair of int and const char*.
        for (const auto& [index, name] : {std::pair{1, "Hall"}, {2, "Hoard"}, {4, "Spring"}, {5, "Stairs"}})
        {
            Data::SavedRoomInstance room;
            room.definitionName = RecordText(name);
            room.level = 9;
            record->dungeonRoomsByIndex.insert_or_assign(index, std::make_shared<decltype(room)>(room));
        }
        map = std::make_shared<DungeonMap>(record);
        // Init comes before the session is built and ties the map's context to the world's, so the
        // multiplier below is set on a context that already belongs to the run.
        map->Init(77, *cave, WalkWorld::LEVEL, world.context);
        // CreateDungeonSession takes this value from a difficulty band. A session built by hand
        // has no such step, so the fixture supplies it.
        map->context().Set(Keys::RewardMultiplier, 1.0f);
        party = std::make_shared<PartyVariable>(world.party);
        session = std::make_unique<DungeonSession>(scroll->id, map, world.systems, party);
    }

    // Enters a tile that is expected to hold a room and waits for the room's result. Without a
    // room the check fails but the test goes on, with -1 as the result.
    std::int32_t Enter(std::int32_t tile)
    {
        auto room = session->OnEnterTile(tile);
        EXPECT_TRUE(room.has_value()) << "tile " << tile;
        return room.has_value() ? room->Get() : -1;
    }

    // Gives one value per gold row of the inventory, so the list is empty when no gold is owned.
    // Loot still held for the end of the walk does not show up here.
    std::vector<std::int64_t> Gold() const
    {
        return world.inventoryWorld.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD);
    }

    bool ScrollHeld() const
    {
        return !world.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->empty();
    }

    WalkWorld world;
    std::shared_ptr<Data::ObtainablesDefinition> price;
    std::shared_ptr<Data::DungeonDefinition> cave;
    InventoryRow scroll;
    std::shared_ptr<DungeonMap> map;
    std::shared_ptr<PartyVariable> party;
    std::unique_ptr<DungeonSession> session;
};

TEST_F(DungeonSessionTest, AWalkRunsTheRoomsOfTheTilesEnteredAndLeavesWithTheLoot)
{
    session->OnEnterDungeon();
    ContextContainer& context = session->GetContext();
    EXPECT_TRUE(context.Contains(GetID("TargetContainer")));
    EXPECT_EQ(context.At(Keys::Random).GetObject<CoreRandom>().get(), &map->random());

    // Tile 3 is also missing from TilesEntered below, so the trail records rooms that ran rather
    // than steps taken.
    EXPECT_FALSE(session->OnEnterTile(3).has_value()) << "a tile without a room runs nothing";
    EXPECT_EQ(Enter(1), 1);
    EXPECT_EQ(Enter(2), 1);
    // The health is lowered first so that the spring has something to restore, from 12 back to 50.
    world.party->health = 12.0;
    EXPECT_EQ(Enter(4), 1);
    EXPECT_DOUBLE_EQ(world.party->health, 50.0);
    EXPECT_EQ(Enter(5), 1);
    EXPECT_EQ(session->TilesEntered(), (std::vector<std::int32_t>{1, 2, 4, 5}));
    // One event for each of the four rooms entered; the completion event is added only when the
    // walk ends.
    EXPECT_EQ(world.roomObjectives.events.size(), 4u);

    int changes = 0;
    // Registered after the last room, so the count covers the exit alone: healing the party from
    // 20 to 50 must notify listeners exactly once.
    party->Register(Delegate<void(const EntityPtr&)>(&changes, 1, [&changes](const EntityPtr&) { ++changes; }));
    world.party->health = 20.0;
    session->OnExitDungeon().Get();
    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{5}));
    EXPECT_FALSE(ScrollHeld()) << "the scroll is spent";
    EXPECT_EQ(context.GetValueAs<std::int32_t>(Keys::Success), 1);
    EXPECT_EQ(world.roomObjectives.events.back(), (ObjectiveEvent{"DungeonComplete", 1, cave->id}));
    EXPECT_DOUBLE_EQ(world.party->health, 50.0);
    EXPECT_EQ(changes, 1);
}

TEST_F(DungeonSessionTest, TheDebugSnapshotHoldsTheTrailTheGeneratorAndTheTilesEntered)
{
    session->OnEnterDungeon();
    Enter(1);
    Enter(4);
    session->DebugTrack("Opened", ValueMap{{"Chest", Value(3)}});

    const Value snapshot = session->ToDebugObject();
    // The references below point into `snapshot`, which therefore has to stay a named variable for
    // the rest of the checks.
    const ValueMap& entries = **snapshot.GetMap();
    ASSERT_EQ(entries.size(), 3u);
    const ValueList& trail = **entries.at("DungeonHistory").GetList();
    ASSERT_EQ(trail.size(), 1u);
    EXPECT_EQ(*(*trail[0].GetMap())->at("eventName").GetText(), "Opened");
    EXPECT_EQ(*(*(*trail[0].GetMap())->at("data").GetMap())->at("Chest").Get<std::int32_t>(), 3);
    EXPECT_TRUE((*entries.at("Random").GetMap())->contains("RandomHistory"));
    const ValueList& tiles = **entries.at("TileHistory").GetList();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(*tiles[1].Get<std::int32_t>(), 4);

    // The snapshot reads the generator from the context at the time of the call. With a number
    // stored under the same key, the entry stays in the map but holds none.
    session->GetContext().Set(Keys::Random, Value(7));
    EXPECT_TRUE((*session->ToDebugObject().GetMap())->at("Random").IsNone()) << "a generator of another kind";
}

TEST_F(DungeonSessionTest, AFallenPartyLosesTheLootToTheSalvagerAndAnUnpaidExitChangesNothing)
{
    session->OnEnterDungeon();
    EXPECT_EQ(Enter(2), 1);

    // The 5 gold from the hoard is still held for the end of the walk, so the inventory has
    // nothing to put towards the price of 1,000.
    world.party->health = 7.0;
    {
        // The exit cost is removed as the server removes it, and a shortfall is the inventory's failure.
        const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
        const Testing::ExpectLog savingStopped("Error detected");
        EXPECT_FALSE(session->OnPaidExit().Get());
    }
    EXPECT_DOUBLE_EQ(world.party->health, 50.0) << "a refused exit still heals the party fully";
    EXPECT_TRUE(ScrollHeld());
    // The refusal keeps the walk open: the scroll, the held loot and the missing "Success" are as
    // they were before the attempt.
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 5);
    EXPECT_FALSE(session->GetContext().Contains(Keys::Success));

    // The same session can still end in another way after a refused exit. Now the 5 held gold goes
    // to the salvager and the held amount drops to 0.
    session->OnPlayerDeath().Get();
    EXPECT_TRUE(Gold().empty());
    EXPECT_FALSE(ScrollHeld());
    EXPECT_EQ(session->GetContext().GetValueAs<std::int32_t>(Keys::Success), 0);
    ASSERT_EQ(world.salvage.offered.size(), 1u);
    EXPECT_EQ(world.salvage.offered[0].amount, 5);
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 0);
    EXPECT_DOUBLE_EQ(world.party->health, 50.0);
}

/// An objective system whose "DungeonComplete" completes a quest: it mints a reward row and draws from the walk's
/// generator, and notes what the walk still held at that moment.
class CompletingQuest : public Core::Object, public Testing::RecordedObjectives
{
public:
    // Both arguments are kept by reference, so the world and the trail must be alive whenever an
    // event arrives.
    CompletingQuest(InventoryWorld& inventoryWorld, std::vector<std::string>& trail)
        : m_inventoryWorld(inventoryWorld), m_trail(trail)
    {
    }

    // Records the event as the base does, then acts on a completion that comes with a context. The
    // using-declaration after it keeps the base's other Event overloads callable, since an
    // override hides the inherited ones by name.
    void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context,
               std::int32_t eventSubType) override
    {
        RecordedObjectives::Event(eventName, progress, context, eventSubType);
        if (eventName != "DungeonComplete" || context == nullptr)
        {
            return;
        }
        // Read before the reward is added, so the note tells whether the completion came before
        // the scroll's removal.
        const bool scrollHeld =
            !m_inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->empty();
        Data::Obtainable wood(InventoryWorld::RESOURCE, InventoryWorld::WOOD, 1);
        const InventoryRow reward = m_inventoryWorld.inventory.Add(wood, *context);
        const auto random = context->GetValueAs<CoreRandom>(Keys::Random);
        // The state is saved before the draw, because NextInt moves the generator on and the trail
        // has to show where this draw began.
        const std::uint64_t state = random->Seed();
        static_cast<void>(random->NextInt(100, "Quest"));
        // The low 32 bits of a row id are its running number. Masking off the upper half lets the
        // test compare that number with the inventory's counter.
        m_trail.push_back("quest row " + std::to_string(reward->id & 0xFFFFFFFF) + " draw at " + std::to_string(state) +
                          " success " + std::to_string(context->GetValueAs<std::int32_t>(Keys::Success)) +
                          (scrollHeld ? " scroll held" : " scroll spent"));
    }
    using RecordedObjectives::Event;

private:
    InventoryWorld& m_inventoryWorld;
    std::vector<std::string>& m_trail;
};

TEST_F(DungeonSessionTest, ADefeatCompletesTheWalkBeforeTheScrollGoesAndTheSalvagerDraws)
{
    world.inventoryWorld.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::WOOD, 1e9, 1e9);
    std::vector<std::string> trail;
    // The fixture has already built the session, so this replacement takes effect because the
    // session looks the objective system up when it needs it.
    world.systems.RegisterSystem<IObjectiveSystem>(std::make_shared<CompletingQuest>(world.inventoryWorld, trail),
                                                   false);
    // Notes the generator's state at the moment the loot is offered, which shows how many draws
    // came before the salvager's.
    world.salvage.onOffer = [&trail](CoreRandom& random)
    { trail.push_back("salvage draw at " + std::to_string(random.Seed())); };
    session->OnEnterDungeon();
    EXPECT_EQ(Enter(2), 1);
    // The counter row holds the running number the next row takes.
    const std::int64_t nextNumber =
        world.inventoryWorld.inventory.GetInstances(GetID("Internal"), GetID("InventoryCount"))->at(0)->value;

    // Taken after the hoard has run and before the death, so it is the exact state from which the
    // quest must draw.
    const std::uint64_t before = map->random().Seed();
    session->OnPlayerDeath().Get();

    // The server's order: "Success" = 0, then in one batch the completion (whose quest takes the next row id and
    // the next draw), the scroll's removal, and the lost loot handed to the salvager, which draws after it.
    const std::uint64_t afterQuest = (before * CoreRandom::MULTIPLIER + CoreRandom::ADDEND) & CoreRandom::MASK;
    EXPECT_EQ(trail, (std::vector<std::string>{"quest row " + std::to_string(nextNumber) + " draw at " +
                                                   std::to_string(before) + " success 0 scroll held",
                                               "salvage draw at " + std::to_string(afterQuest)}));
    EXPECT_FALSE(ScrollHeld());
    // The quest's wood survives the defeat because it was added straight to the inventory; the
    // loot held by the walk is what the party loses.
    EXPECT_EQ(world.inventoryWorld.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD),
              (std::vector<std::int64_t>{1}));
}

TEST_F(DungeonSessionTest, AnAffordableExitSpendsThePriceAndKeepsTheLoot)
{
    // The dungeon shares this definition, so the new price of 3 applies without touching the
    // dungeon.
    price->obtainables.at(0).amount = Data::BoostableNumber(3);
    world.inventoryWorld.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {4});
    session->OnEnterDungeon();
    EXPECT_EQ(Enter(2), 1);
    EXPECT_TRUE(session->OnPaidExit().Get());
    // The rows are summed because the test does not depend on whether the loot joins the old gold
    // row or gets one of its own.
    std::int64_t total = 0;
    for (const std::int64_t value : Gold())
    {
        total += value;
    }
    EXPECT_EQ(total, 4 - 3 + 5);
    EXPECT_FALSE(ScrollHeld());
    EXPECT_EQ(session->GetContext().GetValueAs<std::int32_t>(Keys::Success), 2);
}

TEST_F(DungeonSessionTest, AnExitFromADungeonWithoutAPriceFailsWithNothingPaidOrSettled)
{
    // A missing price is an error, not a free exit, and it differs from a price the party can't
    // pay, which returns false and still heals.
    cave->safeExitCost = nullptr;
    world.inventoryWorld.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {4});
    session->OnEnterDungeon();
    EXPECT_EQ(Enter(2), 1);
    world.party->health = 7.0;

    // The call and the wait are both inside the check, so the exception may surface at either.
    EXPECT_THROW(session->OnPaidExit().Get(), std::logic_error);

    EXPECT_EQ(Gold(), (std::vector<std::int64_t>{4}));
    EXPECT_TRUE(ScrollHeld());
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 5);
    EXPECT_FALSE(session->GetContext().Contains(Keys::Success));
    EXPECT_DOUBLE_EQ(world.party->health, 7.0) << "a failed exit heals no one";
}

/// Files of the pre-made maps held in memory.
class HeldFiles : public IDungeonFileLoader
{
public:
    explicit HeldFiles(std::map<std::string, std::vector<std::uint8_t>> files) : m_files(std::move(files)) {}
    // A path that is not held gives nullopt, not an empty file.
    std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath) override
    {
        const auto found = m_files.find(filePath);
        return found != m_files.end() ? std::optional(found->second) : std::nullopt;
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> m_files;
};

/// Registers a repository of pre-made maps that holds `map` alone, under `name`.
void HoldPreMadeMap(WalkWorld& world, const std::string& name, const Data::Dungeon& map)
{
    // The manifest lists the bare file name while the map itself lies under "Levels/". For "Cave"
    // that means the entry "Cave.bytes" and the file "Levels/Cave.bytes".
    std::map<std::string, std::vector<std::uint8_t>> files = {
        {"DungeonManifest.bytes", ProtobufSerializer::SerializeStrings(std::vector<std::string>{name + ".bytes"})},
        {"Levels/" + name + ".bytes", *ProtobufSerializer::Serialize(map)}};
    // The factory captures the files by value, so it can build a loader even after this function
    // has returned.
    auto repository = std::make_shared<DungeonData>("", [files] { return std::make_unique<HeldFiles>(files); });
    // Loading is waited for before the repository is registered, so a session created afterwards
    // finds the map in place.
    repository->LoadDungeonData().Get();
    world.systems.RegisterSystem<DataRef<IDungeonData>>(std::make_shared<DataRef<IDungeonData>>(repository), false);
}

TEST(DungeonSessionCreationTest, AScrollWalksItsPreMadeMapWithItsOwnSeedOrAMapGeneratedFromItsId)
{
    WalkWorld world;
    Testing::TestGameData& data = world.inventoryWorld.data;
    world.Room("Hall", "Empty");
    // The trees leave a single outcome: "Paths" gives "Single", which lists "Lone", which gives
    // "Hall". That is why the generated map must hold exactly one room.
    data.Put(Testing::FixedTree("Paths", "OrderedNames", {"Single"}));
    data.Put(Testing::FixedTree("Lone", "Room", {"Hall"}));
    world.inventoryWorld.tuning->orderedNames["Single"] = {"Lone"};
    auto band = std::make_shared<Data::DifficultyData>();
    band->SetName("Even");
    band->multiplier = 1.5f;
    world.inventoryWorld.tuning->difficulties = {band};
    const auto cave = Testing::Dungeon("Cave", 8, 8);
    data.Put(cave);
    Storage::InventoryInstance scroll;
    // The two halves of the id differ, 5 above and 1234 below, so a seed taken from the wrong half
    // or from the whole id would be noticed.
    scroll.id = (std::int64_t{5} << 32) | 1234;
    scroll.subType = cave->id;
    scroll.level = WalkWorld::LEVEL;
    const auto party = std::make_shared<PartyVariable>(world.party);

    // A leaderboard whose season runs now, scoring slain goblins: its objective row must be in place before
    // the walk's first fight.
    Testing::FakeClock clock;
    Calendar::CalendarService calendar{clock};
    auto season = data.Add<Data::CalendarData>("Season");
    // The season began one second ago and lasts 3,600,000 ms, an hour, so the fake clock's present
    // falls inside it.
    season->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() - 1000;
    season->DurationMilliseconds = 3'600'000;
    season->RepeatNumber = 1;
    data.Add<Data::ObjectiveDefinition>("SlayGoblins")->type.Set("EntityDefeated");
    auto board = data.Add<Data::LeaderboardDefinition>("Hunters");
    board->calendar.Set("Season");
    board->objectives = {Data::ObjectivePoints(RecordText("SlayGoblins"), Data::BoostableNumber(1))};
    world.systems.RegisterSystem(
        std::make_shared<CoreLeaderboardObjectiveManager>(CoreLeaderboardObjectiveManager::Services{
            world.inventoryWorld.data.reference.get(), &world.roomObjectives, nullptr, &world.inventoryWorld.inventory,
            &calendar, &world.conditions}),
        CoreLeaderboardObjectiveManager::REGISTERED_NAME, false);
    // Counts the objective rows afresh on each call, so the same helper serves before and after
    // the session is created.
    const auto slayers = [&world]
    { return world.inventoryWorld.inventory.GetInstances(Keys::Objective, GetID("SlayGoblins"))->size(); };
    ASSERT_EQ(slayers(), 0u);

    // The callback stores the address of the context it is given, to prove below that callers
    // configure the session's own context.
    ContextContainer* configured = nullptr;
    const auto generated = CreateDungeonSession(scroll, party, world.systems,
                                                [&configured](ContextContainer& context) { configured = &context; });
    auto* procedural = dynamic_cast<ProceduralDungeonMap*>(&generated->dungeonInstance());
    ASSERT_NE(procedural, nullptr) << "without a pre-made map the walk's map is generated";
    EXPECT_EQ(procedural->randomSeed(), 1234u) << "from the low 32 bits of the scroll's id";
    EXPECT_EQ(procedural->Record().dungeonRoomsByIndex.size(), 1u);
    EXPECT_EQ(generated->itemCreatedFromID(), scroll.id);
    EXPECT_EQ(slayers(), 1u) << "the leaderboard's objective row is made when the walk is";
    ContextContainer& context = generated->GetContext();
    EXPECT_EQ(configured, &context);
    EXPECT_FLOAT_EQ(context.GetValueAs<float>(Keys::RewardMultiplier), 1.5f);
    EXPECT_EQ(context.GetValueAs<std::int32_t>(Keys::Level), WalkWorld::LEVEL);
    EXPECT_EQ(context.At(Keys::BoostMap).GetObject<BoostMap>(), world.party->boostMap);
    EXPECT_NE(context.At(Keys::Choices).GetObject<RecordedChoices>(), nullptr);

    // Random logs asked for a generated map go into the map's own context, never into the party's.
    const auto logs = std::make_shared<ValueList>();
    // This call passes the party entity itself where the one above passed a PartyVariable, and
    // adds the logs as the last argument.
    const auto bare = CreateDungeonSession(scroll, world.party, world.systems, {}, logs);
    EXPECT_FALSE(world.party->context->Contains(GetID(DungeonMap::DEBUG_RANDOM_LOGS_KEY)));
    EXPECT_EQ(bare->dungeonInstance().randomSeed(), 1234u) << "a bare party root walks the same map";

    // The same scroll now has a display package and a stored map called "Cave", and that is enough
    // to switch from a generated map to the pre-made one.
    data.Add<Data::DisplayPackageData>("Cave");
    Data::Dungeon stored;
    stored.width = 2;
    stored.height = 2;
    stored.map = std::vector<std::uint8_t>{1, 0, 8, 0};
    stored.pathMap.assign(4, Data::DungeonPath::None);
    // Differs from the 1234 in the scroll's id, so the checks below can tell which of the two
    // seeds was used.
    stored.randomSeed = 99;
    HoldPreMadeMap(world, "Cave", stored);

    const auto premade = CreateDungeonSession(scroll, party, world.systems);
    EXPECT_EQ(dynamic_cast<ProceduralDungeonMap*>(&premade->dungeonInstance()), nullptr);
    EXPECT_EQ(premade->dungeonInstance().randomSeed(), 99u) << "a pre-made map keeps its own seed";
    EXPECT_EQ(premade->dungeonInstance().random().Seed(), CoreRandom(std::uint32_t{99}).Seed());
    EXPECT_EQ(premade->dungeonInstance().dungeonDefinitionName(), "Cave");
    EXPECT_EQ(premade->dungeonInstance().map()[2], 8);
}

/// How a walk goes: a player who answers every choice (and whose answers are recorded), or the recorded answers
/// to replay; the tiles to enter in order, every room tile from the last to the first by default; and whether the
/// party leaves by the exit or falls after the last room.
struct WalkPlan
{
    // When this is empty, the answers come from `recordedChoices`, and Walk reports those as the
    // choices made.
    std::function<std::int32_t(std::string_view)> player;
    std::vector<std::int32_t> recordedChoices;
    // An empty list stands for the default route, so a plan can't ask for a walk that enters no
    // tile.
    std::vector<std::int32_t> recordedTiles;
    bool falls = false;
};

// Leaves `player` empty, which is what makes Walk use the recorded answers. Without tiles the
// default route is taken.
WalkPlan Replay(std::vector<std::int32_t> choices, std::vector<std::int32_t> tiles = {})
{
    WalkPlan plan;
    plan.recordedChoices = std::move(choices);
    plan.recordedTiles = std::move(tiles);
    return plan;
}

// What one walk leaves behind, in a form that can be compared as a whole. Some fields are read
// before the walk ends and others after it, because the ending itself changes them.
struct WalkOutcome
{
    // The parts are the row's id, type, subtype, level and value, in that order; ids are included,
    // so a replay must also create its rows in the same order.
    std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>> rows;
    std::vector<std::int32_t> results;
    // The generator's state after the ending. A draw too many or too few anywhere in the walk
    // makes it differ.
    std::uint64_t generator = 0;
    std::vector<std::string> statuses;
    std::vector<double> health;
    /// The gold, wood and ore held for the end of the walk, as they stood after the last room.
    std::vector<std::int64_t> held;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> salvaged;
    std::vector<std::int32_t> tiles;
    std::vector<std::int32_t> choices;

    // The default comparison covers every field, including one added later, and compares health
    // exactly, with no tolerance.
    friend bool operator==(const WalkOutcome&, const WalkOutcome&) = default;
};

/// A walk of the pre-made "Crypt", a 3 × 3 map entered at tile 0 with a room of each of the eight shared types on
/// the other tiles and the stairs on the exit tile, by a party of two knights under a leader. The scroll's display
/// package names the map.
WalkOutcome Walk(const WalkPlan& plan)
{
    // Each walk builds its own world, so two outcomes can differ only through their plans.
    WalkWorld world;
    world.Enlist();
    Testing::TestGameData& data = world.inventoryWorld.data;
    world.Room("Ambush", "Combat", "Horde");
    world.Room("Hoard", "ObtainableTreasure", "Pile");
    world.Room("Loot", "ProbabilityTreasure", "Spoils");
    world.Room("Shrine", "PlayerStatus", "Omens");
    world.Room("Cellar", "ChoiceBox", "Crate");
    world.Room("Spring", "FullyRecover");
    world.Room("Hall", "Empty");
    world.Room("Stairs", "Exit");
    data.Put(Testing::DrawnTree("Spoils", "Resource", {"Gold", "Wood", "Ore"}, 2));
    auto goods = Testing::FixedTree("Goods", "Resource", {"Gold", "Wood"});
    for (auto& child : goods->children)
    {
        // The leaf is copied, given the value 3 and put back in the tree in place of the old one.
        // The cast is unchecked, so it relies on FixedTree building ProbabilityLeaf children.
        auto valued = std::make_shared<Data::ProbabilityLeaf>(static_cast<const Data::ProbabilityLeaf&>(*child));
        valued->Value = Data::BoostableNumber(3);
        child = valued;
    }
    data.Put(goods);
    auto crate = data.Add<Data::ChoiceBoxDefinition>("Crate");
    crate->probability.Set("Goods");
    crate->numChoices = Data::BoostableNumber(1);
    auto pile = data.Add<Data::ObtainablesDefinition>("Pile");
    pile->obtainables = {Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(5))};
    data.Add<Data::StatusDefinition>("Blessed");
    data.Add<Data::StatusDefinition>("Cursed");
    // The order matters to the plans: answer 0 at the shrine gives "Blessed" and answer 1 gives
    // "Cursed".
    world.inventoryWorld.tuning->orderedNames["Omens"] = {"Blessed", "Cursed"};
    auto band = std::make_shared<Data::DifficultyData>();
    band->SetName("Even");
    band->multiplier = 1.0f;
    band->experience = Data::BoostableNumber(10);
    world.inventoryWorld.tuning->difficulties = {band};
    for (const std::int32_t kind : {InventoryWorld::WOOD, InventoryWorld::ORE})
    {
        world.inventoryWorld.SetPolicy(InventoryWorld::RESOURCE, kind, 1e9, 1e9);
    }
    data.Add<Data::DungeonDefinition>("Cave");
    data.Add<Data::DisplayPackageData>("Cave");

    Data::Dungeon crypt;
    crypt.width = 3;
    crypt.height = 3;
    crypt.map = std::vector<std::uint8_t>{1, 8, 8, 8, 8, 8, 8, 8, 2};
    crypt.pathMap.assign(9, Data::DungeonPath::None);
    // The seed is fixed for all walks, so a replay starts from the same generator state as the
    // walk it repeats.
    crypt.randomSeed = 31;
    const char* rooms[] = {"Ambush", "Hoard", "Loot", "Shrine", "Cellar", "Spring", "Hall", "Stairs"};
    for (std::int32_t tile = 1; tile <= 8; ++tile)
    {
        Data::SavedRoomInstance room;
        // Tile 0 is the entrance and has no room, so the names are shifted by one: tile 1 is the
        // "Ambush" and tile 8 the "Stairs".
        room.definitionName = RecordText(rooms[tile - 1]);
        crypt.dungeonRoomsByIndex.insert_or_assign(tile, std::make_shared<decltype(room)>(room));
    }
    // Held as "Cave" because that is the name of the display package added above; under another
    // name the scroll would not lead to this map.
    HoldPreMadeMap(world, "Cave", crypt);

    world.inventoryWorld.GiveRows(InventoryWorld::SCROLL, InventoryWorld::CAVE, {1});
    const InventoryRow scroll =
        world.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
    scroll->level = WalkWorld::LEVEL;

    world.choices.player = plan.player;
    // Copied so that the callback owns its answers. In a plan with a player the list is empty, and
    // the player does the answering.
    const std::vector<std::int32_t> answers = plan.recordedChoices;
    const auto session = CreateDungeonSession(
        *scroll, std::make_shared<PartyVariable>(world.party), world.systems, [answers](ContextContainer& context)
        { context.Set(Keys::Choices, Value(std::make_shared<RecordedChoices>(answers))); });
    session->OnEnterDungeon();
    WalkOutcome outcome;
    std::vector<std::int32_t> route = plan.recordedTiles;
    if (route.empty())
    {
        // Going from 8 down to 0 puts the "Ambush" last, after the spring, so the health read
        // below shows what the fight left.
        for (std::int32_t tile = 8; tile >= 0; --tile)
        {
            route.push_back(tile);
        }
    }
    for (const std::int32_t tile : route)
    {
        // Tiles without a room add no result, so the default route of nine tiles gives eight
        // results.
        if (auto room = session->OnEnterTile(tile))
        {
            outcome.results.push_back(room->Get());
        }
    }
    // Read before the walk ends, because the ending empties what is held. The order of gold, wood
    // and ore is the one the last test relies on.
    for (const std::int32_t kind : {InventoryWorld::GOLD, InventoryWorld::WOOD, InventoryWorld::ORE})
    {
        outcome.held.push_back(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, kind));
    }
    for (const auto& status : world.party->statusContainer.AllStatuses())
    {
        outcome.statuses.push_back(status->DefinitionName());
    }
    // The units' health is also read now, since a finished walk heals the party fully and would
    // hide the damage.
    std::vector<EntityPtr> units;
    world.party->GetChildren("Unit", units);
    for (const EntityPtr& unit : units)
    {
        outcome.health.push_back(unit->health);
    }
    plan.falls ? session->OnPlayerDeath().Get() : session->OnExitDungeon().Get();
    // Rows and generator are read after the ending, which hands out the loot or passes it to the
    // salvager, who may draw as well.
    outcome.rows = world.inventoryWorld.Rows();
    outcome.generator = session->dungeonInstance().random().Seed();
    for (const Data::Obtainable& offered : world.salvage.offered)
    {
        outcome.salvaged.emplace_back(offered.type, offered.subType, offered.amount);
    }
    outcome.tiles = session->TilesEntered();
    outcome.choices = plan.player ? world.choices.given : plan.recordedChoices;
    return outcome;
}

TEST(DungeonWalkTest, AWalkThroughEveryRoomTypeReplaysFromItsRecordedTilesAndChoices)
{
    // The player takes the second of what each room offers.
    WalkPlan player;
    player.player = [](std::string_view) { return 1; };
    const WalkOutcome played = Walk(player);
    ASSERT_EQ(played.tiles, (std::vector<std::int32_t>{8, 7, 6, 5, 4, 3, 2, 1})) << "the entrance holds no room";
    ASSERT_EQ(played.results.size(), 8u);
    // On this route the "Cellar" on tile 5 asks before the "Shrine" on tile 4, so the first answer
    // belongs to the box.
    EXPECT_EQ(played.choices, (std::vector<std::int32_t>{1, 1})) << "the box and the shrine asked";
    EXPECT_EQ(played.statuses, (std::vector<std::string>{"Cursed"}));
    // The last result is that of tile 1, the "Ambush".
    EXPECT_GT(played.results.back(), 0) << "knights still stand after the ambush";

    // The replay gets the tiles as well as the choices, and no player, so equality shows that
    // these two lists are enough to rebuild the walk.
    const WalkOutcome replayed = Walk(Replay(played.choices, played.tiles));
    EXPECT_EQ(replayed, played);

    // Same tiles, but the first offer is taken each time, "Blessed" instead of "Cursed". This
    // guards against a replay that ignores its answers and still passes the check above.
    const WalkOutcome other = Walk(Replay({0, 0}, played.tiles));
    EXPECT_NE(other.rows, played.rows) << "the box's other answer gives another row";
    EXPECT_NE(other.statuses, played.statuses);
}

TEST(DungeonWalkTest, AnExitAppliesTheLootAndADeathStocksTheSalvagerWithIt)
{
    // Adds up the gold rows of an outcome, since the walk's gold may be spread over several rows.
    const auto gold = [](const WalkOutcome& walk)
    {
        std::int64_t total = 0;
        for (const auto& [id, type, subType, level, value] : walk.rows)
        {
            total += type == InventoryWorld::RESOURCE && subType == InventoryWorld::GOLD ? value : 0;
        }
        return total;
    };
    const WalkPlan route = Replay({1, 1});
    const WalkOutcome left = Walk(route);
    // The "Hoard" always gives 5; the drawn "Loot" may add more, so only a lower bound is known in
    // advance.
    ASSERT_GE(left.held.at(0), 5) << "the hoard's gold at least";
    // The party starts without gold, so after the exit the inventory must hold exactly what the
    // walk held.
    EXPECT_EQ(gold(left), left.held.at(0));
    EXPECT_TRUE(left.salvaged.empty());

    WalkPlan fatal = route;
    fatal.falls = true;
    const WalkOutcome fell = Walk(fatal);
    // The two plans differ only in how they end, and the held amounts are read before that, so
    // they must match.
    EXPECT_EQ(fell.held, left.held) << "the same walk up to its end";
    EXPECT_EQ(gold(fell), 0);
    // Sums the offers by kind, in the order gold, wood, ore used by `held`, so it doesn't matter
    // how many separate offers a kind was split into.
    std::vector<std::int64_t> salvaged(3, 0);
    for (const auto& [type, subType, amount] : fell.salvaged)
    {
        const std::int32_t kinds[] = {InventoryWorld::GOLD, InventoryWorld::WOOD, InventoryWorld::ORE};
        for (std::size_t i = 0; i < 3; ++i)
        {
            salvaged[i] += type == InventoryWorld::RESOURCE && subType == kinds[i] ? amount : 0;
        }
    }
    EXPECT_EQ(salvaged, fell.held) << "the salvager is offered everything the walk held";
}

} // namespace
} // namespace Core
