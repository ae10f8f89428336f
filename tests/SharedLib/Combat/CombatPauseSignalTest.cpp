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

TEST(CombatPauseSignalTest, APausedWaitEndsWhenLiftedOrForcedToEnd)
{
    struct Case
    {
        const char* name;
        bool forced;
    };
    for (const Case c : {Case{"lifted", false}, Case{"forced to end", true}})
    {
        SCOPED_TRACE(c.name);
        CombatPauseSignal signal;
        EXPECT_TRUE(signal.SetPaused(true));
        EXPECT_FALSE(signal.SetPaused(true));

        std::promise<void> waiting;
        std::future<bool> goesOn = std::async(std::launch::async,
                                              [&]
                                              {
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
            signal.SetPaused(false);
        }
        EXPECT_EQ(goesOn.get(), !c.forced);
    }
}

TEST(CombatPauseSignalTest, AfterAForcedEndNoWaitBlocks)
{
    CombatPauseSignal signal;
    signal.ForceEnd();
    signal.SetPaused(true);
    EXPECT_FALSE(signal.WaitWhilePaused());
    EXPECT_TRUE(signal.IsForcedEnd());
}

} // namespace
} // namespace Quarrin::Simulation
