/*
 * Checks the pieces that decide how long a fight's events take to show, with plain numbers and no
 * stage. Turn gauges are fed through Progress and read through Start, action timings are computed
 * from small dictionaries of looks, and the pacing is driven by hand through ticks, posted actions
 * and a game clock. Waits are caught by a sleeper that writes them down, or released by moving
 * that clock, so the tests never sit through them. Only the blocking test starts threads of its
 * own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CoreLib/Context/ContextContainer.h"
#include "Scripts/Stages/Combat/ActionTimings.h"
#include "Scripts/Stages/Combat/CombatPacing.h"
#include "Scripts/Stages/Combat/TurnGauges.h"
#include "Support/LogExpectations.h"

namespace
{
using Scripts::ActionTimings;
using Scripts::AestheticDictionary;
using Scripts::CombatPacing;
using Scripts::TurnGauges;

// Builds a dictionary for an action or its source. An empty list gives an empty dictionary rather
// than a null one, and a key given twice keeps its last value.
AestheticDictionary Look(std::initializer_list<std::pair<const char*, Core::Value>> entries)
{
    auto dictionary = std::make_shared<EngineLib::AestheticData::Dictionary>();
    for (const auto& [key, value] : entries)
    {
        (*dictionary)[key] = value;
    }
    return dictionary;
}

TEST(TurnGaugesTest, EveryGaugeMovesOnlyAsFarAsTheFastestLeadersShare)
{
    TurnGauges gauges;
    gauges.Configure(100, 2.5F, 30.0F);
    // The first call for a leader brings its speed along with where its gauge stands; the later
    // calls pass no speed and only move the target.
    ASSERT_TRUE(gauges.Progress(1, 0, 30));
    ASSERT_TRUE(gauges.Progress(2, 0, 60));
    gauges.Progress(1, 60, std::nullopt);
    gauges.Progress(2, 120, std::nullopt);

    // Leader 2 overshoots the full gauge of 100 by going to 120, so the turn starts after 100/120
    // of the way. At speed 60 against the standard 30, its whole fill takes 2.5 * 30 / 60 = 1.25
    // seconds, and both gauges share that time.
    const TurnGauges::TurnStart start = gauges.Start([](std::int64_t) { return true; });

    EXPECT_FLOAT_EQ(start.timeTarget, 1.25F);
    ASSERT_EQ(start.displays.size(), 2U);
    EXPECT_FLOAT_EQ(start.displays[0].turnPercent, 0.49F) << "A moves 100/120 of its 60";
    EXPECT_FLOAT_EQ(start.displays[1].turnPercent, 1.0F);
    for (const auto& display : start.displays)
    {
        EXPECT_FLOAT_EQ(display.turnPercentPrevious, 0.0F);
        EXPECT_FLOAT_EQ(display.turnDuration, 1.25F);
    }
    // The exact share would be 60 * 100 / 120 = 50. The expected 49 holds the result to being cut
    // down to a whole number, not rounded.
    EXPECT_EQ(gauges.Find(1)->current, 49);
    EXPECT_EQ(gauges.Find(2)->current, 100);
}

TEST(TurnGaugesTest, FillTimesFollowDistanceAndSpeedUpToTheMaximum)
{
    // The time is 2.5 * (distance / 100) * (30 / speed), at most 2.5. From 80 at standard speed
    // that is 2.5 * 0.2 = 0.5; at speed 10 it would be 7.5 and is capped.
    const struct
    {
        const char* name;
        std::int32_t speed;
        std::int32_t from;
        std::int32_t to;
        float seconds;
    } cases[] = {
        {"standard speed from empty", 30, 0, 100, 2.5F},
        {"double speed from empty", 60, 0, 100, 1.25F},
        {"standard speed from 80", 30, 80, 100, 0.5F},
        {"slow leader capped", 10, 0, 100, 2.5F},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        TurnGauges gauges;
        gauges.Configure(100, 2.5F, 30.0F);
        gauges.Progress(7, each.from, each.speed);
        gauges.Progress(7, each.to, std::nullopt);
        EXPECT_FLOAT_EQ(gauges.Start([](std::int64_t) { return true; }).timeTarget, each.seconds);
    }
}

TEST(TurnGaugesTest, UnknownLeadersAndAMissingHudAreReported)
{
    TurnGauges gauges;
    // This must come before leader 3 is given a speed below, since the refusal depends on the
    // leader being unknown.
    EXPECT_FALSE(gauges.Progress(3, 10, std::nullopt)) << "a first sighting without a speed keeps nothing";
    EXPECT_FALSE(gauges.ProgressInstant(3, 10).has_value());
    gauges.Progress(3, 0, 30);
    gauges.Progress(3, 100, std::nullopt);
    // The callback answers for each leader whether its display exists. With false there is nothing
    // to animate, so the time drops to 0 although the gauge is full.
    const TurnGauges::TurnStart start = gauges.Start([](std::int64_t) { return false; });
    EXPECT_TRUE(start.displays.empty());
    EXPECT_FLOAT_EQ(start.timeTarget, 0.0F) << "without the HUD the worker is not held";

    // An instant change carries a duration of 0 and needs no Start: 40 of 100 shows as 0.4
    // straight away.
    const auto instant = gauges.ProgressInstant(3, 40);
    ASSERT_TRUE(instant.has_value());
    EXPECT_FLOAT_EQ(instant->turnPercent, 0.4F);
    EXPECT_FLOAT_EQ(instant->turnDuration, 0.0F);
}

TEST(ActionTimingsTest, PartsAreTruncatedAndAddedAndTheResultLeavesOutTheRunBack)
{
    // The source holds the lengths, while each action only says which parts it uses. In the first
    // case 0.8 for the attack, 0.3 for the run, 0.3 for the way back and 0.1 of delay give 1500
    // ms, and the result is 1.2 without the way back. A projectile's flight and the factor of the
    // third case change the wait but not the result: 0.8 * 0.5 waits 400 ms, yet the result stays
    // 0.8.
    const AestheticDictionary source = Look({{"animTime", Core::Value(0.8F)}, {"movingAttackTime", Core::Value(0.3F)}});
    const struct
    {
        const char* name;
        AestheticDictionary action;
        std::int32_t wait;
        float result;
        float projectile;
    } cases[] = {
        {"run, attack, run back and a delay",
         Look({{"animBool", Core::Value("attack")},
               {"movingAttack", Core::Value(true)},
               {"movingReturn", Core::Value(true)},
               {"delay", Core::Value(0.1F)}}),
         1500, 1.2F, 0.0F},
        {"a projectile of speed 6", Look({{"vfxProjectileSpeed", Core::Value(6.0F)}}), 500, 0.0F, 0.5F},
        {"a factor on the whole", Look({{"animBool", Core::Value("attack")}, {"nextActionTime", Core::Value(0.5F)}}),
         400, 0.8F, 0.0F},
        {"nothing to show", Look({}), 0, 0.0F, 0.0F},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        Core::ContextContainer context;
        const ActionTimings timings = ActionTimings::Compute(each.action, source, "Critter", context, context);
        EXPECT_EQ(timings.totalSimWait, each.wait);
        EXPECT_FLOAT_EQ(timings.result, each.result);
        EXPECT_FLOAT_EQ(timings.vfxProjectileTime, each.projectile);
    }
}

TEST(ActionTimingsTest, BatchedDelaysOfOneEventStaggerAndAPreviousActionAddsItsTime)
{
    const AestheticDictionary batched = Look({{"batch", Core::Value(true)}, {"delay", Core::Value(0.2F)}});
    // Both calls share this context, because the running total kept in it is what staggers them.
    // The second delay is the stored 0.2 plus its own 0.2, and the total then grows by that 0.4 to
    // 0.6.
    Core::ContextContainer event;
    const ActionTimings first = ActionTimings::Compute(batched, nullptr, "Critter", event, event);
    EXPECT_FLOAT_EQ(first.forcedDelay, 0.2F);
    EXPECT_FLOAT_EQ(event.GetValueAs<float>("TotalDelays"), 0.2F);
    const ActionTimings second = ActionTimings::Compute(batched, nullptr, "Critter", event, event);
    EXPECT_FLOAT_EQ(second.forcedDelay, 0.4F);
    EXPECT_FLOAT_EQ(event.GetValueAs<float>("TotalDelays"), 0.6F);

    // A fresh context keeps the batch total above out of this sum, so the 750 ms come from the
    // previous action's 0.75 seconds alone.
    Core::ContextContainer copy;
    copy.Set("PreviousAnimTime", Core::Value(0.75F));
    const ActionTimings after = ActionTimings::Compute(Look({}), nullptr, "Critter", copy, copy);
    EXPECT_TRUE(after.hasPreviousAnimTime);
    EXPECT_EQ(after.totalSimWait, 750);
}

TEST(ActionTimingsTest, AnAttackWithoutItsTimesIsLoggedAndCountsNothing)
{
    // The expectation has to stand before Compute runs, as the message is logged during that call.
    Testing::ExpectLog animTime("animTime required, missing on aesthetic [Critter]");
    Core::ContextContainer context;
    const ActionTimings timings =
        ActionTimings::Compute(Look({{"animBool", Core::Value("attack")}}), Look({}), "Critter", context, context);
    EXPECT_EQ(timings.totalSimWait, 0);
}

TEST(CombatPacingTest, WaitsAreMaximaTakenOncePerTick)
{
    CombatPacing pacing;
    std::vector<std::int32_t> waits;
    pacing.SetSleeper([&](std::int32_t milliseconds) { waits.push_back(milliseconds); });
    // A tick before any wait is registered must not reach the sleeper, or the list below would
    // hold a second entry.
    pacing.FrameTick();
    pacing.RegisterWait(300);
    pacing.RegisterWait(500);
    pacing.RegisterWait(200);
    pacing.FrameTick();
    pacing.FrameTick();
    EXPECT_EQ(waits, std::vector<std::int32_t>{500}) << "a tick with nothing registered returns at once";

    pacing.RaiseBatchTime(0.4F);
    pacing.RaiseBatchTime(0.9F);
    pacing.RaiseBatchTime(0.6F);
    // Taking the batch time also resets it, so a batch cannot pass its time on to the next one.
    EXPECT_FLOAT_EQ(pacing.TakeBatchTime(), 0.9F);
    EXPECT_FLOAT_EQ(pacing.batchTime(), 0.0F);
}

TEST(CombatPacingTest, AWorkerWaitsForTheGamesTimeAndAClearWakesIt)
{
    CombatPacing pacing;
    // The clock is set before the worker starts, so its 500 ms count from 10.0 or from a later
    // time the loop has already reached.
    pacing.AdvanceTo(10.0);
    std::atomic<bool> released = false;
    std::thread waiting(
        [&]
        {
            pacing.Block(500);
            released = true;
        });
    // The game's clock, not the wall's: the wait ends once the frames have carried the time past it.
    for (double now = 10.0; !released; now += 0.1)
    {
        pacing.AdvanceTo(now);
        std::this_thread::yield();
        // Bounds the loop: a worker that is never released fails the test instead of spinning for
        // ever.
        ASSERT_LT(now, 1000.0);
    }
    waiting.join();

    // Either thread may get there first. If WakeAll runs before Block, the wait ends as soon as it
    // begins; nothing advances the clock any more, so only the wake can end it.
    std::thread worker([&] { pacing.Block(60'000); });
    pacing.WakeAll();
    worker.join();
    // Once woken, later waits end at once too, until the next fight re-arms the pacing.
    pacing.Block(60'000);
    // There is no value to compare: reaching this line at all is the result, since a wait that
    // held would hang the test.
    SUCCEED();
}

TEST(CombatPacingTest, QueuedActionsRunInOrderAndAFailureLeavesTheRestForTheNextDrain)
{
    CombatPacing pacing;
    std::vector<int> ran;
    pacing.Post([&] { ran.push_back(1); });
    pacing.Post([] { throw std::runtime_error("broken visual"); });
    pacing.Post([&] { ran.push_back(3); });
    // The failing action leaves the queue before its exception gets out. Were it kept, the second
    // Drain would throw again and the third action would never run.
    EXPECT_THROW(pacing.Drain(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
    pacing.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    pacing.Post([&] { ran.push_back(4); });
    pacing.ClearQueue();
    pacing.Drain();
    EXPECT_EQ(ran.size(), 2U);
}

} // namespace
