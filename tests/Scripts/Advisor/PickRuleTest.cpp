/*
 * Checks how the advisor settles on a strategy: by weighing desires in PickRule, and by stepping
 * through the strategies with ForceCycle. The first test feeds PickRule scripted draws and records
 * the bound of each, so both the choice and the randomness it consumes are pinned. The second
 * gives an advisor component two stub strategies, one of which fails, and reads the order back
 * from a shared list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "Support/LogExpectations.h"

namespace
{

TEST(PickRuleTest, LaterStrategiesReplaceThePickOnlyFromFortyPercentAndByTheDraw)
{
    const struct
    {
        const char* name;
        std::vector<std::int32_t> desires;
        std::vector<std::int32_t> draws;
        int picked;
        // The bounds PickRule should draw with, each the sum of the current pick's desire and the
        // candidate's. For {25, 10} the candidate has exactly 40 percent of 25, so one draw over
        // 35 follows: 9 is below the desire 10 and replaces the pick, 10 is not and keeps it.
        std::vector<std::int32_t> drawnOver;
    } CASES[] = {
        {"the first positive desire is picked", {0, -3, 7}, {}, 2, {}},
        {"forty percent is eligible and the draw decides", {25, 10}, {9}, 1, {35}},
        {"a draw at the desire keeps the pick", {25, 10}, {10}, 0, {35}},
        {"below forty percent draws nothing", {25, 9}, {}, 0, {}},
        {"the comparison is with the current pick", {1000, 5000, 25}, {0}, 1, {6000}},
        {"and after a kept pick with it too", {1000, 5000, 25}, {5000}, 0, {6000}},
        {"equal desires are an even draw", {12, 12}, {11}, 1, {24}},
        {"nothing wanted, nothing picked", {0, 0}, {}, -1, {}},
    };
    for (const auto& [name, desires, draws, picked, drawnOver] : CASES)
    {
        SCOPED_TRACE(name);
        std::vector<std::int32_t> asked;
        size_t next = 0;
        const int result = Scripts::PickRule(desires,
                                             [&](std::int32_t over)
                                             {
                                                 asked.push_back(over);
                                                 // Running out of scripted draws yields 0, which is
                                                 // below any positive desire; an unplanned draw still
                                                 // shows up in asked.
                                                 return next < draws.size() ? draws[next++] : 0;
                                             });
        EXPECT_EQ(result, picked);
        EXPECT_EQ(asked, drawnOver);
    }
}

} // namespace

namespace
{

/// A strategy that notes each preparation, or fails it.
class NotedThing final : public Scripts::IHelpfulThing
{
public:
    NotedThing(std::vector<std::string>& noted, std::string name) : m_noted(noted), m_name(std::move(name)) {}

    Core::Task<std::int32_t> GetDesire() override { co_return 1; }
    Core::Task<> PrepareHelpful(EngineLib::ModelContext&) override
    {
        if (m_name.empty())
        {
            // Thrown before the note is taken, so a failed preparation leaves nothing in the list.
            // The co_return below makes this a coroutine, which hands the exception to the task's
            // promise.
            throw std::runtime_error("nothing was found to show");
        }
        m_noted.push_back(m_name);
        co_return;
    }
    void BeHelpfulAsync(Scripts::QuarrinHelpfulSuggestions&) override {}

private:
    std::vector<std::string>& m_noted;
    std::string m_name;
};

TEST(ForceCycleTest, PreparesTheStrategiesInTurnAndLogsOneThatCannotWithItsError)
{
    Testing::ScreenWorld world;
    Engine::SceneObject& object = world.stage.root->CreateChild("Advisor");
    auto& context = object.AddComponent<EngineLib::ModelContext>();
    auto& advisor = object.AddComponent<Scripts::QuarrinHelpfulSuggestions>();
    advisor.modelContext = context.HandleAs<EngineLib::ModelContext>();
    std::vector<std::string> noted;
    std::vector<std::unique_ptr<Scripts::IHelpfulThing>> strategies;
    strategies.push_back(std::make_unique<NotedThing>(noted, "Portal"));
    strategies.push_back(std::make_unique<NotedThing>(noted, ""));
    advisor.SetStrategies(std::move(strategies));

    advisor.ForceCycle();
    {
        // The message names the type without its namespace and ends with the exception's text on a
        // line of its own.
        const Testing::ExpectLog failed("Helpful thing [NotedThing] could not prepare, had an error - this can be "
                                        "expected, it isn't meant to be forced, debug purposes only\n"
                                        "nothing was found to show");
        advisor.ForceCycle();
    }
    advisor.ForceCycle();
    EXPECT_EQ(noted, (std::vector<std::string>{"Portal", "Portal"})) << "past the last, the first again";
}

} // namespace
