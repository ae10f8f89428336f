/*
 * Checks script variables whose value and listeners can live in a shared registry, keyed by name
 * and kind. Writes go in through a variable, a copy of the same name or a bound observed variable,
 * and come out as listener calls on the main thread. What a worker thread writes is announced only
 * when RunPending runs, so the tests join the worker, check that nothing has arrived yet, and then
 * run the queue. The last test covers how the registry itself is loaded.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "EngineLib/Variables/ScriptableVariableExtensions.h"
#include "Support/LogExpectations.h"

using EngineLib::IntScriptableVariable;
using EngineLib::ScriptableVariableDatabase;
using EngineLib::StringScriptableVariable;

namespace
{

class ScriptableVariableTest : public ::testing::Test
{
protected:
    ScriptableVariableTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        ScriptableVariableDatabase::LoadInstance(std::make_shared<ScriptableVariableDatabase>(
            ScriptableVariableDatabase::Variables{registered, sameNameOtherKind}));
    }
    ~ScriptableVariableTest() override { ScriptableVariableDatabase::LoadInstance(nullptr); }

    std::shared_ptr<IntScriptableVariable> registered = std::make_shared<IntScriptableVariable>("gold", 5);
    // Shares the name gold with the int variable, so a lookup that ignored the kind would mix them
    // up.
    std::shared_ptr<StringScriptableVariable> sameNameOtherKind =
        std::make_shared<StringScriptableVariable>("gold", "five");
};

} // namespace

TEST_F(ScriptableVariableTest, ACopyOfTheNameSharesTheRegistryValueAndListeners)
{
    // The copy's own start value of 0 is ignored in favour of the registered 5; its default of 9
    // is used by Reset() below.
    auto copy = std::make_shared<IntScriptableVariable>("gold", 0, 9);
    EXPECT_EQ(copy->value(), 5);
    std::vector<int> heard;
    registered->RegisterVariableChangeListener(
        IntScriptableVariable::Listener(registered.get(), 1, [&](int value) { heard.push_back(value); }));
    int notices = 0;
    copy->RegisterVariableChangeListener(Core::ActionSet<>::Callback(copy.get(), 2, [&] { ++notices; }));
    copy->SetValue(6);
    // Writing the same value again still calls the listeners, hence two sixes.
    copy->SetValue(6);
    EXPECT_EQ(registered->value(), 6);
    EXPECT_EQ(heard, (std::vector<int>{6, 6}));
    // A notice without a write, through another copy, reaches the listeners that every copy shares.
    auto other = std::make_shared<IntScriptableVariable>("gold");
    other->InvokeChangeEvent();
    EXPECT_EQ(heard, (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(notices, 3);
    // Puts the copy's default, 9, into the shared value. The string variable of the same name
    // isn't touched.
    copy->Reset();
    EXPECT_EQ(registered->value(), 9);
    EXPECT_EQ(sameNameOtherKind->value(), "five");

    int read = 0;
    EXPECT_TRUE(ScriptableVariableDatabase::TryGetVariable("gold", read));
    EXPECT_EQ(read, 9);
    float missing = 1.0F;
    EXPECT_FALSE(ScriptableVariableDatabase::TryGetVariable("gold", missing));
    // No float variable is called gold: the call fails and clears the output, so the 1.0 set
    // before is lost.
    EXPECT_EQ(missing, 0.0F);
    EXPECT_FALSE(ScriptableVariableDatabase::TrySetVariable("silver", 1));
}

TEST_F(ScriptableVariableTest, WritesFromAWorkerReachListenersOnTheMainThreadInOrder)
{
    std::vector<int> heard;
    std::vector<std::thread::id> threads;
    registered->RegisterVariableChangeListener(IntScriptableVariable::Listener(registered.get(), 1,
                                                                               [&](int value)
                                                                               {
                                                                                   heard.push_back(value);
                                                                                   threads.push_back(
                                                                                       std::this_thread::get_id());
                                                                               }));
    std::thread worker(
        [&]
        {
            for (int value : {1, 2, 3})
            {
                registered->SetValue(value);
            }
        });
    worker.join();
    EXPECT_TRUE(heard.empty());
    // The worker's three writes are waiting here as three separate raises, and run on this thread.
    Core::MainThreadContext::RunPending();
    // Each raise reads the value again, so every call after the last write sees it.
    EXPECT_EQ(heard.size(), 3U);
    EXPECT_EQ(heard.back(), 3);
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_F(ScriptableVariableTest, ABoundVariableTakesEveryObservedWriteOnTheMainThreadInOrder)
{
    Core::ObservedVariable<int> observed(3);
    // Not in the database, so this variable keeps a value of its own.
    auto boxed = std::make_shared<EngineLib::ObjectScriptableVariable>("goldBoxed");
    EngineLib::ScriptableVariableExtensions::Bind(registered, observed);
    EngineLib::ScriptableVariableExtensions::Bind(boxed, observed);
    // Binding copies the current observed value straight away, so the 5 from the fixture is
    // replaced by 3.
    EXPECT_EQ(registered->value(), 3);
    EXPECT_EQ(boxed->value(), Core::Value(3));

    std::vector<int> heard;
    registered->RegisterVariableChangeListener(
        IntScriptableVariable::Listener(registered.get(), 1, [&](int value) { heard.push_back(value); }));
    std::thread worker(
        [&]
        {
            for (int value : {4, 5, 6})
            {
                observed.SetValue(value);
            }
        });
    worker.join();
    EXPECT_EQ(registered->value(), 3);
    Core::MainThreadContext::RunPending();
    // Unlike a direct write from a worker, a bound write carries its value along, so the listener
    // hears 4, 5 and 6 rather than the last one three times.
    EXPECT_EQ(heard, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(registered->value(), 6);
    EXPECT_EQ(boxed->value(), Core::Value(6));
}

TEST_F(ScriptableVariableTest, ATypedListenerThatWritesAgainStoresItButIsNotCalledAgainDuringItsOwnPass)
{
    int notices = 0;
    std::vector<int> heard;
    registered->RegisterVariableChangeListener(Core::ActionSet<>::Callback(registered.get(), 2, [&] { ++notices; }));
    registered->RegisterVariableChangeListener(IntScriptableVariable::Listener(registered.get(), 1,
                                                                               [&](int value)
                                                                               {
                                                                                   heard.push_back(value);
                                                                                   if (value == 1)
                                                                                   {
                                                                                       // Written from inside the typed listener's pass: the
                                                                                       // value is stored and the untyped listener is told,
                                                                                       // but this listener isn't called again, which keeps
                                                                                       // a listener that writes from calling itself without
                                                                                       // end.
                                                                                       registered->SetValue(2);
                                                                                   }
                                                                               }));

    registered->SetValue(1);

    EXPECT_EQ(registered->value(), 2);
    EXPECT_EQ(static_cast<int>(*registered), 2);
    EXPECT_EQ(notices, 2) << "the second write is announced to the untyped listeners";
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST(ScriptableVariableDatabaseTest, TheRegistryIsReadFromItsResourceOnFirstUseAndAgainWhileItIsMissing)
{
    int reads = 0;
    bool fail = true;
    auto gold = std::make_shared<IntScriptableVariable>("gold", 5);
    ScriptableVariableDatabase::SetResourceLoader(
        [&](std::string_view name) -> std::shared_ptr<ScriptableVariableDatabase>
        {
            ++reads;
            EXPECT_EQ(name, ScriptableVariableDatabase::RESOURCE_PATH);
            if (fail)
            {
                throw std::runtime_error("no variable table");
            }
            return std::make_shared<ScriptableVariableDatabase>(ScriptableVariableDatabase::Variables{gold});
        });
    // Drops any instance left by another test, so the next use has to ask the loader.
    ScriptableVariableDatabase::LoadInstance(nullptr);
    {
        // Both calls below try to read the missing table, and each logs the loader's error instead
        // of letting it through.
        Testing::ExpectLog missing("no variable table", 2);
        int value = 0;
        EXPECT_FALSE(ScriptableVariableDatabase::TryGetVariable("gold", value));
        EXPECT_EQ(ScriptableVariableDatabase::Instance(), nullptr);
    }
    fail = false;
    int value = 0;
    EXPECT_TRUE(ScriptableVariableDatabase::TryGetVariable("gold", value)) << "indexed as it is read";
    EXPECT_EQ(value, 5);
    EXPECT_EQ(ScriptableVariableDatabase::Instance()->GetVariables().size(), 1U);
    // Two failed reads and one good one; the Instance() call above uses what was already loaded.
    EXPECT_EQ(reads, 3) << "read once it was found, never again";

    // The loader refers to locals of this test, so it must be removed before they go out of scope.
    ScriptableVariableDatabase::SetResourceLoader(nullptr);
    ScriptableVariableDatabase::LoadInstance(nullptr);
}
