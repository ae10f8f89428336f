/*
 * Checks that a hero's equipment tree survives the trip through the inventory's stored rows, and
 * that buying a level changes the entity, the gold and the row together. The tests start a player,
 * which mints the rows, then take the live hero through Hero() and work on it through the entity
 * manager or through its rows. A load from local storage rebuilds the inventory from what was
 * written, so a check made after it speaks for the storage and not for memory.
 */
#include <gtest/gtest.h>

#include "SharedLib/Entities/OwnedEntityWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::ENTITY;
using Testing::InventoryWorld;

class EntityPersistenceTest : public ::testing::Test, public Testing::OwnedEntityWorld
{
protected:
    ContextContainer context;
};

TEST_F(EntityPersistenceTest, ANewPlayersEquipmentTreeComesBackFromTheStoredRows)
{
    world.StartNewPlayer();
    // The counter row has id 1, so hero, sword and ruby get 2, 3 and 4. Spark has no row and
    // prints neither id nor level.
    const std::string granted = Describe(*Hero());
    EXPECT_EQ(granted, "Hero#2@3[Hands:Sword#3@3[Socket:Ruby#4@3[];];Spells:Spark[];]")
        << "the hero's id is minted first; the weapon goes where its condition lets it";

    world.inventory.LoadFromLocalStorage(InventoryWorld::PLAYER, std::make_shared<BoostMap>());
    const EntityPtr reloaded = Hero();
    EXPECT_EQ(Describe(*reloaded), granted);
    const EntityPtr sword = reloaded->equipmentSlots[0].entities.at(0);
    ContextContainer context;
    EXPECT_EQ(world.inventory.GetPersistentEntity(world.inventory.GetFromInstanceId(*sword->persententId), &systems,
                                                  context, nullptr, false),
              sword)
        << "a piece with a row of its own is the inventory's one live entity of that row";
}

TEST_F(EntityPersistenceTest, AnEntityTakesItsLevelAndHolderBackFromItsRow)
{
    world.StartNewPlayer();
    const EntityPtr hero = Hero();
    const EntityPtr sword = hero->equipmentSlots[0].entities.at(0);
    const InventoryRow row = sword->ConvertToInventory();
    row->level = 9;
    // Starts at level 1 with no row and no holder, so the level 9, the id and the hero seen below
    // can only come from the row. The fixture does not keep this entity, hence the Release at the
    // end.
    auto loose = manager->CreateEntityInstance(GetID("Sword"), 0, 1, context, 1, nullptr);

    manager->UpdateFromInventoryInstance(*loose, *row);
    EXPECT_EQ(loose->level, 9);
    EXPECT_EQ(loose->persententId, sword->persententId);
    EXPECT_EQ(loose->EquippedBy(), hero) << "the holder is the cached entity of the row it names";
    EXPECT_TRUE(loose->AllEquipment().empty()) << "slots are left alone";
    loose->Release();
}

TEST_F(EntityPersistenceTest, APaidLevelTakesItsCostEntryByEntryAndAShortfallKeepsWhatWasPaid)
{
    world.StartNewPlayer();
    world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1000, 1);
    // Enough for the first entry of 30 but not for the second: 50 - 30 leaves 20, and the failed
    // removal also stops saving.
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {50});
    const EntityPtr hero = Hero();
    {
        const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
        const Testing::ExpectLog savingStopped("Error detected");
        manager->PaidLevel(hero, context);
    }
    EXPECT_EQ(hero->level, 3) << "50 gold cannot pay two costs of 30";
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{20}))
        << "the first cost stays paid, as on the server";
}

TEST_F(EntityPersistenceTest, APaidLevelThatCanBePaidRaisesTheLevelAndSavesTheRow)
{
    world.StartNewPlayer();
    world.SetPolicy(InventoryWorld::RESOURCE, InventoryWorld::GOLD, 1000, 1);
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {70});
    const EntityPtr hero = Hero();

    // Both entries are paid, 70 - 30 - 30 = 10, and the level table moves health from 300 at level
    // 3 to 400 at level 4.
    manager->PaidLevel(hero, context);
    EXPECT_EQ(hero->level, 4);
    EXPECT_EQ(hero->health, 400.0) << "a full hero stays full";
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), (std::vector<std::int64_t>{10}));
    world.inventory.LoadFromLocalStorage(InventoryWorld::PLAYER, std::make_shared<BoostMap>());
    EXPECT_EQ(world.inventory.GetInstances(ENTITY, GetID("Hero"))->front()->level, 4) << "the row was saved";
}

TEST_F(EntityPersistenceTest, RowsThatHoldEachOtherAreRefusedAndTheLoadEnds)
{
    world.StartNewPlayer();
    const EntityPtr hero = Hero();
    const EntityPtr sword = hero->equipmentSlots[0].entities.at(0);
    // The sword's row now lists the hero in its socket, so each row holds the other.
    auto swordRow = sword->ConvertToInventory();
    auto stored = swordRow->GetMetaData<Storage::EntityStoredData>();
    stored->equipment[0]->persistentIds.push_back(*hero->persententId);
    swordRow->SetMetaData(stored);
    {
        // The changed row is written when this scope closes, which has to happen before the load
        // below reads the storage.
        const InventoryContext scope = world.inventory.GetContext();
        world.inventory.Update(swordRow);
    }

    world.inventory.LoadFromLocalStorage(InventoryWorld::PLAYER, std::make_shared<BoostMap>());
    const Testing::ExpectLog refused("holds it already");
    // Only the link back to the hero is dropped; the ruby in the same socket and the rest of the
    // tree are as they were granted.
    EXPECT_EQ(Describe(*Hero()), "Hero#2@3[Hands:Sword#3@3[Socket:Ruby#4@3[];];Spells:Spark[];]");
}

} // namespace
} // namespace Core
