#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "SharedLib/Dungeons/DungeonData.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "SharedLib/Dungeons/DungeonWorld.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"
#include "SharedLib/Rooms/WalkWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"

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
        price = world.inventoryWorld.data.Add<Data::ObtainablesDefinition>("Toll");
        price->obtainables = {Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(1000))};
        cave = world.inventoryWorld.data.Add<Data::DungeonDefinition>("Cave");
        cave->safeExitCost = price;

        world.inventoryWorld.GiveRows(InventoryWorld::SCROLL, InventoryWorld::CAVE, {1});
        scroll = world.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
        scroll->level = WalkWorld::LEVEL;

        auto record = std::make_shared<Data::Dungeon>();
        record->width = 3;
        record->height = 2;
        record->map = std::vector<std::uint8_t>{1, 8, 8, 0, 8, 2};
        record->pathMap.assign(6, Data::DungeonPath::None);
        for (const auto& [index, name] : {std::pair{1, "Hall"}, {2, "Hoard"}, {4, "Spring"}, {5, "Stairs"}})
        {
            Data::SavedRoomInstance room;
            room.definitionName = RecordText(name);
            room.level = 9;
            record->dungeonRoomsByIndex.insert_or_assign(index, room);
        }
        map = std::make_shared<DungeonMap>(record);
        map->Init(77, *cave, WalkWorld::LEVEL, world.context);
        map->context().Set(Keys::RewardMultiplier, 1.0f);
        party = std::make_shared<PartyVariable>(world.party);
        session = std::make_unique<DungeonSession>(scroll->id, map, world.systems, party);
    }

    std::int32_t Enter(std::int32_t tile)
    {
        auto room = session->OnEnterTile(tile);
        EXPECT_TRUE(room.has_value()) << "tile " << tile;
        return room.has_value() ? room->Get() : -1;
    }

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

    EXPECT_FALSE(session->OnEnterTile(3).has_value()) << "a tile without a room runs nothing";
    EXPECT_EQ(Enter(1), 1);
    EXPECT_EQ(Enter(2), 1);
    world.party->health = 12.0;
    EXPECT_EQ(Enter(4), 1);
    EXPECT_DOUBLE_EQ(world.party->health, 50.0);
    EXPECT_EQ(Enter(5), 1);
    EXPECT_EQ(session->TilesEntered(), (std::vector<std::int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(world.roomObjectives.events.size(), 4u);

    int changes = 0;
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

TEST_F(DungeonSessionTest, AFallenPartyLosesTheLootToTheSalvagerAndAnUnpaidExitChangesNothing)
{
    session->OnEnterDungeon();
    EXPECT_EQ(Enter(2), 1);

    world.party->health = 7.0;
    EXPECT_FALSE(session->OnPaidExit().Get());
    EXPECT_DOUBLE_EQ(world.party->health, 7.0) << "a refused exit heals no one";
    EXPECT_TRUE(ScrollHeld());
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 5);
    EXPECT_FALSE(session->GetContext().Contains(Keys::Success));

    session->OnPlayerDeath().Get();
    EXPECT_TRUE(Gold().empty());
    EXPECT_FALSE(ScrollHeld());
    EXPECT_EQ(session->GetContext().GetValueAs<std::int32_t>(Keys::Success), 0);
    ASSERT_EQ(world.salvage.offered.size(), 1u);
    EXPECT_EQ(world.salvage.offered[0].amount, 5);
    EXPECT_EQ(world.rewards.GetInsecureAmount(InventoryWorld::RESOURCE, InventoryWorld::GOLD), 0);
    EXPECT_DOUBLE_EQ(world.party->health, 50.0);
}

TEST_F(DungeonSessionTest, AnAffordableExitSpendsThePriceAndKeepsTheLoot)
{
    price->obtainables.at(0).amount = Data::BoostableNumber(3);
    world.inventoryWorld.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {4});
    session->OnEnterDungeon();
    EXPECT_EQ(Enter(2), 1);
    EXPECT_TRUE(session->OnPaidExit().Get());
    std::int64_t total = 0;
    for (const std::int64_t value : Gold())
    {
        total += value;
    }
    EXPECT_EQ(total, 4 - 3 + 5);
    EXPECT_FALSE(ScrollHeld());
    EXPECT_EQ(session->GetContext().GetValueAs<std::int32_t>(Keys::Success), 2);
}

/// Files of the pre-made maps held in memory.
class HeldFiles : public IDungeonFileLoader
{
public:
    explicit HeldFiles(std::map<std::string, std::vector<std::uint8_t>> files) : m_files(std::move(files)) {}
    std::optional<std::vector<std::uint8_t>> LoadFile(const std::string& filePath) override
    {
        const auto found = m_files.find(filePath);
        return found != m_files.end() ? std::optional(found->second) : std::nullopt;
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> m_files;
};

TEST(DungeonSessionCreationTest, AScrollWalksItsPreMadeMapWithItsOwnSeedOrAMapGeneratedFromItsId)
{
    WalkWorld world;
    Testing::TestGameData& data = world.inventoryWorld.data;
    world.Room("Hall", "Empty");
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
    scroll.id = (std::int64_t{5} << 32) | 1234;
    scroll.subType = cave->id;
    scroll.level = WalkWorld::LEVEL;
    const auto party = std::make_shared<PartyVariable>(world.party);

    ContextContainer* configured = nullptr;
    const auto generated = CreateDungeonSession(scroll, party, world.systems,
                                                [&configured](ContextContainer& context) { configured = &context; });
    auto* procedural = dynamic_cast<ProceduralDungeonMap*>(&generated->dungeonInstance());
    ASSERT_NE(procedural, nullptr) << "without a pre-made map the walk's map is generated";
    EXPECT_EQ(procedural->randomSeed(), 1234u) << "from the low 32 bits of the scroll's id";
    EXPECT_EQ(procedural->Record().dungeonRoomsByIndex.size(), 1u);
    EXPECT_EQ(generated->itemCreatedFromID(), scroll.id);
    ContextContainer& context = generated->GetContext();
    EXPECT_EQ(configured, &context);
    EXPECT_FLOAT_EQ(context.GetValueAs<float>(Keys::RewardMultiplier), 1.5f);
    EXPECT_EQ(context.GetValueAs<std::int32_t>(Keys::Level), WalkWorld::LEVEL);
    EXPECT_EQ(context.At(Keys::BoostMap).GetObject<BoostMap>(), world.party->boostMap);
    EXPECT_NE(context.At(Keys::Choices).GetObject<RecordedChoices>(), nullptr);

    data.Add<Data::DisplayPackageData>("Cave");
    Data::Dungeon stored;
    stored.width = 2;
    stored.height = 2;
    stored.map = std::vector<std::uint8_t>{1, 0, 8, 0};
    stored.pathMap.assign(4, Data::DungeonPath::None);
    stored.randomSeed = 99;
    std::map<std::string, std::vector<std::uint8_t>> files = {
        {"DungeonManifest.bytes", ProtobufSerializer::SerializeStrings(std::vector<std::string>{"Cave.bytes"})},
        {"Levels/Cave.bytes", *ProtobufSerializer::Serialize(stored)}};
    auto repository = std::make_shared<DungeonData>("", [files] { return std::make_unique<HeldFiles>(files); });
    repository->LoadDungeonData().Get();
    world.systems.RegisterSystem<DataRef<IDungeonData>>(std::make_shared<DataRef<IDungeonData>>(repository), false);

    const auto premade = CreateDungeonSession(scroll, party, world.systems);
    EXPECT_EQ(dynamic_cast<ProceduralDungeonMap*>(&premade->dungeonInstance()), nullptr);
    EXPECT_EQ(premade->dungeonInstance().randomSeed(), 99u) << "a pre-made map keeps its own seed";
    EXPECT_EQ(premade->dungeonInstance().random().Seed(), CoreRandom(std::uint32_t{99}).Seed());
    EXPECT_EQ(premade->dungeonInstance().dungeonDefinitionName(), "Cave");
    EXPECT_EQ(premade->dungeonInstance().map()[2], 8);
}

struct WalkOutcome
{
    std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>> rows;
    std::vector<std::int32_t> results;
    std::uint64_t generator = 0;
    std::vector<std::string> statuses;

    friend bool operator==(const WalkOutcome&, const WalkOutcome&) = default;
};

/// A walk through a generated map whose one room path holds a room of each shared type, entering every room
/// tile in index order and leaving by the exit, with `answers` as the recorded choices.
WalkOutcome Walk(const std::vector<std::int32_t>& answers)
{
    WalkWorld world;
    Testing::TestGameData& data = world.inventoryWorld.data;
    world.Room("Hall", "Empty");
    world.Room("Hoard", "ObtainableTreasure", "Pile");
    world.Room("Loot", "ProbabilityTreasure", "Spoils");
    world.Room("Shrine", "PlayerStatus", "Omens");
    world.Room("Cellar", "ChoiceBox", "Crate");
    world.Room("Spring", "FullyRecover");
    world.Room("Stairs", "Exit");
    data.Put(Testing::FixedTree("Paths", "OrderedNames", {"Single"}));
    data.Put(Testing::FixedTree("Lone", "Room", {"Hall", "Hoard", "Loot", "Shrine", "Cellar", "Spring", "Stairs"}));
    data.Put(Testing::DrawnTree("Spoils", "Resource", {"Gold", "Wood", "Ore"}, 2));
    auto goods = Testing::FixedTree("Goods", "Resource", {"Gold", "Wood"});
    for (auto& child : goods->children)
    {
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
    world.inventoryWorld.tuning->orderedNames["Single"] = {"Lone"};
    world.inventoryWorld.tuning->orderedNames["Omens"] = {"Blessed", "Cursed"};
    auto band = std::make_shared<Data::DifficultyData>();
    band->SetName("Even");
    band->multiplier = 1.0f;
    world.inventoryWorld.tuning->difficulties = {band};
    for (const std::int32_t kind : {InventoryWorld::WOOD, InventoryWorld::ORE})
    {
        world.inventoryWorld.SetPolicy(InventoryWorld::RESOURCE, kind, 1e9, 1e9);
    }
    const auto cave = Testing::Dungeon("Cave", 16, 16);
    cave->distanceBetweenRooms = Testing::Range(0, 1);
    data.Put(cave);
    world.inventoryWorld.GiveRows(InventoryWorld::SCROLL, InventoryWorld::CAVE, {1});
    const InventoryRow scroll =
        world.inventoryWorld.inventory.GetInstances(InventoryWorld::SCROLL, InventoryWorld::CAVE)->at(0);
    scroll->level = WalkWorld::LEVEL;

    const auto session = CreateDungeonSession(
        *scroll, std::make_shared<PartyVariable>(world.party), world.systems, [answers](ContextContainer& context)
        { context.Set(Keys::Choices, Value(std::make_shared<RecordedChoices>(answers))); });
    session->OnEnterDungeon();
    WalkOutcome outcome;
    DungeonMap& map = session->dungeonInstance();
    for (std::int32_t tile = 0; tile < static_cast<std::int32_t>(map.map().size()); ++tile)
    {
        if (auto room = session->OnEnterTile(tile))
        {
            outcome.results.push_back(room->Get());
        }
    }
    session->OnExitDungeon().Get();
    outcome.rows = world.inventoryWorld.Rows();
    outcome.generator = map.random().Seed();
    for (const auto& status : world.party->statusContainer.AllStatuses())
    {
        outcome.statuses.push_back(status->DefinitionName());
    }
    return outcome;
}

TEST(DungeonWalkTest, AWalkReplayedWithItsRecordedChoicesGivesTheSameRowsAndIds)
{
    const WalkOutcome first = Walk({1, 0});
    EXPECT_EQ(first.results.size(), 6u) << "six rooms; the exit room is the exit tile";
    EXPECT_EQ(first.statuses.size(), 1u);
    EXPECT_EQ(Walk({1, 0}), first);

    const WalkOutcome other = Walk({0, 1});
    EXPECT_NE(other.rows, first.rows) << "the box's other answer gives another row";
    EXPECT_NE(other.statuses, first.statuses);
}

} // namespace
} // namespace Core
