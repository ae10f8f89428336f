/*
 * Checks a loadout that is edited apart from the hero's real slot until SaveChanges applies the
 * difference and sends it as ids to unequip and equip. The fixture starts a player whose hero
 * holds a sword, and Grant adds axes to the inventory. Each test edits the loadout, saves it, and
 * then looks at the slot or list and at the requests the connection kept.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Inventory/EntityEquipmentRepository.h"
#include "SharedLib/Entities/OwnedEntityWorld.h"
#include "TypeModel/Messages/Requests.h"

using namespace Core;
using Shared::NetMessages::SetEntityLoadoutRequest;
using Testing::ENTITY;

namespace
{

class EntityEquipmentRepositoryTest : public ::testing::Test, public Testing::OwnedEntityWorld
{
protected:
    EntityEquipmentRepositoryTest()
    {
        auto axe = world.data.Add<Data::EntityDefinition>("Axe");
        axe->tags = {"Weapon"};
        // The fraction makes truncation visible: 4.7 counts as 4 and leaves 1 of 5 slots, while
        // rounding would leave 0.
        axe->sizeInSlot = Data::BoostableNumber(4.7);
        world.SetPolicy(ENTITY, GetID("Axe"), 1, 10);
        world.StartNewPlayer();
        hero = Hero();
        sword = hero->equipmentSlots[0].entities.at(0);
    }

    // Adds an inventory row and returns the entity built from it. Two calls with the same name
    // give two entities with their own persistent ids.
    EntityPtr Grant(const char* name)
    {
        Data::Obtainable obtainable(ENTITY, GetID(name), 1);
        const InventoryRow row = world.inventory.Add(obtainable, context);
        return world.inventory.GetPersistentEntity(row, &systems, context, nullptr, true);
    }

    EntityEquipmentRepository Repository()
    {
        // The loadout is given pointers to the fixture's manager, inventory and connection, so it
        // must not outlive the test.
        return EntityEquipmentRepository(hero, "Hands", {manager.get(), &world.inventory, &connection});
    }

    // A request of another type becomes a null entry instead of being dropped, so the size still
    // counts every request sent.
    std::vector<std::shared_ptr<SetEntityLoadoutRequest>> Sent() const
    {
        std::vector<std::shared_ptr<SetEntityLoadoutRequest>> sent;
        for (const auto& request : connection.sent)
        {
            sent.push_back(std::dynamic_pointer_cast<SetEntityLoadoutRequest>(request));
        }
        return sent;
    }

    ContextContainer context;
    Testing::AnsweringConnection connection;
    EntityPtr hero;
    EntityPtr sword;
};

} // namespace

TEST_F(EntityEquipmentRepositoryTest, ASaveAppliesTheDifferenceAndSendsIt)
{
    const EntityPtr axe = Grant("Axe");
    EntityEquipmentRepository loadout = Repository();
    // The sword is already in the loadout, so adding it again is refused.
    EXPECT_FALSE(loadout.Add(sword));
    loadout.Delete(sword);
    ASSERT_TRUE(loadout.Add(axe));
    // Sizes are truncated before they are summed; the real slot is untouched until the save.
    EXPECT_EQ(loadout.GetSlotCountUsed(), 4);
    EXPECT_EQ(loadout.GetSlotCountAvailable(), 1);
    EXPECT_EQ(hero->equipmentSlots[0].entities, std::vector<EntityPtr>{sword});

    loadout.SaveChanges();
    EXPECT_EQ(hero->equipmentSlots[0].entities, std::vector<EntityPtr>{axe});
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(sent[0], nullptr);
    EXPECT_EQ(sent[0]->sourceId, *hero->persententId);
    EXPECT_EQ(sent[0]->unequipIds, std::vector<std::int64_t>{*sword->persententId});
    EXPECT_EQ(sent[0]->equipIds, std::vector<std::int64_t>{*axe->persententId});

    // The save is the new starting point: saving again sends nothing.
    EXPECT_FALSE(loadout.IsDirty());
    loadout.SaveChanges();
    EXPECT_EQ(connection.sent.size(), 1u);
}

TEST_F(EntityEquipmentRepositoryTest, AnUndoneEditAndARefusedEquipSendNothingOfThem)
{
    EntityEquipmentRepository loadout = Repository();
    // Removing the sword and putting it back leaves no difference from the starting point, so the
    // loadout is not dirty and the save has nothing to send.
    loadout.Delete(sword);
    loadout.Add(sword);
    EXPECT_FALSE(loadout.IsDirty());
    loadout.SaveChanges();
    EXPECT_TRUE(connection.sent.empty());

    // Two axes of size 4 do not fit a slot of 5: the second is refused, and neither sent nor kept.
    const EntityPtr first = Grant("Axe");
    const EntityPtr second = Grant("Axe");
    loadout.Add(first);
    loadout.Add(second);
    // Add does not check for room, so the count may go below zero: 5 - 4 - 4 = -3, with the sword
    // taking no space. The limit is applied when the loadout is saved.
    EXPECT_EQ(loadout.GetSlotCountAvailable(), -3);
    loadout.SaveChanges();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->equipIds, std::vector<std::int64_t>{*first->persententId});
    EXPECT_EQ(loadout.ToList(), (std::vector<EntityPtr>{sword, first}));
}
