/*
 * Checks a button that hands a model context on when it is tapped or held. A tap passes the source
 * to an observer and to a variable, then pushes a screen if a condition holds; a hold fills a
 * sprite and sets a second variable on completion. The fixture wires the source, observer,
 * receiver and variables together once, so a test only has to press the button and read the far
 * ends. Frames of fixed length make the hold times predictable.
 */
#include <gtest/gtest.h>

#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/UI/ModelViews/UIModelControllerButton.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"

using EngineLib::ModelContext;
using EngineLib::ScriptableVariableDatabase;
using Scripts::UIModelControllerButton;

namespace
{

const std::map<std::string, std::string> TEMPLATES{
    {"screens/village", R"(<Object name="Village"><UIPanel/><ModelContext/><UIScreen/></Object>)"},
    {"screens/detail", R"(<Object name="Detail"><UIPanel/><ModelContext/><UIScreen/></Object>)"},
};

class ModelControllerButtonTest : public ::testing::Test
{
protected:
    // The variable database is process-wide, so it is loaded before the button is wired and
    // emptied in the destructor. The tapped and held variables are initialised where they are
    // declared and so exist before this body runs.
    ModelControllerButtonTest()
    {
        ScriptableVariableDatabase::LoadInstance(
            std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{tapped, held}));

        Engine::Scene& scene = world.stage.app.Scenes().ActiveScene();
        Engine::SceneObject& entry = scene.CreateObject("Entry");
        source = &entry.AddComponent<ModelContext>();
        source->SetValue("Name", "Ember");
        Engine::SceneObject& panel = scene.CreateObject("Panel");
        receiver = &panel.AddComponent<ModelContext>();
        observer = &panel.AddComponent<EngineLib::ModelContextObserver>();
        // Whatever the observer finds under the button's key "Name" lands in the receiver as
        // "Selected", so a tap should turn up there as "Ember".
        observer->PipeTo("Selected", receiver);

        auto& sprite = world.stage.Add<Engine::UISprite>("Button", {0, 0}, {200, 80}, &entry);
        button = &sprite.Object().AddComponent<UIModelControllerButton>();
        button->m_sourceValue = EngineLib::ModelContextInspectorValue(source);
        button->m_observer = observer->HandleAs<EngineLib::ModelContextObserver>();
        button->m_observerKey = "Name";
        button->m_screenTemplate = "Detail";
        button->m_onClickScriptableVariable = {"tapped", tapped};
        button->m_onHoldScriptableVariable = {"held", held};
        auto& fill = world.stage.Add<Engine::UISprite>("Fill", {0, 0}, {200, 10}, &sprite.Object());
        button->m_holdSprite = fill.HandleAs<Engine::UISprite>();
        world.Frames(2);
    }
    ~ModelControllerButtonTest() override { ScriptableVariableDatabase::LoadInstance(nullptr); }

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

    // Advances in steps of 0.05 seconds. The small margin absorbs rounding in the sum: 0.6 seconds
    // must take 12 frames, and without it a sum just short of 0.6 could add a thirteenth.
    void Hold(float seconds)
    {
        for (float held = 0.0F; held < seconds - 1e-4F; held += 0.05F)
        {
            world.stage.Frame(0.05F);
        }
    }

    // The world comes first because the player conditions are built on its systems, and it is
    // destroyed last, after everything that refers to it.
    Testing::ScreenWorld world{TEMPLATES};
    Testing::PlayerConditions player{*world.systems};
    std::shared_ptr<EngineLib::ModelContextVariable> tapped =
        std::make_shared<EngineLib::ModelContextVariable>("tapped");
    std::shared_ptr<EngineLib::ModelContextVariable> held = std::make_shared<EngineLib::ModelContextVariable>("held");
    ModelContext* source = nullptr;
    ModelContext* receiver = nullptr;
    EngineLib::ModelContextObserver* observer = nullptr;
    UIModelControllerButton* button = nullptr;
};

} // namespace

TEST_F(ModelControllerButtonTest, ATapHandsTheSourceOnAndPushesItsScreenOnlyWhenTheConditionHolds)
{
    const struct
    {
        const char* condition;
        std::vector<std::string> stacked;
    } cases[] = {
        {"Closed", {"ConditionFailedScreen"}},
        {"Open", {"ConditionFailedScreen", "Detail"}},
    };
    // Both cases share one world, so the stack grows: the failed condition's screen from the first
    // case still lies under Detail in the second.
    for (const auto& c : cases)
    {
        // The variable and the receiver are emptied first, so a result left by the previous case
        // cannot satisfy the checks below.
        tapped->SetContext(nullptr);
        receiver->ClearValues(true);
        button->m_pushScreenCondition = c.condition;
        button->OnClick();
        world.Frames(10);
        EXPECT_EQ(Stacked(), c.stacked) << c.condition;
        // The observer and the tap's variable follow the source either way.
        Core::Value selected;
        EXPECT_TRUE(receiver->SearchWithKey("Selected", selected)) << c.condition;
        EXPECT_EQ(selected, Core::Value("Ember"));
        EXPECT_EQ(tapped->Context(), source);
    }
    Core::Value name;
    // Detail is on top now, and finding Name there shows that the pushed screen received the
    // source's values.
    ASSERT_TRUE(world.Layer().GetTop()->modelContext()->SearchWithKey("Name", name));
    EXPECT_EQ(name, Core::Value("Ember"));
}

// Covers the three ways a hold can go: it completes, it runs down after an early release, or a
// drag ends it.
TEST_F(ModelControllerButtonTest, AHoldFillsAfterItsDelayCompletesOnceAndADragAcrossTheListCancelsIt)
{
    auto* fill = button->m_holdSprite.Get();
    button->OnPress(true, {});
    Hold(0.6F);
    // At 0.6 seconds the sprite is about half full and the variable still unset; the tolerance of
    // 0.06 allows for roughly one frame.
    EXPECT_NEAR(fill->FillAmount(), 0.5F, 0.06F);
    EXPECT_EQ(held->Context(), nullptr);
    // At 1.15 seconds in all the hold has completed: the variable has the source, the fill is back
    // at zero and the button counts as released although no release was sent.
    Hold(0.55F);
    EXPECT_EQ(held->Context(), source);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0F);
    EXPECT_FALSE(button->isPressed());

    // A drag start lets the timer run down at the rate it grew.
    button->OnPress(true, {});
    Hold(0.4F);
    // The timer falls as fast as it rose: 0.4 seconds up and 0.2 down leave about 0.2, so it is
    // neither cleared at once nor frozen.
    button->UnpressButton();
    Hold(0.2F);
    EXPECT_NEAR(button->holdTimer(), 0.2F, 0.06F);

    const struct
    {
        Scripts::Restriction restriction;
        glm::vec2 moved;
        bool cancelled;
    } drags[] = {
        {Scripts::Restriction::Vertical, {3.0F, 10.0F}, true},
        {Scripts::Restriction::Vertical, {10.0F, 3.0F}, false},
        {Scripts::Restriction::Horizontal, {10.0F, 3.0F}, true},
    };
    // The larger part of the movement decides. Under Vertical a drag of (3, 10) cancels and (10,
    // 3) does not, while under Horizontal the same (10, 3) cancels.
    for (const auto& d : drags)
    {
        // Clears the press and timer of the case before, so each drag is judged on a fresh press.
        button->ResetPressedState();
        button->restriction = d.restriction;
        button->OnPress(true, {});
        Engine::UIEventData drag;
        drag.totalDelta = d.moved;
        button->OnDrag(drag);
        world.stage.Frame(0.05F);
        EXPECT_EQ(button->isPressed(), !d.cancelled) << d.moved.x << "," << d.moved.y;
    }
}
