/*
 * Checks how a job's execution state counts asynchronous tasks as pending work. A task that has
 * already ended is settled inside AddPendingTask, while one that ends later is counted in a frame
 * that the test runs by hand through the pump.
 */
#include "CoreLib/DependencyLoader/JobExecutionState.h"

#include <gtest/gtest.h>

#include "Support/FramePump.h"
#include "Support/LogExpectations.h"

namespace
{
using Core::TaskSource;
using Core::Dependency::JobExecutionState;

// The result is set before the task is handed out, so AddPendingTask meets a task that is already
// over.
Core::Task<> Ended()
{
    TaskSource<> source;
    source.TrySetResult();
    return source.GetTask();
}

TEST(TaskBackedStateTest, AnEndedTaskCompletesOnlyAStateWithNothingPending)
{
    Testing::FramePump pump;
    auto fresh = std::make_shared<JobExecutionState>();
    fresh->AddPendingTask(Ended());
    EXPECT_TRUE(fresh->IsComplete()) << "at once, without a frame";

    auto busy = std::make_shared<JobExecutionState>();
    // This task is never removed, so the count has to stay at 1: the ended task may neither
    // complete the state nor leave a count of its own behind.
    busy->AddPendingTask();
    busy->AddPendingTask(Ended());
    pump.Frame();
    EXPECT_FALSE(busy->IsComplete());
    EXPECT_EQ(busy->PendingTaskCount(), 1);

    Testing::ExpectLog fault("late failure");
    auto failed = std::make_shared<JobExecutionState>();
    failed->AddPendingTask(Core::Task<int>::FromException(std::make_exception_ptr(std::runtime_error("late failure"))));
    EXPECT_TRUE(failed->IsComplete()) << "an ended task's fault is logged and still counts as its end";
}

TEST(TaskBackedStateTest, CompletesOnTheMainThreadAfterEveryTaskEnded)
{
    Testing::FramePump pump;
    auto state = std::make_shared<JobExecutionState>();
    TaskSource<int> first;
    TaskSource<> second;
    state->AddPendingTask(first.GetTask());
    state->AddPendingTask(second.GetTask());

    Testing::ExpectLog fault("disk gone");
    // One task fails and the other succeeds, and both bring the count down, so a fault cannot
    // leave a job waiting for ever.
    first.TrySetException(std::make_exception_ptr(std::runtime_error("disk gone")));
    second.TrySetResult();
    EXPECT_FALSE(state->IsComplete()) << "the ends are counted in a later frame, not inside the completion";
    pump.Frame();
    EXPECT_TRUE(state->IsComplete());
    EXPECT_EQ(state->PendingTaskCount(), 0);
}

} // namespace
