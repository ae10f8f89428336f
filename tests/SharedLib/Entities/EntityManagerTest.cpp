/*
 * Creation, restoring from a row, recovery, tree-wide events and average level are exercised here
 * through the entity manager. The first tests ask for levels that the table does not have, the
 * next two feed it rows with unusable or absent data, and the rest work on equipped trees.
 * Expected log messages are set up before the call that triggers them.
 */
#include <gtest/gtest.h>

#include "SharedLib/Entities/EntityWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::Entity;
using Testing::EntityWorld;
using Testing::GiveSlots;
using Testing::Levels;
using Testing::MemoryGameData;

std::shared_ptr<Data::StatusDefinition> Status(std::string name)
{
    return MemoryGameData::Named<Data::StatusDefinition>(std::move(name));
}

Data::EntityLevelBonus StatusBonus(std::int32_t relativeLevel, std::shared_ptr<Data::StatusDefinition> status)
{
    Data::EntityLevelBonus bonus;
    bonus.relativeLevel = relativeLevel;
    bonus.status = std::move(status);
    return bonus;
}

// Keeps the container's order, so a test can check the order of the statuses as well as which ones
// are present.
std::vector<std::string> StatusNames(const EntityInstance& entity)
{
    std::vector<std::string> names;
    for (const StatusPtr& status : entity.statusContainer.AllStatuses())
    {
        names.push_back(status->DefinitionName());
    }
    return names;
}

TEST(EntityManagerTest, ALevelBeyondTheTableKeepsTheLevelAndUsesTheLastStats)
{
    std::vector<double> health;
    for (int i = 1; i <= 10; ++i)
    {
        // Levels 1 to 10 get 101 to 110 health, so the value alone tells which row was used.
        health.push_back(100.0 + i);
    }
    auto drake = Entity("Drake");
    drake->levelDataName = RecordText("DrakeLevels");
    drake->levelModifier = Data::BoostableNumber(0.5);
    // The last two bonuses sit on either side of the limit. Level 12 is capped to the table's 10,
    // giving relative level 9: "Veteran" is granted and "Elder" is not, though counting from 12
    // would have given 11 and included it.
    drake->levelBonuses = {StatusBonus(5, Status("Seasoned")), StatusBonus(9, Status("Veteran")),
                           StatusBonus(10, Status("Elder"))};
    EntityWorld world({drake, Levels("DrakeLevels", health), Status("Seasoned"), Status("Veteran"), Status("Elder")});

    const EntityPtr entity = world.Make("Drake", 12, 1);
    EXPECT_EQ(entity->level, 12);
    EXPECT_EQ(entity->GetStat("Health"), 110);
    EXPECT_EQ(entity->health, 110.0) << "a new entity starts at full health";
    EXPECT_EQ(entity->GetStat("Level"), 12) << "the modifier 0.5 plus 12, truncated";
    EXPECT_EQ(StatusNames(*entity), (std::vector<std::string>{"Veteran", "Seasoned"}))
        << "bonuses up to relative level 10 - 1 = 9, the last bonus first";
}

TEST(EntityManagerTest, AMissingLevelFallsBackToTheNearestLowerOne)
{
    auto golem = Entity("Golem");
    golem->levelDataName = RecordText("GolemLevels");
    auto table = MemoryGameData::Named<Data::EntityLevelDefinition>("GolemLevels");
    table->levels.emplace();
    // Levels 6 and 7 are left out on purpose. A request for 7 has to go down to 5, although 8 is
    // closer.
    for (const auto& [level, health] :
         {std::pair{1, 10.0}, {5, 50.0}, {8, 80.0}, {9, 90.0}, {10, 100.0}, {11, 110.0}, {12, 120.0}})
    {
        Data::EntityProgression progression;
        progression.stats.emplace();
        progression.stats->Add("Health", Data::BoostableNumber(health));
        progression.stats->Add("Level", Data::BoostableNumber(70.0));
        table->levels->Add(level, std::move(progression));
    }
    golem->defaultStats.emplace();
    // The fraction shows where current health comes from: the stat reads 55, and the entity starts
    // with 55.0 rather than 55.5, so it is filled from the truncated stat.
    golem->defaultStats->Add("Health", Data::BoostableNumber(55.5));
    EntityWorld world({golem, table});

    const Testing::ExpectLog missing("tried to spawn at level 7", 1);
    const EntityPtr entity = world.Make("Golem", 7);
    EXPECT_EQ(missing.Count(), 1);
    EXPECT_EQ(entity->GetStat("Level"), 70) << "level 5's stats, a table stat named Level included";
    EXPECT_EQ(entity->GetStat("Health"), 55) << "default stats replace level stats";
    EXPECT_EQ(entity->health, 55.0);
}

TEST(EntityManagerTest, ARowRestoresItsTreeAndSkipsWhatItCannotPlace)
{
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Hands", 2, ""}});
    EntityWorld world({hero, Entity("Sword", {}, 1), Entity("Axe", {}, 2)});

    Storage::InventoryInstance row;
    // The cast comes before the shift because the result needs more than 32 bits. An id cut to 32
    // bits anywhere on the way would fail the comparison below.
    row.id = (std::int64_t{7} << 32) | 3;
    row.playerId = 7;
    row.type = GetID("Entity");
    row.subType = GetID("Hero");
    row.level = 4;
    auto stored = std::make_shared<Storage::EntityStoredData>();
    stored->startLevel = 2;
    stored->experience = 33;
    auto hands = std::make_shared<Storage::EquipmentList>();
    // The slot has room for 2. The sword takes 1, the unknown id is logged and skipped without
    // ending the loop, and the axe of size 2 then no longer fits.
    hands->equipIds = {GetID("Sword"), GetID("Missing"), GetID("Axe")};
    auto extra = std::make_shared<Storage::EquipmentList>();
    extra->equipIds = {GetID("Axe")};
    // Lists are matched to slots by position. The hero has one slot, so the second list has
    // nowhere to go and its axe is dropped, even though the definition exists.
    stored->equipment = {hands, extra};
    row.SetMetaData(stored);

    const Testing::ExpectLog unknown("Couldn't find entity definition for id: " + std::to_string(GetID("Missing")));
    const Testing::ExpectLog full("Failed to equip, please investigate");
    const EntityPtr entity = world.Keep(world.manager->CreateEntityInstance(row, world.root, nullptr));

    EXPECT_EQ(entity->persententId, row.id);
    EXPECT_NE(entity->instanceId, row.id) << "a fresh disposable id, not the row's";
    EXPECT_EQ(entity->playerId, 7);
    EXPECT_EQ(entity->team, 1u);
    EXPECT_EQ(entity->level, 4);
    EXPECT_EQ(entity->startLevel, 2);
    EXPECT_EQ(entity->experience, 33);
    const std::vector<EntityPtr> equipment = entity->AllEquipment();
    ASSERT_EQ(equipment.size(), 1u) << "the axe has no room; the extra list has no slot";
    EXPECT_EQ(equipment[0]->instanceId, GetID("Sword"));
    EXPECT_EQ(equipment[0]->level, 1);
    EXPECT_EQ(equipment[0]->EquippedBy(), entity);

    // Writing the entity back stores only what was placed. The unknown id and both axes are gone
    // from the new data, so a restore followed by a save does not preserve them.
    const auto again = entity->ConvertToInventory()->GetMetaData<Storage::EntityStoredData>();
    EXPECT_EQ(again->equipment.size(), 1u);
    EXPECT_EQ(again->equipment[0]->equipIds, (std::vector<std::int64_t>{GetID("Sword")}));
    EXPECT_EQ(again->startLevel, 2);
    EXPECT_EQ(again->experience, 33);
}

TEST(EntityManagerTest, ARowWithoutStoredDataIsLoggedAndKeptBare)
{
    EntityWorld world({Entity("Hero")});
    // SetMetaData is not called, so only the row's own columns can be used: id and level survive,
    // the start level falls back to 1 and there is no equipment.
    Storage::InventoryInstance row;
    row.id = 42;
    row.subType = GetID("Hero");
    row.level = 3;

    const Testing::ExpectLog damaged("carries no stored data");
    const EntityPtr entity = world.Keep(world.manager->CreateEntityInstance(row, world.root, nullptr));
    EXPECT_EQ(entity->persententId, 42);
    EXPECT_EQ(entity->level, 3);
    EXPECT_EQ(entity->startLevel, 1);
    EXPECT_TRUE(entity->AllEquipment().empty());
}

TEST(EntityManagerTest, RecoveryClearsTheEquipmentAndAnEventCanReachTheWholeTree)
{
    std::vector<std::pair<std::string, std::string>> raised;
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Hands", 10, ""}});
    auto sword = Entity("Sword");
    GiveSlots(*sword, {{"Gem", 10, ""}});
    std::vector<std::shared_ptr<Data::NamedResource>> definitions{hero, sword, Entity("Ruby")};
    for (const char* eventName : {"DungeonStart", "ClearStatuses"})
    {
        auto status = Status(eventName);
        // Status, event and rule share one name, so each entry in the raised list tells directly
        // which event reached which entity.
        status->ruleEvent = RecordText(eventName);
        status->rules.push_back(Testing::StatusWorld::Rule(eventName));
        definitions.push_back(status);
    }
    EntityWorld world(definitions);
    const EntityPtr root = world.Make("Hero");
    const EntityPtr blade = world.Make("Sword");
    const EntityPtr gem = world.Make("Ruby");
    ASSERT_TRUE(world.manager->Equip(*blade, gem));
    ASSERT_TRUE(world.manager->Equip(*root, blade));
    for (const char* eventName : {"DungeonStart", "ClearStatuses"})
    {
        // The name is captured by value because the loop variable is gone when the script runs;
        // the list is captured by reference and was declared before the world that stores the
        // script.
        world.actions.scripts[eventName] = [&raised, eventName](const auto&, ContextContainer& context)
        {
            const auto target = context.GetValueAs<EntityInstance>(Data::Consts::Target);
            raised.emplace_back(*target->GetDataName(), eventName);
        };
    }
    for (const EntityPtr& entity : {root, blade, gem})
    {
        // Each entity starts hurt and marked dead with a known maximum of 20, so recovery has
        // something to change at every depth of the tree.
        entity->statByName.insert_or_assign("Health", Data::BoostableNumber(20.0));
        entity->health = 1.0;
        entity->context->Set(Data::Consts::Dead, true);
        for (const char* eventName : {"DungeonStart", "ClearStatuses"})
        {
            const auto status = world.data.gameData->GetData<Data::StatusDefinition>(eventName);
            entity->statusContainer.AddStatus(*status, *entity->context, *world.data.systems);
        }
    }

    // The named event goes to the root alone, while the equipment below gets "ClearStatuses"
    // instead. Health and the dead flag are reset on all three.
    world.manager->FullyRecover(*root, "DungeonStart");
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, std::string>>{
                          {"Hero", "DungeonStart"}, {"Sword", "ClearStatuses"}, {"Ruby", "ClearStatuses"}}));
    for (const EntityPtr& entity : {root, blade, gem})
    {
        EXPECT_EQ(entity->health, 20.0);
        EXPECT_FALSE(entity->context->GetValueAs<bool>(Data::Consts::Dead));
    }

    // Emptied so that the next comparison sees only the second call's events. The same statuses
    // answer again, so recovery has not removed them.
    raised.clear();
    world.manager->PlayEventOnAll(*root, "DungeonStart", world.root);
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, std::string>>{
                          {"Hero", "DungeonStart"}, {"Sword", "DungeonStart"}, {"Ruby", "DungeonStart"}}))
        << "one event over the whole tree, each entity its own Target";
}

TEST(EntityManagerTest, AverageLevelWeighsTaggedEntitiesBySize)
{
    auto hero = Entity("Hero", {"Unit"}, 1);
    GiveSlots(*hero, {{"Hands", 10, ""}});
    // The size 2.7 counts as 2. Weighing by the full size would give (10 + 10.8) / 3.7, about 5.6,
    // and not the expected 6.
    EntityWorld world({hero, Entity("Sword", {"Unit"}, 2.7), Entity("Shield", {}, 3)});
    const EntityPtr root = world.Make("Hero", 10);
    const EntityPtr sword = world.Make("Sword", 4);
    ASSERT_TRUE(world.manager->Equip(*root, sword));
    // The shield's high level makes a missed tag filter obvious: counting it would give (18 + 150)
    // / 6 = 28.
    ASSERT_TRUE(world.manager->Equip(*root, world.Make("Shield", 50)));

    EXPECT_EQ(world.manager->GetAverageLevel(*root, "Unit"), 6) << "(10 + 4 x 2) / 3, the shield untagged";
    // With no matching entity the total weight is 0, and the result is 0 instead of a division by
    // it.
    EXPECT_EQ(world.manager->GetAverageLevel(*root, "Nobody"), 0);
}

} // namespace
} // namespace Core
