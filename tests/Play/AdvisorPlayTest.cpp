#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "Play/PlayClient.h"
#include "Scripts/Advisor/HelpfulThings.h"
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "Support/TempFolder.h"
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
    advisor.Execute();
    EXPECT_TRUE(client.RunUntil([&] { return !advisor.Running(); }));
    return advisor.Picked() != nullptr;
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
    const struct
    {
        const char* screen;
        std::function<std::unique_ptr<Scripts::IHelpfulThing>()> make;
    } CASES[] = {
        {"PortalScreen", [] { return std::make_unique<Scripts::HelpfulPortal>(); }},
        {"AllBuildingCollectionsScreen", [] { return std::make_unique<Scripts::HelpfulBuildingCollection>(); }},
        {"AllCollectionsAndStoreRefreshScreen",
         [] { return std::make_unique<Scripts::HelpfulBuildingNextCollection>(); }},
    };
    for (const auto& [screen, make] : CASES)
    {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(Suggests(client, *advisor, make()));
        ASSERT_TRUE(client.Tap("VillageScreen/Advisor"));
        ASSERT_TRUE(client.RunUntilScreen(screen)) << client.DescribeState();
        ASSERT_TRUE(client.Tap(std::string(screen) + "/Window/Close"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage() && client.ScreenOnTop("VillageScreen"); }));
    }

    // The coin press, collected as a player collects in the village, is no longer the building suggested, whichever
    // ready building the shuffle shows.
    ASSERT_TRUE(client.Tap("VillageStage/CoinPress"));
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
