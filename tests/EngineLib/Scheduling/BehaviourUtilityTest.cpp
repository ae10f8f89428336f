/*
 * Drives the main-thread scheduler through hand-stepped frames and checks when each kind of queued
 * work runs. Tests note what ran in a shared log or in counters, and compare that with the
 * expected order after a frame. Work is queued from the test's own thread, which the fixture binds
 * as the main thread, or from a short worker thread, because the same call can run at once on the
 * first and has to wait for a frame on the second.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Support/LogExpectations.h"

using EngineLib::BehaviourUtility;
using Log = std::vector<std::string>;

class BehaviourUtilityTest : public ::testing::Test
{
protected:
    BehaviourUtilityTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        utility.StartSystem();
    }

    // Joins before returning, so the work is fully queued by the next line of the test and lambdas
    // may capture its locals by reference.
    void FromWorker(const std::function<void()>& work)
    {
        std::thread worker(work);
        worker.join();
    }

    std::function<void()> Note(std::string text)
    {
        return [this, text] { log.push_back(text); };
    }

    Log log;
    Engine::SceneManager manager;
    Testing::ManualFrames frames{manager};
    BehaviourUtility& utility = BehaviourUtility::CreateInstance(manager);
};

TEST_F(BehaviourUtilityTest, HigherPriorityFirstThenTheOrderQueued)
{
    FromWorker(
        [&]
        {
            EXPECT_FALSE(utility.IsMainThread());
            EXPECT_NE(BehaviourUtility::mainThread(), std::this_thread::get_id());
            utility.RunOnMainThread(Note("a0"));
            utility.RunOnMainThread(Note("b0"));
            // Queued last but with priority 1, so it runs before the two entries that take the
            // default priority.
            utility.RunOnMainThread(Note("c1"), 1);
        });
    EXPECT_TRUE(log.empty());
    frames.Frame();
    EXPECT_EQ(log, (Log{"c1", "a0", "b0"}));
}

TEST_F(BehaviourUtilityTest, OnTheMainThreadRunOnMainThreadRunsAtOnceAlsoInsideAPass)
{
    EXPECT_EQ(BehaviourUtility::mainThread(), std::this_thread::get_id());
    utility.RunOnMainThread(Note("now"));
    EXPECT_EQ(log, (Log{"now"}));
    utility.RunOnLateUpdate(
        [&]
        {
            // Already on the main thread, so this runs inside the call and lands before "after"
            // instead of waiting for another pass.
            utility.RunOnMainThread(Note("inside"));
            log.push_back("after");
        });
    frames.Frame();
    EXPECT_EQ(log, (Log{"now", "inside", "after"}));
}

TEST_F(BehaviourUtilityTest, QueuedWorkRunsAtItsPointOfTheFrame)
{
    utility.RunOnEndOfFrame(Note("end"));
    utility.RunOnLateUpdate(Note("late"));
    utility.RunAfterFrames(0, Note("after-frames"));
    FromWorker([&] { utility.RunOnMainThread(Note("main")); });
    auto update = utility.SubscribeUpdate(Note("update-event"));
    auto late = utility.SubscribeLateUpdate(Note("late-event"));
    frames.Frame();
    EXPECT_EQ(log, (Log{"update-event", "after-frames", "main", "late-event", "late", "end"}));
    // Ending the subscription removes only the update handler. The one-shot entries were used up
    // by the first frame, so the late handler alone is left.
    update.Reset();
    log.clear();
    frames.Frame();
    EXPECT_EQ(log, (Log{"late-event"}));
}

// A lone entry runs in pass ceil(n / 2), and in pass 1 at the earliest: 3 runs in pass 2, 6 in
// pass 3, and 0 or -5 in pass 1.
TEST_F(BehaviourUtilityTest, AfterFramesRunsInPassHalfItsCount)
{
    const struct
    {
        int frames;
        int pass;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {6, 3}, {-5, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        int ranIn = 0;
        int pass = 0;
        utility.RunAfterFrames(c.frames, [&] { ranIn = pass; });
        // The limit of ten passes turns an entry that never runs into a failed check, with ranIn
        // still 0, instead of an endless loop.
        while (ranIn == 0 && pass < 10)
        {
            ++pass;
            frames.Frame();
        }
        EXPECT_EQ(ranIn, c.pass);
    }
}

// On its own a count of 5 would take three passes. The entry with count 1 runs in pass 1 and costs
// the other one an extra step, so that one runs in pass 2.
TEST_F(BehaviourUtilityTest, AnEntryRunningMakesTheWalkLowerTheOnesBehindItAgain)
{
    int pass = 0;
    int x = 0;
    int y = 0;
    utility.RunAfterFrames(5, [&] { x = pass; });
    utility.RunAfterFrames(1, [&] { y = pass; });
    for (pass = 1; pass <= 3; ++pass)
    {
        frames.Frame();
    }
    EXPECT_EQ(y, 1);
    EXPECT_EQ(x, 2);
}

TEST_F(BehaviourUtilityTest, DisposeDropsMainThreadWorkButEndOfFrameWaitsForTheNextStart)
{
    auto focused = utility.SubscribeApplicationFocused(Note("focus"));
    utility.Dispose();
    // Dropped even on the main thread, where the call would otherwise run at once.
    utility.RunOnMainThread(Note("dropped"));
    FromWorker([&] { utility.RunOnMainThread(Note("dropped too")); });
    utility.RunOnEndOfFrame(Note("end"));
    manager.NotifyFocus(true);
    frames.Frame();
    EXPECT_TRUE(log.empty());
    utility.StartSystem();
    frames.Frame();
    EXPECT_EQ(log, (Log{"end"}));
}

TEST_F(BehaviourUtilityTest, EndOfFrameWorkQueuedByEndOfFrameWorkRunsInTheSamePass)
{
    utility.RunOnEndOfFrame(
        [&]
        {
            log.push_back("first");
            utility.RunOnEndOfFrame(Note("second"));
        });
    frames.Frame();
    EXPECT_EQ(log, (Log{"first", "second"}));

    log.clear();
    utility.StopAllCoroutinesEx();
    utility.RunOnEndOfFrame(Note("still"));
    frames.Frame();
    EXPECT_EQ(log, (Log{"still"}));
}

TEST_F(BehaviourUtilityTest, AFailingCallbackLeavesTheRestForTheNextFrame)
{
    FromWorker(
        [&]
        {
            utility.RunOnMainThread(Note("later"));
            // Both failing entries have priority 1, so each uses up a frame before "later" gets
            // its turn in the third. A failed entry isn't tried again.
            utility.RunOnMainThread([] { throw std::runtime_error("callback failed"); }, 1);
            // A null callback becomes an empty std::function, which throws std::bad_function_call
            // when called.
            utility.RunOnMainThread(nullptr, 1);
        });
    {
        Testing::ExpectLog expected("callback failed");
        frames.Frame();
    }
    EXPECT_TRUE(log.empty());
    {
        Testing::ExpectLog expected("bad_function_call");
        frames.Frame();
    }
    EXPECT_TRUE(log.empty());
    frames.Frame();
    EXPECT_EQ(log, (Log{"later"}));
}

TEST_F(BehaviourUtilityTest, FocusPauseAndLowMemoryNotices)
{
    auto focused = utility.SubscribeApplicationFocused(Note("focused"));
    auto paused = utility.SubscribeApplicationPaused([&](bool p) { log.push_back(p ? "paused" : "resumed"); });
    auto memory = utility.SubscribeLowMemoryWarning(Note("memory"));
    frames.Frame();
    manager.NotifyFocus(false);
    manager.NotifyFocus(true);
    manager.NotifyPause(true);
    manager.NotifyPause(false);
    manager.NotifyLowMemory();
    EXPECT_EQ(log, (Log{"focused", "paused", "resumed", "memory"}));
}

namespace
{
// Never ends by itself, so the count goes on rising with the frames until the routine is stopped
// or the utility disposed.
Engine::Routine Counting(int* steps)
{
    while (true)
    {
        ++*steps;
        co_yield Engine::Waits::NextFrame{};
    }
}
} // namespace

TEST_F(BehaviourUtilityTest, RoutinesStartAtOnceOnTheMainThreadAndNextUpdateFromWorkers)
{
    int here = 0;
    int there = 0;
    auto local = std::make_shared<Core::FrameRoutine>(Counting(&here));
    utility.StartCoroutineEx(local);
    EXPECT_EQ(here, 1);
    auto remote = std::make_shared<Core::FrameRoutine>(Counting(&there));
    FromWorker([&] { utility.StartCoroutineEx(remote); });
    EXPECT_EQ(there, 0);
    frames.Frame();
    EXPECT_EQ(there, 1);
    utility.StopCoroutineEx(local);
    frames.Frame();
    EXPECT_EQ(here, 2);
    EXPECT_EQ(there, 2);
    utility.Dispose();
    frames.Frame();
    EXPECT_EQ(there, 2);
}

TEST_F(BehaviourUtilityTest, HandlersSubscribedFromManyThreadsAtOnceAllRun)
{
    constexpr int THREADS = 4;
    constexpr int EACH = 200;
    std::atomic<int> calls{0};
    // Sized up front so that each thread writes only its own slots, such as 400 to 599 for t = 2,
    // and needs no lock.
    std::vector<Core::Subscription> subscriptions(THREADS * EACH);
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t)
    {
        workers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < EACH; ++i)
                {
                    subscriptions[static_cast<std::size_t>(t * EACH + i)] =
                        utility.SubscribeUpdate([&calls] { ++calls; });
                }
            });
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    frames.Frame();
    EXPECT_EQ(calls.load(), THREADS * EACH);
}
