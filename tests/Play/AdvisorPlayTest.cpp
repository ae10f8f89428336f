#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Advisor/HelpfulThings.h"
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"
#include "Scripts/Screens/Stores/VillageStoresScreen.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Buildings/BuildingUpgradeInstance.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace
{

using Scripts::QuarrinHelpfulSuggestions;
using Testing::PlayClient;

/// Asks the advisor of the village screen to weigh the one strategy; whether it was picked.
bool Suggests(PlayClient& client, QuarrinHelpfulSuggestions& advisor, std::unique_ptr<Scripts::IHelpfulThing> strategy)
{
    std::vector<std::unique_ptr<Scripts::IHelpfulThing>> only;
    only.push_back(std::move(strategy));
    advisor.SetStrategies(std::move(only));
    // A run that a change of the inventory started goes on with the earlier strategies and picks nothing; the
    // next one weighs this one.
    EXPECT_TRUE(client.RunUntil([&] { return !advisor.Running(); }));
    advisor.Execute();
    EXPECT_TRUE(client.RunUntil([&] { return !advisor.Running(); }));
    return advisor.Picked() != nullptr;
}

/// Gives the player more of a kind and definition, as a reward would.
void Grant(Core::IInventoryManager& inventory, const char* type, const char* subType, std::int64_t amount)
{
    const Core::InventoryContext scope = inventory.GetContext();
    Core::Data::Obtainable obtainable(Core::GetID(type), Core::GetID(subType), amount);
    Core::ContextContainer context;
    inventory.Add(obtainable, context);
}

void SetUpgradeLevel(Core::IInventoryManager& inventory, const char* upgrade, std::int32_t level)
{
    Core::InventoryRow row;
    ASSERT_TRUE(inventory.GetUniqueInstance(Core::GetID("BuildingUpgrade"), Core::GetID(upgrade), row)) << upgrade;
    row->level = level;
    const Core::InventoryContext scope = inventory.GetContext();
    inventory.Update(row);
}

/// Buys the first level of the first track that no building has yet, granting its price first, as the building
/// screen's upgrade button does.
void BuyAFirstTrack(Core::Systems::IGameSystems& systems)
{
    auto inventory = systems.GetSystem<Core::IInventoryManager>();
    auto session = systems.GetSystem<ModelBinding::SessionData>();
    Core::ContextContainer* rules = session->playerLoadout.Value()->context.Get();
    for (const auto& building : *session->playerOwnedBuildings.Value())
    {
        for (const auto& track : building->GetData()->upgrades)
        {
            Core::InventoryRow row;
            const Core::Data::BuildingUpgradeLevel* first =
                track != nullptr && track->levels.has_value() ? track->levels->Find(1) : nullptr;
            if (first == nullptr || building->GetUpgradeInstance(track->name.str()) != nullptr ||
                inventory->GetUniqueInstance(Core::GetID("BuildingUpgrade"), track->id, row))
            {
                continue;
            }
            for (Core::Data::Obtainable cost : Core::BuildingUpgradeInstance::CostsOf(*first, *building, false))
            {
                const Core::InventoryContext scope = inventory->GetContext();
                Core::ContextContainer context;
                inventory->Add(cost, context);
            }
            ASSERT_TRUE(building->Upgrade(track->name.str(), *rules, false)) << track->name.str();
            return;
        }
    }
    ADD_FAILURE() << "every track is bought";
}

TEST(AdvisorPlayTest, EachSuggestionOpensItsScreenAndACollectedBuildingIsNoLongerSuggested)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    Engine::SceneObject* widget = client.Find("VillageScreen/Advisor");
    ASSERT_NE(widget, nullptr);
    auto* advisor = widget->GetComponent<QuarrinHelpfulSuggestions>();
    ASSERT_NE(advisor, nullptr);
    ASSERT_TRUE(client.RunUntil([&] { return advisor->Picked() != nullptr; })) << "the advisor runs by itself";

    // A new player has buildings ready; the first scroll is made a low one, which suits any party.
    auto inventory = client.Systems()->GetSystem<Core::IInventoryManager>();
    const Core::InventoryRows scrolls = inventory->GetInstances(Core::GetID("Scroll"));
    ASSERT_FALSE(scrolls.empty());
    scrolls.front()->level = 1;
    inventory->Update(scrolls.front());

    ASSERT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Ready") != nullptr; }));
    using Make = std::function<std::unique_ptr<Scripts::IHelpfulThing>()>;
    const struct
    {
        const char* screen;
        Make make;
        std::function<void()> arrange;
        /// What the suggestion shows, looked at once its screen is open.
        std::function<void()> check = [] {};
    } CASES[] = {
        // While the portal is at its first level its upgrade is wanted whatever the player holds.
        {"AllBuildingUpgradesScreen", [] { return std::make_unique<Scripts::HelpfulPortalUpgrade>(); },
         [&]
         {
             Grant(*inventory, "BuildingUpgrade", "PortalStrongerDungeons", 1);
             SetUpgradeLevel(*inventory, "PortalStrongerDungeons", 1);
         },
         // A track bought while the list is open comes up in it, with every other upgrade owned, each card naming
         // its building.
         [&]
         {
             BuyAFirstTrack(*client.Systems());
             std::size_t owned = 0;
             for (const auto& building :
                  *client.Systems()->GetSystem<ModelBinding::SessionData>()->playerOwnedBuildingUpgrades.Value())
             {
                 owned += building->upgrades.size();
             }
             ASSERT_GT(owned, 0u);
             std::vector<Engine::SceneObject*> cards;
             ASSERT_TRUE(client.RunUntil(
                 [&]
                 {
                     cards = client.FindAll("AllBuildingUpgradesScreen/Window/Scroll/Upgrades/Upgrade");
                     return cards.size() == owned;
                 }))
                 << cards.size() << " cards for " << owned << " upgrades";
             for (const Engine::SceneObject* card : cards)
             {
                 const Engine::SceneObject* name = card->FindChild("Building");
                 const auto* label = name != nullptr ? name->GetComponent<Engine::UILabel>() : nullptr;
                 ASSERT_NE(label, nullptr);
                 EXPECT_FALSE(label->Text().empty());
                 EXPECT_EQ(label->Text().find("TEXT ID"), std::string::npos) << label->Text();
             }
             client.Frames(3);
             client.Shot("upgrades");
             // The purchase completed an objective, whose popup waits behind the list.
             ASSERT_TRUE(client.Tap("AllBuildingUpgradesScreen/Window/Close"));
             ASSERT_TRUE(client.RunUntilScreen("ObjectiveCompletePopup"));
             client.CloseCelebrations();
         }},
        {"PortalScreen", [] { return std::make_unique<Scripts::HelpfulPortal>(); }, [] {}},
        // Rich, with an upgraded portal and no scroll that suits the party: a scroll is worth buying.
        {"VillageStoresScreen", [] { return std::make_unique<Scripts::HelpfulScrollPurchase>(); },
         [&]
         {
             Grant(*inventory, "Currency", "Coins", 20000);
             SetUpgradeLevel(*inventory, "PortalStrongerDungeons", 2);
             for (const Core::InventoryRow& scroll : inventory->GetInstances(Core::GetID("Scroll")))
             {
                 scroll->level = 40;
                 inventory->Update(scroll);
             }
         }},
        // The hut's upgrade at its first step, behind the portal's, with its next level paid for and the party
        // above it.
        {"AllBuildingUpgradesScreen", [] { return std::make_unique<Scripts::HelpfulMonsterHutUpgrade>(); },
         [&]
         {
             Core::InventoryRow hut;
             if (!inventory->GetUniqueInstance(Core::GetID("BuildingUpgrade"), Core::GetID("MonsterHutCombineLevel"),
                                               hut))
             {
                 Grant(*inventory, "BuildingUpgrade", "MonsterHutCombineLevel", 1);
             }
             SetUpgradeLevel(*inventory, "MonsterHutCombineLevel", 0);
             SetUpgradeLevel(*inventory, "PortalStrongerDungeons", 2);
         }},
        // Rich enough for the head-hunter's first leader, whom the player has not hired.
        {"VillageStoresScreen", [] { return std::make_unique<Scripts::HelpfulLeaderPurchase>(); }, [] {},
         [&]
         {
             auto* stores = client.Find("VillageStoresScreen")->GetComponent<Scripts::VillageStoresScreen>();
             ASSERT_NE(stores, nullptr);
             EXPECT_EQ(stores->selectedIndex(), 1) << "the head-hunter's tab";
         }},
        // A monster taken out of the first leader's party, which leaves it room.
        {"PlayerEquipScreen", [] { return std::make_unique<Scripts::HelpfulEntities>(); },
         [&]
         {
             auto entities = client.Systems()->GetSystem<Core::IEntityManager>();
             auto session = client.Systems()->GetSystem<ModelBinding::SessionData>();
             for (const Core::EntityPtr& entity : *session->playerOwnedEntities.Value())
             {
                 if (const Core::EntityPtr leader = entity->EquippedBy();
                     leader != nullptr && entity->GetData()->name.str() == "Sproutling")
                 {
                     entities->UnEquip(*leader, *entity);
                     return;
                 }
             }
             ADD_FAILURE() << "the first leader carries a Sproutling";
         }},
        // The first leader taken off the player: the leader to place is shown, not one already placed.
        {"PlayerEquipScreen", [] { return std::make_unique<Scripts::HelpfulEntities>(); },
         [&]
         {
             const Core::EntityPtr player =
                 client.Systems()->GetSystem<ModelBinding::SessionData>()->playerLoadout.Value();
             for (const Core::EntityPtr& leader : player->AllEquipment())
             {
                 client.Systems()->GetSystem<Core::IEntityManager>()->UnEquip(*player, *leader);
             }
         },
         [&]
         {
             const auto* entities = dynamic_cast<Scripts::HelpfulEntities*>(advisor->Picked());
             ASSERT_NE(entities, nullptr);
             EXPECT_EQ(entities->Kind(), Scripts::HelpfulEntities::HelpfulEntityType::EquipLeader);
             ASSERT_NE(entities->Shown(), nullptr);
             EXPECT_EQ(entities->Shown()->EquippedBy(), nullptr);
         }},
        // An egg to open: its question comes up, and is answered as a player would.
        {"ChoiceScreen", [] { return std::make_unique<Scripts::HelpfulChoiceBox>(); },
         [&] { Grant(*inventory, "ChoiceBox", "MonsterEgg", 1); },
         [&]
         {
             const std::vector<Engine::SceneObject*> options = client.FindAll("ChoiceScreen/Window/Choices/Choice");
             ASSERT_FALSE(options.empty());
             ASSERT_TRUE(client.Press(*options.front()));
             ASSERT_TRUE(client.Tap("ChoiceScreen/Window/Accept"));
             client.CloseCelebrations();
         }},
        // A player who still carries the name the server gives at the first start.
        {"UsernameInputScreen", [] { return std::make_unique<Scripts::HelpfulNameChange>(); },
         [&]
         {
             auto user = std::make_shared<Shared::DTO::UserDTO>();
             user->userId = client.Systems()->GetSystem<Core::IConnectionManager>()->storageData().userId.Value();
             user->userName = "user_4711";
             client.Systems()->GetSystem<Core::IUserManager>()->UpdateUser(user);
         }},
        {"AllBuildingCollectionsScreen", [] { return std::make_unique<Scripts::HelpfulBuildingCollection>(); }, [] {}},
        {"AllCollectionsAndStoreRefreshScreen",
         [] { return std::make_unique<Scripts::HelpfulBuildingNextCollection>(); }, [] {}},
        // The entry paid for, and players to challenge: the weekly board opens on the first Monday of the year, and
        // the clock starts on the first of January.
        {"PVPScreen", [] { return std::make_unique<Scripts::HelpfulPvPChallenge>(); },
         [&]
         {
             Grant(*inventory, "Currency", "Coins", 500);
             client.Wait(4 * 24 * 3600 + 3600);
             client.CloseCelebrations();
         }},
    };
    auto screens = client.Systems()->GetSystem<Scripts::IScreenManager>();
    for (const auto& [screen, make, arrange, check] : CASES)
    {
        SCOPED_TRACE(screen);
        arrange();
        client.Frames(2);
        ASSERT_TRUE(Suggests(client, *advisor, make()));
        ASSERT_TRUE(client.Tap("VillageScreen/Advisor"));
        ASSERT_TRUE(client.RunUntilScreen(screen)) << client.DescribeState();
        check();
        screens->GetLayer({})->PopAllScreensAbove<Scripts::VillageScreen>(false);
        ASSERT_TRUE(client.RunUntil(
            [&]
            {
                // The rewards of a finished standing come up once the PvP screen has asked for the boards.
                if (client.ScreenOnTop("LeaderboardRewardPopup"))
                {
                    client.Tap("LeaderboardRewardPopup/Window/Close");
                }

                return client.InVillage() && client.ScreenOnTop("VillageScreen");
            }))
            << client.DescribeState();
    }

    // The coin press, collected as a player collects in the village, is no longer the building suggested, whichever
    // ready building the shuffle shows.
    ASSERT_TRUE(client.Tap("CoinPressSign/Body/Content/Ready"));
    if (client.RunUntil([&] { return client.ScreenOnTop("RecentRewardsCollectionPopup"); }, 120))
    {
        ASSERT_TRUE(client.Tap("RecentRewardsCollectionPopup/Strip/Close"));
    }
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage() && client.ScreenOnTop("VillageScreen"); }));
    for (int run = 0; run < 12; ++run)
    {
        if (!Suggests(client, *advisor, std::make_unique<Scripts::HelpfulBuildingCollection>()))
        {
            continue;
        }
        const std::optional<Core::Value> shown = (*advisor->modelContext.Get())["Instance"];
        ASSERT_TRUE(shown.has_value());
        const auto building = shown->GetObject<Core::BuildingInstance>();
        ASSERT_NE(building, nullptr);
        EXPECT_NE(building->DefinitionName(), "CoinPress");
    }
}

} // namespace
