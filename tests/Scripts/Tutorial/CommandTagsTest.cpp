/*
 * Tests the registry that lists scene objects by command tag, and the tutorial graph tasks that
 * act on tagged objects. Tagged builds objects that enter the registry when they become active,
 * and RunGraph lets a small graph work on them for a few frames. The registry is reached through
 * static functions and is not part of the fixture, so the tests destroy their command-tagged
 * objects and run a frame before they end. The last two tests need no world: they check where a
 * pointer is placed and how tasks describe themselves.
 */
#include <functional>

#include <gtest/gtest.h>

#include "Engine/Graphs/Graph.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Graphs/GraphRun.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Tutorial/CommandTags.h"
#include "Scripts/Tutorial/TutorialTasks.h"
#include "Scripts/UI/ModelViews/UIModelControllerButton.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Support/LogExpectations.h"

namespace
{

using Scripts::CommandTags;

class CommandTagsTest : public testing::Test
{
protected:
    /// An active object under the root with the tags, and a button when asked.
    Engine::SceneObject& Tagged(const std::string& name, std::vector<std::string> tags, bool button = true)
    {
        Engine::SceneObject& object = world.stage.root->CreateChild(name);
        // Kept inactive while it is put together: activation registers the object, and by then the
        // button and the tags must be in place.
        object.SetActive(false);
        object.AddComponent<Engine::UISprite>().SetDimensions(80, 40);
        if (button)
        {
            object.AddComponent<Engine::UIButton>();
        }
        object.AddComponent<CommandTags>()._tags = std::move(tags);
        object.SetActive(true);
        return object;
    }

    /// Runs the graph on an object of its own until it is idle; `prepare` sees the run before its first tick.
    void RunGraph(const std::string& text, const std::function<void(Engine::Graphs::GraphRun&)>& prepare = {})
    {
        // The reader has to know the tutorial tasks by name before it meets them in the graph's
        // text.
        world.stage.app.Scenes().Services().Get<Engine::Graphs::GraphTaskTypes>().Add(Scripts::TutorialTaskTypes());
        Engine::SceneObject& agent = world.stage.root->CreateChild("agent");
        agent.SetActive(false);
        agent.AddComponent<Engine::Graphs::GraphOwner>().SetGraph(Engine::Graphs::Graph::Read(
            text, "test.graph", world.stage.app.Scenes().Services().Get<Engine::Graphs::GraphTaskTypes>()));
        agent.SetActive(true);
        if (prepare)
        {
            // Activation has created the run, but it ticks only with a frame, so variables set
            // here are there for the first state.
            prepare(*agent.GetComponent<Engine::Graphs::GraphOwner>()->Run());
        }
        world.Frames(3);
    }

    Testing::ScreenWorld world;
};

TEST_F(CommandTagsTest, AnObjectIsListedOncePerTagUntilTheTagGoesOrTheObjectDoes)
{
    int buttonsAdded = 0;
    int tagsAdded = 0;
    const auto ours = [](const std::string& tag) { return tag == "Alpha" || tag == "Beta"; };
    // The listeners write to locals of this test, so both are removed by their number before it
    // returns.
    const std::uint32_t buttonListener = CommandTags::AddButtonListener(
        [&](const std::string& tag, Engine::SceneObject&) { buttonsAdded += ours(tag) ? 1 : 0; });
    const std::uint32_t tagListener = CommandTags::AddTagListener([&](const std::string& tag, Engine::SceneObject&)
                                                                  { tagsAdded += ours(tag) ? 1 : 0; });
    Engine::SceneObject& both = Tagged("both", {"Alpha", "Beta"});
    Engine::SceneObject& label = Tagged("label", {"Beta"}, false);
    const CommandTags::TaggedObjects& beta = CommandTags::GetObjectsWithTag("Beta");
    EXPECT_EQ(beta, (std::vector<Engine::SceneObject*>{&both, &label}));
    world.Frames(2);
    // Hiding does not take an object off the list. Had it done so, the object would come back
    // behind label, and the order checked below would differ.
    both.SetActive(false);
    both.SetActive(true);
    EXPECT_EQ(CommandTags::GetObjectsWithTag("Alpha"), std::vector<Engine::SceneObject*>{&both});
    EXPECT_EQ(&CommandTags::GetObjectsWithTag("Beta"), &beta) << "the registry's own list, not a copy";
    EXPECT_EQ(beta, (std::vector<Engine::SceneObject*>{&both, &label})) << "listed once per tag";
    EXPECT_EQ(CommandTags::GetButtonsWithTag("Beta").size(), 2U) << "a tag with a button lists everything under it";
    // The object named both has a button and two tags and goes through three passes: 2 * 3 = 6.
    // The label has no button and adds nothing.
    EXPECT_EQ(buttonsAdded, 6) << "every pass (enabling, first frame, enabling again) announces the button per tag";
    // Here both adds 2 * 3 = 6 and label, which was not enabled a second time, 1 * 2 = 2, together
    // 8.
    EXPECT_EQ(tagsAdded, 8) << "and every tag of every object";
    Engine::SceneObject& late = Tagged("late", {"Beta"}, false);
    EXPECT_EQ(beta.back(), &late) << "an object that registers later is seen through the same list";
    world.stage.app.Scenes().Destroy(late);
    world.Frames(1);

    both.GetComponent<CommandTags>()->RemoveTag("Alpha");
    EXPECT_TRUE(CommandTags::GetObjectsWithTag("Alpha").empty());
    world.stage.app.Scenes().Destroy(both);
    world.Frames(1);
    EXPECT_EQ(CommandTags::GetObjectsWithTag("Beta"), std::vector<Engine::SceneObject*>{&label});
    // The label is still listed under Beta, but no object with a button is left there, so the tag
    // has no buttons.
    EXPECT_TRUE(CommandTags::GetButtonsWithTag("Beta").empty());
    world.stage.app.Scenes().Destroy(label);
    world.Frames(1);
    CommandTags::RemoveButtonListener(buttonListener);
    CommandTags::RemoveTagListener(tagListener);
}

TEST_F(CommandTagsTest, OtherButtonsLeaveOutEveryObjectThatCarriesTheExceptedTag)
{
    Engine::SceneObject& next = Tagged("next", {"Next", "Dialog"});
    Engine::SceneObject& store = Tagged("store", {"Store", "Dialog"});
    Engine::SceneObject& close = Tagged("close", {"Dialog"});
    world.Frames(1);
    // Dialog lists next, store and close, and next is left out because it also carries Next; Store
    // then lists store once more. The tag Next itself adds nothing.
    EXPECT_EQ(CommandTags::GetAllOtherButtons("Next"), (std::vector<Engine::SceneObject*>{&store, &close, &store}))
        << "in the order of the tags, once per listing";

    RunGraph(R"(<Graph><State name="a"><NCDisableOtherButtons buttonTag="Next"/></State></Graph>)");
    EXPECT_TRUE(next.GetComponent<Engine::UIButton>()->IsEnabled()) << "the tutorial would lock itself out";
    EXPECT_FALSE(store.GetComponent<Engine::UIButton>()->IsEnabled());
    EXPECT_FALSE(close.GetComponent<Engine::UIButton>()->IsEnabled());
    for (Engine::SceneObject* object : {&next, &store, &close})
    {
        world.stage.app.Scenes().Destroy(*object);
    }
    world.Frames(1);
}

TEST_F(CommandTagsTest, ATagFromTheModelContextIsReadOnTheFirstFrame)
{
    // The two values are joined by an underscore: Bow and 3 give Bow_3. The underscore goes with
    // the second value, so without a name it stays in front, as in _3.
    const struct
    {
        std::vector<std::pair<std::string, Core::Value>> values;
        const char* tag;
    } CASES[] = {
        {{{"Name", Core::Value(std::string("Bow"))}, {"Index", Core::Value(std::int32_t{3})}}, "Bow_3"},
        {{{"Index", Core::Value(std::int32_t{3})}}, "_3"},
        {{}, ""},
    };
    for (const auto& [values, tag] : CASES)
    {
        SCOPED_TRACE(tag);
        Engine::SceneObject& item = world.stage.root->CreateChild("item");
        item.SetActive(false);
        auto& context = item.AddComponent<EngineLib::ModelContext>();
        auto& tags = item.AddComponent<CommandTags>();
        tags._modelContextKey_1 = "Name";
        tags._modelContextKey_2 = "Index";
        item.SetActive(true);
        // A list item is given its values after it was made.
        for (const auto& [key, value] : values)
        {
            context.SetValue(key, value);
        }
        world.Frames(1);
        EXPECT_EQ(CommandTags::GetObjectsWithTag(tag), std::vector<Engine::SceneObject*>{&item});
        world.stage.app.Scenes().Destroy(item);
        world.Frames(1);
    }
}

TEST_F(CommandTagsTest, ASimulatedClickReachesAModelBoundButtonOnce)
{
    // Built by hand because Tagged would add a plain UIButton; here the button is the one bound to
    // the model.
    Engine::SceneObject& buy = world.stage.root->CreateChild("buy");
    buy.SetActive(false);
    buy.AddComponent<Engine::UISprite>().SetDimensions(80, 40);
    auto& button = buy.AddComponent<Scripts::UIModelControllerButton>();
    int clicks = 0;
    button.onClick.AddListener([&clicks](const Core::Value&) { ++clicks; });
    buy.AddComponent<CommandTags>()._tags = {"Buy"};
    buy.SetActive(true);
    world.Frames(1);

    RunGraph(R"(<Graph><State name="a"><NCClickButtonWithTag buttonTag="Buy"/></State></Graph>)");
    EXPECT_EQ(clicks, 1);
    const auto* tags = buy.GetComponent<CommandTags>();
    // The object keeps a record of the commands that acted on it, found by the task's name or by
    // the exact frame. The assertion guards the front() below, which needs an entry.
    ASSERT_EQ(tags->GetCommandInfoFromSource("NCClickButtonWithTag").size(), 1U);
    const std::int64_t frame = tags->GetCommandInfoFromSource("NCClickButtonWithTag").front().frame;
    EXPECT_EQ(tags->GetCommandInfoFromFrame(frame).size(), 1U);
    EXPECT_TRUE(tags->GetCommandInfoFromFrame(frame + 1).empty());
    world.stage.app.Scenes().Destroy(buy);
    world.Frames(1);
}

TEST_F(CommandTagsTest, AHighlightCopiesAContextIntoEveryActiveObjectOfTheEngineTag)
{
    Engine::SceneObject& source = world.stage.root->CreateChild("source");
    source.AddComponent<EngineLib::ModelContext>().SetValue("Highlight", Core::Value(true));
    // Sets the tag of the engine's scene object, not a command tag as Tagged does, so these
    // objects stay out of the registry.
    auto tagged = [this](const std::string& name, bool active, bool context) -> Engine::SceneObject&
    {
        Engine::SceneObject& object = world.stage.root->CreateChild(name);
        object.SetTag("Hut");
        if (context)
        {
            object.AddComponent<EngineLib::ModelContext>().SetValue("Name", Core::Value(name));
        }
        object.SetActive(active);
        return object;
    };
    Engine::SceneObject& shown = tagged("shown", true, true);
    Engine::SceneObject& hidden = tagged("hidden", false, true);
    // An active object with the tag but no context to copy into: the task has to pass it by.
    tagged("bare", true, false);
    // A command tag of the same name is not the engine's tag.
    Engine::SceneObject& commandTagged = Tagged("commandTagged", {"Hut"}, false);
    commandTagged.AddComponent<EngineLib::ModelContext>();
    world.Frames(1);

    const std::string graph = R"(<Graph><Variable name="Look"/>)"
                              R"(<State name="a"><NCHighlightObject tag="Hut" modelContext="Look"/></State></Graph>)";
    RunGraph(graph, [&source](Engine::Graphs::GraphRun& run) { run.SetObject("Look", &source); });
    const auto highlighted = [](const Engine::SceneObject& object)
    { return (*object.GetComponent<EngineLib::ModelContext>())["Highlight"].has_value(); };
    EXPECT_TRUE(highlighted(shown));
    // The copy adds to the values already there: Name keeps its own value.
    EXPECT_EQ((*shown.GetComponent<EngineLib::ModelContext>())["Name"], Core::Value(std::string("shown")));
    EXPECT_FALSE(highlighted(hidden));
    EXPECT_FALSE(highlighted(commandTagged));

    {
        // Without the binding the variable Look holds no object, and the task logs that.
        const Testing::ExpectLog none("The given model context is null");
        RunGraph(graph);
    }
    world.stage.app.Scenes().Destroy(commandTagged);
    world.Frames(1);
}

TEST(PointerPlacementTest, APointerSitsOutwardOfItsAttachmentPoint)
{
    using Point = Scripts::NCAttachSceneObject::AttachmentPoint;
    // Left, bottom, right and top, with the middle at the origin.
    const glm::vec4 rect{-100.0F, -50.0F, 100.0F, 50.0F};
    // The pointer moves outward from the middle by half its width. For TopRight the point (100,
    // 50) has length 111.8, so 30 units along it add (26.83, 13.42) and give (126.83, 63.42).
    // BottomMiddle goes from -50 to -80. Without a width the distance is 45, so -100 becomes -145,
    // while a width of 0 stays on the point.
    const struct
    {
        Point point;
        std::optional<float> width;
        glm::vec2 expected;
    } CASES[] = {
        {Point::TopRight, 60.0F, {126.83F, 63.42F}},
        {Point::BottomMiddle, 60.0F, {0.0F, -80.0F}},
        {Point::CenterLeft, std::nullopt, {-145.0F, 0.0F}},
        {Point::CenterLeft, 0.0F, {-100.0F, 0.0F}},
    };
    for (const auto& [point, width, expected] : CASES)
    {
        SCOPED_TRACE(static_cast<int>(point));
        // Starts as the opposite of the expected answer, here and below, so the function has to
        // write it itself.
        bool known = false;
        const glm::vec3 place = Scripts::PointerPlacementFor(point, rect, width, known);
        EXPECT_TRUE(known);
        EXPECT_NEAR(place.x, expected.x, 0.01F);
        EXPECT_NEAR(place.y, expected.y, 0.01F);
    }
    bool known = true;
    // No attachment point has the value 42; only the flag is checked, not the place returned.
    Scripts::PointerPlacementFor(static_cast<Point>(42), rect, 60.0F, known);
    EXPECT_FALSE(known);
}

} // namespace

TEST(TutorialTaskInfoTest, EachTaskDescribesItselfFromItsFields)
{
    Scripts::NCDisableButtons disable;
    disable.tag = "Shop";
    disable.shouldBeEnabled = false;
    // No tag is set, so the description falls back to Unknown; the task named complete has no
    // tutorial set and reads NULL.
    Scripts::NCClickButtonWithTag click;
    Scripts::NCAttachSceneObject attach;
    attach.arrowTemplate = "Arrow";
    attach.targetObjectTag = "Build";
    attach.attachmentPoint = Scripts::NCAttachSceneObject::AttachmentPoint::BottomRight;
    Scripts::NCSetObjectActive show;
    show.shouldBeActive = true;
    Scripts::NCIsTutorialComplete complete;
    Scripts::NCEndTutorial end;
    Scripts::NCOnlyRunOnce once;
    const struct
    {
        // A reference keeps the task's own type, so Info answers for it; the tasks above outlive
        // the table.
        const Engine::Graphs::GraphTask& task;
        const char* info;
    } CASES[] = {
        {disable, "Find all buttons with tag Shop and disable it's input"},
        {click, "Invoke callback on button tagged as Unknown"},
        {attach, "Attach Arrow to object tagged as \"Build\" at the BottomRight"},
        {show, "Set the objects Active"},
        {complete, "NULL is completed"},
        // Outside a running graph there is no tutorial to name.
        {end, "Component missing"},
        {once, "Tutorial Component missing"},
    };
    for (const auto& [task, info] : CASES)
    {
        EXPECT_EQ(task.Info(), info);
    }
}
