/*
 * Checks that the default time source switches to a running application and goes back when it
 * ends.
 */
#include <gtest/gtest.h>

#include "CoreLib/Time/CountdownTime.h"
#include "CoreLib/Time/FrameTime.h"
#include "Engine/Frame/Application.h"
#include "Engine/Widgets/WidgetTestSupport.h"

namespace
{

TEST(EngineFrameTimeTest, DefaultTimeFollowsTheFrameLoopWhileTheApplicationLives)
{
    // Only the address is kept, to recognise the same source after the inner scope has destroyed
    // the application.
    const Core::ITime* before = &Core::Time::Default();
    {
        Engine::Application app(Testing::OffscreenSettings(64, 64));
        const Core::ITime& time = Core::Time::Default();
        ASSERT_NE(&time, before);
        const Core::ElapsedTime timer(10.0F, 10.0F);

        app.Frame(0.5F);
        // Changed between the frames, so the first adds 0.5 s to both clocks and the second adds
        // 1.5 s to real time alone: 2.0 real, 0.5 game.
        app.Scenes().Clock().timeScale = 0.0F;
        app.Frame(1.5F);

        EXPECT_EQ(time.CurrentFrame(), 2);
        EXPECT_FLOAT_EQ(time.RealTime(), 2.0F);
        // Game time stands still while the scale is 0; real time and the timers on it go on.
        EXPECT_FLOAT_EQ(time.Time(), 0.5F);
        EXPECT_FLOAT_EQ(time.DeltaTime(), 0.0F);
        EXPECT_FLOAT_EQ(time.TimeScale(), 0.0F);
        EXPECT_EQ(Core::Time::GetCurrentTimeStampSec(), 2);
        EXPECT_FLOAT_EQ(Core::Time::GetTimeAtStartOfCurrentFrame(), 0.5F);
        EXPECT_FLOAT_EQ(timer.Elapsed(), 2.0F);
    }
    EXPECT_EQ(&Core::Time::Default(), before);
}

} // namespace
