/*
 * Builds a screen from a template and follows an inventory change from the session through a
 * shared variable and the screen's model context into the item labels. The fixture puts the
 * variable database, a player and the template in place; the test then grants a resource, runs the
 * session's update and pumps frames until the labels change. A callback on the context's "Items"
 * key copies the label texts at that moment, so the test can tell whether the labels were already
 * up to date when the key was announced.
 */
#include <gtest/gtest.h>

#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/Variables/GameObjectVariables.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/UITypes.h"

namespace
{

using EngineLib::ScriptableVariableDatabase;
using Testing::InventoryWorld;

// A purse screen with no code of its own: the player's inventory, as display data, one label per item.
const char* const PURSE = R"(<Object name="Purse">
  <ModelContext/>
  <InjectScriptableVariableIntoModelContext m_modelContext="#">
    <m_variables><KeyToVariable key="Items" variable="playerInventory"/></m_variables>
  </InjectScriptableVariableIntoModelContext>
  <Object name="List">
    <UICollection m_template="#List/Item"/>
    <UIModelContextCollectionView m_key="Items" m_uiCollection="#List"/>
    <Object name="Item" active="false">
      <ModelContext/>
      <Object name="Amount"><UILabel/><UIModelLabelView m_key="Amount" labelComponent="#List/Item/Amount"/></Object>
    </Object>
  </Object>
</Object>)";

class ModelViewsTest : public ::testing::Test
{
protected:
    // The steps build on each other: the database holding the variable is loaded before
    // SharedLookup is asked for, and the library has that lookup before it instantiates the screen
    // that names playerInventory.
    ModelViewsTest()
    {
        ScriptableVariableDatabase::LoadInstance(
            std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{inventory}));
        world.Package("Gold", {{"aesthetic", "Coin"}});
        world.entities.world.StartNewPlayer();
        library.SetSharedVariables(ScriptableVariableDatabase::SharedLookup());
        library.AddSource("screens/purse", PURSE);
        purse = &library.Get("screens/purse")->Instantiate(world.scenes.ActiveScene());
        list = purse->FindChild("List");
    }
    // The instance is static and would outlive the fixture, so it is cleared for the next test.
    ~ModelViewsTest() override { ScriptableVariableDatabase::LoadInstance(nullptr); }

    /// The texts of the item labels, in the list's order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        const auto* collection = list->GetComponent<Scripts::UICollection>();
        for (int i = 0; i < collection->Length(); ++i)
        {
            texts.push_back((*collection)[i]->FindChild("Amount")->GetComponent<Engine::UILabel>()->Text());
        }
        return texts;
    }

    std::shared_ptr<ModelBinding::ObtainableListVariable> inventory =
        std::make_shared<ModelBinding::ObtainableListVariable>("playerInventory");
    Testing::ConversionWorld world;
    Engine::TemplateLibrary library{Scripts::GameComponentRegistry()};
    // Neither pointer owns its object: the screen lives in the active scene of world.scenes.
    Engine::SceneObject* purse = nullptr;
    Engine::SceneObject* list = nullptr;
};

} // namespace

TEST_F(ModelViewsTest, AnInventoryChangeReachesALabelThroughVariableConversionAndContextWithinOneFlush)
{
    world.entities.world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {40});
    world.Wait(world.session->UpdateInventoryScriptables());
    auto* context = purse->GetComponent<EngineLib::ModelContext>();
    std::vector<std::string> heardWith;
    // Overwritten at each call, so heardWith holds the labels as they were at the latest
    // announcement.
    context->RegisterForKeyChanged("Items",
                                   {this, 1, [&](const EngineLib::BlackboardValueEventData&) { heardWith = Shown(); }});
    // Stops at the first label, and gives up after 20 frames so that a lost change fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 20 && Shown().empty(); ++i)
    {
        world.frames.Frame();
        Core::MainThreadContext::RunPending();
    }
    ASSERT_FALSE(Shown().empty());
    const std::vector<std::string> first = Shown();
    EXPECT_NE(std::find(first.begin(), first.end(), "40"), first.end());
    // Heard after the list's own view in the flush that carried the list: the labels already show it.
    EXPECT_EQ(heardWith, first);

    // The next change: the context's flush that tells of the new list is the one whose end shows it.
    world.entities.world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::WOOD, {7});
    world.Wait(world.session->UpdateInventoryScriptables());
    // Wood is a new row beside the gold, so the wait is for a change in the number of labels, not
    // in a text.
    for (int i = 0; i < 20 && Shown().size() == first.size(); ++i)
    {
        world.frames.Frame();
        Core::MainThreadContext::RunPending();
    }
    EXPECT_EQ(Shown().size(), first.size() + 1);
    const std::vector<std::string> second = Shown();
    EXPECT_NE(std::find(second.begin(), second.end(), "7"), second.end());
    EXPECT_EQ(heardWith, second);
}
