/*
 * Runs small XML graphs through a real scene, frame by frame, and checks which state each run is
 * in and what its tasks did. The test tasks reach one World through a global pointer, so a test
 * can read the journal, set flags and end held actions from outside. Graph text is read with the
 * fixture's task types and given to a component on an inactive object. Nothing runs until the test
 * activates that object and advances the frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "Engine/Templates/FieldKinds.h"

namespace
{

using Engine::Graphs::Graph;
using Engine::Graphs::GraphAction;
using Engine::Graphs::GraphCondition;
using Engine::Graphs::GraphOwner;
using Engine::Graphs::GraphReadError;
using Engine::Graphs::GraphTaskTypes;

/// What the test tasks write and read: a journal of executions and named flags.
struct World
{
    std::vector<std::string> journal;
    std::map<std::string, bool> flags;
    // Held notes in the order they started. The list does not own them, so an entry is usable only
    // while its graph run keeps the task.
    std::vector<GraphAction*> running;
};
// Tasks are created while a graph is read or run, not by the test, so they cannot be handed a
// World. This must be set before a task executes, as the tasks use it without a null check.
World* g_world = nullptr;

/// Writes its word to the journal; `hold` keeps it running until the test ends it.
class Note final : public GraphAction
{
    QUARRIN_RECORD(Note)

public:
    std::string word;
    bool hold = false;

protected:
    void OnExecute() override
    {
        // Written before `hold` is looked at, so a held note shows in the journal as soon as it
        // starts.
        g_world->journal.push_back(word);
        if (hold)
        {
            g_world->running.push_back(this);
            return;
        }
        // Ending inside OnExecute lets several notes of one state finish in a single frame, as a1
        // and a2 do below.
        EndAction(true);
    }
};

/// Holds while its flag is set; counts its enablings in the journal.
class Flag final : public GraphCondition
{
    QUARRIN_RECORD(Flag)

public:
    std::string name;

protected:
    void OnEnable() override { g_world->journal.push_back("enable " + name); }
    // A flag that was never set is inserted here as false, so a test names only the flags that
    // hold.
    bool OnCheck() override { return g_world->flags[name]; }
};

/// Deactivates the graph's object, as ending a tutorial does.
class Deactivate final : public GraphAction
{
    QUARRIN_RECORD(Deactivate)

protected:
    void OnExecute() override
    {
        // Ends first, so the action has already succeeded when the object goes inactive and is not
        // left running over the pause.
        EndAction(true);
        Agent().SetActive(false);
    }
};

// Graph text names these tasks without the "Test." prefix and sets the fields listed here as
// attributes.
QUARRIN_DEFINE_RECORD(Note, "Test.Note", GraphAction, {Field<&Note::word>("word", 0), Field<&Note::hold>("hold", 0)})
QUARRIN_DEFINE_RECORD(Flag, "Test.Flag", GraphCondition, {Field<&Flag::name>("name", 0)})
QUARRIN_DEFINE_RECORD(Deactivate, "Test.Deactivate", GraphAction, {})

class GraphOwnerTest : public testing::Test
{
protected:
    GraphOwnerTest()
    {
        g_world = &world;
        static constexpr Core::Fields::TypeGetter TYPES[] = {&Note::StaticType, &Flag::StaticType,
                                                             &Deactivate::StaticType};
        types.Add(TYPES);
        manager.Services().Provide(types);
    }
    // Runs before the members are destroyed, so no task may touch the World while the scene is
    // torn down.
    ~GraphOwnerTest() override { g_world = nullptr; }

    /// An inactive object with the graph, activated by the caller.
    Engine::SceneObject& Owner(std::string_view text)
    {
        Engine::SceneObject& object = scene.CreateObject("tutorial");
        // Inactive before the component is added, so the graph is in place before anything can
        // start and the test picks the moment of activation.
        object.SetActive(false);
        object.AddComponent<GraphOwner>().SetGraph(Graph::Read(text, "test.graph", types));
        return object;
    }

    // The order matters: the scene and the frames are made from the manager, and members die in
    // reverse, so the manager goes while the task types and the World still exist.
    World world;
    GraphTaskTypes types;
    Engine::SceneManager manager;
    Engine::Scene& scene = manager.CreateScene("test", true);
    Testing::ManualFrames frames{manager};
};

TEST_F(GraphOwnerTest, RefusesGraphsThatCannotRun)
{
    // Each text breaks one rule, and its message is a fragment that the error must contain. Where
    // only "test.graph" is given, as for the hold value "perhaps", the test asks no more than that
    // the error names the source.
    const struct
    {
        const char* text;
        const char* message;
    } CASES[] = {
        {R"(<Graph><State name="a"><Missing/></State></Graph>)", "'Missing' is no task type"},
        {R"(<Graph><State name="a"><Flag name="x"/></State></Graph>)", "it is not an action"},
        {R"(<Graph><State name="a"><Transition to="b"><Note/></Transition></State></Graph>)", "not a condition"},
        {R"(<Graph><State name="a"><Transition to="b"/></State></Graph>)", "'b', which is not in the graph"},
        {R"(<Graph start="b"><State name="a"/></Graph>)", "start state 'b'"},
        {R"(<Graph><State name="a"><Note hold="perhaps"/></State></Graph>)", "test.graph"},
        {R"(<Graph></Graph>)", "needs a state"},
        {R"(<Graph><State name="a">)", "test.graph:1"},
    };
    for (const auto& [text, message] : CASES)
    {
        SCOPED_TRACE(text);
        try
        {
            Graph::Read(text, "test.graph", types);
            // Reached only when a bad graph was accepted. The failure does not throw, so the
            // remaining cases are still tried.
            ADD_FAILURE() << "read";
        }
        catch (const GraphReadError& error)
        {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST_F(GraphOwnerTest, StartsOnTheFrameAfterActivationAndTakesOneTransitionPerFrame)
{
    Engine::SceneObject& object = Owner(R"(<Graph start="a">
      <State name="a"><Note word="a1"/><Note word="a2"/><Transition to="b"/></State>
      <State name="b"><Note word="b"/><Transition to="c"/></State>
      <State name="c"><Note word="c"/></State>
    </Graph>)");
    frames.Frame();
    object.SetActive(true);
    EXPECT_TRUE(world.journal.empty());

    // The whole journal after each frame: both notes of a come in the first, then one more state
    // per frame, although b's transition has no condition and its note ends at once.
    const std::vector<std::vector<std::string>> EXPECTED = {{"a1", "a2"}, {"a1", "a2", "b"}, {"a1", "a2", "b", "c"}};
    for (const auto& expected : EXPECTED)
    {
        frames.Frame();
        EXPECT_EQ(world.journal, expected);
    }
    // State c has no way out, so further frames neither leave it nor run its note again.
    frames.Frames(3);
    EXPECT_EQ(world.journal.size(), 4U);
    EXPECT_EQ(object.GetComponent<GraphOwner>()->Run()->CurrentState(), "c");
}

TEST_F(GraphOwnerTest, TransitionsWaitForRunningActionsAndTheFirstEndWins)
{
    Engine::SceneObject& object = Owner(R"(<Graph>
      <State name="a"><Note word="held" hold="true"/><Transition to="b"/></State>
      <State name="b"/>
    </Graph>)");
    object.SetActive(true);
    frames.Frames(3);
    // One entry after three frames: a running action is executed once, not once per frame.
    ASSERT_EQ(world.running.size(), 1U);
    EXPECT_EQ(object.GetComponent<GraphOwner>()->Run()->CurrentState(), "a");

    // The second call comes too late to change the result. A failed action still counts as ended,
    // so the next frame takes the transition.
    world.running[0]->EndAction(false);
    world.running[0]->EndAction(true);
    EXPECT_EQ(world.running[0]->GetStatus(), GraphAction::Status::Failed);
    frames.Frame();
    EXPECT_EQ(object.GetComponent<GraphOwner>()->Run()->CurrentState(), "b");
}

TEST_F(GraphOwnerTest, TakesTheFirstTransitionWhoseConditionsAllHold)
{
    // With x alone the first transition lacks y and the inverted one fails, so the run stays in a.
    // With y alone the first lacks x, but the inverted check of x holds.
    const struct
    {
        std::map<std::string, bool> flags;
        const char* state;
    } CASES[] = {
        {{}, "inverted"},
        {{{"x", true}}, "a"},
        {{{"x", true}, {"y", true}}, "both"},
        {{{"y", true}}, "inverted"},
    };
    for (const auto& [flags, state] : CASES)
    {
        SCOPED_TRACE(state);
        // Set before activation, so the new run sees only this case's flags. Objects of earlier
        // cases stay in the scene and read them too, but only the new one is checked.
        world.flags = flags;
        Engine::SceneObject& object = Owner(R"(<Graph>
          <State name="a">
            <Transition to="both"><Flag name="x"/><Flag name="y"/></Transition>
            <Transition to="inverted"><Flag name="x" invert="true"/></Transition>
          </State>
          <State name="both"/><State name="inverted"/>
        </Graph>)");
        object.SetActive(true);
        frames.Frames(3);
        EXPECT_EQ(object.GetComponent<GraphOwner>()->Run()->CurrentState(), state);
    }
}

TEST_F(GraphOwnerTest, StopsWhenDeactivatedAndGoesOnWhenActivatedAgain)
{
    Engine::SceneObject& object = Owner(R"(<Graph>
      <State name="a"><Deactivate/><Note word="after"/><Transition to="b"><Flag name="go"/></Transition></State>
      <State name="b"><Note word="b"/></State>
    </Graph>)");
    object.SetActive(true);
    frames.Frames(2);
    EXPECT_FALSE(object.ActiveSelf());
    // The condition was enabled although the state's actions were cut short, and the note behind
    // Deactivate did not run.
    EXPECT_EQ(world.journal, std::vector<std::string>{"enable go"});

    // The flag now holds, yet two frames change nothing, because an inactive object's graph does
    // not check its transitions.
    world.flags["go"] = true;
    frames.Frames(2);
    EXPECT_EQ(object.GetComponent<GraphOwner>()->Run()->CurrentState(), "a");
    object.SetActive(true);
    frames.Frames(2);
    // A second "enable go" would mean that the state was entered anew. The run goes on instead,
    // and the note "after" stays skipped.
    EXPECT_EQ(world.journal, (std::vector<std::string>{"enable go", "b"}));
}

TEST_F(GraphOwnerTest, EachRunHasItsOwnTasks)
{
    const char* const TEXT = R"(<Graph><State name="a"><Note word="x" hold="true"/></State></Graph>)";
    // Read once and shared by both objects, so separate tasks can only come from the runs, not
    // from separate graphs.
    const auto graph = Graph::Read(TEXT, "test.graph", types);
    for (const char* name : {"first", "second"})
    {
        Engine::SceneObject& object = scene.CreateObject(name);
        object.SetActive(false);
        object.AddComponent<GraphOwner>().SetGraph(graph);
        object.SetActive(true);
    }
    frames.Frames(2);
    ASSERT_EQ(world.running.size(), 2U);
    EXPECT_NE(world.running[0], world.running[1]);
    world.running[0]->EndAction(true);
    EXPECT_TRUE(world.running[1]->IsRunning());
}

} // namespace
