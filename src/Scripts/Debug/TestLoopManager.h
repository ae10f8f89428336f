#pragma once
/// Answers the numbered game-loop scenarios of an automated device run: when
/// the client was launched for a scenario it measures the boot time, the
/// game-loading time or the frame count, writes the figure to the run's results
/// log and tells the run that the scenario is complete, which ends the program.
///
/// It is registered only when the client was launched for a scenario; a
/// player's run never has it. Everything it does happens in the update step of
/// the main thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"

namespace Core
{
class IBehaviourUtility;
}

namespace Engine
{
struct FrameClock;
}

namespace Scripts
{

enum class LoadingState : int;

/// The run that launched the client: its scenario, its results log and the way to say a scenario is done.
class ITestLabHarness
{
public:
    virtual ~ITestLabHarness() = default;
    /// The scenario the client was launched for; negative when it was not launched for one.
    virtual int ScenarioNumber() const = 0;
    virtual void AppendResult(std::string_view text) = 0;
    /// Tells the run that the scenario is complete, and ends the program's activity.
    virtual void CompleteScenario() = 0;
};

/// The harness of a command-line run: the scenario and the results file come from the options, and completing
/// the scenario quits the program after the current frame.
class FileTestLabHarness final : public ITestLabHarness
{
public:
    FileTestLabHarness(int scenario, std::filesystem::path resultsFile, std::function<void()> finish);

    int ScenarioNumber() const override { return m_scenario; }
    /// Appends to the results file; a file that cannot be written is logged.
    void AppendResult(std::string_view text) override;
    void CompleteScenario() override;

private:
    int m_scenario;
    std::filesystem::path m_resultsFile;
    std::function<void()> m_finish;
};

class ITestLoopManager
{
    QUARRIN_SYSTEM_NAME(ITestLoopManager, "Core.ITestLoopManager")

public:
    virtual ~ITestLoopManager() = default;
    /// Appends to the results log while testing; otherwise nothing.
    virtual void LogResult(std::string resultText) = 0;
    /// Completes the scenario while testing and `testID` names the current one; otherwise nothing.
    virtual void SetTestComplete(std::string_view testID) = 0;
};

class TestLoopManager final : public ITestLoopManager, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(TestLoopManager, "Scripts.TestLoopManager")

    static constexpr int BootTest = 1;
    static constexpr int GameLoading = 2;
    static constexpr int GameLoop = 3;
    static constexpr std::string_view TestIDs[] = {"BootTest", "GameLoading", "GameLoop"};

    /// `clock` is the frame loop's; `loadingState` tells how far the game loader has got.
    TestLoopManager(std::unique_ptr<ITestLabHarness> harness, const Engine::FrameClock& clock,
                    std::function<LoadingState()> loadingState);
    ~TestLoopManager() override;

    void LogResult(std::string resultText) override;
    void SetTestComplete(std::string_view testID) override;

    /// The test id of the current scenario; none (and an error logged) for a number without one.
    std::optional<std::string_view> CurrentTest() const;
    bool Testing() const { return m_harness->ScenarioNumber() >= 0; }

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);

    /// One update step; throws `std::out_of_range` for a scenario number it has no measurement for.
    void Step();
    /// Once more than `afterTime` seconds of play have passed, writes the frame count and runs `callback`.
    void CheckFramerate(float afterTime, const std::function<void()>& callback);

private:
    void Complete();

    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
    std::unique_ptr<ITestLabHarness> m_harness;
    const Engine::FrameClock& m_clock;
    std::function<LoadingState()> m_loadingState;
    Core::Subscription m_update;
};

} // namespace Scripts
