#include <gtest/gtest.h>

#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Content/StarterWorld.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Inventory/PlayerSetUp.h"
#include "SharedLib/Probability/Probability.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/FakeClock.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core
{
namespace
{

// A new player's inventory over the starter pack, with the real entity manager and set-up utilities.
class NewStarterPlayer : public Testing::InventoryWorld
{
public:
    NewStarterPlayer()
        : registry(std::make_shared<Systems::GameSystems>()),
          conditions(
              std::make_shared<ConditionLibrary>(ConditionLibrary::Services{data.reference.get(), registry.get()})),
          utilities(std::make_shared<Quarrin::UtilityFunctions>())
    {
        for (const auto& file : Testing::PackDataFiles())
        {
            data.data->LoadFromProtoFile(file.string()).Get();
        }
        EntityManager::Services services;
        services.gameDataRef = data.reference;
        services.gameSystems = registry.get();
        services.conditionLibrary = conditions.get();
        services.rulesSystem = &rules;
        services.inventoryManager = &inventory;
        services.objectiveSystem = &objectives;
        entities = std::make_shared<EntityManager>(services);
        registry->RegisterSystem<IConditionLibrary>(conditions, false);
        Testing::ConnectPlayerSetUp(*this, *registry, entities, *utilities);
        inventory.LoadSession(PLAYER, std::make_shared<BoostMap>(), {});
    }

    ~NewStarterPlayer() { inventory.StopSystem(ResetSettings::Default); }

    /// The player's root entity, made from its row.
    EntityPtr Root()
    {
        InventoryRow root;
        if (!inventory.GetUniqueInstance(Data::Consts::Entity, Data::Consts::DefaultPlayer, root))
        {
            return nullptr;
        }
        ContextContainer context;
        return inventory.GetPersistentEntity(root, registry.get(), context, std::make_shared<BoostMap>(), true);
    }

    /// The definition names of what `holder` carries, in slot order.
    static std::vector<std::string> Carried(const EntityInstance& holder)
    {
        std::vector<std::string> names;
        for (const EntityPtr& item : holder.AllEquipment())
        {
            names.push_back(item->GetDataName().value_or("?"));
        }
        return names;
    }

    std::size_t Count(std::string_view type, std::string_view subType) const
    {
        return inventory.GetInstances(GetID(type), GetID(subType))->size();
    }

    std::shared_ptr<Systems::GameSystems> registry;
    std::shared_ptr<ConditionLibrary> conditions;
    std::shared_ptr<EntityManager> entities;
    std::shared_ptr<Quarrin::UtilityFunctions> utilities;
};

// The first grant sets up the root with its leader, who brings the first monsters, and hands over the village.
TEST(StarterPlayerTest, ANewPlayerStartsWithWrensPartyTheVillageAndTheFirstExpeditions)
{
    NewStarterPlayer player;
    const EntityPtr root = player.Root();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(NewStarterPlayer::Carried(*root), std::vector<std::string>{"Wren"});
    EXPECT_EQ(NewStarterPlayer::Carried(*root->AllEquipment().front()),
              (std::vector<std::string>{"Sproutling", "Cinderpup", "Puddlekin"}));
    const std::pair<const char*, const char*> HELD[] = {
        {"Building", "MonsterHut"},
        {"Building", "Portal"},
        {"Merchant", "PortalShop"},
        {"Merchant", "HeadhunterShop"},
        {"Salvager", "Salvager"},
        {"Scroll", "MossyHollow"},
        {"Scroll", "TideCaves"},
        // Waiting in the village for the fourth place in Wren's party, which the first tutorial fills.
        {"Entity", "Mossback"},
        // The first quest and the first achievement of every chain are followed through their objectives.
        {"Objective", "BuildHut"},
        {"Objective", "Delves1"},
        {"Objective", "Defeat10"},
        {"Objective", "Collect3"},
        {"Objective", "DrakeSlain"},
    };
    for (const auto& [type, subType] : HELD)
    {
        EXPECT_EQ(player.Count(type, subType), 1u) << type << " " << subType;
    }
    EXPECT_EQ(player.inventory.GetInstances(GetID("Currency"), GetID("Coins"))->front()->value, 900);
    EXPECT_EQ(player.inventory.GetInstances(GetID("Currency"), GetID("Moonstones"))->front()->value, 3);
}

// The dungeon's end counts for the drake's achievement only when the party comes out alive: a walk ends with the
// same event whether it was left, paid out of or lost, and says which in its context.
TEST(StarterPlayerTest, OnlyAPartyThatLivesSlaysTheDrake)
{
    NewStarterPlayer player;
    const auto objective = player.data.data->GetData<Data::ObjectiveDefinition>(GetID("DrakeSlain"));
    ASSERT_NE(objective, nullptr);
    ASSERT_FALSE(objective->condition.empty());
    const std::pair<std::int32_t, bool> ENDINGS[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& [success, counts] : ENDINGS)
    {
        SCOPED_TRACE(success);
        ContextContainer walk;
        walk.Set(Data::Consts::Success, Value(success));
        EXPECT_EQ(player.conditions->Evaluate(std::string_view(objective->condition), walk), counts);
    }
}

// A new village has something to collect within its first minute.
TEST(StarterPlayerTest, TheFirstCollectionIsDueWithinAMinute)
{
    NewStarterPlayer player;
    double soonest = 1e9;
    for (const InventoryRow& row : player.inventory.GetInstances(Data::Consts::Building))
    {
        const auto building = player.data.data->GetData<Data::BuildingDefinition>(row->subType);
        ASSERT_NE(building, nullptr);
        for (const auto& collection : building->collections)
        {
            ASSERT_TRUE(collection->cooldownSeconds.has_value()) << building->name.str();
            soonest = std::min(soonest, collection->cooldownSeconds->value);
        }
    }
    EXPECT_GT(soonest, 0.0);
    EXPECT_LE(soonest, 60.0);
}

// The two merchants a new player meets draw their daily offers once the game's calendars have begun.
TEST(StarterPlayerTest, BothMerchantsDrawTheirDailyOffers)
{
    constexpr std::int64_t MARCH_2026 = 1'772'323'200'000;
    NewStarterPlayer player;
    Testing::FakeClock clock(MARCH_2026);
    Calendar::CalendarService calendar(clock);
    Probability probability(player.data.reference.get(), player.conditions.get());
    StoreServices services;
    services.gameDataRef = player.data.reference;
    services.inventory = &player.inventory;
    services.objectives = &player.objectives;
    services.conditions = player.conditions.get();
    services.probability = &probability;
    services.calendar = &calendar;

    for (const char* merchant : {"PortalShop", "HeadhunterShop"})
    {
        SCOPED_TRACE(merchant);
        const InventoryRow row = player.inventory.GetInstances(Data::Consts::Merchant, GetID(merchant))->at(0);
        StoreInstance store(row, services, std::make_shared<BoostMap>());
        ContextContainer context;
        EXPECT_TRUE(store.PopulateInventory(context, false));
        ASSERT_EQ(store.dynamicInventory.size(), 1u);
        EXPECT_EQ(store.dynamicInventory.front()->inventory.size(), 2u) << "the day's two offers";
    }
}

} // namespace
} // namespace Core
