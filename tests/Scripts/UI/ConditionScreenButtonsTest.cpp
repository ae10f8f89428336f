/*
 * Checks two kinds of button that push screens depending on named player conditions: one walks a
 * list of condition and screen pairs, the other opens a menu. The handlers are called directly,
 * frames run until the pushes are done, and the names on the default layer are compared from
 * bottom to top. In the player set up here "Open" holds and "Closed" fails.
 */
#include <gtest/gtest.h>

#include "ModelBinding/Session/SessionData.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenPushing/ConditionScreenButtons.h"
#include "Scripts/UI/ScreenWorld.h"

using Scripts::PushScreenOnCondition;
using Scripts::UIPushMenuScreenButton;

namespace
{

// Menu screens of distinct classes: a menu button compares the top screen's class with its menu's.
const std::map<std::string, std::string> TEMPLATES{
    {"screens/shopmenu", R"(<Object name="ShopMenu"><UIPanel/><ModelContext/>
  <LoadingScreen><m_tags><Tag>menu_screen</Tag></m_tags></LoadingScreen></Object>)"},
    {"screens/mapmenu", R"(<Object name="MapMenu"><UIPanel/><ModelContext/>
  <AlertScreen><m_tags><Tag>menu_screen</Tag></m_tags></AlertScreen></Object>)"},
    {"screens/village", R"(<Object name="Village"><UIPanel/><ModelContext/><UIScreen/></Object>)"},
    {"screens/first", R"(<Object name="First"><UIPanel/><ModelContext/><UIScreen/></Object>)"},
    {"screens/third", R"(<Object name="Third"><UIPanel/><ModelContext/><UIScreen/></Object>)"},
};

class ConditionScreenButtonsTest : public ::testing::Test
{
protected:
    // Every call creates a new object, so no state passes from one click to the next. An empty
    // condition lets the click through.
    UIPushMenuScreenButton& MenuButton(const char* address, std::string condition = {})
    {
        Engine::SceneObject& object = world.stage.app.Scenes().ActiveScene().CreateObject(address);
        auto& button = object.AddComponent<UIPushMenuScreenButton>();
        button._uiScreen = Engine::TemplateRef(&world.library, address);
        button.m_pushScreenCondition = std::move(condition);
        return button;
    }

    std::vector<std::string> Stacked()
    {
        std::vector<Scripts::UIScreen*> screens;
        std::vector<std::string> names;
        for (Scripts::UIScreen* screen : world.Layer().GetScreens(screens, nullptr))
        {
            names.push_back(screen->Object().Name());
        }
        return names;
    }

    // The player conditions are built on the world's systems, so world has to be declared first.
    Testing::ScreenWorld world{TEMPLATES};
    Testing::PlayerConditions player{*world.systems};
};

} // namespace

// The failing pair sits in the middle: First and Third without Village shows that a failed
// condition skips its own pair and does not stop the ones after it.
TEST_F(ConditionScreenButtonsTest, EveryPairWhoseConditionHoldsPushesItsScreenInOrder)
{
    Engine::SceneObject& object = world.stage.app.Scenes().ActiveScene().CreateObject("Button");
    auto& button = object.AddComponent<PushScreenOnCondition>();
    button.conditionScreens.resize(3);
    const char* pairs[3][2] = {{"Open", "First"}, {"Closed", "Village"}, {"Open", "Third"}};
    for (size_t i = 0; i < 3; ++i)
    {
        button.conditionScreens[i].condition = pairs[i][0];
        button.conditionScreens[i].screenTemplate = pairs[i][1];
    }
    button.OnButtonPress();
    world.Frames(8);
    EXPECT_EQ(Stacked(), (std::vector<std::string>{"First", "Third"}));
}

// Village has no menu_screen tag and is stacked over, while ShopMenu has it and gives way to
// MapMenu, so the stack stays at two screens.
TEST_F(ConditionScreenButtonsTest, AMenuButtonReplacesAMenuStacksOverAnythingElseAndLeavesItsOwnMenuAlone)
{
    world.Layer().PushScreen(std::string("Village"));
    world.Frames(5);
    MenuButton("screens/shopmenu").OnClick();
    world.Frames(5);
    EXPECT_EQ(Stacked(), (std::vector<std::string>{"Village", "ShopMenu"}));

    // Its own menu on top: nothing, even with a condition that fails.
    MenuButton("screens/shopmenu", "Closed").OnClick();
    world.Frames(5);
    EXPECT_EQ(Stacked(), (std::vector<std::string>{"Village", "ShopMenu"}));

    MenuButton("screens/mapmenu").OnClick();
    world.Frames(5);
    EXPECT_EQ(Stacked(), (std::vector<std::string>{"Village", "MapMenu"}));
}

// A failed condition pushes a screen that explains it, with "Passed" set to False in its context,
// and the menu itself does not open.
TEST_F(ConditionScreenButtonsTest, ALockedMenuShowsTheFailedConditionAndKeepsTheCurrentScreen)
{
    world.Layer().PushScreen(std::string("Village"));
    world.Frames(5);
    MenuButton("screens/mapmenu", "Closed").OnClick();
    world.Frames(10);
    ASSERT_EQ(Stacked(), (std::vector<std::string>{"Village", "ConditionFailedScreen"}));
    EXPECT_EQ(Testing::Text((*world.Layer().GetTop()->modelContext())["Passed"]), "False");

    // The explaining screen is no menu, so the menu now allowed is stacked on top of it as a third
    // screen instead of replacing it.
    MenuButton("screens/mapmenu", "Open").OnClick();
    world.Frames(5);
    EXPECT_EQ(Stacked(), (std::vector<std::string>{"Village", "ConditionFailedScreen", "MapMenu"}));
}
