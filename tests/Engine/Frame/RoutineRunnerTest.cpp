/*
 * Drives coroutine routines frame by frame through a host component. The small routines write to
 * lists or flags owned by the test, so the order of entries shows when each step ran. Steps of 0.1
 * s make the waiting times countable in frames.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "Support/LogExpectations.h"

using Engine::Routine;
using Testing::ManualFrames;

namespace
{
struct Host : Engine::Component
{
};

// Writes count + 1 numbers, 0 to count, with one frame between them. The list is passed by pointer
// and must outlive the routine.
Routine Frames(int count, std::vector<int>* steps)
{
    for (int i = 0; i < count; ++i)
    {
        steps->push_back(i);
        co_yield Engine::Waits::NextFrame{};
    }
    steps->push_back(count);
}

Routine Outer(std::vector<int>* steps)
{
    steps->push_back(100);
    co_yield Frames(2, steps);
    steps->push_back(200);
}

Routine Seconds(double seconds, bool realtime, bool* done)
{
    co_yield Engine::Waits::Seconds{seconds, realtime};
    *done = true;
}

Routine EndOfFrame(std::vector<std::string>* log)
{
    co_yield Engine::Waits::EndOfFrame{};
    log->push_back("eof");
}

Routine Failing()
{
    co_yield Engine::Waits::NextFrame{};
    // Thrown in the second step, so the error comes up inside a frame and not in StartRoutine.
    throw std::runtime_error("step failed");
}

struct Watcher : Engine::Component
{
    std::vector<std::string>* log = nullptr;
    void OnLateUpdate() override { log->push_back("late"); }
};
} // namespace

// Each member is built from the ones above it, so their order must not change.
class RoutineRunnerTest : public ::testing::Test
{
protected:
    Engine::SceneManager manager;
    ManualFrames frames{manager};
    Engine::SceneObject& object = manager.ActiveScene().CreateObject("Host");
    Host& host = object.AddComponent<Host>();
};

TEST_F(RoutineRunnerTest, FirstStepRunsInsideStartAndOneStepPerFrameAfter)
{
    std::vector<int> steps;
    host.StartRoutine(Frames(2, &steps));
    EXPECT_EQ(steps, (std::vector<int>{0}));
    frames.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    frames.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host.RoutineCount(), 0U);
}

TEST_F(RoutineRunnerTest, ANestedRoutineResumesItsParentWhenItEnds)
{
    std::vector<int> steps;
    Engine::RoutineHandle handle = host.StartRoutine(Outer(&steps));
    // Starting the outer routine also runs the first step of the inner one, with no frame between.
    EXPECT_EQ(steps, (std::vector<int>{100, 0}));
    frames.Frame();
    frames.Frame();
    // The second frame writes 2, ends the inner routine and resumes the outer one at once, so 200
    // needs no extra frame.
    EXPECT_EQ(steps, (std::vector<int>{100, 0, 1, 2, 200}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineRunnerTest, ScaledAndRealTimeWaits)
{
    bool scaled = false;
    bool real = false;
    manager.Clock().timeScale = 0.0F;
    host.StartRoutine(Seconds(0.25, false, &scaled));
    host.StartRoutine(Seconds(0.25, true, &real));
    // Two frames make 0.2 s, short of 0.25; the third reaches 0.3. The scaled wait gains nothing
    // while the scale is 0, so it needs three more frames afterwards.
    frames.Frames(2);
    EXPECT_FALSE(real);
    frames.Frame();
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    manager.Clock().timeScale = 1.0F;
    frames.Frames(3);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineRunnerTest, EndOfFrameWaitRunsAfterLateUpdate)
{
    std::vector<std::string> log;
    object.AddComponent<Watcher>().log = &log;
    frames.Frame();
    // Drops what the watcher wrote in the first frame, so the list holds one frame only.
    log.clear();
    host.StartRoutine(EndOfFrame(&log));
    frames.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(RoutineRunnerTest, StoppedOrOrphanedRoutinesNeverStepAgain)
{
    std::vector<int> steps;
    Engine::RoutineHandle handle = host.StartRoutine(Frames(5, &steps));
    host.StopRoutine(handle);
    frames.Frame();
    EXPECT_EQ(steps, (std::vector<int>{0}));

    host.StartRoutine(Frames(5, &steps));
    object.SetActive(false);
    frames.Frame();
    // The second 0 comes from the new start; deactivating the object then ends that routine.
    EXPECT_EQ(steps, (std::vector<int>{0, 0}));

    object.SetActive(true);
    host.StartRoutine(Frames(5, &steps));
    manager.Destroy(object);
    frames.Frames(2);
    // The third start adds 0. Destroy takes effect after the next frame's routines have stepped,
    // so 1 still appears, but nothing follows. Reactivating the object did not revive the earlier
    // routine.
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(RoutineRunnerTest, AFailingStepIsLoggedAndEndsTheRoutine)
{
    Testing::ExpectLog expected("step failed");
    host.StartRoutine(Failing());
    frames.Frame();
    EXPECT_EQ(host.RoutineCount(), 0U);
}

TEST_F(RoutineRunnerTest, InactiveHostsStartNothingAndRoutinesCannotReset)
{
    std::vector<int> steps;
    object.SetActive(false);
    {
        Testing::ExpectLog expected("inactive");
        // The refused start gives an empty handle. The list stays empty too, so creating a routine
        // runs none of its body.
        EXPECT_TRUE(host.StartRoutine(Frames(1, &steps)).IsEmpty());
    }
    EXPECT_TRUE(steps.empty());
    Routine routine = Frames(1, &steps);
    EXPECT_THROW(routine.Reset(), std::logic_error);
}
