#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "ClientLib/PvP/PvPFight.h"
#include "Platform/Preferences/Preferences.h"
#include "SharedLib/Calendar/CalendarService.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "SharedLib/Probability/Probability.h"
#include "Support/FakeClock.h"
#include "Support/FramePump.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

using namespace Core;
using namespace Shared::NetMessages;

namespace
{

// The calendars begin 1000 ms before the clock's present time, so advancing by one PERIOD lands
// 1000 ms into the next period.
constexpr std::int64_t PERIOD = 60'000;
// These ids must match the names the fixture gives its leaderboard definitions, because requests
// refer to boards by id.
const std::int32_t PVP = GetID("PvP");
const std::int32_t WEEKLY = GetID("Weekly");

/// The shape of a party as a transfer record carries it: each entity's kind and level, depth first.
std::vector<std::pair<std::int32_t, std::int32_t>> Shape(const Shared::DTO::EntityLoadoutDTO* loadout)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> shape;
    std::vector<const Shared::DTO::EntityDTO*> open;
    // A missing loadout or player entity gives an empty shape instead of a null access.
    if (loadout != nullptr && loadout->playerEntity != nullptr)
    {
        open.push_back(loadout->playerEntity.get());
    }
    while (!open.empty())
    {
        // The last entry is taken first, so of two children A and B, B and its whole subtree come
        // before A. The order is the same for each party, which makes shapes comparable.
        const Shared::DTO::EntityDTO* entity = open.back();
        open.pop_back();
        shape.emplace_back(entity->definitionId, entity->level);
        for (const auto& child : entity->equipped)
        {
            open.push_back(child.get());
        }
    }
    return shape;
}

// The player's side as the offline connection sees it: it hands out the party to fight with and
// keeps the standings it was last given, so a test can see that they were refreshed.
class Player final : public IOfflinePlayerSession
{
public:
    std::shared_ptr<EntityInstance> PlayerLoadout() const override { return party; }
    void SetLeaderboardParticipation(std::vector<ParticipantPtr> participation) override
    {
        standings = std::move(participation);
    }

    std::shared_ptr<EntityInstance> party;
    std::vector<ParticipantPtr> standings;
};

// Holds everything that outlives a single connection: the clock, data folder, preferences, game
// data and player. Tests create and drop connections on top of it to play restarts.
class DebugOfflineConnectionManagerTest : public ::testing::Test
{
protected:
    DebugOfflineConnectionManagerTest()
    {
        Testing::TestGameData& game = fights.world.game;
        for (const char* name : {"Season", "Week"})
        {
            auto calendar = game.Add<Data::CalendarData>(name);
            calendar->StartTimeMillisecondsEpochUTC = clock.UtcNowMilliseconds() - 1000;
            calendar->DurationMilliseconds = PERIOD;
            // A billion periods of one minute span about 1900 years, so the calendars do not run
            // out when a test advances the clock.
            calendar->RepeatNumber = 1'000'000'000;
        }
        game.Add<Data::LeaderboardDefinition>("PvP")->calendar = "Season";
        game.Add<Data::LeaderboardDefinition>("Weekly")->calendar = "Week";

        // Pretend opponents draw their band from the generator they are built with.
        auto draw = std::make_shared<Data::ProbabilityBranch>(
            "LeaderDraw", Data::BoostableNumber(1), RecordText(), Data::BoostableNumber(1), false,
            std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{Band("WarbandLoadout"), Band("RaidersLoadout"),
                                                                        Band("ArcherBand")},
            std::vector<std::string>{});
        // The nodes are built in code and not read from data, so this step has to be called by
        // hand before the tree is used.
        draw->AfterRead();
        game.Put(draw);
        auto leaders = std::make_shared<Data::EntityLoadoutDefinition>();
        leaders->SetName("randomLeaders");
        leaders->entity.Set("Horde");
        leaders->equipmentTree.Set("LeaderDraw");
        game.Put(leaders);
        // A single leaf of 5 Gold, so a won fight yields exactly one reward, the count the
        // challenge test expects.
        auto reward = std::make_shared<Data::ProbabilityBranch>(
            "PvPWin", Data::BoostableNumber(1), RecordText(), Data::BoostableNumber(1), false,
            std::vector<Data::DefinitionPtr<Data::ProbabilityTreeData>>{Leaf("Gold", "Resource", 5)},
            std::vector<std::string>{});
        reward->AfterRead();
        game.Put(reward);
        // The tuning is handed out as const; the cast lets the fixture point the match reward at
        // the tree added above.
        auto tuning = std::const_pointer_cast<Data::GlobalData>(game.data->GetGlobalTuning());
        tuning->globalVariables["PvPMatchRewardTree"] = "PvPWin";
        // This is the number of rivals a listing holds, which the first test checks as 4.
        game.Add<Data::PlayerVariable>("PvPChallengeSize")->Number = Data::BoostableNumber(4);

        probability = std::make_shared<Probability>(game.reference.get(), fights.world.conditions.get());
        fights.world.systems.RegisterSystem<IProbability>(probability, false);
        // Probability is registered before this call, so it is already among the systems the
        // utility functions receive.
        utility->SetCollaborators(fights.world.systems);
        fights.world.systems.RegisterSystem<Quarrin::UtilityFunctions>(utility, false);
        player.party = fights.Party("PlayerParty");
    }

    // Builds one outcome of a draw: the name says what is given, the type what kind of thing it
    // is, and the value how much.
    static Data::DefinitionPtr<Data::ProbabilityTreeData> Leaf(std::string name, std::string type, double value)
    {
        auto leaf = std::make_shared<Data::ProbabilityLeaf>(std::move(name), Data::BoostableNumber(1), RecordText(),
                                                            RecordText(std::move(type)), Data::BoostableNumber(value));
        leaf->AfterRead();
        return leaf;
    }
    static Data::DefinitionPtr<Data::ProbabilityTreeData> Band(std::string loadout)
    {
        return Leaf(std::move(loadout), "EntityLoadout", 1);
    }

    // Builds a connection and brings it up in the order the tests rely on: start first, then load
    // the boards. Without a folder argument it uses the fixture's own, so a second call finds what
    // an earlier connection stored there.
    std::unique_ptr<DebugOfflineConnectionManager> Offline(std::int32_t bundledVersion = 1,
                                                           std::filesystem::path dataFolder = {})
    {
        DebugOfflineConnectionManager::Services services;
        services.gameSystems = &fights.world.systems;
        services.preferences = &preferences;
        services.gameData = fights.world.game.reference;
        services.calendars = &calendars;
        services.clock = &clock;
        services.player = &player;
        services.dataFolder = dataFolder.empty() ? folder.Path() : std::move(dataFolder);
        services.bundledDataVersion = bundledVersion;
        auto offline = std::make_unique<DebugOfflineConnectionManager>(std::move(services));
        offline->StartConnection();
        offline->LoadLeaderboardService();
        return offline;
    }

    // Pumps frames until the reply is there, then casts it to the expected type. A reply of
    // another type fails the test and comes back as null, so callers that go on to read it should
    // check first. EXPECT is used since ASSERT cannot appear in a function that returns a value.
    template <typename Reply, typename Request>
    std::shared_ptr<Reply> Send(DebugOfflineConnectionManager& offline, std::shared_ptr<Request> request)
    {
        Task<ResponsePtr> sent = offline.SendRequest(std::move(request));
        EXPECT_TRUE(pump.RunUntil([&] { return sent.IsCompleted(); }));
        auto reply = std::dynamic_pointer_cast<Reply>(sent.Get());
        EXPECT_NE(reply, nullptr);
        return reply;
    }

    // The clock is declared ahead of the pump and the calendars because both take it when they are
    // constructed.
    Testing::FakeClock clock;
    Testing::FramePump pump{&clock};
    Testing::TempFolder folder;
    Testing::FightWorld fights;
    Calendar::CalendarService calendars{clock};
    Platform::MemoryPreferences preferences;
    std::shared_ptr<Probability> probability;
    std::shared_ptr<Quarrin::UtilityFunctions> utility = std::make_shared<Quarrin::UtilityFunctions>();
    Player player;
};

} // namespace

TEST_F(DebugOfflineConnectionManagerTest, TheOpponentListedDescribedAndFoughtIsTheSame)
{
    auto offline = Offline();
    const auto listed =
        Send<FetchChallengeableUsersResponse>(*offline, std::make_shared<FetchChallengeableUsersRequest>());
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->challengeableUserDataList.size(), 4u);
    ASSERT_EQ(player.standings.size(), 1u) << "joining the PvP board refreshes the player's standings";
    // Running total of the player's points, needed because each verdict below changes the starting
    // point of the next.
    std::int64_t points = listed->self->points;
    EXPECT_EQ(points, 1000);

    std::set<std::vector<std::pair<std::int32_t, std::int32_t>>> bands;
    for (const auto& candidate : listed->challengeableUserDataList)
    {
        SCOPED_TRACE(candidate->userId);
        // The user id is the player part of the board's participant id, so the listing and the
        // board speak of the same rival.
        EXPECT_EQ(candidate->userId, PlayerPartOf(candidate->leaderboardParticipant->id));
        EXPECT_NE(candidate->userId, DebugOfflineConnectionManager::TEMP_PLAYER_ID);
        const auto shape = Shape(candidate->user->loadout.get());
        bands.insert(shape);

        auto ask = std::make_shared<GetUserInfoRequest>();
        ask->targetUserIDs = {candidate->userId};
        const auto described = Send<GetUserInfoResponse>(*offline, ask);
        ASSERT_EQ(described->userInfoList.size(), 1u);
        EXPECT_EQ(described->userInfoList[0]->userName.str(), candidate->user->userName.str());
        // A rival's band must come out the same when described as when listed; otherwise the
        // player would choose one opponent and meet another.
        EXPECT_EQ(Shape(described->userInfoList[0]->loadout.get()), shape);

        auto challenge = std::make_shared<ChallengeUserRequest>();
        challenge->targetUserId = candidate->userId;
        const auto fought = Send<ChallengeUserResponse>(*offline, challenge);
        ASSERT_NE(fought, nullptr);
        EXPECT_EQ(Shape(fought->opponentLoadout.get()), shape);
        EXPECT_EQ(fought->rewards.size(), fought->won ? 1u : 0u);
        // The expected change is worked out from the points held before this fight and the rating
        // shown in the listing, so neither may be refreshed in between.
        EXPECT_EQ(fought->updatedParticipation->points,
                  points + GetSkillBasedPoints(points, candidate->rating, fought->won));
        points = fought->updatedParticipation->points;

        // The PvP screen replays the reply; its verdict must be the reply's.
        std::unique_ptr<PvPFight> replay = BuildPvPFight(
            static_cast<std::uint64_t>(fought->seed), *player.party, *fought->opponentLoadout,
            std::make_shared<DummyCombatAesthetic>(), std::make_shared<BoostMap>(), *utility, fights.world.systems);
        Task<ICombatSimulation*> run = replay->Run();
        run.Wait();
        EXPECT_EQ(replay->PlayerWon(), fought->won);
        // Released after the verdict is read, before the next rival's fight is built.
        replay->Release();
    }
    // The rivals listed are a random few; the pretend participants as a whole draw more than one band.
    auto everyone = std::make_shared<GetUserInfoRequest>();
    for (std::int32_t i = 0; i < 12; ++i)
    {
        // Pretend ids run downwards from the first one, so this asks for twelve neighbouring
        // participants.
        everyone->targetUserIDs.push_back(DebugOfflineConnectionManager::FIRST_PRETEND_ID - i);
    }
    const auto described = Send<GetUserInfoResponse>(*offline, everyone);
    ASSERT_NE(described, nullptr);
    for (const auto& user : described->userInfoList)
    {
        // Adding to the set that already holds the rivals' shapes means one differing band
        // anywhere is enough.
        bands.insert(Shape(user->loadout.get()));
    }
    EXPECT_GT(bands.size(), 1u) << "every pretend opponent drew the same band";
}

TEST_F(DebugOfflineConnectionManagerTest, AnEmptyBoardFillsWithTheSamePretendParticipantsAndRepliesAreCopies)
{
    struct Case
    {
        const char* board;
        std::int32_t id;
        std::size_t expected;
    };
    // A fresh board gets 65 pretend participants. The player is counted on top of them on the PvP
    // board, giving 66, but not on the weekly one.
    for (const Case& c : {Case{"PvP, which the player joins", PVP, 66}, Case{"another board", WEEKLY, 65}})
    {
        SCOPED_TRACE(c.board);
        std::vector<std::vector<std::int64_t>> seen;
        for (int device = 0; device < 2; ++device)
        {
            // Each round has its own empty folder, so matching points cannot come from a board
            // stored by the round before. Declared before the connection, the folder is also
            // removed after it.
            const Testing::TempFolder own;
            auto offline = Offline(1, own.Path());
            auto ask = std::make_shared<LeaderboardParticipantsRequest>();
            ask->leaderboardId = c.id;
            // Wide enough to bring back the whole board of at most 66 entries in one reply.
            ask->range = 200;
            const auto reply = Send<LeaderboardParticipantsResponse>(*offline, ask);
            ASSERT_EQ(reply->participants.size(), c.expected);
            std::set<std::int32_t> ids;
            std::vector<std::int64_t> points;
            for (const auto& participant : reply->participants)
            {
                ids.insert(PlayerPartOf(participant->id));
                points.push_back(participant->points);
            }
            // The set is sorted, so its first id is the lowest: 65 participants counted down from
            // the first end at FIRST_PRETEND_ID - 64.
            EXPECT_EQ(*ids.begin(), DebugOfflineConnectionManager::FIRST_PRETEND_ID - 64);
            EXPECT_EQ(ids.contains(DebugOfflineConnectionManager::TEMP_PLAYER_ID), c.id == PVP);
            seen.push_back(points);

            // Changing the reply and asking again shows whether the two share records: a shared
            // one would come back a million points higher.
            reply->participants[0]->points += 1'000'000;
            const auto again = Send<LeaderboardParticipantsResponse>(*offline, ask);
            EXPECT_EQ(again->participants[0]->points, points[0]) << "a reply's record is the board's own";
        }
        EXPECT_EQ(seen[0], seen[1]) << "pretend participants draw the same points on every device";
    }
}

TEST_F(DebugOfflineConnectionManagerTest, AnOpponentListedBeforeARestartCanBeChallengedAfterIt)
{
    std::int64_t listedId = 0;
    {
        auto offline = Offline();
        const auto listed =
            Send<FetchChallengeableUsersResponse>(*offline, std::make_shared<FetchChallengeableUsersRequest>());
        ASSERT_FALSE(listed->challengeableUserDataList.empty());
        listedId = listed->challengeableUserDataList[0]->userId;
    }
    auto restarted = Offline();
    auto challenge = std::make_shared<ChallengeUserRequest>();
    challenge->targetUserId = listedId;
    // The rival is found again from the stored board or from the same pretend participants; the
    // challenge must not depend on a listing made by this connection.
    EXPECT_NE(Send<ChallengeUserResponse>(*restarted, challenge), nullptr);
}

// The board the player opens after a fight holds the verdict's points, in their place among the rivals, also
// after a restart.
TEST_F(DebugOfflineConnectionManagerTest, TheBoardOpenedAfterAVerdictHoldsItsPoints)
{
    std::int64_t expected = 0;
    // Collects the outcomes met, so the final check can tell whether the points were ever tested
    // after a win.
    std::set<bool> verdicts;
    // Two connections with four fights each. The second goes on from the points the first one
    // stored, so its fights also cover a reloaded board.
    for (int restart = 0; restart < 2; ++restart)
    {
        auto offline = Offline();
        auto board = std::make_shared<LeaderboardParticipantsRequest>();
        board->leaderboardId = PVP;
        board->range = 200;
        auto mine = std::make_shared<LeaderboardParticipantRequest>();
        mine->leaderboardId = PVP;
        mine->participantId = static_cast<std::int32_t>(DebugOfflineConnectionManager::TEMP_PLAYER_ID);
        for (int fight = 0; fight < 4; ++fight)
        {
            const auto listed =
                Send<FetchChallengeableUsersResponse>(*offline, std::make_shared<FetchChallengeableUsersRequest>());
            ASSERT_FALSE(listed->challengeableUserDataList.empty());
            auto challenge = std::make_shared<ChallengeUserRequest>();
            challenge->targetUserId = listed->challengeableUserDataList[0]->userId;
            const auto fought = Send<ChallengeUserResponse>(*offline, challenge);
            ASSERT_NE(fought, nullptr);
            verdicts.insert(fought->won);
            // The reply's points are the reference; the single standing and the ranked board are
            // both compared with them.
            expected = fought->updatedParticipation->points;

            const auto standing = Send<LeaderboardParticipantResponse>(*offline, mine);
            ASSERT_NE(standing->participant, nullptr);
            EXPECT_EQ(standing->participant->points, expected);
            const auto ranked = Send<LeaderboardParticipantsResponse>(*offline, board);
            // The player's position moves with the points, so the entry is looked up by id and not
            // by rank.
            const auto self = std::ranges::find_if(ranked->participants, [&](const ParticipantPtr& entry)
                                                   { return entry->id == fought->updatedParticipation->id; });
            ASSERT_NE(self, ranked->participants.end()) << "the player stays on the board";
            EXPECT_EQ((*self)->points, expected);
            EXPECT_EQ((*self)->rank, fought->updatedParticipation->rank);
            // Neighbours may be equal, since ties are allowed, but points must not rise going down
            // the board.
            for (std::size_t i = 1; i < ranked->participants.size(); ++i)
            {
                EXPECT_GE(ranked->participants[i - 1]->points, ranked->participants[i]->points);
            }
        }
    }
    EXPECT_TRUE(verdicts.contains(true)) << "no fight was won";
    // A third connection reads the folder after the last fight, so the final verdict must have
    // been stored without an explicit save by the test.
    const auto reloaded = Offline();
    EXPECT_EQ(reloaded->Leaderboards()
                  .GetParticipant(PVP, static_cast<std::int32_t>(DebugOfflineConnectionManager::TEMP_PLAYER_ID))
                  ->points,
              expected);
}

TEST_F(DebugOfflineConnectionManagerTest, AClaimSucceedsOnceItsPeriodIsOverAndStaysClaimedAfterARestart)
{
    auto claim = std::make_shared<LeaderboardClaimRewardsRequest>();
    claim->leaderboardId = WEEKLY;
    claim->participantId = 7;
    {
        auto offline = Offline();
        // Joins participant 7 with 40 points directly through the service, so there is a standing
        // to claim for.
        offline->Leaderboards().AddPoints(WEEKLY, 7, 40);
        // While the period still runs the claim is refused as a bad request, and the client is not
        // told to resync, because its own state is not wrong.
        const auto early = Send<ErrorResponse>(*offline, claim);
        EXPECT_EQ(early->errorCode, ErrorCodes::BAD_REQUEST);
        EXPECT_FALSE(early->clientMustResync);

        // Ends the weekly period; the very same claim object is then accepted.
        clock.Advance(PERIOD);
        EXPECT_NE(Send<SuccessResponse>(*offline, claim), nullptr);
    }
    auto restarted = Offline();
    // The claimed standing must be gone from the stored data as well, or the restarted connection
    // would pay it again.
    EXPECT_TRUE(restarted->Leaderboards().GetParticipation(7).empty());
    EXPECT_NE(Send<ErrorResponse>(*restarted, claim), nullptr) << "a claim is paid once";
}

TEST_F(DebugOfflineConnectionManagerTest, RequestsFromAnyThreadAreAnsweredOnTheMainThread)
{
    // The bundled data version 7 is what the version check at the end must report.
    auto offline = Offline(7);
    // Records the thread of every handler call, one entry for a request and one for a response, so
    // both the thread and the number of calls can be checked.
    std::vector<std::thread::id> heard;
    offline->onServerRequest.Add(
        Delegate<void(RequestPtr)>(this, 1, [&](const RequestPtr&) { heard.push_back(std::this_thread::get_id()); }));
    offline->onServerResponse.Add(
        Delegate<void(ResponsePtr)>(this, 2, [&](const ResponsePtr&) { heard.push_back(std::this_thread::get_id()); }));

    // Unlisted requests report what the client has already applied: plain success.
    Task<ResponsePtr> sent;
    // Joining before any frame is pumped means the send came wholly from the other thread, and
    // that the task is assigned before this thread reads it.
    std::thread([&] { sent = offline->SendRequest(std::make_shared<LogoutRequest>()); }).join();
    ASSERT_TRUE(pump.RunUntil([&] { return sent.IsCompleted(); }));
    EXPECT_NE(std::dynamic_pointer_cast<SuccessResponse>(sent.Get()), nullptr);
    // Two entries equal to this thread's id: the request and its response were both announced
    // here, not on the sending thread.
    EXPECT_EQ(heard, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    EXPECT_EQ(offline->pendingRequestCount.Value(), 0);

    // A challenge of someone not on the board fails the send, and no reply is heard.
    auto challenge = std::make_shared<ChallengeUserRequest>();
    challenge->targetUserId = 12345;
    // Set up before the send, so the message logged for the unknown user counts as expected.
    const Testing::ExpectLog notOnTheBoard("a user [12345] not in the leaderboard");
    Task<ResponsePtr> failed = offline->SendRequest(challenge);
    ASSERT_TRUE(pump.RunUntil([&] { return failed.IsCompleted(); }));
    EXPECT_TRUE(failed.IsFaulted());
    // Two calls from the logout plus the announcement of this request make 3; a response would
    // have made it 4.
    EXPECT_EQ(heard.size(), 3u);

    offline->CheckClientVersion();
    std::int32_t version = 0;
    EXPECT_TRUE(offline->sessionData().GetServerGameDataVersion(version));
    EXPECT_EQ(version, 7);
    EXPECT_EQ(preferences.GetInt("playerId"), static_cast<int>(DebugOfflineConnectionManager::TEMP_PLAYER_ID));
}

TEST_F(DebugOfflineConnectionManagerTest, ItRegistersAsTheConnectionUnderTheOnlineJobNames)
{
    // No systems, player or folder are given: the connection is registered and described here, but
    // not started.
    DebugOfflineConnectionManager::Services services;
    services.preferences = &preferences;
    services.gameData = fights.world.game.reference;
    services.calendars = &calendars;
    services.clock = &clock;
    const auto offline = DebugOfflineConnectionManager::Register(fights.world.systems, services);
    // The cast brings the pointer to the interface type, so the comparison is between addresses of
    // the same base.
    EXPECT_EQ(fights.world.systems.GetSystem<IConnectionManager>().get(),
              static_cast<IConnectionManager*>(offline.get()));

    Systems::SystemDescription description;
    offline->DescribeSystem(description);
    std::vector<std::string> jobs;
    for (const Systems::StartMethod& start : description.Starts())
    {
        jobs.push_back(start.options.jobName);
        EXPECT_EQ(start.options.flags, Dependency::RequireLoadingScreen);
    }
    // The order matters as well as the names: connecting comes before the version check, and the
    // boards load after both.
    EXPECT_EQ(jobs, (std::vector<std::string>{"ConnectionManager.StartSystem", "CONNECT", "CHECK_CLIENT_VERSION",
                                              "DebugOfflineConnectionManager.LoadLeaderboardService",
                                              "PROMPT_SOCIAL_LOGIN"}));
}

TEST(DebugOfflineSyncTest, ASyncCarriesCopiesOfTheInventorysRows)
{
    Testing::FramePump pump;
    Testing::InventoryWorld world;
    world.StartNewPlayer();
    // Two separate rows of gold, so the check at the end covers more than one row.
    world.GiveRows(Testing::InventoryWorld::RESOURCE, Testing::InventoryWorld::GOLD, {5, 9});
    Systems::GameSystems systems;
    // The world owns the inventory, so the shared pointer gets a deleter that does nothing; a
    // normal one would destroy a member of the world.
    systems.RegisterSystem<IInventoryManager>(std::shared_ptr<InventoryManager>(&world.inventory, [](auto*) {}), false);
    Testing::FakeClock clock;
    Calendar::CalendarService calendars(clock);
    DebugOfflineConnectionManager::Services services;
    services.gameSystems = &systems;
    services.gameData = world.data.reference;
    services.calendars = &calendars;
    services.clock = &clock;
    DebugOfflineConnectionManager offline(services);

    Task<ResponsePtr> sent = offline.SendRequest(std::make_shared<SyncRequest>());
    ASSERT_TRUE(pump.RunUntil([&] { return sent.IsCompleted(); }));
    const auto reply = std::dynamic_pointer_cast<SyncResponse>(sent.Get());
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->inventoryItems.size(), world.inventory.GetInstances().size());
    for (const auto& row : reply->inventoryItems)
    {
        // Were the rows shared with the inventory, it would now hold 1005 and 1009 instead of 5
        // and 9.
        row->value += 1000;
    }
    EXPECT_EQ(world.Values(Testing::InventoryWorld::RESOURCE, Testing::InventoryWorld::GOLD),
              (std::vector<std::int64_t>{5, 9}));
}
