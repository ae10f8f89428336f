#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "Scripts/Screens/Leaderboards/LeaderboardDetailsScreen.h"
#include "Scripts/Screens/Leaderboards/LeaderboardDisplayScreen.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "Support/FakeClock.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Scripts
{
namespace
{

namespace Net = Shared::NetMessages;

constexpr std::int64_t PLAYER = 7;
constexpr std::int32_t TOP = LeaderboardDetailsScreen::TOP_RANK;
constexpr std::int64_t WEEK_MILLISECONDS = 7LL * 24 * 3600 * 1000;

// The boards' services over the player of the screen tests: the calendars on a fake clock, the inventory, and a
// server that answers from `Answer`.
class LeaderboardScreensTest : public ::testing::Test
{
protected:
    LeaderboardScreensTest()
    {
        auto& systems = *screens.systems;
        systems.RegisterSystem<Core::Calendar::ICalendarService>(
            std::shared_ptr<Core::Calendar::ICalendarService>(&calendars, [](Core::Calendar::ICalendarService*) {}),
            false);
        systems.RegisterSystem<Core::IInventoryManager>(
            std::shared_ptr<Core::IInventoryManager>(&player.entities.world.inventory, [](Core::IInventoryManager*) {}),
            false);
        connection->storage.userId.SetValue(PLAYER);
        systems.RegisterSystem<Core::IConnectionManager>(connection, false);
    }

    static std::int64_t Key(const char* board)
    {
        return PLAYER | (static_cast<std::int64_t>(Core::GetID(board)) << 32);
    }

    /// A calendar that starts `startedAgo` milliseconds ago and lasts `lasts`, `repeats` times.
    void AddCalendar(const std::string& name, std::int64_t startedAgo, std::int64_t lasts, std::int64_t repeats)
    {
        auto calendar = player.entities.world.data.Add<Core::Data::CalendarData>(name);
        calendar->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() - startedAgo;
        calendar->DurationMilliseconds = lasts;
        calendar->RepeatNumber = repeats;
    }

    void AddBoard(const char* name, const std::string& calendar)
    {
        player.entities.world.data.Add<Core::Data::LeaderboardDefinition>(name)->calendar = Core::RecordText(calendar);
    }

    Testing::FakeClock clock;
    Core::Calendar::CalendarService calendars{clock};
    Testing::ScreenWorld screens;
    Testing::PlayerConditions player{*screens.systems};
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
};

// Two boards on a calendar that repeats every week, begun an hour ago: the player stands on "Weekly" and not on
// "Open". Every page the server sends is empty, so only the requests tell what the screen asked.
class LeaderboardDetailsTest : public LeaderboardScreensTest
{
protected:
    LeaderboardDetailsTest()
    {
        // Repeats enough for the calendar's count of periods to count at all (its guard compares the start date
        // with the calendar's whole span).
        AddCalendar("Week", 3'600'000, WEEK_MILLISECONDS, 1'000'000);
        AddBoard("Weekly", "Week");
        AddBoard("Open", "Week");
        connection->answer = [](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            if (dynamic_cast<const Net::LeaderboardParticipantsRequest*>(&request) == nullptr)
            {
                return nullptr;
            }
            return std::make_shared<Net::LeaderboardParticipantsResponse>();
        };
        standing->id = Key("Weekly");
        standing->rank = 4;
        player.session->playerLeaderboardParticipation.SetValue(
            std::make_shared<std::vector<std::shared_ptr<Core::LeaderboardParticipant>>>(
                std::vector<std::shared_ptr<Core::LeaderboardParticipant>>{standing}));
        screens.Layer().PushScreen<LeaderboardDetailsScreen>();
        screens.Frames(4);
        details = dynamic_cast<LeaderboardDetailsScreen*>(screens.Layer().GetTop());
    }

    /// The ranks of the pages the screen asked for since the last call, as it opens `board`.
    std::vector<std::int32_t> Open(const char* board)
    {
        connection->sent.clear();
        static_cast<void>(details->Setup(Core::GetID(board), false));
        screens.Frames(2);
        std::vector<std::int32_t> asked;
        for (const auto& request : connection->sent)
        {
            if (const auto* page = dynamic_cast<const Net::LeaderboardParticipantsRequest*>(request.get()))
            {
                asked.push_back(page->rank);
            }
        }
        return asked;
    }

    std::shared_ptr<Core::LeaderboardParticipant> standing = std::make_shared<Core::LeaderboardParticipant>();
    LeaderboardDetailsScreen* details = nullptr;
};

// The page of a board is asked around the player's rank, kept while the rank and the period stay, asked again
// around a new rank, and from the top in a new period; a board the player is not on is asked from the top each
// time.
TEST_F(LeaderboardDetailsTest, APageIsKeptUntilTheRankOrThePeriodChanges)
{
    ASSERT_NE(details, nullptr);
    struct Step
    {
        const char* what;
        const char* board;
        std::function<void()> change;
        std::vector<std::int32_t> asked;
    };
    const Step STEPS[] = {
        {"first opening", "Weekly", [] {}, {4}},
        {"unchanged", "Weekly", [] {}, {}},
        {"a new rank", "Weekly", [&] { standing->rank = 2; }, {2}},
        {"the new rank again", "Weekly", [] {}, {}},
        {"a new period", "Weekly", [&] { clock.Advance(WEEK_MILLISECONDS); }, {TOP}},
        {"not on the board", "Open", [] {}, {TOP}},
        {"not on the board again", "Open", [] {}, {TOP}},
    };
    for (const Step& step : STEPS)
    {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Open(step.board), step.asked);
    }
}

// Three running boards ending in 90 s, 30 s and a day, one over that the player took part in (finished), and one
// over that the player never joined. The player's participations come from the server's answer.
class LeaderboardDisplayTest : public LeaderboardScreensTest
{
protected:
    LeaderboardDisplayTest()
    {
        const std::pair<const char*, std::pair<std::int64_t, std::int64_t>> BOARDS[] = {
            {"Slow", {10'000, 100'000}},    {"Fast", {10'000, 40'000}},     {"Daily", {0, 86'400'000}},
            {"Joined", {200'000, 100'000}}, {"Missed", {200'000, 100'000}},
        };
        for (const auto& [name, span] : BOARDS)
        {
            AddCalendar(std::string(name) + "Calendar", span.first, span.second, 1);
            AddBoard(name, std::string(name) + "Calendar");
        }
        auto joined = std::make_shared<Core::LeaderboardParticipant>();
        joined->id = Key("Joined");
        joined->finished = true;
        connection->answer = [joined](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            if (dynamic_cast<const Net::LeaderboardParticipationRequest*>(&request) == nullptr)
            {
                return nullptr;
            }
            auto reply = std::make_shared<Net::LeaderboardParticipationResponse>();
            reply->participants = {joined};
            return reply;
        };
    }

    /// The boards listed, by the ids of their names, in the order shown.
    std::vector<std::int32_t> Listed(LeaderboardDisplayScreen& screen) const
    {
        std::vector<std::int32_t> ids;
        const std::optional<Core::Value> list = (*screen.modelContext())[LeaderboardDisplayScreen::LEADERBOARDS_KEY];
        if (!list.has_value() || list->GetList() == nullptr)
        {
            return ids;
        }
        for (const Core::Value& entry : **list->GetList())
        {
            const auto id = Core::ConvertValue<std::int32_t>((*entry.GetMap())->at("LeaderboardId"));
            ids.push_back(id.Ok() ? id.value : 0);
        }
        return ids;
    }
};

// The list holds the running boards and the one the player took part in, finished ones first and then the soonest
// to end, and is rebuilt a quarter of a second after the soonest running board changes.
TEST_F(LeaderboardDisplayTest, FinishedBoardsComeFirstThenTheSoonestToEndWhichPlansTheNextRebuild)
{
    screens.Layer().PushScreen<LeaderboardDisplayScreen>();
    screens.Frames(6);
    auto* display = dynamic_cast<LeaderboardDisplayScreen*>(screens.Layer().GetTop());
    ASSERT_NE(display, nullptr);
    const std::vector<std::int32_t> expected = {Core::GetID("Joined"), Core::GetID("Fast"), Core::GetID("Slow"),
                                                Core::GetID("Daily")};
    EXPECT_EQ(Listed(*display), expected);
    const double shown = screens.stage.app.Scenes().Clock().time;
    EXPECT_NEAR(display->TargetUpdateTime(), shown + 30.25, 0.2);
}

} // namespace
} // namespace Scripts
