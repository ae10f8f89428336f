/*
 * Checks a signal that makes a thread wait while a fight is paused or held. The wait answers true
 * to go on and false to stop, the setters tell whether they changed their flag, and a forced end
 * releases the waiter whichever flag blocks it.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "SharedLib/Combat/CombatPauseSignal.h"

namespace Quarrin::Simulation
{
namespace
{

TEST(CombatPauseSignalTest, UnpausedGoesOnAtOnce)
{
    CombatPauseSignal signal;
    EXPECT_FALSE(signal.SetPaused(false));
    EXPECT_TRUE(signal.WaitWhilePaused());
}

TEST(CombatPauseSignalTest, APausedOrHeldWaitEndsWhenLiftedOrForcedToEnd)
{
    struct Case
    {
        const char* name;
        bool held;
        bool forced;
    };
    for (const Case c : {Case{"pause lifted", false, false}, Case{"pause forced to end", false, true},
                         Case{"hold lifted", true, false}, Case{"hold forced to end", true, true}})
    {
        SCOPED_TRACE(c.name);
        CombatPauseSignal signal;
        const auto stop = [&](bool value) { return c.held ? signal.SetHeld(value) : signal.SetPaused(value); };
        EXPECT_TRUE(stop(true));
        EXPECT_FALSE(stop(true));
        // The other flag is the presentation's rule (or the hold) saying "go on": it lifts nothing.
        EXPECT_FALSE(c.held ? signal.SetPaused(false) : signal.SetHeld(false));

        std::promise<void> waiting;
        std::future<bool> goesOn = std::async(std::launch::async,
                                              [&]
                                              {
                                                  // Fulfilled just before the wait, so the test thread
                                                  // may lift the stop before or after the wait really
                                                  // begins; the result has to be the same.
                                                  waiting.set_value();
                                                  return signal.WaitWhilePaused();
                                              });
        waiting.get_future().wait();
        if (c.forced)
        {
            signal.ForceEnd();
        }
        else
        {
            stop(false);
        }
        EXPECT_EQ(goesOn.get(), !c.forced);
    }
}

TEST(CombatPauseSignalTest, AfterAForcedEndNoWaitBlocks)
{
    CombatPauseSignal signal;
    signal.ForceEnd();
    // A pause set after the end must not block, or a thread still on its way out could wait for
    // good.
    signal.SetPaused(true);
    EXPECT_FALSE(signal.WaitWhilePaused());
    EXPECT_TRUE(signal.IsForcedEnd());
}

} // namespace
} // namespace Quarrin::Simulation
