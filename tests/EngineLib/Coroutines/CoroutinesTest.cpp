/*
 * Steps coroutines frame by frame and checks when they end. The fixture holds a scene manager, a
 * stepper that advances it by a fixed 0.1, and a component to start routines on. StartRoutine runs
 * a routine up to its first wait before it returns, so a flag may already be set with no frame
 * stepped; later progress needs calls on the stepper. The second fixture covers the scheduling
 * helpers, without a scheduler and then with one registered in the static systems, which its
 * destructor clears.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "Support/LogExpectations.h"

using namespace EngineLib;
namespace C = EngineLib::Coroutines;

namespace
{
// Has no behaviour of its own; it exists because routines are started on a component.
struct Host : Engine::Component
{
};
} // namespace

class CoroutinesTest : public ::testing::Test
{
protected:
    CoroutinesTest() { Core::MainThreadContext::BindCurrentThread(); }

    /// The frame (counted from 1 after the start) in which `done` became true; 0 for inside the start.
    int FrameOf(const bool& done, int limit = 20)
    {
        // Tested before any frame is stepped, so a routine that ended inside StartRoutine gives 0
        // and not 1.
        if (done)
        {
            return 0;
        }
        for (int frame = 1; frame <= limit; ++frame)
        {
            frames.Frame();
            if (done)
            {
                return frame;
            }
        }
        // No frame number is -1, so a routine still waiting at the limit fails the caller's
        // comparison instead of hanging the test.
        return -1;
    }

    // Must stay declared before the next two members: both are initialised from it, and the host
    // lives in its active scene.
    Engine::SceneManager manager;
    Testing::ManualFrames frames{manager, 0.1F};
    Host& host = manager.ActiveScene().CreateObject("Host").AddComponent<Host>();
};

TEST_F(CoroutinesTest, DelayAfterFramesCountsNextFrameWaits)
{
    const std::pair<int, int> cases[] = {{0, 0}, {-1, 0}, {1, 1}, {3, 3}};
    for (const auto& [count, frame] : cases)
    {
        SCOPED_TRACE(count);
        bool done = false;
        // The callback refers to this iteration's flag, so FrameOf has to see the routine end
        // before the flag goes out of scope. Counts of 0 and below end inside the start.
        host.StartRoutine(C::DelayAfterFrames(count, [&] { done = true; }));
        EXPECT_EQ(FrameOf(done), frame);
    }
}

TEST_F(CoroutinesTest, ConditionsTimeAndRepeats)
{
    bool done = false;
    host.StartRoutine(C::WaitForCondition([] { return true; }, [&] { done = true; }));
    EXPECT_TRUE(done);

    int polls = 0;
    done = false;
    // The first poll happens inside the start, the second in frame 1 and the third in frame 2,
    // which is why three polls give 2 below.
    host.StartRoutine(C::WaitForCondition([&] { return ++polls == 3; }, [&] { done = true; }));
    EXPECT_EQ(FrameOf(done), 2);

    std::vector<std::pair<int, double>> calls;
    done = false;
    // The callback gets the indices 0, 1 and 2. The interval also follows the last call, so
    // completion comes after about 3 x 0.5 = 1.5 seconds, or 15 frames of 0.1, within FrameOf's
    // limit of 20.
    host.StartRoutine(
        C::Repeating(3, 0.5F, [&](int i) { calls.emplace_back(i, manager.Clock().time); }, [&] { done = true; }));
    FrameOf(done);
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[2].first, 2);
    // Frames come every 0.1, so a wait can miss 0.5 by part of a step; the tolerance is just over
    // half a step.
    EXPECT_NEAR(calls[1].second - calls[0].second, 0.5, 0.051);
    EXPECT_NEAR(manager.Clock().time - calls[2].second, 0.5, 0.051);

    int count = 0;
    // With an interval of zero all four calls run inside the start, and an empty completion
    // callback is accepted.
    host.StartRoutine(C::Repeating(4, 0.0F, [&](int) { ++count; }, {}));
    EXPECT_EQ(count, 4);
}

TEST_F(CoroutinesTest, TaskWaitsAndArrays)
{
    Core::TaskSource<int> first;
    Core::TaskSource<int> second;
    bool done = false;
    auto outer = [&](std::vector<Core::Task<int>> tasks) -> Engine::Routine
    {
        // The inner lambda is the coroutine and captures nothing: its closure is a temporary that
        // is gone once the outer lambda returns. Parameters are kept in the coroutine frame, so
        // the tasks and the flag pointer stay valid across the wait.
        return [](std::vector<Core::Task<int>> t, bool* flag) -> Engine::Routine
        {
            co_yield C::Await(std::move(t));
            *flag = true;
        }(std::move(tasks), &done);
    };
    host.StartRoutine(outer({first.GetTask(), second.GetTask()}));
    // Finishing the second task alone must not resume the routine; it waits for both, in whatever
    // order they complete.
    second.TrySetResult(2);
    frames.Frame();
    EXPECT_FALSE(done);
    first.TrySetResult(1);
    frames.Frame();
    EXPECT_TRUE(done);

    Engine::RoutineHandle immediate = host.StartRoutine(C::Await(std::vector{first.GetTask()}));
    EXPECT_FALSE(immediate.IsRunning());
    // Unlike Await, WaitForTasks gives up one frame even when its tasks are already complete.
    Engine::RoutineHandle oneFrame = host.StartRoutine(C::WaitForTasks(std::vector{first.GetTask()}));
    EXPECT_TRUE(oneFrame.IsRunning());
    frames.Frame();
    EXPECT_FALSE(oneFrame.IsRunning());
}

TEST_F(CoroutinesTest, AfterWaitsForAHandleAndAMissingRequiredCallbackFails)
{
    bool done = false;
    Engine::RoutineHandle first = host.StartRoutine(C::DelayAfterFrames(2, {}));
    // Both routines end in frame 2: the follower notices the end in the same frame, not one later.
    host.StartRoutine(C::After(first, [&] { done = true; }));
    EXPECT_EQ(FrameOf(done), 2);

    // Set up before the start because an empty handle leaves nothing to wait for, so the null
    // callback is called inside StartRoutine. The exception is logged and does not reach the test.
    Testing::ExpectLog expected("bad_function_call");
    host.StartRoutine(C::After(Engine::RoutineHandle(), nullptr));
}

TEST_F(CoroutinesTest, OperationHandlesTimelinesAndDummyAwaits)
{
    {
        SCOPED_TRACE("operation handle");
        auto operation = std::make_shared<Engine::LoadOperation>("scenes/village");
        std::optional<std::pair<int, bool>> got;
        // The 7 is handed back untouched as the first callback argument, next to the loaded asset
        // cast to the requested type.
        host.StartRoutine(C::WaitForAysncOperationHandle<Engine::TemplateAsset, int>(
            operation, 7, [&](int receiver, std::shared_ptr<Engine::TemplateAsset> asset)
            { got = std::pair{receiver, asset != nullptr}; }));
        frames.Frame();
        EXPECT_FALSE(got.has_value());
        operation->Succeed({std::make_shared<Engine::TemplateAsset>()});
        frames.Frame();
        EXPECT_EQ(got, (std::pair{7, true}));

        // A result of another kind fails the last step instead of calling back with it.
        auto other = std::make_shared<Engine::LoadOperation>("text");
        other->Succeed({std::make_shared<Engine::TextAsset>()});
        bool called = false;
        Testing::ExpectLog wrongKind("bad_cast");
        host.StartRoutine(C::WaitForAysncOperationHandle<Engine::TemplateAsset, int>(
            other, 0, [&](int, std::shared_ptr<Engine::TemplateAsset>) { called = true; }));
        EXPECT_FALSE(called);
    }
    {
        SCOPED_TRACE("operation with data");
        auto operation = std::make_shared<Engine::LoadOperation>("scenes/market");
        std::vector<float> progress;
        std::string got;
        // Progress is reported once inside the start and once in the first frame, both 0. The
        // frame that sees the success calls back with the data and reports no further progress,
        // hence two entries.
        host.StartRoutine(C::WaitForAsyncOperation<std::string>(
            operation, "market", [&](std::string data) { got = std::move(data); },
            [&](float at) { progress.push_back(at); }));
        frames.Frame();
        EXPECT_EQ(got, "");
        operation->Succeed({});
        frames.Frame();
        EXPECT_EQ(got, "market");
        EXPECT_EQ(progress, (std::vector<float>{0.0F, 0.0F}));

        std::optional<int> plain;
        // The operation has already succeeded, so the callback runs inside the start; the progress
        // callback may be left out.
        host.StartRoutine(C::WaitForAsyncOperation<int>(operation, 4, [&](int data) { plain = data; }));
        EXPECT_EQ(plain, 4);
    }
    {
        SCOPED_TRACE("timeline");
        auto& player = manager.ActiveScene().CreateObject("Intro").AddComponent<Engine::TimelinePlayer>();
        auto timeline = std::make_shared<Engine::TimelineAsset>();
        // Far longer than the two frames stepped here, so the timeline cannot reach its end by
        // itself and the pause is what ends the wait.
        timeline->duration = 10.0F;
        player.SetTimeline(timeline);
        player.Play();
        std::optional<Engine::TimelineState> ended;
        host.StartRoutine(C::PlayTimeline(player.HandleAs<Engine::TimelinePlayer>(),
                                          [&](Engine::TimelineState state) { ended = state; }));
        frames.Frame();
        EXPECT_FALSE(ended.has_value());
        player.Pause();
        frames.Frame();
        EXPECT_EQ(ended, Engine::TimelineState::Paused);
    }
    {
        SCOPED_TRACE("dummy awaits");
        Engine::RoutineHandle dummies = host.StartRoutine(C::Await(std::vector<Core::DummyAwait>(3)));
        EXPECT_FALSE(dummies.IsRunning());
    }
}

class BehaviourExtensionsTest : public CoroutinesTest
{
protected:
    // Runs before the base fixture's members are destroyed, so the static systems are cleared
    // while the scene manager still exists, and the next test starts without a scheduler.
    ~BehaviourExtensionsTest() override { Core::Systems::GameSystems::ClearStaticInstance(); }
};

TEST_F(BehaviourExtensionsTest, WithoutASchedulerTheComponentRunsItsOwnRoutines)
{
    int runs = 0;
    // A count of 3 means one call at once and one in each of the next three frames, four in all.
    BehaviourExtensions::RunAfterForEveryFrameEx(host, 3, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    frames.Frames(3);
    EXPECT_EQ(runs, 4);

    bool ended = false;
    BehaviourExtensions::RunOnEndOfFrameEx(host, [&] { ended = true; });
    frames.Frame();
    EXPECT_TRUE(ended);
    // Without a scheduler the work is a routine of the host itself, so an inactive host does not
    // run it.
    host.Object().SetActive(false);
    ended = false;
    BehaviourExtensions::RunOnEndOfFrameEx(host, [&] { ended = true; });
    frames.Frame();
    EXPECT_FALSE(ended);

    // This helper has no fallback on the component: with no scheduler it logs the message and
    // drops the function.
    Testing::ExpectLog expected("Could not run function on main thread, there is no behaviour utility instance");
    BehaviourExtensions::RunOnMainThread(host, [&] { ended = true; });
    EXPECT_FALSE(ended);
}

TEST_F(BehaviourExtensionsTest, WithASchedulerWorkGoesThroughIt)
{
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    BehaviourUtility& utility = BehaviourUtility::CreateInstance(manager);
    utility.StartSystem();
    systems->RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);

    // The host stays inactive for the rest of the test, so whatever runs below was run by the
    // scheduler and not by the host.
    host.Object().SetActive(false);
    bool ran = false;
    BehaviourExtensions::RunOnMainThread(host, [&] { ran = true; });
    EXPECT_TRUE(ran);
    int runs = 0;
    BehaviourExtensions::RunAfterForEveryFrameEx(host, 3, [&] { ++runs; });
    // Two frames are enough here, where the component's own routine needed three.
    frames.Frames(2);
    // Counts 1 and 2 run in the first pass and 3 in the second: the list lowers by two a visit.
    EXPECT_EQ(runs, 4);
    bool ended = false;
    BehaviourExtensions::RunOnEndOfFrameEx(host, [&] { ended = true; });
    frames.Frame();
    EXPECT_TRUE(ended);
    int steps = 0;
    BehaviourExtensions::StartCoroutineEx(host, C::DelayAfterFrames(1, [&] { ++steps; }));
    frames.Frame();
    EXPECT_EQ(steps, 1);
}
