#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "Scripts/Screens/Leaderboards/LeaderboardDetailsScreen.h"
#include "Scripts/UI/PlayerConditions.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Calendar/CalendarService.h"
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

// Two boards on a calendar that repeats every week, begun an hour ago: the player stands on "Weekly" and not on
// "Open". Every page the server sends is empty, so only the requests tell what the screen asked.
class LeaderboardDetailsTest : public ::testing::Test
{
protected:
    LeaderboardDetailsTest()
    {
        auto& data = player.entities.world.data;
        auto week = data.Add<Core::Data::CalendarData>("Week");
        week->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() - 3'600'000;
        week->DurationMilliseconds = WEEK_MILLISECONDS;
        // Repeats enough for the calendar's count of periods to count at all (its guard compares the start date
        // with the calendar's whole span).
        week->RepeatNumber = 1'000'000;
        for (const char* name : {"Weekly", "Open"})
        {
            data.Add<Core::Data::LeaderboardDefinition>(name)->calendar = Core::RecordText("Week");
        }
        auto& systems = *screens.systems;
        systems.RegisterSystem<Core::Calendar::ICalendarService>(
            std::shared_ptr<Core::Calendar::ICalendarService>(&calendars, [](Core::Calendar::ICalendarService*) {}),
            false);
        connection->storage.userId.SetValue(PLAYER);
        connection->answer = [](const Core::BaseRequestMessage& request) -> Core::ResponsePtr
        {
            if (dynamic_cast<const Net::LeaderboardParticipantsRequest*>(&request) == nullptr)
            {
                return nullptr;
            }
            return std::make_shared<Net::LeaderboardParticipantsResponse>();
        };
        systems.RegisterSystem<Core::IConnectionManager>(connection, false);
        standing->id = Key("Weekly");
        standing->rank = 4;
        player.session->playerLeaderboardParticipation.SetValue(
            std::make_shared<std::vector<std::shared_ptr<Core::LeaderboardParticipant>>>(
                std::vector<std::shared_ptr<Core::LeaderboardParticipant>>{standing}));
        screens.Layer().PushScreen<LeaderboardDetailsScreen>();
        screens.Frames(4);
        details = dynamic_cast<LeaderboardDetailsScreen*>(screens.Layer().GetTop());
    }

    static std::int64_t Key(const char* board)
    {
        return PLAYER | (static_cast<std::int64_t>(Core::GetID(board)) << 32);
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

    Testing::FakeClock clock;
    Core::Calendar::CalendarService calendars{clock};
    Testing::ScreenWorld screens;
    Testing::PlayerConditions player{*screens.systems};
    std::shared_ptr<Testing::AnsweringConnection> connection = std::make_shared<Testing::AnsweringConnection>();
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

} // namespace
} // namespace Scripts
