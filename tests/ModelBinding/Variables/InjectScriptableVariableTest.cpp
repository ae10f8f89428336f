/*
 * Follows values from scriptable variables into a model context. The fixture installs two
 * variables whose reads stay pending until a test completes them, places the injecting component
 * next to a context, and advances the scene by hand one frame at a time. That makes the order
 * visible: a pass takes its pairs in turn, waits for a read before going on to the next, and
 * writes the result under the pair's key. A later change event of a variable leads to a fresh
 * read.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Variables/InjectScriptableVariableIntoModelContext.h"
#include "Support/LogExpectations.h"

namespace
{

using EngineLib::ScriptableVariableDatabase;
using ModelBinding::InjectScriptableVariableIntoModelContext;
using ModelBinding::KeyToVariable;

/// A variable whose every read waits until the test ends it.
class SlowVariable final : public EngineLib::ScriptableVariableBase
{
public:
    using ScriptableVariableBase::ScriptableVariableBase;

    // Each call adds a source of its own, so a test can finish `reads.back()` and count how often
    // the variable was read.
    Core::Task<Core::Value> GetVariableValue() override
    {
        reads.emplace_back();
        return reads.back().GetTask();
    }

    std::deque<Core::TaskSource<Core::Value>> reads;
};

class InjectScriptableVariableTest : public ::testing::Test
{
protected:
    // The database is global and takes both variables here; they exist already because members are
    // initialized before the body runs.
    InjectScriptableVariableTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        EngineLib::PostLoad::MarkLoaded();
        ScriptableVariableDatabase::LoadInstance(
            std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{first, second}));
    }
    // Takes the global database down again, so that no later test finds these variables.
    ~InjectScriptableVariableTest() override { ScriptableVariableDatabase::LoadInstance(nullptr); }

    /// An object with a context and the component over `pairs`, started; enabling it writes nothing.
    InjectScriptableVariableIntoModelContext& Place(std::vector<KeyToVariable> pairs)
    {
        holder = &manager.ActiveScene().CreateObject("Holder");
        // The component must have its context handle, flag and pairs before it is activated, hence
        // the inactive start.
        holder->SetActive(false);
        context = &holder->AddComponent<EngineLib::ModelContext>();
        auto& inject = holder->AddComponent<InjectScriptableVariableIntoModelContext>();
        inject.m_modelContext = context->HandleAs<EngineLib::ModelContext>();
        inject.m_executeOnEnable = false;
        inject.m_variables = std::move(pairs);
        holder->SetActive(true);
        Frame();
        return inject;
    }

    static KeyToVariable Pair(std::string key, std::string variable)
    {
        KeyToVariable pair;
        pair.key = std::move(key);
        pair.variable = std::move(variable);
        return pair;
    }

    void Frame()
    {
        // Completed reads are resumed on the main thread: pending work runs before the frame, for
        // results set since the last one, and after it, for work the frame itself queued.
        Core::MainThreadContext::RunPending();
        ++manager.Clock().frameCount;
        manager.RunStart();
        manager.RunUpdate();
        manager.RunRoutines();
        manager.RunLateUpdate();
        manager.RunEndOfFrame();
        Core::MainThreadContext::RunPending();
    }

    std::string TextOf(const std::string& key) const
    {
        const std::optional<Core::Value> value = (*context)[key];
        const std::string* text = value.has_value() ? value->GetText() : nullptr;
        // A missing key and a value that is not text give the same marker.
        return text != nullptr ? *text : "<absent>";
    }

    std::shared_ptr<SlowVariable> first = std::make_shared<SlowVariable>("first");
    std::shared_ptr<SlowVariable> second = std::make_shared<SlowVariable>("second");
    Engine::SceneManager manager;
    Engine::SceneObject* holder = nullptr;
    EngineLib::ModelContext* context = nullptr;
};

} // namespace

TEST_F(InjectScriptableVariableTest, APassWritesItsPairsInOrderAndEndsAtAFailedRead)
{
    InjectScriptableVariableIntoModelContext& inject =
        Place({Pair("A", "first"), Pair("Missing", "nowhere"), Pair("B", "second")});
    ASSERT_EQ(first->reads.size(), 1U);
    EXPECT_TRUE(second->reads.empty()) << "the second pair waits for the first to be written";

    first->reads.back().TrySetResult(Core::Value("one"));
    Frame();
    EXPECT_EQ(TextOf("A"), "one");
    // The pair naming the unknown variable `nowhere` is passed over without ending the pass, so
    // `second` is already being read.
    ASSERT_EQ(second->reads.size(), 1U);

    // The object goes inactive while the read is pending: the value still arrives, and the variable is followed.
    holder->SetActive(false);
    second->reads.back().TrySetResult(Core::Value("two"));
    Frame();
    EXPECT_EQ(TextOf("B"), "two");
    second->InvokeChangeEvent();
    ASSERT_EQ(second->reads.size(), 2U);
    second->reads.back().TrySetResult(Core::Value("three"));
    Frame();
    EXPECT_EQ(TextOf("B"), "three");

    {
        Testing::ExpectLog failed("the first variable failed");
        // Execute starts a new pass from the first pair, which is why `first` gains its second
        // read at once.
        inject.Execute();
        ASSERT_EQ(first->reads.size(), 2U);
        first->reads.back().TrySetException(std::make_exception_ptr(std::runtime_error("the first variable failed")));
        Frame();
    }
    EXPECT_EQ(second->reads.size(), 2U) << "the failed read ended the pass";
    EXPECT_EQ(TextOf("A"), "one");
}

TEST_F(InjectScriptableVariableTest, AnEmptyKeySpreadsAMapOrTheFieldsOfARecord)
{
    Place({Pair("", "first")});
    auto map = std::make_shared<Core::ValueMap>();
    map->insert_or_assign("Name", Core::Value("Bow"));
    first->reads.back().TrySetResult(Core::Value(map));
    Frame();
    EXPECT_EQ(TextOf("Name"), "Bow");

    // A KeyToVariable serves as the record here: its fields `key` and `variable` become context
    // keys holding Shown and gold.
    auto record = std::make_shared<KeyToVariable>(Pair("Shown", "gold"));
    first->InvokeChangeEvent();
    first->reads.back().TrySetResult(Core::Value(record));
    Frame();
    EXPECT_EQ(TextOf("key"), "Shown");
    EXPECT_EQ(TextOf("variable"), "gold");
}
