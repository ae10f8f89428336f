/*
 * Measures one numbered scenario per launch and reports it through a harness. Starting the system
 * subscribes Step to the update event; each update asks the harness for the scenario number, takes
 * the matching measurement once its condition holds, appends the figure and then completes the
 * scenario. Results are written before completion because completing may end the program. Other
 * code can also finish the current scenario by its test id, through SetTestComplete.
 */
#include "Scripts/Debug/TestLoopManager.h"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameClock.h"
#include "Scripts/Boot/GameLoader.h"

namespace Scripts
{

FileTestLabHarness::FileTestLabHarness(int scenario, std::filesystem::path resultsFile, std::function<void()> finish)
    : m_scenario(scenario), m_resultsFile(std::move(resultsFile)), m_finish(std::move(finish))
{
}

void FileTestLabHarness::AppendResult(std::string_view text)
{
    // The file is opened anew for each result and closed on return, so results add up across
    // calls. Binary mode keeps the line ends as they were passed in.
    std::ofstream file(m_resultsFile, std::ios::app | std::ios::binary);
    file << text;
    // A failed open leaves the stream in an error state and the write above then does nothing, so
    // this one test covers both.
    if (!file)
    {
        Core::Debug::LogErrorF("The test results cannot be written to {}", m_resultsFile.string());
    }
}

void FileTestLabHarness::CompleteScenario()
{
    if (m_finish)
    {
        m_finish();
    }
}

void TestLoopManager::Describe(Core::Systems::SystemDescription& description)
{
    description.Inject(&TestLoopManager::m_behaviourUtility);
    description.Start("StartSystem", &TestLoopManager::StartSystem);
    description.Stop("StopSystem", &TestLoopManager::StopSystem);
}

TestLoopManager::TestLoopManager(std::unique_ptr<ITestLabHarness> harness, const Engine::FrameClock& clock,
                                 std::function<LoadingState()> loadingState)
    : m_harness(std::move(harness)), m_clock(clock), m_loadingState(std::move(loadingState))
{
}

TestLoopManager::~TestLoopManager() = default;

std::optional<std::string_view> TestLoopManager::CurrentTest() const
{
    const int scenario = m_harness->ScenarioNumber();
    if (scenario < BootTest || scenario > GameLoop)
    {
        Core::Debug::LogErrorF("There is no test index for {}", scenario);
        return std::nullopt;
    }
    // Scenario numbers start at 1 and the array at 0: scenario 2 gives TestIDs[1], "GameLoading".
    // The range test above keeps the index between 0 and 2.
    return TestIDs[scenario - 1];
}

void TestLoopManager::LogResult(std::string resultText)
{
    if (Testing())
    {
        m_harness->AppendResult(resultText);
    }
}

void TestLoopManager::SetTestComplete(std::string_view testID)
{
    // Checked before CurrentTest, which would log an error for the negative number that means no
    // scenario.
    if (!Testing())
    {
        return;
    }
    const std::optional<std::string_view> current = CurrentTest();
    if (current && *current == testID)
    {
        Complete();
    }
}

void TestLoopManager::Complete()
{
    m_harness->CompleteScenario();
}

std::shared_ptr<Core::Dependency::JobExecutionState> TestLoopManager::StartSystem()
{
    // The callback captures this, so the subscription is held in m_update and StopSystem resets it
    // to end the updates.
    m_update = m_behaviourUtility->SubscribeUpdate([this] { Step(); });
    return Core::Dependency::JobExecutionState::Completed();
}

void TestLoopManager::StopSystem(Core::ResetSettings /*reset*/)
{
    m_update.Reset();
}

void TestLoopManager::Step()
{
    if (!Testing())
    {
        return;
    }
    switch (m_harness->ScenarioNumber())
    {
    case BootTest:
        LogResult(fmt::format("Time to boot: {}\n", static_cast<float>(m_clock.realTime)));
        Complete();
        return;
    case GameLoading:
        if (m_loadingState() == LoadingState::Loaded)
        {
            LogResult(fmt::format("Gameloading time={}", static_cast<float>(m_clock.realTime)));
            Complete();
        }
        return;
    case GameLoop:
        CheckFramerate(1.0F, [this] { Complete(); });
        return;
    default:
        // Reached by 0 and by numbers above 3, as negative ones have already returned.
        throw std::out_of_range(fmt::format("There is no test-loop scenario {}", m_harness->ScenarioNumber()));
    }
}

void TestLoopManager::CheckFramerate(float afterTime, const std::function<void()>& callback)
{
    // Compares with the clock's time, whereas the two loading scenarios report realTime. The
    // comparison is strict, so with 1.0 the figure is written in the first update past one second.
    if (m_clock.time > afterTime)
    {
        m_harness->AppendResult(fmt::format("Number frames after {} seconds: {}\n", afterTime, m_clock.frameCount));
        callback();
    }
}

} // namespace Scripts
