/*
 * Loads a new player through the inventory, the entity manager and the set-up utilities working
 * together, and checks the party that results. PlayerWorld defines the entities and the grant;
 * LoadSession turns the grant into rows, and Party and Knight ask the inventory for live entities
 * made from those rows. The tests then reload from the store, raise an error, read the debug view,
 * or store rows that refer to each other in a circle. Rows and live entities are separate:
 * entities can be dropped and made again from the rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Inventory/PlayerSetUp.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Core
{
namespace
{

using Testing::InventoryWorld;

// Has static storage, so its address can be passed as a span of one id.
constexpr std::int32_t BLESSING = GetID("Blessing");

// A new player's party on the real entity manager and set-up utilities: the player's root holds a knight, who
// comes with a sword too big for the root's own slot; the sword has a slot of its own, for a gem.
class PlayerWorld : public InventoryWorld
{
public:
    // The base class is complete before these members are made, so Services can already point to
    // its data, rules, inventory and objectives.
    PlayerWorld()
        : registry(std::make_shared<Systems::GameSystems>()), entities(std::make_shared<EntityManager>(Services())),
          utilities(std::make_shared<Quarrin::UtilityFunctions>())
    {
        // Replaces the collaborators set by the base constructor with a full set that adds the
        // registry, the entity manager and the utilities.
        Testing::ConnectPlayerSetUp(*this, *registry, entities, *utilities);

        // Applies to the entity kind as a whole: a row holds 1, and up to 100 rows of a definition
        // are allowed.
        tuning->itemPolicyByType[Data::Consts::Entity] =
            Data::InventoryItemPolicy(Data::BoostableNumber(1), Data::BoostableNumber(100));
        // The last two numbers are the slot's limit and the entity's own size. The sword's 8
        // exceeds the root's limit of 5 but fits the knight's 10, and the knight's 1 fits the
        // root.
        Entity("DefaultPlayer", "Leader", 5, 1);
        Entity("Knight", "Gear", 10, 1)->onAcquireEquipment = {"Sword"};
        Entity("Sword", "Gem", 1, 8);
        // For an entity the number is its level, so the knight arrives at level 3, and its sword
        // with it; for gold it is the amount.
        newPlayer->obtainables = {
            Data::BoostableObtainable("Entity", "DefaultPlayer", Data::BoostableNumber(1)),
            Data::BoostableObtainable("Entity", "Knight", Data::BoostableNumber(3)),
            Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(100)),
        };
    }

    // The inventory belongs to the base and outlives this class's members, yet holds plain
    // pointers to them, so it is stopped while they still exist.
    ~PlayerWorld() { inventory.StopSystem(ResetSettings::Default); }

    /// The party from the root row down: each entity's definition and level, its equipment in brackets.
    std::string Party()
    {
        InventoryRow root;
        if (!inventory.GetUniqueInstance(Data::Consts::Entity, Data::Consts::DefaultPlayer, root))
        {
            return "no root";
        }
        ContextContainer context;
        const EntityPtr player = inventory.GetPersistentEntity(root, registry.get(), context, boosts, true);
        // A std::function captured by reference lets the lambda call itself for each child.
        // Children follow one another without a separator, so their order shows in the text.
        std::function<std::string(const EntityInstance&)> describe = [&describe](const EntityInstance& entity)
        {
            std::string text = entity.GetDataName().value_or("?") + ":" + std::to_string(entity.level) + "[";
            for (const EntityPtr& child : entity.AllEquipment())
            {
                text += describe(*child);
            }
            return text + "]";
        };
        return describe(*player);
    }

    /// The blessing as read through the knight's own boost map, which hangs under the player's.
    EntityPtr Knight()
    {
        ContextContainer context;
        // Needs a loaded session: front() requires that the player owns at least one knight row.
        const InventoryRow knight = inventory.GetInstances(Data::Consts::Entity, GetID("Knight"))->front();
        return inventory.GetPersistentEntity(knight, registry.get(), context, boosts, true);
    }

    // A base of 100 with the 10 percent blessing reads 110; a plain 100 would mean the player's
    // boosts do not reach the knight.
    double KnightBlessing() { return Knight()->boostMap->GetValue(100.0, std::span(&BLESSING, 1)); }

    // Must stay declared before entities, because Services reads this pointer while entities is
    // being initialised.
    std::shared_ptr<Systems::GameSystems> registry;
    std::shared_ptr<EntityManager> entities;
    std::shared_ptr<Quarrin::UtilityFunctions> utilities;
    std::shared_ptr<BoostMap> boosts = Blessed();

private:
    // Runs during member initialisation, so it may use only the base's members and registry, not
    // entities, utilities or boosts.
    EntityManager::Services Services()
    {
        EntityManager::Services services;
        services.gameDataRef = data.reference;
        services.gameSystems = registry.get();
        services.rulesSystem = &rules;
        services.inventoryManager = &inventory;
        services.objectiveSystem = &objectives;
        return services;
    }

    static std::shared_ptr<BoostMap> Blessed()
    {
        auto map = std::make_shared<BoostMap>();
        BoostParts blessing;
        blessing.boostId = BLESSING;
        blessing.percent = 10.0f;
        map->Add(blessing);
        return map;
    }

    // An empty slot name gives an entity without slots. The definition is returned so that the
    // caller can go on filling it, as the constructor does for the knight's sword.
    std::shared_ptr<Data::EntityDefinition> Entity(std::string name, std::string slotName, double slotLimit,
                                                   double size)
    {
        auto entity = data.Add<Data::EntityDefinition>(std::move(name));
        entity->sizeInSlot = Data::BoostableNumber(size);
        if (!slotName.empty())
        {
            auto slots = std::make_shared<Data::SlotsDefinition>();
            Data::SlotData slot;
            slot.slotName = Core::RecordText(std::move(slotName));
            slot.limit = Data::BoostableNumber(slotLimit);
            slots->slots.push_back(slot);
            entity->slotData = slots;
        }
        return entity;
    }
};

TEST(NewPlayerTest, ANewPlayerSavedAndReloadedHasTheSameRowsPartyAndBoosts)
{
    PlayerWorld world;
    world.inventory.LoadSession(InventoryWorld::PLAYER, world.boosts, {});

    const auto rows = world.Rows();
    const std::string party = world.Party();
    EXPECT_EQ(party, "DefaultPlayer:1[Knight:3[Sword:3[]]]");
    EXPECT_DOUBLE_EQ(world.KnightBlessing(), 110.0);
    EXPECT_EQ(world.StoredRows(), rows);
    // The knight's id is minted before its sword's; the gold comes last.
    EXPECT_EQ(std::get<0>(rows.back()), (InventoryWorld::PLAYER << 32) | 5);

    world.inventory.ReloadFromLocalStorage();

    EXPECT_EQ(world.Rows(), rows);
    EXPECT_EQ(world.Party(), party);
    EXPECT_DOUBLE_EQ(world.KnightBlessing(), 110.0);
}

TEST(NewPlayerTest, AnErrorStripsTheLiveEntitiesOfTheirStatusesAndDropsThem)
{
    PlayerWorld world;
    world.inventory.LoadSession(InventoryWorld::PLAYER, world.boosts, {});
    auto might = world.data.Add<Data::StatusDefinition>("Might");
    // Taken before the error, so that the old entity can still be examined and compared with the
    // new one.
    const EntityPtr knight = world.Knight();
    const StatusPtr status = knight->statusContainer.AddStatus(*might, *knight->context, *world.registry);

    {
        // The inner scope limits the expected message to the ErrorDetected call.
        const Testing::ExpectLog detected("Error detected");
        world.inventory.ErrorDetected();
    }

    EXPECT_TRUE(status->deleted) << "removed as a status is, not just forgotten";
    EXPECT_TRUE(knight->statusContainer.AllStatuses().empty());
    EXPECT_NE(world.Knight(), knight) << "the next ask makes the entity anew from its row";
}

TEST(NewPlayerTest, TheDebugViewListsEveryRowThenEveryEntityAndTheBoosts)
{
    PlayerWorld world;
    world.inventory.LoadSession(InventoryWorld::PLAYER, world.boosts, {});
    // Five rows here, so the list below must hold 5 + 3 = 8 texts.
    const std::size_t rows = world.Rows().size();

    const ValueMap view = world.inventory.ToDebugObject();

    const auto* texts = view.at("Inventory").GetList();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ((*texts)->size(), rows + 3) << "the counter, three entity rows and the gold, then the three entities";
    // Compares pointers: the view must show the session's own boost map, not an equal one.
    EXPECT_EQ(view.at("Boostmap").GetObject<BoostMap>(), world.boosts);
}

TEST(NewPlayerTest, RowsThatListEachOtherAsEquipmentStillLoad)
{
    PlayerWorld world;
    world.inventory.LoadSession(InventoryWorld::PLAYER, world.boosts, {});
    const InventoryRow knight = world.inventory.GetInstances(Data::Consts::Entity, GetID("Knight"))->front();
    const InventoryRow sword = world.inventory.GetInstances(Data::Consts::Entity, GetID("Sword"))->front();
    // The sword's row claims the knight as its own equipment, while the knight's already holds the sword.
    auto stored = std::make_shared<Storage::EntityStoredData>();
    auto list = std::make_shared<Storage::EquipmentList>();
    list->persistentIds = {knight->id};
    stored->equipment = {list};
    sword->SetMetaData(stored);
    // Writes straight to the store, past the queue, and replaces the player's stored rows with
    // copies of the current ones, so the reload meets the circle.
    world.storage->Save(InventoryWorld::PLAYER, world.inventory.GetInstances());

    world.inventory.ReloadFromLocalStorage();

    // Set after the reload because the refusal is expected while Party makes the entities. The
    // sword's claim on the knight is dropped, and the party reads as it would without it.
    const Testing::ExpectLog refused("holds it already");
    EXPECT_EQ(world.Party(), "DefaultPlayer:1[Knight:3[Sword:3[]]]");
}

} // namespace
} // namespace Core
