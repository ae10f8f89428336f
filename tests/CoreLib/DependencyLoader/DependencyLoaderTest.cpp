/*
 * Drives a job loader through whole runs with jobs that do little more than count their starts,
 * and checks the order of its events, its state changes and its registration rules. A job from
 * AddCompleted is over as soon as its start method returns, while a job from AddPending parks a
 * state in the fixture that the test ends later through Complete, so a test decides when
 * dependents may run. Jobs are registered before Start, because a running loader refuses them. The
 * last test leaves the loader out and exercises the execution state by itself.
 */
#include "CoreLib/DependencyLoader/DependencyLoader.h"

#include <gtest/gtest.h>

#include "Support/LogExpectations.h"

namespace
{
using namespace Core::Dependency;

/// A loader whose jobs record their starts and hold states that the test completes by hand.
class LoaderTest : public ::testing::Test
{
protected:
    // All four handlers write to one list, so a test can compare the order of job events with that
    // of loader events and not only their number.
    LoaderTest()
    {
        loader.AddJobStarted([this](const std::string& name) { events.push_back("started " + name); });
        loader.AddJobFinished([this](const std::string& name) { events.push_back("finished " + name); });
        loader.AddLoaderStarted([this] { events.push_back("loader started"); });
        loader.AddLoaderFinished([this] { events.push_back("loader finished"); });
    }

    /// A job that stays pending until Complete(name).
    void AddPending(const std::string& name, std::vector<std::string> dependencies = {},
                    std::uint32_t flags = RequireLoadingScreen)
    {
        loader.RegisterJob(
            name, flags,
            [this, name]
            {
                ++starts[name];
                auto state = std::make_shared<JobExecutionState>();
                // This one task keeps the state incomplete after the start method has returned.
                state->AddPendingTask();
                // A second run of the job replaces this entry, so a test that still needs the
                // first run's state must copy the pointer before.
                states[name] = state;
                return state;
            },
            std::move(dependencies));
    }

    // A job whose state is complete when the start method returns, so the loader can finish it
    // within the same pass. It leaves no entry in states, so Complete(name) would throw for it.
    void AddCompleted(const std::string& name, std::vector<std::string> dependencies = {})
    {
        loader.RegisterJob(
            name, RequireLoadingScreen,
            [this, name]
            {
                ++starts[name];
                return JobExecutionState::Completed();
            },
            std::move(dependencies));
    }

    // at() throws for a job that has not started, so a test that completes too early fails there
    // instead of calling through a null state.
    void Complete(const std::string& name) { states.at(name)->RemovePendingTask(); }

    DependencyLoader loader{2147483647};
    std::vector<std::string> events;
    std::map<std::string, int> starts;
    std::map<std::string, std::shared_ptr<JobExecutionState>> states;
};

TEST_F(LoaderTest, CompletedJobsFinishInsideTheirPassAndUnblockDependents)
{
    // Registered ahead of the job it needs, so the dependency and not the registration order has
    // to decide which one starts first.
    AddCompleted("b", {"a"});
    AddCompleted("a");
    ASSERT_TRUE(loader.Start());

    // "loader finished" comes before "loader started" because both jobs end inside the pass that
    // Start runs, and the started event is raised only after that pass.
    const std::vector<std::string> expected = {"started a",  "finished a",      "started b",
                                               "finished b", "loader finished", "loader started"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(loader.State(), DependencyLoaderState::Finished);
    EXPECT_FALSE(loader.Start() && loader.State() == DependencyLoaderState::Finished)
        << "starting a finished loader runs nothing and leaves it running";
    EXPECT_EQ(loader.State(), DependencyLoaderState::Running);
    EXPECT_EQ(starts["a"], 1);
}

TEST_F(LoaderTest, AJobThatCompletesAtOnceStartsItsDependentsBeforeThePassMovesOn)
{
    AddCompleted("b", {"a"});
    AddCompleted("a");
    AddPending("c");
    loader.Start();

    // b is registered first but has to wait for a, and then overtakes c. There is no "loader
    // finished" entry, since c is still pending when Start returns.
    const std::vector<std::string> expected = {"started a",  "finished a", "started b",
                                               "finished b", "started c",  "loader started"};
    EXPECT_EQ(events, expected) << "b starts in a pass nested in the one that started a, before c";
}

TEST_F(LoaderTest, TheReportOfRemainingJobsSaysWhatEachWaitingJobMisses)
{
    AddCompleted("a");
    AddPending("b", {"a"});
    AddPending("c", {"b", "a"});
    loader.Start();

    // Remaining holds the jobs that have not finished, so b stands there and in Pending while it
    // runs. The detail for c gives its dependencies in declared order, b before a, and names a
    // although a is completed.
    EXPECT_EQ(loader.LogRemainingJobs(), R"({"Completed":["a"],"Remaining":["b","c"],"Pending":["b"],)"
                                         R"("PendingDetails":["Unable to start c, it is missing dependenencies of )"
                                         R"([\"b\",\"a\"]"]})");
    // A static call, so the answer cannot depend on the jobs of this loader; a name that no job
    // carries passes.
    EXPECT_TRUE(DependencyLoader::AreDependencyNamesValid({"no such job"}));
}

TEST_F(LoaderTest, PendingJobsStartDependentsWhenTheyComplete)
{
    AddPending("a");
    AddPending("b", {"a"});
    AddPending("background", {}, NonBlocking);
    loader.Start();
    // a and "background" run; b still waits for a and is not counted.
    EXPECT_EQ(loader.GetRunningJobCount(), 2);
    EXPECT_EQ(starts.count("b"), 0u);

    int remaining = 0;
    int total = 0;
    EXPECT_FALSE(loader.IsLoadingComplete(remaining, total, RequireLoadingScreen));
    EXPECT_EQ(remaining, 2);
    EXPECT_EQ(total, 2) << "non-blocking jobs are not counted";
    // A query by NonBlocking counts no job, not even "background", which was registered with that
    // flag, and with nothing to count loading is reported as complete.
    EXPECT_TRUE(loader.IsLoadingComplete(remaining, total, NonBlocking));
    EXPECT_EQ(total, 0);

    Complete("a");
    EXPECT_EQ(starts["b"], 1);
    Complete("b");
    EXPECT_TRUE(loader.IsLoadingComplete(remaining, total, RequireLoadingScreen));
    EXPECT_EQ(loader.State(), DependencyLoaderState::Running) << "the background job still runs";
    Complete("background");
    EXPECT_EQ(loader.State(), DependencyLoaderState::Finished);
}

TEST_F(LoaderTest, PausingLetsRunningJobsEndAndStartsNothingNew)
{
    AddPending("a");
    AddPending("b", {"a"});
    loader.Start();
    // Pause does not stop a, so the loader is only pausing until a ends. It then becomes Paused
    // without starting b, although b's one dependency is met by now.
    loader.Pause();
    EXPECT_FALSE(loader.Start()) << "refused while pausing";
    Complete("a");
    EXPECT_EQ(loader.State(), DependencyLoaderState::Paused);
    EXPECT_EQ(starts.count("b"), 0u);

    // Resume starts b without another Start; if it did not, Complete("b") would throw, as b would
    // have no state yet.
    loader.Resume();
    EXPECT_EQ(loader.State(), DependencyLoaderState::Running);
    Complete("b");
    EXPECT_EQ(loader.State(), DependencyLoaderState::Finished);
}

TEST_F(LoaderTest, ACompletionFromBeforeResetDoesNotFinishTheRerunJob)
{
    AddPending("a");
    AddPending("b", {"a"});
    loader.Start();
    // The rerun stores a new state under the same name, so this copy is what lets the test end the
    // first run's job later.
    const auto firstRun = states.at("a");
    loader.Reset();
    EXPECT_FALSE(loader.RegisterJob("late", 0, [] { return JobExecutionState::Completed(); }) == nullptr)
        << "registration is open again after a reset";
    loader.Start();
    EXPECT_EQ(starts["a"], 2);

    // a is in its second run by now, so the end of the old state may neither finish a nor start b.
    firstRun->RemovePendingTask();
    EXPECT_FALSE(loader.IsJobFinished("a"));
    EXPECT_EQ(starts.count("b"), 0u);

    Complete("a");
    EXPECT_TRUE(loader.IsJobFinished("a"));
    // This completes the same state a second time, and a state calls its callbacks on every
    // completion, so the loader itself has to ignore the repeat.
    states.at("a")->AddPendingTask();
    states.at("a")->RemovePendingTask();
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished a"), 1) << "a job finishes once per run";
    EXPECT_EQ(starts["b"], 1);
}

TEST_F(LoaderTest, FailingStartMethodsAreLoggedAndCountAsFinished)
{
    // One start method throws and the other returns a null state. Neither leaves anything that
    // could complete later, so "after" would wait for ever if these jobs did not count as
    // finished.
    loader.RegisterJob("throws", RequireLoadingScreen,
                       []() -> std::shared_ptr<JobExecutionState> { throw std::runtime_error("broken disk"); });
    loader.RegisterJob("empty", RequireLoadingScreen, [] { return std::shared_ptr<JobExecutionState>(); });
    AddCompleted("after", {"throws", "empty"});

    Testing::ExpectLog failed("The start method of job 'throws' failed");
    Testing::ExpectLog cause("broken disk");
    Testing::ExpectLog empty("Job 'empty' gave no job state");
    loader.Start();
    EXPECT_EQ(starts["after"], 1);
    EXPECT_EQ(loader.State(), DependencyLoaderState::Finished);
}

TEST_F(LoaderTest, JobsThatWaitInVainAreReportedAndStillRunOnce)
{
    // Two kinds of hopeless wait are mixed here: c needs a job that nobody provides, and x and y
    // need each other. b is ended by hand, so the test can look at the moment before anything is
    // forced.
    AddCompleted("d", {"b", "c"});
    AddPending("b", {"a"});
    AddCompleted("c", {"b", "missing"});
    AddCompleted("a");
    AddCompleted("x", {"y"});
    AddCompleted("y", {"x"});

    Testing::ExpectLog unknown("Job 'c' waits for 'missing', which no job provides");
    Testing::ExpectLog cycle("Jobs wait for each other in a cycle: x -> y -> x");
    loader.Start();
    EXPECT_EQ(starts.count("c"), 0u) << "nothing is forced while a job still runs";
    // With b finished no job runs any more, and the loader forces the stuck ones: c runs in spite
    // of 'missing', d gets its start too, and the ring of x and y is broken.
    Complete("b");

    for (const char* name : {"a", "b", "c", "d", "x", "y"})
    {
        EXPECT_EQ(starts[name], 1) << name;
    }
    EXPECT_EQ(loader.State(), DependencyLoaderState::Finished);
}

TEST_F(LoaderTest, WithoutJobsTheLoaderRunsButNeverFinishes)
{
    // Like the restart of a finished loader, a start without jobs runs nothing and stays Running,
    // although IsLoadingComplete already answers true.
    loader.Start();
    int remaining = -1;
    int total = -1;
    EXPECT_TRUE(loader.IsLoadingComplete(remaining, total, RequireLoadingScreen));
    EXPECT_EQ(loader.State(), DependencyLoaderState::Running);
    EXPECT_EQ(events, std::vector<std::string>{"loader started"});
}

TEST_F(LoaderTest, RegistrationIsRefusedWhileRunningOrForTakenNames)
{
    AddPending("a");
    EXPECT_EQ(loader.RegisterJob("a", 0, nullptr), nullptr);
    EXPECT_EQ(loader.RegisterJob("", 0, nullptr), nullptr);
    // Unlike RegisterJob, this accepts the taken name; the job's flags and start method are
    // replaced, so a now completes at once.
    ASSERT_NE(loader.OverwriteJob("a", NonBlocking, [] { return JobExecutionState::Completed(); }), nullptr);
    EXPECT_EQ(loader.GetJobData("a")->Flags(), NonBlocking);
    // Adding the same dependency twice succeeds both times but stores it once, which is why the
    // size below is 1.
    EXPECT_TRUE(loader.AddDependencyToJob("a", "z"));
    EXPECT_TRUE(loader.AddDependencyToJob("a", "z"));
    EXPECT_EQ(loader.GetJobData("a")->Dependencies().size(), 1u);
    EXPECT_TRUE(loader.RemoveDependencyFromJob("a", "z"));
    // Since a now completes at once, this pending job is what keeps the loader running, as the two
    // refusals below require.
    AddPending("b");
    loader.Start();
    EXPECT_EQ(loader.RegisterJob("c", 0, nullptr), nullptr);
    EXPECT_FALSE(loader.AddDependencyToJob("b", "a"));
}

TEST(JobExecutionStateTest, CompletesWhenTheLastPendingWorkEnds)
{
    auto state = std::make_shared<JobExecutionState>();
    int completions = 0;
    state->RegisterCallback([&] { ++completions; });
    EXPECT_FALSE(state->IsComplete()) << "a fresh state is not complete";
    {
        // The area holds the state open for as long as it is in scope: the pending tasks go from 2
        // back to 0 inside the block, yet completion waits for the closing brace.
        const JobStateArea setUp(state);
        state->AddPendingTask();
        state->AddPendingTask();
        state->RemovePendingTask();
        state->RemovePendingTask();
        EXPECT_FALSE(state->IsComplete());
    }
    EXPECT_TRUE(state->IsComplete());
    EXPECT_EQ(completions, 1);

    // Finish answers false while a task is pending. The count of 3 is made up of the end of the
    // area, the removal of this task and the second Finish.
    state->AddPendingTask();
    EXPECT_FALSE(state->Finish());
    state->RemovePendingTask();
    EXPECT_TRUE(state->Finish());
    EXPECT_EQ(completions, 3) << "every completion calls the callbacks again";

    int late = 0;
    state->RegisterCallback([&] { ++late; });
    EXPECT_EQ(late, 1) << "registering on a complete state calls at once";

    Testing::ExpectLog ignored("removed while nothing was pending");
    // The surplus removal is logged and the count stays at 0 instead of falling to -1.
    state->RemovePendingTask();
    EXPECT_EQ(state->PendingTaskCount(), 0);
}

} // namespace
