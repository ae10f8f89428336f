/*
 * Runs seeded fights through the headless presenter and checks that the chosen mode changes
 * neither the fighters left behind nor the events heard. The helper builds a fresh world for a
 * run, gathers what the listener hears and returns it with the summary, so two runs can be
 * compared by value. The last test clears the presenter in mid-fight: the fight must still end,
 * while the listener hears nothing more.
 */
#include <mutex>

#include <gtest/gtest.h>

#include "Scripts/Dungeons/SeededFight.h"

namespace
{

using Scripts::Dungeons::HeadlessCombatPresenter;
using Testing::FightSummary;
using Testing::ShownWalkWorld;

/// The fight from `seed` in `mode`, with the events the presenter saw in their order.
std::pair<FightSummary, std::vector<std::string>> Fight(HeadlessCombatPresenter::Mode mode, std::uint32_t seed)
{
    ShownWalkWorld world;
    HeadlessCombatPresenter presenter(mode, &world.utility);
    // Held both by the listener and by the final copy, so the list may be filled from another
    // thread than the test's.
    std::mutex mutex;
    std::vector<std::string> events;
    presenter.SetListener(
        [&](const std::string& aesthetic, const std::string& event)
        {
            const std::scoped_lock guard(mutex);
            events.push_back(event + " " + aesthetic);
        });
    FightSummary summary = Testing::RunSeededFight(
        world.walk, presenter, seed, [&world](const std::function<bool()>& done) { return world.FramesUntil(done); });
    const std::scoped_lock guard(mutex);
    return {summary, events};
}

TEST(CombatPresenterTest, OneSeedGivesTheSameFightWithoutAStageAndInQuickMode)
{
    for (const std::uint32_t seed : {3U, 11U, 2024U})
    {
        SCOPED_TRACE(seed);
        const auto [unseen, unseenEvents] = Fight(HeadlessCombatPresenter::Mode::NoStage, seed);
        const auto [quick, quickEvents] = Fight(HeadlessCombatPresenter::Mode::Quick, seed);
        EXPECT_EQ(quick, unseen);
        EXPECT_EQ(quickEvents, unseenEvents) << "every event reached the main thread, in the fight's order";
        // A run that never got ready or never ended leaves one entry instead, and two such runs
        // would compare equal.
        EXPECT_EQ(unseen.fighters.size(), 4u);
        EXPECT_GT(unseenEvents.size(), 4u);
    }
}

TEST(CombatPresenterTest, AClearedQuickFightIsNoLongerHeldByTheMainThread)
{
    ShownWalkWorld world;
    HeadlessCombatPresenter presenter(HeadlessCombatPresenter::Mode::Quick, &world.utility);
    int seen = 0;
    int seenWhenCleared = -1;
    int phase = 0;
    presenter.SetListener([&seen](const std::string&, const std::string&) { ++seen; });
    // Cleared once the fight's first events are in: it then runs to its end without the main thread, unseen.
    const FightSummary summary =
        Testing::RunSeededFight(world.walk, presenter, 11,
                                [&](const std::function<bool()>& done)
                                {
                                    // RunSeededFight waits twice, first for readiness and then for
                                    // the end, so the second call is the one made with the fight
                                    // under way.
                                    const bool fighting = ++phase == 2;
                                    const int seenBefore = seen;
                                    return world.FramesUntil(
                                        [&]
                                        {
                                            // The -1 marks a presenter not yet cleared, which
                                            // keeps Clear to a single call.
                                            if (fighting && seen > seenBefore && seenWhenCleared < 0)
                                            {
                                                seenWhenCleared = seen;
                                                presenter.Clear();
                                            }
                                            return done();
                                        });
                                });
    EXPECT_EQ(summary.fighters.size(), 4u) << "the fight ended: " << summary.fighters.front();
    EXPECT_GT(seenWhenCleared, 0);
    EXPECT_EQ(seen, seenWhenCleared);
}

} // namespace
