/*
 * Checks a hub that delivers a published message to the subscribers of its type. A subscription
 * made without an owner lives as long as its returned handle, while one made with an owner and a
 * number lasts until it is removed by that pair or together with everything of that owner.
 * Handlers write down what they hear, so the results show who was called and in which order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Events/MessageHub.h"
#include "Support/LogExpectations.h"

namespace
{
struct DungeonEntered
{
    std::string dungeon;
};
struct ScreenPushed
{
    std::string screen;
};
} // namespace

TEST(MessageHubTest, DeliversToSubscribersOfTheTypeInOrder)
{
    Core::MessageHub hub;
    std::vector<std::string> heard;
    // The handle has to be kept in a variable, because its destruction would end the subscription
    // before the message is published.
    Core::Subscription first =
        hub.Subscribe<DungeonEntered>([&](const DungeonEntered& m) { heard.push_back("1" + m.dungeon); });
    int owner = 0;
    hub.Subscribe<DungeonEntered>(&owner, 7, [&](const DungeonEntered& m) { heard.push_back("2" + m.dungeon); });
    Core::Subscription other = hub.Subscribe<ScreenPushed>([&](const ScreenPushed&) { heard.push_back("screen"); });

    hub.Publish(DungeonEntered{"Crypt"});
    EXPECT_EQ(heard, (std::vector<std::string>{"1Crypt", "2Crypt"}));
}

TEST(MessageHubTest, SubscriptionsEndByHandleByPairAndByOwner)
{
    Core::MessageHub hub;
    int calls = 0;
    int owner = 0;
    {
        // Steps of 1, 10 and 100 let the sum show who was called. All three give 111; once the
        // handle has gone out of scope and pair 1 is removed, only 100 is added, which gives 211.
        Core::Subscription handle = hub.Subscribe<DungeonEntered>([&](const DungeonEntered&) { ++calls; });
        hub.Subscribe<DungeonEntered>(&owner, 1, [&](const DungeonEntered&) { calls += 10; });
        hub.Subscribe<DungeonEntered>(&owner, 2, [&](const DungeonEntered&) { calls += 100; });
        hub.Publish(DungeonEntered{});
        EXPECT_EQ(calls, 111);
    }
    hub.Unsubscribe<DungeonEntered>(&owner, 1);
    hub.Publish(DungeonEntered{});
    EXPECT_EQ(calls, 211);
    hub.UnsubscribeAll(&owner);
    hub.Publish(DungeonEntered{});
    EXPECT_EQ(calls, 211);
    EXPECT_EQ(hub.SubscriberCount<DungeonEntered>(), 0);
}

TEST(MessageHubTest, RemovalDuringDeliverySkipsTheRemovedAndAdditionsWait)
{
    Core::MessageHub hub;
    std::vector<std::string> heard;
    // These handles are declared ahead of first because its handler captures them by reference.
    Core::Subscription second;
    Core::Subscription added;
    Core::Subscription first = hub.Subscribe<ScreenPushed>(
        [&](const ScreenPushed&)
        {
            heard.push_back("first");
            // second loses its subscription before its turn and is skipped in this same delivery,
            // unlike an ActionSet member, which is still called in the running pass. The handler
            // added here waits for a later message.
            second.Reset();
            added = hub.Subscribe<ScreenPushed>([&](const ScreenPushed&) { heard.push_back("added"); });
        });
    second = hub.Subscribe<ScreenPushed>([&](const ScreenPushed&) { heard.push_back("second"); });

    hub.Publish(ScreenPushed{});
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST(MessageHubTest, FailingHandlerIsLoggedAndTheOthersStillHear)
{
    Core::MessageHub hub;
    int calls = 0;
    // Subscribed ahead of the counting handler, so a delivery that stopped at the exception would
    // leave calls at 0.
    Core::Subscription failing =
        hub.Subscribe<ScreenPushed>([](const ScreenPushed&) { throw std::runtime_error("analytics down"); });
    Core::Subscription counting = hub.Subscribe<ScreenPushed>([&](const ScreenPushed&) { ++calls; });
    const Testing::ExpectLog expected("analytics down");
    hub.Publish(ScreenPushed{});
    EXPECT_EQ(calls, 1);
}

TEST(MessageHubTest, HandleThatOutlivesTheHubIsHarmless)
{
    Core::Subscription handle;
    {
        Core::MessageHub hub;
        handle = hub.Subscribe<ScreenPushed>([](const ScreenPushed&) {});
    }
    // The hub is already destroyed here, so the handle has to become inactive without reaching
    // into it.
    handle.Reset();
    EXPECT_FALSE(handle.IsActive());
}
