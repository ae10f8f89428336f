/*
 * Runs Core::AnalyticsManager against recorded services, a fixed clock and hand-stepped frames.
 * The first test follows the start, which waits for the app events, activates the app, announces
 * itself on the message hub and fills the standard payload. The second follows two events on their
 * way to the engine, the cloud and the app events, with the summary asked for on the way.
 */
#include <gtest/gtest.h>

#include "ClientLib/Analytics/AnalyticsManager.h"
#include "ClientLib/Analytics/RecordingAnalytics.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Events/EventMessages.h"
#include "Support/FakeClock.h"
#include "Support/ManualScheduler.h"

using namespace Core::EventBus::Messages;

namespace
{

// The order of the members matters: the manager comes last because it is built from those above
// it, and it is destroyed first for the same reason.
struct AnalyticsFixture
{
    // In milliseconds since 1970; 1,700,000,000 seconds is 2023-11-14 22:13:20 UTC, the date the
    // tests expect.
    Testing::FakeClock clock{1'700'000'000'000};
    Testing::ManualScheduler scheduler{&clock};
    Testing::RecordingAnalytics services;
    Testing::AnsweringConnection connection;
    Core::MessageHub hub;
    std::vector<std::string> announced;
    // Both subscriptions write into one list with a prefix, so a test can check the order of
    // messages across the two kinds.
    Core::Subscription application = hub.Subscribe<ApplicationEventMessage>(
        [this](const ApplicationEventMessage& m)
        { announced.push_back("application " + std::string(NameOf(m.messageType))); });
    Core::Subscription system = hub.Subscribe<SystemEventMessage>(
        [this](const SystemEventMessage& m) { announced.push_back("system " + std::string(NameOf(m.messageType))); });
    int summaryAsks = 0;
    Core::AnalyticsManager analytics{services,
                                     hub,
                                     connection,
                                     scheduler,
                                     clock,
                                     [this](Core::ValueMap& summary)
                                     {
                                         // Changes on the first ask only, as a summary does when nothing moved since.
                                         summary["Monsters"] = Core::Value(std::int64_t{3});
                                         // The count is compared before it is raised: the first
                                         // ask sees 0 and reports a change, the second sees 1 and
                                         // reports none. The entry is written either way.
                                         return summaryAsks++ == 0;
                                     }};
};

} // namespace

TEST(AnalyticsManagerTest, StartWaitsForTheAppEventsThenAnnouncesAndFillsTheStandardPayload)
{
    AnalyticsFixture f;
    f.services.appEventsReady = false;
    // Without a known player the standard payload still has a UserId, which reads -1 below.
    f.connection.storage.userId.SetValue(Core::MISSING_PLAYER_ID);
    const auto job = f.analytics.StartSystem();
    EXPECT_EQ(f.services.initializations, 1);
    // Frames pass without an announcement as long as the service is not ready: the start looks
    // again on a later frame instead of giving up.
    f.scheduler.Frames(2);
    EXPECT_TRUE(f.announced.empty());
    f.services.appEventsReady = true;
    f.scheduler.Frame();
    EXPECT_EQ(f.services.activations, 1);
    EXPECT_EQ(f.announced, std::vector<std::string>{"application Start"});
    // The start is spread over two frames: the application message goes out with the activation,
    // while the system message and the end of the job need one more.
    EXPECT_FALSE(job->IsComplete());
    f.scheduler.Frame();
    EXPECT_TRUE(job->IsComplete());
    EXPECT_EQ(f.announced.back(), "system Start");
    EXPECT_EQ(*f.analytics.StandardPayload().at("Date").GetText(), "2023-11-14 22:13:20");
    EXPECT_EQ(*f.analytics.StandardPayload().at("UserId").Get<std::int64_t>(), -1);

    f.analytics.StopSystem(Core::ResetSettings::Default);
    EXPECT_EQ(f.announced.back(), "system Stop");
    // Stopping empties the standard payload, so no date or player id is carried over into a later
    // start.
    EXPECT_TRUE(f.analytics.StandardPayload().empty());
}

TEST(AnalyticsManagerTest, EventsCarryTheStandardEntriesAndTypedParameters)
{
    AnalyticsFixture f;
    f.connection.storage.userId.SetValue(42);
    f.analytics.StartSystem();
    f.scheduler.Frame();

    auto payload = std::make_shared<Core::ValueMap>();
    (*payload)["ScreenName"] = Core::Value("Village");
    (*payload)["Date"] = Core::Value("stale");
    (*payload)["Count"] = Core::Value(std::int32_t{5});
    (*payload)["Ratio"] = Core::Value(0.5);
    // The extra arguments ask for the standard entries, hand over the map and give a number to add
    // up; the next call leaves all of them at their defaults.
    f.analytics.LogEvent("screen_push", true, payload, 2.5);
    f.analytics.LogEvent("game_loader_complete");

    // The caller's map keeps the standard entries, the stale date overwritten.
    EXPECT_EQ(*payload->at("Date").GetText(), "2023-11-14 22:13:20");
    ASSERT_EQ(f.services.cloud.size(), 2U);
    const auto& parameters = f.services.cloud[0].second;
    // Four entries of the caller plus UserId; Date was there already, so it is overwritten in its
    // place and adds none.
    ASSERT_EQ(parameters.size(), 5U);
    EXPECT_EQ(std::get<std::string>(parameters[0].value), "Village");
    EXPECT_EQ(std::get<std::string>(parameters[1].value), "2023-11-14 22:13:20");
    // Count is a 32-bit integer, which has no typed form here, so this text is sent in its place.
    // The 64-bit UserId and the double keep their types.
    EXPECT_EQ(std::get<std::string>(parameters[2].value), "ERROR - Unexpected Value type");
    EXPECT_EQ(std::get<double>(parameters[3].value), 0.5);
    EXPECT_EQ(parameters[4].name, "UserId");
    EXPECT_EQ(std::get<std::int64_t>(parameters[4].value), 42);
    // An event logged without a map gets no standard entries either.
    EXPECT_TRUE(f.services.cloud[1].second.empty());
    EXPECT_TRUE(f.services.engine[1].payload.empty());

    EXPECT_EQ(f.services.appEvents[0], (std::pair<std::string, std::optional<float>>{"screen_push", 2.5F}));
    EXPECT_FALSE(f.services.appEvents[1].second.has_value());
    // The summary changed once: the cloud heard it, the app events (asked second) did not.
    EXPECT_EQ(f.services.userProperties, (std::vector<std::pair<std::string, std::string>>{{"Monsters", "3"}}));
    EXPECT_TRUE(f.services.appProperties.empty());
}
