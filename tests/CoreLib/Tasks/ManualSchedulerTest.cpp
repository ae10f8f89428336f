/*
 * Checks the hand-driven scheduler used by other tests: the order of steps within a frame, and
 * what survives a dispose and restart. Callbacks leave a letter or a number behind, and Frame is
 * called explicitly to advance.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Support/ManualScheduler.h"

// The stand-in must keep the frame's order, or tests written against it would
// pass on timings the real scheduler does not have.
TEST(ManualSchedulerTest, FrameRunsItsStepsInOrderAndPrioritiesFirst)
{
    Testing::ManualScheduler scheduler;
    std::string journal;
    Core::Subscription update = scheduler.SubscribeUpdate([&] { journal += "U"; });
    Core::Subscription late = scheduler.SubscribeLateUpdate([&] { journal += "L"; });
    scheduler.RunOnEndOfFrame([&] { journal += "E"; });
    scheduler.RunOnLateUpdate([&] { journal += "l"; });
    scheduler.RunAfterFrames(1, [&] { journal += "A"; });
    // The work is posted from another thread so that it is queued. Posted from the main thread it
    // would run at once, as the last check shows.
    std::thread worker(
        [&]
        {
            scheduler.RunOnMainThread([&] { journal += "0"; });
            scheduler.RunOnMainThread([&] { journal += "1"; }, 1);
        });
    worker.join();

    scheduler.Frame();
    // Update, delayed work, main thread queue, late update subscribers, single late update work,
    // end of frame. In the queue 1 precedes 0 because of its higher priority, although it was
    // posted second.
    EXPECT_EQ(journal, "UA10LlE");

    journal.clear();
    scheduler.RunOnMainThread([&] { journal += "now"; });
    EXPECT_EQ(journal, "now");
}

TEST(ManualSchedulerTest, DisposeDropsMainThreadWorkUntilRestart)
{
    Testing::ManualScheduler scheduler;
    int calls = 0;
    Core::Subscription update = scheduler.SubscribeUpdate([&] { ++calls; });
    scheduler.Dispose();
    scheduler.RunOnMainThread([&] { calls += 10; });
    scheduler.Frame();
    EXPECT_EQ(calls, 0);
    scheduler.Restart();
    // Exactly 100 after two frames also shows that neither the old update subscription nor the
    // work posted while disposed comes back.
    scheduler.RunAfterFrames(2, [&] { calls += 100; });
    scheduler.Frame();
    EXPECT_EQ(calls, 0);
    scheduler.Frame();
    EXPECT_EQ(calls, 100);
}
