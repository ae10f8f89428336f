/*
 * Runs TestLoopManager against a harness that records results and completions, with a clock and a
 * loading state that the test moves by hand. Lab ties them together: its Frame advances the clock
 * and then steps the manager, as one game frame would.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Frame/FrameClock.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Debug/TestLoopManager.h"
#include "Support/LogExpectations.h"

namespace
{

using Scripts::LoadingState;
using Scripts::TestLoopManager;

struct RecordingHarness final : Scripts::ITestLabHarness
{
    explicit RecordingHarness(int scenario) : scenario(scenario) {}
    int ScenarioNumber() const override { return scenario; }
    void AppendResult(std::string_view text) override { results.emplace_back(text); }
    void CompleteScenario() override { ++completions; }

    int scenario;
    std::vector<std::string> results;
    int completions = 0;
};

/// A manager launched for `scenario`, on a frame clock and loading state the test moves.
struct Lab
{
    explicit Lab(int scenario)
    {
        // The manager takes ownership of the harness, so a plain pointer is kept before the move;
        // it is valid as long as the manager is.
        auto made = std::make_unique<RecordingHarness>(scenario);
        harness = made.get();
        // The lambda reads `state` at each call, so a test changes what the manager sees by
        // assigning to it. It holds this Lab's address, so a Lab must stay where it was built.
        manager = std::make_unique<TestLoopManager>(std::move(made), clock, [this] { return state; });
    }

    void Frame(double seconds)
    {
        // The clock moves before the step, so the first Step already sees one frame and its time.
        clock.time += seconds;
        clock.realTime += seconds;
        ++clock.frameCount;
        manager->Step();
    }

    // Declared before the manager, which uses it, and so destroyed after it.
    Engine::FrameClock clock;
    LoadingState state = LoadingState::Loading;
    RecordingHarness* harness = nullptr;
    std::unique_ptr<TestLoopManager> manager;
};

TEST(TestLoopManagerTest, WithoutAScenarioNothingIsLoggedOrCompleted)
{
    Lab lab(-1);
    // Loaded, with a two-second frame to follow, so every scenario's figure would be due if one
    // were running.
    lab.state = LoadingState::Loaded;
    lab.manager->LogResult("figure");
    for (const char* test : {"BootTest", "GameLoading", "GameLoop"})
    {
        lab.manager->SetTestComplete(test);
    }
    lab.Frame(2.0);
    EXPECT_TRUE(lab.harness->results.empty());
    EXPECT_EQ(lab.harness->completions, 0);
}

TEST(TestLoopManagerTest, EachScenarioWritesItsFigureAndCompletesOnceItIsDue)
{
    // The loading case sees the loaded state in its third frame, at 3 * 0.25 = 0.75 s. The loop
    // case has nothing to write at exactly 1 s in frame four, and reports five frames at 1.25 s.
    const struct
    {
        int scenario;
        const char* figure;
        // Frames of 0.25 s before the figure is due, with the game loaded after the second.
        int framesBefore;
    } CASES[] = {
        {TestLoopManager::BootTest, "Time to boot: 0.25\n", 0},
        {TestLoopManager::GameLoading, "Gameloading time=0.75", 2},
        {TestLoopManager::GameLoop, "Number frames after 1 seconds: 5\n", 4},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.scenario);
        Lab lab(c.scenario);
        for (int frame = 0; frame < c.framesBefore; ++frame)
        {
            lab.Frame(0.25);
            // Set after the step, so the manager notices the change only in the next frame.
            lab.state = frame >= 1 ? LoadingState::Loaded : LoadingState::Loading;
            EXPECT_TRUE(lab.harness->results.empty()) << "frame " << frame;
        }
        lab.Frame(0.25);
        ASSERT_EQ(lab.harness->results.size(), 1U);
        EXPECT_EQ(lab.harness->results[0], c.figure);
        EXPECT_EQ(lab.harness->completions, 1);
        // Until the program has ended, every later frame writes the figure again.
        lab.Frame(0.25);
        EXPECT_EQ(lab.harness->results.size(), 2U);
    }
}

TEST(TestLoopManagerTest, OnlyTheCurrentScenarioCanBeCompletedByName)
{
    Lab loading(TestLoopManager::GameLoading);
    loading.manager->SetTestComplete("BootTest");
    // Names are matched with their case, so this one completes nothing.
    loading.manager->SetTestComplete("gameloading");
    EXPECT_EQ(loading.harness->completions, 0);
    loading.manager->SetTestComplete("GameLoading");
    EXPECT_EQ(loading.harness->completions, 1);

    Lab boot(TestLoopManager::BootTest);
    boot.manager->SetTestComplete("GameLoading");
    EXPECT_EQ(boot.harness->completions, 0);
    boot.manager->LogResult("a figure");
    EXPECT_EQ(boot.harness->results, std::vector<std::string>{"a figure"});
}

TEST(TestLoopManagerTest, AScenarioWithoutAMeasurementHasNoTestAndFailsEveryFrame)
{
    for (const int scenario : {0, 4})
    {
        SCOPED_TRACE(scenario);
        Lab lab(scenario);
        {
            const Testing::ExpectLog noIndex("There is no test index for " + std::to_string(scenario));
            EXPECT_FALSE(lab.manager->CurrentTest().has_value());
            lab.manager->SetTestComplete("BootTest");
        }
        EXPECT_THROW(lab.Frame(0.25), std::out_of_range);
        // A second frame shows that the failure repeats and does not switch the manager off.
        EXPECT_THROW(lab.Frame(0.25), std::out_of_range);
        EXPECT_EQ(lab.harness->completions, 0);
    }
}

} // namespace
