/*
 * Checks how a tab controller turns a list of categories into a row of tabs and keeps one of them
 * selected. The fixture wires a controller to a collection and an owner context, then enables it,
 * which maps the categories and selects the default. From there a click or a variable's change
 * event leads to three visible results: the "Selected" flags on the tabs, "SelectedIndex" on the
 * owner, and the clicked event. The last test gets the same wiring from a template instead of
 * code.
 */
#include <gtest/gtest.h>

#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Scripts/UI/Tabs/UITabController.h"

using Scripts::UITabController;

namespace
{

// The inactive child "Tab" is the model the collection makes its items from. It carries a button
// to click and a context that receives the category's values; the tests use both.
const std::map<std::string, std::string> TEMPLATES{
    {"tests/tabrow", R"(<Object name="Row">
  <UICollection m_template="#Tab"/>
  <Object name="Tab" active="false"><UIButton/><ModelContext/></Object>
</Object>)"},
};

// Makes a look with a single entry. Its key "Text" turns up as a value in the mapped tab's
// context, which is how the tests tell the tabs apart.
std::shared_ptr<EngineLib::AestheticData> Look(const std::string& text)
{
    auto look = std::make_shared<EngineLib::AestheticData>();
    EngineLib::AestheticData::KeyValuePair entry;
    entry.key = "Text";
    entry.value = text;
    look->m_data.push_back(entry);
    return look;
}

class TabControllerTest : public ::testing::Test
{
protected:
    TabControllerTest()
    {
        Engine::Scene& scene = world.stage.app.Scenes().ActiveScene();
        Engine::SceneObject& row = world.library.Get("tests/tabrow")->Instantiate(scene);
        Engine::SceneObject& host = scene.CreateObject("Tabs");
        // The host stays inactive while its components are added and filled, so the controller is
        // first enabled with its categories, default and listener complete.
        host.SetActive(false);
        owner = &host.AddComponent<EngineLib::ModelContext>();
        tabs = &host.AddComponent<UITabController>();
        tabs->m_uiCollection = row.GetComponent<Scripts::UICollection>()->HandleAs<Scripts::UICollection>();
        tabs->m_setDataTo = owner->HandleAs<EngineLib::ModelContext>();
        for (const char* text : {"Heroes", "Items", "Quests"})
        {
            UITabController::CategoryData category;
            category.aesthetic = Look(text);
            // Each category gets a variable of its own, so a test can fire the change event of one
            // tab without the others.
            category.data.value = std::make_shared<EngineLib::BoolScriptableVariable>(std::string("tab.") + text);
            tabs->m_variables.push_back(category);
        }
        // The default is named by its look, not by an index: taking the look of category 1 makes
        // "Items" the tab to open on.
        tabs->m_defaultCategory = tabs->m_variables[1].aesthetic;
        // Added before the host is activated, so the opening selection is recorded too. The text
        // is read from the tab's context during the event, so a tab has to be mapped before it is
        // announced.
        tabs->onTabClickedEvent.Add([this](const UITabController::CategoryData&, int index)
                                    { raised.push_back({Testing::Text((*Context(index))["Text"]), index}); });
        host.SetActive(true);
        world.Frames(2);
    }

    Engine::SceneObject* Tab(int index) const { return (*tabs->m_uiCollection.Get())[index]; }
    EngineLib::ModelContext* Context(int index) const { return Tab(index)->GetComponent<EngineLib::ModelContext>(); }
    /// The "Selected" flags of the tabs as "1" (true), "0" (false) or "-" (absent).
    std::string Flags() const
    {
        std::string flags;
        for (int i = 0; i < tabs->m_uiCollection.Get()->Length(); ++i)
        {
            const std::optional<Core::Value> value = (*Context(i))["Selected"];
            // Absence is tested first because Text gives "" for a missing value, which would
            // otherwise count as '0'. With three tabs, "-01" means the first was never flagged,
            // the second was deselected and the third is selected.
            flags += !value.has_value() ? '-' : Testing::Text(value) == "True" ? '1' : '0';
        }
        return flags;
    }
    // The index last written to the owner's context, or -1 when the value is absent, as after
    // ClearValue.
    int Written() const
    {
        const std::optional<Core::Value> value = (*owner)["SelectedIndex"];
        return value.has_value() ? std::stoi(Testing::Text(value)) : -1;
    }

    // Built before the constructor's body runs, which already instantiates the row from this
    // world's library.
    Testing::ScreenWorld world{TEMPLATES};
    EngineLib::ModelContext* owner = nullptr;
    UITabController* tabs = nullptr;
    std::vector<std::pair<std::string, int>> raised;
};

} // namespace

TEST_F(TabControllerTest, TapsMoveTheSelectionAndOnlyANewTabIsAnnounced)
{
    // Enabling selected the default category.
    EXPECT_EQ(Flags(), "-1-");
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, int>>{{"Items", 1}}));
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(Testing::Text((*Context(2))["Text"]), "Quests");

    struct Step
    {
        int tap;
        std::string flags;
        int announced; // the index told to the owner, -1 for none
    };
    // The steps build on each other, starting from "-1-". Tapping tab 2 clears tab 1 and marks tab
    // 2, giving "-01"; tab 0 keeps no flag until it is tapped itself, which gives "100".
    const Step steps[] = {
        {1, "-1-", -1}, // the selected tab again: nothing
        {2, "-01", 2},
        {0, "100", 0},
        {0, "100", -1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.tap);
        raised.clear();
        // With the old value gone, Written() gives -1 unless this very tap writes the index again.
        owner->ClearValue("SelectedIndex");
        Tab(step.tap)->GetComponent<Engine::UIButton>()->onClick.Invoke();
        EXPECT_EQ(Flags(), step.flags);
        EXPECT_EQ(tabs->selectedIndex, step.announced >= 0 ? step.announced : tabs->selectedIndex);
        if (step.announced < 0)
        {
            EXPECT_TRUE(raised.empty());
            EXPECT_EQ(Written(), -1);
        }
        else
        {
            // An ASSERT, since the next line reads the first element.
            ASSERT_EQ(raised.size(), 1U);
            EXPECT_EQ(raised[0].second, step.announced);
            EXPECT_EQ(Written(), step.announced);
        }
    }

    // An empty list changes nothing.
    raised.clear();
    tabs->Setup({});
    EXPECT_EQ(Flags(), "100");
    EXPECT_TRUE(raised.empty());
}

TEST_F(TabControllerTest, ChangesInOneFrameRebuildOnceAndThenAreIgnoredUntilTheNextSetup)
{
    raised.clear();
    // Two changes before any frame runs must lead to a single rebuild. It announces the default
    // tab once, where a rebuild per change would record two entries.
    tabs->m_variables[0].data.value->InvokeChangeEvent();
    tabs->m_variables[2].data.value->InvokeChangeEvent();
    world.Frames(2);
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, int>>{{"Items", 1}}));
    // The rebuild mapped the tabs afresh, the chosen one marked again; each button carries the handler once again.
    EXPECT_EQ(Flags(), "-1-");
    raised.clear();
    // If the rebuild had added its click handler on top of the old one, this single click would be
    // recorded twice.
    Tab(2)->GetComponent<Engine::UIButton>()->onClick.Invoke();
    EXPECT_EQ(raised, (std::vector<std::pair<std::string, int>>{{"Quests", 2}}));

    raised.clear();
    // This variable did not fire in the first round and is ignored all the same, so the rebuild
    // ended the listening for it too, not just for the two that had changed.
    tabs->m_variables[1].data.value->InvokeChangeEvent();
    world.Frames(2);
    EXPECT_TRUE(raised.empty());

    // Re-enabled, it listens again; a selection past the list is not announced.
    tabs->Object().SetActive(false);
    tabs->Object().SetActive(true);
    // Index 7 lies past the three tabs. The rebuild still writes it to the owner, as Written()
    // shows, but there is no such tab to raise the event for.
    tabs->selectedIndex = 7;
    raised.clear();
    tabs->m_variables[0].data.value->InvokeChangeEvent();
    world.Frames(2);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Written(), 7);
}

TEST(TabControllerTemplateTest, ATemplateNamesEachTabsLookItsExtraValuesAndTheTabToOpenOn)
{
    // "#" points the controller at the collection on its own object, and "#Tab" names the child
    // used as the model. The first category adds a shared variable and extra context values; the
    // second has only its look, which is also the default.
    Testing::ScreenWorld world{{{"tests/tablooks", R"(<Object name="Row">
  <UICollection m_template="#Tab"/>
  <UITabController m_uiCollection="#" m_defaultCategory="aesthetic/inventoryleaderstablook">
    <m_variables>
      <CategoryData aesthetic="aesthetic/inventoryunitstablook" data="playerUnits">
        <context><item key="Name" value="First"/><item key="Count">12</item></context>
      </CategoryData>
      <CategoryData aesthetic="aesthetic/inventoryleaderstablook"/>
    </m_variables>
  </UITabController>
  <Object name="Tab" active="false"><UIButton/><ModelContext/></Object>
</Object>)"}}};
    Engine::SceneObject& row = world.library.Get("tests/tablooks")->Instantiate(world.stage.app.Scenes().ActiveScene());
    world.Frames(2);
    auto* tabs = row.GetComponent<UITabController>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->m_uiCollection.Get()->Length(), 2);
    EXPECT_EQ(tabs->selectedIndex, 1);
    // The expected "locNameId" and "Selected" text of each tab. The first was never selected, so
    // its flag is absent and reads as "".
    const std::pair<const char*, const char*> shown[] = {{"InventoryUnits", ""}, {"InventoryLeaders", "True"}};
    for (int i = 0; i < 2; ++i)
    {
        const auto& context = *(*tabs->m_uiCollection.Get())[i]->GetComponent<EngineLib::ModelContext>();
        EXPECT_EQ(Testing::Text(context["locNameId"]), shown[i].first);
        EXPECT_EQ(Testing::Text(context["Selected"]), shown[i].second);
    }
    const auto& first = *(*tabs->m_uiCollection.Get())[0]->GetComponent<EngineLib::ModelContext>();
    EXPECT_EQ(Testing::Text(first["Name"]), "First");
    // This item's value is written as the element's content instead of an attribute, and must
    // arrive just the same.
    EXPECT_EQ(Testing::Text(first["Count"]), "12");
    // Extra values stay with their own category: the second tab must not pick up the first one's
    // "Name".
    EXPECT_FALSE((*(*tabs->m_uiCollection.Get())[1]->GetComponent<EngineLib::ModelContext>())["Name"].has_value());

    // The category's list is the shared variable of that name, and a change of it rebuilds the row.
    std::shared_ptr<EngineLib::ScriptableVariableBase> units;
    ASSERT_TRUE(EngineLib::ScriptableVariableDatabase::TryGetVariableObject("playerUnits", units));
    EXPECT_EQ(tabs->m_variables[0].data.value, units);
    // A category without a data attribute has no variable at all, so code that reads it has to
    // allow for null.
    EXPECT_EQ(tabs->m_variables[1].data.value, nullptr);
    // The counter is attached after the opening selection, so the one call it sees comes from the
    // rebuild.
    int told = 0;
    tabs->onTabClickedEvent.Add([&told](const UITabController::CategoryData&, int) { ++told; });
    units->InvokeChangeEvent();
    world.Frames(2);
    EXPECT_EQ(told, 1);
}
