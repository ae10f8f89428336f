/*
 * Plays the box feature through its screens on one offline client: two boxes are put straight into
 * the inventory, the village's button opens the chooser, and one box is opened and its gift taken.
 * The helpers read the inventory and the current stage from the client's systems, so the steps are
 * checked both on screen and in the state beneath. Each step starts from the screen the one before
 * it left, which is why most waits are assertions that end the test.
 */
#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Stages/BoxOpenStage.h"
#include "Scripts/Stages/StageManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

// Serves both as the screen's name and as the first part of the object paths searched under it.
constexpr const char* CHOOSER = "ItemSelectionPopupScreen";

std::size_t BoxesHeld(const PlayClient& client)
{
    // Counts instances and not amounts: two boxes added one at a time are expected to count as 2.
    return client.Systems()->GetSystem<Core::IInventoryManager>()->GetInstances(Core::Data::Consts::ChoiceBox).size();
}

bool OnBoxStage(const PlayClient& client)
{
    // The cast gives null for a stage of another type and for no stage at all, so both count as
    // not being on the box stage.
    return dynamic_cast<Scripts::BoxOpenStage*>(
               client.Systems()->GetSystem<Scripts::IStageManager>()->GetCurrentStage()) != nullptr;
}

// The village's box button shows the player's boxes on the box stage; a tap on one opens it, its gift is chosen
// on the choice screen and the box leaves the list; back leaves the chooser be, and closing it brings the village
// back.
TEST(BoxOpeningPlayTest, ABoxTappedInTheVillagesChooserOpensOnTheBoxStageAndClosingItReturnsToTheVillage)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    {
        auto inventory = client.Systems()->GetSystem<Core::IInventoryManager>();
        // Held in a named local so that it lasts through both adds; as a temporary it would end
        // with its own statement.
        const Core::InventoryContext scope = inventory->GetContext();
        Core::ContextContainer context;
        for (int i = 0; i < 2; ++i)
        {
            Core::Data::Obtainable egg(Core::Data::Consts::ChoiceBox, Core::GetID("MonsterEgg"), 1);
            inventory->Add(egg, context);
        }
    }
    // The result is dropped here; the wait for two shown items further down covers the time the
    // views need.
    static_cast<void>(client.Systems()->GetSystem<ModelBinding::SessionData>()->UpdateInventoryScriptables());
    ASSERT_EQ(BoxesHeld(client), 2U);

    client.Shot("village-boxes");
    ASSERT_TRUE(client.Tap("VillageScreen/Merges/Boxes"));
    ASSERT_TRUE(client.RunUntilScreen(CHOOSER)) << client.DescribeState();
    EXPECT_TRUE(OnBoxStage(client));
    const auto boxesShown = [&] { return client.FindAll(std::string(CHOOSER) + "/Window/Items/Item").size(); };
    // The chooser can be on top before its items exist, so the count is waited for and not read
    // once.
    ASSERT_TRUE(client.RunUntil([&] { return boxesShown() == 2; })) << boxesShown();
    client.Frames(30);
    client.Shot("box-chooser");

    // A back press closes the chooser as its close button does, the box stage with it.
    client.PressBack();
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage() && client.ScreenOnTop("VillageScreen"); }))
        << client.DescribeState();
    EXPECT_FALSE(OnBoxStage(client));
    ASSERT_TRUE(client.Tap("VillageScreen/Merges/Boxes"));
    ASSERT_TRUE(client.RunUntilScreen(CHOOSER)) << client.DescribeState();
    ASSERT_TRUE(client.RunUntil([&] { return boxesShown() == 2; })) << boxesShown();
    client.Frames(30);

    // Taking the front is valid because the wait above has just seen two items.
    ASSERT_TRUE(client.Press(*client.FindAll(std::string(CHOOSER) + "/Window/Items/Item").front()));
    ASSERT_TRUE(client.RunUntilScreen("ChoiceScreen")) << client.DescribeState();
    EXPECT_TRUE(OnBoxStage(client));
    client.Frames(30);
    client.Shot("box-choice");
    const std::vector<Engine::SceneObject*> options = client.FindAll("ChoiceScreen/Window/Choices/Choice");
    ASSERT_FALSE(options.empty());
    ASSERT_TRUE(client.Press(*options.front()));
    ASSERT_TRUE(client.Tap("ChoiceScreen/Window/Accept"));
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntilScreen(CHOOSER)) << client.DescribeState();
    EXPECT_EQ(BoxesHeld(client), 1U);
    // The inventory must already hold one box here, while the list on screen is given frames to
    // catch up.
    EXPECT_TRUE(client.RunUntil([&] { return boxesShown() == 1; })) << boxesShown();
    EXPECT_TRUE(OnBoxStage(client));

    ASSERT_TRUE(client.Tap(std::string(CHOOSER) + "/Window/Close"));
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage() && client.ScreenOnTop("VillageScreen"); }))
        << client.DescribeState();
}

} // namespace
