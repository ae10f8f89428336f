/*
 * Builds a small screen from markup and checks that values put under keys of its ModelContext
 * reach labels and a state view. A value enters either through the shared variable gold, which the
 * markup injects as the key Gold, or by a direct SetValue on the context. The views react while
 * frames run, so the tests write, call Frame and then look at the label text or the state index.
 * Values that load through a task go the same way: the context holds a pending value, and the view
 * shows its result once the task is completed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/WidgetTypes.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelTypes.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/ModelBindingTypes.h"
#include "ModelBinding/States/StatefulObject.h"
#include "ModelBinding/Views/ModelStateView.h"
#include "Support/LogExpectations.h"

using EngineLib::BlackboardValueEventData;
using EngineLib::ModelContext;

namespace
{

// The variable attribute has to match the name given to the gold variable in the fixture. Title
// has no variable behind its key, so its label stays empty until a test sets that key in the
// context.
const char* const SCREEN = R"(<Object name="Screen">
  <ModelContext/>
  <InjectScriptableVariableIntoModelContext m_modelContext="#">
    <m_variables><KeyToVariable key="Gold" variable="gold"/></m_variables>
  </InjectScriptableVariableIntoModelContext>
  <Object name="Amount">
    <UILabel/>
    <UIModelLabelView m_key="Gold" labelComponent="#Amount"/>
  </Object>
  <Object name="Title">
    <UILabel/>
    <UIModelLabelView m_key="Title" labelComponent="#Title"/>
  </Object>
</Object>)";

class ModelBindingTest : public ::testing::Test
{
protected:
    // The order matters: the variable database is loaded and the component types are registered
    // before the template is instantiated, because the markup refers to both by name.
    ModelBindingTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        EngineLib::PostLoad::MarkLoaded();
        ScriptableVariableDatabase::LoadInstance(
            std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{gold}));
        registry.Add(Engine::WidgetTypes());
        registry.Add(EngineLib::ModelComponentTypes());
        registry.Add(ModelBinding::ModelBindingComponentTypes());
        library.SetSharedVariables(ScriptableVariableDatabase::SharedLookup());
        library.AddSource("screens/purse", SCREEN);
        screen = &library.Get("screens/purse")->Instantiate(manager.ActiveScene());
        context = screen->GetComponent<ModelContext>();
        amount = screen->FindChild("Amount")->GetComponent<Engine::UILabel>();
        title = screen->FindChild("Title")->GetComponent<Engine::UILabel>();
    }
    // The database instance is static, so without this reset the gold of this test would outlive
    // the fixture and be seen by the next one.
    ~ModelBindingTest() override { ScriptableVariableDatabase::LoadInstance(nullptr); }

    using ScriptableVariableDatabase = EngineLib::ScriptableVariableDatabase;

    // Steps the scene by hand. Work queued for the main thread runs first, so a write made on
    // another thread is delivered before the components of this frame update.
    void Frame()
    {
        Core::MainThreadContext::RunPending();
        Engine::FrameClock& clock = manager.Clock();
        ++clock.frameCount;
        manager.RunStart();
        manager.RunUpdate();
        manager.RunRoutines();
        manager.RunLateUpdate();
        manager.RunEndOfFrame();
    }

    std::shared_ptr<EngineLib::IntScriptableVariable> gold =
        std::make_shared<EngineLib::IntScriptableVariable>("gold", 40);
    Engine::SceneManager manager;
    Engine::ComponentRegistry registry;
    Engine::TemplateLibrary library{registry};
    // These four point into the scene owned by manager. A test that destroys one of the objects
    // must not use its pointer again.
    Engine::SceneObject* screen = nullptr;
    ModelContext* context = nullptr;
    Engine::UILabel* amount = nullptr;
    Engine::UILabel* title = nullptr;
};

} // namespace

TEST_F(ModelBindingTest, AVariableReachesALabelThroughTheContextWithinOneFlush)
{
    Frame();
    EXPECT_EQ(amount->Text(), "40");
    EXPECT_EQ(title->Text(), "");

    // The version tells how often the text was written: one more than before means that 250
    // arrived in a single write, without an intermediate text.
    const std::uint64_t before = amount->TextVersion();
    gold->SetValue(250);
    Frame();
    EXPECT_EQ(amount->Text(), "250");
    EXPECT_EQ(amount->TextVersion(), before + 1);
}

TEST_F(ModelBindingTest, AWriteFromAWorkerGivesOneMainThreadCall)
{
    Frame();
    std::vector<std::thread::id> calls;
    context->RegisterForKeyChanged(
        "Gold", {this, 1, [&](const BlackboardValueEventData&) { calls.push_back(std::this_thread::get_id()); }});
    std::thread worker([&] { gold->SetValue(7); });
    worker.join();
    Frame();
    // A second frame would bring out a repeated delivery. The comparison below then covers both
    // the number of calls and the thread they ran on.
    Frame();
    EXPECT_EQ(calls, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_EQ(amount->Text(), "7");
}

TEST_F(ModelBindingTest, OfOverlappingPendingValuesTheLastStartedIsShown)
{
    Frame();
    Core::TaskSource<Core::Value> slow;
    Core::TaskSource<Core::Value> quick;
    context->SetValue("Title", std::make_shared<EngineLib::PendingValue>(slow.GetTask()));
    // The view gets a frame to start waiting on slow before quick replaces it. Slow then finishes
    // last, and its late result must not overwrite "Quick".
    Frame();
    context->SetValue("Title", std::make_shared<EngineLib::PendingValue>(quick.GetTask()));
    Frame();
    quick.TrySetResult(Core::Value("Quick"));
    Frame();
    slow.TrySetResult(Core::Value("Slow"));
    Frame();
    EXPECT_EQ(title->Text(), "Quick");
}

TEST_F(ModelBindingTest, AViewDestroyedWhileItsValueLoadsHearsNothingMore)
{
    Frame();
    // A handle is taken while the label still lives, since it reads as null after the destruction,
    // whereas the raw title pointer would dangle.
    const Engine::Handle<Engine::UILabel> label = title->HandleAs<Engine::UILabel>();
    Core::TaskSource<Core::Value> load;
    context->SetValue("Title", std::make_shared<EngineLib::PendingValue>(load.GetTask()));
    Frame();
    manager.Destroy(*screen->FindChild("Title"));
    Frame();
    load.TrySetResult(Core::Value("Late"));
    Frame();
    Frame();
    EXPECT_EQ(label.Get(), nullptr);
    EXPECT_EQ(amount->Text(), "40");
}

TEST_F(ModelBindingTest, AStateViewShowsTheNamedStateOrTheDefault)
{
    Engine::SceneObject& holder = screen->CreateChild("Badge");
    auto& states = holder.AddComponent<ModelBinding::StatefulObject>();
    for (const char* name : {"Idle", "Busy"})
    {
        ModelBinding::StateEntry entry;
        entry.StateName = name;
        entry.StateObject = holder.CreateChild(name).GetHandle();
        states.stateEntries.push_back(entry);
    }
    // The view is added while the holder is inactive, so its key and target component are already
    // set when it becomes active.
    holder.SetActive(false);
    auto& view = holder.AddComponent<ModelBinding::ModelStateView>();
    view.m_key = "Mode";
    view.m_component = states.HandleAs<ModelBinding::StatefulObject>();
    holder.SetActive(true);
    Frame();
    EXPECT_EQ(states.GetCurrentStateIndex(), 0);

    // Idle is entry 0 and Busy entry 1. An unknown or empty name falls back to entry 0, and the
    // second "Busy" shows that the fallback does not stick.
    const struct
    {
        Core::Value value;
        int state;
    } cases[] = {{"Busy", 1}, {"Missing", 0}, {"", 0}, {"Busy", 1}};
    for (const auto& c : cases)
    {
        context->SetValue("Mode", c.value);
        Frame();
        EXPECT_EQ(states.GetCurrentStateIndex(), c.state);
    }
    context->ClearValue("Mode");
    Frame();
    EXPECT_EQ(states.GetCurrentStateIndex(), 0);

    // A flag asks for "True" or "False" as it stands: without such a state, no state is shown.
    view.m_fetchStateFrom = ModelBinding::FetchStateType::KeyIsTrue;
    context->SetValue("Mode", true);
    Frame();
    // Unlike the name "Missing", which gave 0, the flag gives -1, and Idle is switched off as
    // well.
    EXPECT_EQ(states.GetCurrentStateIndex(), -1);
    EXPECT_FALSE(holder.FindChild("Idle")->ActiveSelf());
}
