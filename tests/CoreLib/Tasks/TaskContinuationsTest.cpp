/*
 * Checks how functions are attached to the end of a task, either on the main thread or through the
 * pool. Main thread variants queue the function until a later pump frame, even if the task has
 * already ended. The cases differ in what happens without a value: a function that takes none
 * still runs, one that needs the value is skipped, and the fault is logged or passed on through
 * the returned token or task.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/Tasks/TaskContinuations.h"
#include "Support/FramePump.h"
#include "Support/LogExpectations.h"

namespace
{
using Core::Task;
using Core::TaskSource;

Task<> Faulted(const char* message)
{
    return Task<>::FromException(std::make_exception_ptr(std::runtime_error(message)));
}
} // namespace

TEST(TaskContinuationsTest, MainThreadFunctionRunsInALaterPumpEvenForAnEndedTask)
{
    Testing::FramePump pump;
    int calls = 0;
    // For a task without a value the token's result is the ended task itself, so the caller can
    // inspect how it ended. The variant for a task with a value stores that value instead.
    Core::AwaitToken<Task<>> token = Core::ContinueWithInMainThread(Core::Tasks::Completed(), [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(token.IsComplete());

    pump.Frame();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(token.IsComplete());
    EXPECT_TRUE(token.Result().IsCompletedSuccessfully());
}

TEST(TaskContinuationsTest, MainThreadFunctionRunsOnTheMainThreadAfterAWorker)
{
    Testing::FramePump pump;
    std::thread::id ranOn;
    TaskSource<int> source;
    Core::AwaitToken<int> token =
        Core::ContinueWithInMainThread<int>(source.GetTask(), [&](int) { ranOn = std::this_thread::get_id(); });
    // The source is copied into the thread and still completes the same task. The lambda is
    // mutable because completing changes the captured copy.
    std::thread worker([source]() mutable { source.TrySetResult(9); });
    worker.join();

    // The worker has ended, but the function is still only queued, so frames must be pumped before
    // the token completes.
    ASSERT_TRUE(pump.RunUntil([&] { return token.IsComplete(); }));
    EXPECT_EQ(token.Result(), 9);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(TaskContinuationsTest, FaultIsLoggedAndTheTokenStillCompletes)
{
    Testing::FramePump pump;
    {
        SCOPED_TRACE("task without a value: the function runs, the token holds the task");
        const Testing::ExpectLog expected("lost connection");
        bool ran = false;
        Core::AwaitToken<Task<>> token =
            Core::ContinueWithInMainThread(Faulted("lost connection"), [&] { ran = true; });
        pump.Frame();
        EXPECT_TRUE(ran);
        ASSERT_TRUE(token.IsComplete());
        // The token itself did not fail here; it completed with a task that did. In the next case
        // the token carries the failure.
        EXPECT_TRUE(token.Result().IsFaulted());
        EXPECT_EQ(expected.Count(), 1);
    }
    {
        SCOPED_TRACE("task with a value: no value to pass, the token fails");
        const Testing::ExpectLog expected("bad data");
        bool ran = false;
        Core::AwaitToken<int> token = Core::ContinueWithInMainThread<int>(
            Task<int>::FromException(std::make_exception_ptr(std::runtime_error("bad data"))),
            [&](int) { ran = true; });
        pump.Frame();
        EXPECT_FALSE(ran);
        ASSERT_TRUE(token.IsComplete());
        EXPECT_NE(token.Failure(), nullptr);
    }
    {
        SCOPED_TRACE("failing function: logged, and the token fails with it");
        const Testing::ExpectLog expected("screen missing");
        // The task succeeded, so the failure can only come from the function, and the token
        // reports it in the same way as a missing value.
        Core::AwaitToken<Task<>> token = Core::ContinueWithInMainThread(
            Core::Tasks::Completed(), [] { throw std::runtime_error("screen missing"); });
        pump.Frame();
        ASSERT_TRUE(token.IsComplete());
        EXPECT_NE(token.Failure(), nullptr);
    }
}

TEST(TaskContinuationsTest, PoolContinuationSkipsAFunctionOfTheValueWhenThereIsNone)
{
    std::atomic<bool> called{false};
    Task<int> cancelled = Task<int>::Canceled();
    // The function wants an int and a cancelled task has none, so it is skipped and the
    // cancellation passes on to the returned task.
    Task<int> next = Core::ContinueWithEx(cancelled,
                                          [&](int value)
                                          {
                                              called = true;
                                              return value;
                                          });
    EXPECT_THROW(next.Get(), Core::TaskCanceled);
    EXPECT_FALSE(called);

    // A function that takes the task instead of its value runs however the task ended, and can ask
    // for the outcome itself.
    Task<bool> sawTask = Core::ContinueWithEx(cancelled, [](const Task<int>& ended) { return ended.IsCanceled(); });
    EXPECT_TRUE(sawTask.Get());

    const Testing::ExpectLog expected("disk full");
    // The function needs no value, so it runs after the fault. The fault ends in the log, and the
    // returned task reports only how the function went, here success.
    Task<> afterFault = Core::ContinueWithEx(Faulted("disk full"), [] {});
    afterFault.Wait();
    EXPECT_TRUE(afterFault.IsCompletedSuccessfully());

    TaskSource<int> source;
    Task<int> doubled = Core::ContinueWithEx(source.GetTask(), [](int value) { return value * 2; });
    // The continuation was attached before the task ended; 21 is doubled to 42.
    source.TrySetResult(21);
    EXPECT_EQ(doubled.Get(), 42);
}

TEST(TaskContinuationsTest, TheCloudBackendsContinuationRunsOnTheMainThreadAndFailsWithoutAValue)
{
    Testing::FramePump pump;
    int seen = 0;
    // This variant returns a task instead of a token, yet keeps the rule that the function waits
    // for a frame even if the value is already there.
    Task<> ran = Core::ContinueWithOnMainThreadEx<int>(Core::Tasks::FromResult(7), [&](int value) { seen = value; });
    EXPECT_EQ(seen, 0) << "never inside the call";
    pump.Frame();
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(ran.IsCompletedSuccessfully());

    bool called = false;
    Task<> failed = Core::ContinueWithOnMainThreadEx<int>(
        Task<int>::FromException(std::make_exception_ptr(std::runtime_error("no value"))), [&](int) { called = true; });
    pump.Frame();
    EXPECT_FALSE(called);
    // The function is skipped and the original fault reaches the returned task, so the caller can
    // still see it.
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_NE(failed.Exception(), nullptr);
}
