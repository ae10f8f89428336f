/*
 * Covers coroutine tasks from their first step to their end: inline execution, outcome
 * propagation, logging of unobserved faults, pool execution under the world lock, and the thread
 * on which a wait resumes. Small coroutines wait on a token that the test completes by hand, which
 * fixes the moment of each step. With a frame pump present, waits begun on the main thread resume
 * in a later frame; without one, completing the token resumes the coroutine inside the call.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "Support/FramePump.h"
#include "Support/LogExpectations.h"

namespace
{
using Core::AwaitToken;
using Core::Task;
using Core::TaskStatus;

Task<int> Immediate(int value)
{
    co_return value * 2;
}

Task<int> Doubled(AwaitToken<int> token)
{
    const int value = co_await token;
    co_return value * 2;
}

// The wait comes before the throw, so the fault occurs when the token completes and not when the
// coroutine is called.
Task<int> Failing(AwaitToken<int> token)
{
    co_await token;
    throw std::runtime_error("broken tile");
}

Task<> Cancelling()
{
    throw Core::TaskCanceled();
    // Never reached, but its presence makes the function a coroutine. Without it the exception
    // would leave the call itself instead of ending the returned task as cancelled.
    co_return;
}

Task<int> Sum(Task<int> first, Task<int> second)
{
    // The awaits bind tighter than the plus sign. If either task fails, its exception leaves the
    // expression and ends this task too.
    co_return co_await first + co_await second;
}

// Sets its flag when destroyed, to see a coroutine frame go.
struct Sentinel
{
    std::atomic<bool>* destroyed;
    ~Sentinel() { *destroyed = true; }
};

Task<int> HoldsSentinel(AwaitToken<int> token, std::atomic<bool>* destroyed)
{
    // Lives in the coroutine frame across the wait, so its destructor runs either when the
    // coroutine finishes or when a suspended frame is destroyed.
    const Sentinel sentinel{destroyed};
    co_return co_await token;
}

// Shared between test and coroutine through a shared pointer, so it stays valid whichever of them
// ends first. It is written after the wait, and tests read it once the task has ended.
struct Place
{
    std::thread::id thread;
    bool insideCompletion = false;
    int resumes = 0;
};

Task<> RecordsWhereItResumes(AwaitToken<int> token, std::shared_ptr<Place> place,
                             std::shared_ptr<std::atomic<bool>> completing)
{
    co_await token;
    place->thread = std::this_thread::get_id();
    place->insideCompletion = completing->load();
    ++place->resumes;
}
} // namespace

TEST(TaskTest, CoroutineRunsInsideTheCallUntilItsFirstWait)
{
    Task<int> done = Immediate(21);
    ASSERT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(done.Get(), 42);

    AwaitToken<int> token;
    Task<int> waiting = Doubled(token);
    // The call has returned at the first wait. Completing the token then runs the rest inline,
    // giving 5 * 2 = 10 with no frame pumped.
    EXPECT_EQ(waiting.Status(), TaskStatus::Running);
    token.SetResult(5);
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.Get(), 10);
}

TEST(TaskTest, AwaitingEndedTasksGoesOnInline)
{
    Task<int> sum = Sum(Immediate(1), Immediate(2));
    ASSERT_TRUE(sum.IsCompleted());
    // Immediate doubles its argument, so the sum is 2 + 4.
    EXPECT_EQ(sum.Get(), 6);
}

TEST(TaskTest, OutcomesReachTheAwaiter)
{
    AwaitToken<int> token;
    Task<int> failing = Failing(token);
    // The task is copied into Sum and both handles refer to one outcome, so the failure can be
    // read from either.
    Task<int> sum = Sum(failing, Immediate(1));
    token.SetResult(1);

    EXPECT_EQ(failing.Status(), TaskStatus::Faulted);
    EXPECT_EQ(sum.Status(), TaskStatus::Faulted);
    EXPECT_THROW(sum.Get(), std::runtime_error);
    EXPECT_NE(failing.Exception(), nullptr);

    Task<> cancelled = Cancelling();
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);
    EXPECT_THROW(cancelled.Get(), Core::TaskCanceled);
}

TEST(TaskTest, DetachedFaultIsLoggedOnceAndAnObservedOneIsNot)
{
    {
        const Testing::ExpectLog expected("broken tile");
        AwaitToken<int> token;
        // Nobody keeps the task, so its later fault has no other place to go than the log.
        Failing(token).Detach();
        token.SetResult(1);
        EXPECT_EQ(expected.Count(), 1);
    }
    AwaitToken<int> token;
    {
        Task<int> observed = Failing(token);
        token.SetResult(1);
        // Get rethrows the fault, which counts as observing it. The block then drops the task, so
        // a wrongly logged entry would be there before the count.
        EXPECT_THROW(observed.Get(), std::runtime_error);
    }
    int logged = 0;
    for (const Core::Debug::LogEntry& entry : Testing::LoggedEntries())
    {
        logged += entry.text.find("broken tile") != std::string::npos ? 1 : 0;
    }
    // The one entry stems from the detached task in the first block. A total of 2 would mean that
    // the observed fault was logged as well.
    EXPECT_EQ(logged, 1);
}

TEST(TaskTest, PoolRunsFunctionsAndCoroutinesAndHoldsTheWorldLockUnlessFree)
{
    Core::ThreadPool& pool = Core::ThreadPool::Shared();
    EXPECT_EQ(pool.Run([] { return Core::WorldLock::HeldByCurrentThread(); }).Get(), true);
    EXPECT_EQ(pool.Run([] { return Core::WorldLock::HeldByCurrentThread(); }, Core::WorldAccess::Free).Get(), false);

    AwaitToken<int> token;
    // The function returns a task, and Run hands back a Task<int> that ends with the inner one.
    // The token may complete before or after the worker reaches the wait; both lead to 8.
    Task<int> started = pool.Run([token] { return Doubled(token); });
    token.SetResult(4);
    EXPECT_EQ(started.Get(), 8);

    Task<> thrown = pool.Run([] { throw std::runtime_error("no file"); });
    EXPECT_THROW(thrown.Get(), std::runtime_error);
}

TEST(TaskTest, APoolIsIdleOnlyOnceItsJobsHaveEnded)
{
    // With a single worker, a job that blocks on the token forces the next one to stay queued,
    // which makes both kinds of unfinished work visible to Idle.
    Core::ThreadPool pool(1);
    EXPECT_TRUE(pool.Idle());
    AwaitToken<int> release;
    Task<int> held = pool.Run([release] { return release.Get(); }, Core::WorldAccess::Free);
    Task<int> queued = pool.Run([] { return 1; }, Core::WorldAccess::Free);
    EXPECT_FALSE(pool.Idle()) << "one job runs and one waits";
    release.SetResult(2);
    EXPECT_EQ(held.Get() + queued.Get(), 3);
    // The worker counts a job as ended just after it hands the outcome over.
    for (int i = 0; i < 1000 && !pool.Idle(); ++i)
    {
        // The loop is bounded, so a pool that never becomes idle fails the check below instead of
        // hanging the test.
        std::this_thread::yield();
    }
    EXPECT_TRUE(pool.Idle());
}

namespace
{
Task<bool> HoldsTheWorldAfterItsWait(AwaitToken<int> token)
{
    co_await token;
    co_return Core::WorldLock::HeldByCurrentThread();
}
} // namespace

TEST(TaskTest, BlockingWaitsGiveUpTheWorldAndResumedWorkTakesItBack)
{
    Core::ThreadPool& pool = Core::ThreadPool::Shared();
    // The outer job holds the world lock and waits for an inner job that needs it:
    // only a wait that gives the lock up can end.
    Task<int> nested = pool.Run([&pool] { return pool.Run([] { return 5; }).Get() + 1; });
    EXPECT_EQ(nested.Get(), 6);

    AwaitToken<int> token;
    Task<bool> resumed = pool.Run([token] { return HoldsTheWorldAfterItsWait(token); });
    // The token is completed by a plain thread that never took the world lock, yet the coroutine
    // must find the lock held when it goes on.
    std::thread completer([token]() mutable { token.SetResult(1); });
    completer.join();
    EXPECT_TRUE(resumed.Get());
}

TEST(TaskTest, MainThreadAwaiterResumesLaterOnTheMainThread)
{
    Testing::FramePump pump;
    AwaitToken<int> token;
    auto place = std::make_shared<Place>();
    auto completing = std::make_shared<std::atomic<bool>>(false);
    Task<> waiting = RecordsWhereItResumes(token, place, completing);

    // The flag is up only while SetResult runs, so a coroutine resumed inside that call would see
    // it set.
    completing->store(true);
    token.SetResult(1);
    completing->store(false);
    EXPECT_FALSE(waiting.IsCompleted()) << "resumed inside the completion";

    // The wait began on the main thread under a pump, so the continuation was queued and runs in
    // this frame.
    pump.Frame();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(place->thread, std::this_thread::get_id());
}

// Completes two tokens from another thread while their waiters are still being set up, so that
// over many rounds the completion lands before, during and after the registration.
TEST(TaskTest, RacedTokenResumesOnceOnTheRightThread)
{
    Testing::FramePump pump;
    constexpr int ROUNDS = 200;
    for (int round = 0; round < ROUNDS; ++round)
    {
        AwaitToken<int> forMain;
        AwaitToken<int> forPool;
        auto mainPlace = std::make_shared<Place>();
        auto poolPlace = std::make_shared<Place>();
        auto completing = std::make_shared<std::atomic<bool>>(false);

        std::thread completer(
            [&]
            {
                forMain.SetResult(round);
                forPool.SetResult(round);
            });
        Task<> onMain = RecordsWhereItResumes(forMain, mainPlace, completing);
        Task<> onPool = Core::ThreadPool::Shared().Run(
            [forPool, poolPlace, completing] { return RecordsWhereItResumes(forPool, poolPlace, completing); });
        // The completer refers to this round's tokens, so it must end before they go out of scope.
        completer.join();

        // Waiting without pumping would never end for the main thread task, because its
        // continuation runs only in a frame.
        ASSERT_TRUE(pump.RunUntil([&] { return onMain.IsCompleted(); }));
        onPool.Wait();
        ASSERT_TRUE(onMain.IsCompletedSuccessfully());
        ASSERT_TRUE(onPool.IsCompletedSuccessfully());
        EXPECT_EQ(mainPlace->thread, std::this_thread::get_id());
        EXPECT_NE(poolPlace->thread, std::this_thread::get_id());
        // An id that was never written also differs from the main thread's, so the default value
        // has to be ruled out separately.
        EXPECT_NE(poolPlace->thread, std::thread::id());
        EXPECT_EQ(mainPlace->resumes + poolPlace->resumes, 2);
    }
    // Each finished wait must have removed itself from the global register, or a later
    // cancellation would still count it.
    EXPECT_EQ(Core::PendingWait::Count(), 0);
}

TEST(TaskTest, SoftRestartCancelsWaitersAndDestroysTheirFrames)
{
    Testing::FramePump pump;
    AwaitToken<int> token;
    std::atomic<bool> destroyed{false};
    Task<int> waiting = HoldsSentinel(token, &destroyed);
    ASSERT_EQ(Core::PendingWait::Count(), 1);

    // Returns how many waits were cancelled, here the single one counted above.
    EXPECT_EQ(Core::PendingWait::CancelAll(), 1);
    pump.Frame();
    // The sentinel's destructor has run, so the suspended frame was destroyed and its locals
    // released, not merely abandoned.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(waiting.Status(), TaskStatus::Canceled);

    // The completion that comes afterwards finds nobody to resume.
    token.SetResult(3);
    pump.Frame();
    EXPECT_EQ(waiting.Status(), TaskStatus::Canceled);
}

TEST(TaskTest, WhenAllEndsAfterEveryTaskWithTheFirstFailure)
{
    Core::TaskSource<> first;
    Core::TaskSource<> second;
    Task<> all = Core::Tasks::WhenAll({first.GetTask(), second.GetTask()});
    second.TrySetException(std::make_exception_ptr(std::runtime_error("second")));
    // One failure does not end the combined task early; it stays open until the first task has
    // ended too, and only then reports the failure.
    EXPECT_FALSE(all.IsCompleted());
    first.TrySetResult();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.Get(), std::runtime_error);

    // With nothing to wait for, the combined task is complete at once.
    EXPECT_TRUE(Core::Tasks::WhenAll({}).IsCompletedSuccessfully());
}
