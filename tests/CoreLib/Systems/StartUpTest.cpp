/*
 * Runs a whole start-up, shutdown and restart with six systems whose start jobs each wait for work
 * on a pool thread. The dependencies come from an XML configuration: four jobs form a diamond and
 * two wait for each other. The systems append their short names to global lists, and the test
 * pumps frames on the main thread until the loader reports that it has finished. The lists are not
 * emptied between the two runs, so the checks expect totals that grow with each run.
 */
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "Support/FramePump.h"
#include "Support/LogExpectations.h"

namespace
{
using namespace Core::Systems;
using Core::ResetSettings;
using Core::Dependency::DependencyLoaderState;
using Core::Dependency::JobExecutionState;
using Core::Dependency::JobStateArea;

std::vector<std::string> g_started;
std::vector<std::string> g_stopped;
// Atomic because pool threads increment it while other start jobs may be doing the same.
std::atomic<int> g_workerRuns = 0;

/// A system whose start job waits for work on a pool thread.
class PoolStartedSystem : public GameSystem
{
public:
    std::shared_ptr<JobExecutionState> StartSystem()
    {
        // The name comes from the concrete class, so the one shared method records Root, Left and
        // so on.
        g_started.emplace_back(ShortSystemName(SystemTypeName()));
        auto state = std::make_shared<JobExecutionState>();
        const JobStateArea setUp(state);
        const std::thread::id mainThread = std::this_thread::get_id();
        // The job is not done when this method returns: the pending task keeps the state open
        // until the pool work has ended. The thread id is captured by value because the local
        // variable may be gone by the time the work runs.
        state->AddPendingTask(Core::ThreadPool::Shared().Run(
            [mainThread]
            {
                // Counts only work that really left the calling thread, so work run inline would
                // make the final total too small.
                if (std::this_thread::get_id() != mainThread)
                {
                    ++g_workerRuns;
                }
            }));
        return state;
    }

    void Stop(ResetSettings) { g_stopped.emplace_back(ShortSystemName(SystemTypeName())); }

protected:
    // Registers the base class methods on behalf of each concrete system, whose own Describe
    // merely forwards here.
    static void DescribeStart(SystemDescription& d)
    {
        d.Start("StartSystem", &PoolStartedSystem::StartSystem);
        d.Stop("Stop", &PoolStartedSystem::Stop);
    }
};

// Defines a system class together with its Describe. The class name is also turned into text, so
// Root is registered as Test.StartUp.Root, journals itself as Root and owns the job
// Root.StartSystem, which is the spelling the configuration must use.
#define POOL_STARTED_SYSTEM(Name)                                                                                      \
    class Name final : public PoolStartedSystem                                                                        \
    {                                                                                                                  \
    public:                                                                                                            \
        QUARRIN_SYSTEM(Name, "Test.StartUp." #Name)                                                                    \
    };                                                                                                                 \
    void Name::Describe(SystemDescription& d)                                                                          \
    {                                                                                                                  \
        DescribeStart(d);                                                                                              \
    }

POOL_STARTED_SYSTEM(Root)
POOL_STARTED_SYSTEM(Left)
POOL_STARTED_SYSTEM(Right)
POOL_STARTED_SYSTEM(Top)
POOL_STARTED_SYSTEM(Ring)
POOL_STARTED_SYSTEM(Loop)

constexpr const char* CONFIGURATION = R"(<?xml version="1.0" encoding="utf-8"?>
<SystemConfigData>
  <function name="Top.StartSystem"><dependency>Left.StartSystem</dependency><dependency>Right.StartSystem</dependency></function>
  <function name="Left.StartSystem"><dependency>Root.StartSystem</dependency></function>
  <function name="Right.StartSystem"><dependency>Root.StartSystem</dependency></function>
  <function name="Ring.StartSystem"><dependency>Loop.StartSystem</dependency></function>
  <function name="Loop.StartSystem"><dependency>Ring.StartSystem</dependency></function>
</SystemConfigData>
)";

// Finds the index of the given occurrence of a name, counting from 0, or -1 if there are not that
// many. In {Root, Left, Root}, occurrence 1 of Root is at index 2.
std::ptrdiff_t PositionOf(const std::vector<std::string>& list, const std::string& name, int occurrence)
{
    int seen = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // The counter moves only on a matching name, because the right side of the condition is
        // not evaluated otherwise.
        if (list[i] == name && seen++ == occurrence)
        {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

TEST(StartUpTest, ADiamondFromTheConfigurationStartsStopsAndRestartsEachJobOnce)
{
    Testing::FramePump pump;
    auto systems = GameSystems::CreateStaticInstance();
    // Top is registered first and Root last, the reverse of what the dependencies demand, so a
    // correct start order cannot come from registration order.
    systems->RegisterSystem<Top>(std::make_shared<Top>());
    systems->RegisterSystem<Ring>(std::make_shared<Ring>());
    systems->RegisterSystem<Right>(std::make_shared<Right>());
    systems->RegisterSystem<Loop>(std::make_shared<Loop>());
    systems->RegisterSystem<Left>(std::make_shared<Left>());
    systems->RegisterSystem<Root>(std::make_shared<Root>());
    systems->InjectDependenciesIntoSystems();
    std::istringstream file(CONFIGURATION);
    const auto configuration = Core::Dependency::SystemConfigData::Load(file, "SystemConfig.xml");
    systems->BuildDependencyMap(configuration.get());

    auto& loader = systems->dependencyLoader();
    const std::vector<std::string> diamond = {"Root", "Left", "Right", "Top"};
    const std::vector<std::string> all = {"Root", "Left", "Right", "Top", "Ring", "Loop"};
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "start" : "restart");
        // Declared inside the loop so that the cycle has to be reported again in the restart, not
        // just once.
        Testing::ExpectLog cycle("Jobs wait for each other in a cycle: Ring.StartSystem -> Loop.StartSystem -> "
                                 "Ring.StartSystem");
        if (run == 1)
        {
            // The restart first stops the systems and then resets the loader, so that the same
            // jobs can be started a second time.
            systems->EndSystems(ResetSettings::Default);
            loader.Reset();
        }
        ASSERT_TRUE(loader.Start());
        // The start jobs depend on pool work, so the loader gets to its finished state over
        // several frames and not inside Start.
        ASSERT_TRUE(pump.RunUntil([&] { return loader.State() == DependencyLoaderState::Finished; }));

        for (const std::string& name : all)
        {
            // The totals are cumulative: 1 per name after the first run, 2 after the second. This
            // also proves that the names searched for below are present, since PositionOf would
            // answer -1 for a missing one.
            EXPECT_EQ(std::count(g_started.begin(), g_started.end(), name), run + 1) << name;
        }
        // The run number picks the occurrence belonging to this run. Left and Right are not
        // compared with each other, as neither depends on the other.
        EXPECT_LT(PositionOf(g_started, "Root", run), PositionOf(g_started, "Left", run));
        EXPECT_LT(PositionOf(g_started, "Root", run), PositionOf(g_started, "Right", run));
        EXPECT_LT(PositionOf(g_started, "Left", run), PositionOf(g_started, "Top", run));
        EXPECT_LT(PositionOf(g_started, "Right", run), PositionOf(g_started, "Top", run));
        // Ring and Loop count as well, so a cycle is reported but does not keep its jobs from
        // running. The count is per run and does not reach 12 in the second.
        EXPECT_EQ(loader.JobsFinishedCount(), 6);
    }
    // Six jobs in two runs make 12.
    EXPECT_EQ(g_workerRuns.load(), 12) << "every start waited for work on a pool thread";

    systems->EndSystems(ResetSettings::Default | ResetSettings::KeepPlayerID);
    for (const std::string& name : all)
    {
        // One stop came from the restart and one from the call above.
        EXPECT_EQ(std::count(g_stopped.begin(), g_stopped.end(), name), 2) << name;
    }
    GameSystems::ClearStaticInstance();
}

} // namespace
