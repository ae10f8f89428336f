/*
 * Checks what the PvP manager charges for fights and refreshes, and how it keeps its list of
 * opponents in memory and in storage. The fixture plays the server through `connection.answer`,
 * which returns `listReply` or `challengeReply` and counts the requests of each kind, while the
 * inventory world holds the resources that pay. A fight needs an opponent from the fetched list,
 * so tests load the list first, then give resources and compare balances, list and counters.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/PvP/PVPManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "Support/FakeClock.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;
using Shared::DTO::ChallengeableUserData;
using Shared::NetMessages::ChallengeUserRequest;
using Shared::NetMessages::ChallengeUserResponse;
using Shared::NetMessages::FetchChallengeableUsersRequest;
using Shared::NetMessages::FetchChallengeableUsersResponse;
using Shared::NetMessages::UserNotFoundResponse;
using Testing::InventoryWorld;

namespace
{

// The participant is filled in because standings are read and updated through it; a new one starts
// with 0 points.
ChallengeableUser Opponent(std::int64_t userId)
{
    auto user = std::make_shared<ChallengeableUserData>();
    user->userId = userId;
    user->leaderboardParticipant = std::make_shared<LeaderboardParticipant>();
    return user;
}

// An empty `ids` still gives a reply, one with no users in it, which differs from getting no reply
// at all.
std::shared_ptr<FetchChallengeableUsersResponse> ListOf(std::vector<std::int64_t> ids)
{
    auto reply = std::make_shared<FetchChallengeableUsersResponse>();
    for (const std::int64_t id : ids)
    {
        reply->challengeableUserDataList.push_back(Opponent(id));
    }
    return reply;
}

std::vector<std::int64_t> Ids(const std::vector<ChallengeableUser>& users)
{
    std::vector<std::int64_t> ids;
    for (const auto& user : users)
    {
        ids.push_back(user->userId);
    }
    return ids;
}

class PVPManagerTest : public ::testing::Test
{
protected:
    PVPManagerTest()
    {
        // Each global variable names the definition that holds a price: 10 Gold to enter, 1 Ore as
        // the premium entry, 5 Wood for a paid refresh. Every price uses its own resource, so the
        // balances tell which one was charged.
        world.tuning->globalVariables["PvPEntryCost"] = "PvPEntry";
        world.tuning->globalVariables["PvPEntryCostPremium"] = "PvPPremium";
        world.tuning->globalVariables["PvPRefreshListCostPremium"] = "PvPRefresh";
        world.data.Add<Data::ObtainablesDefinition>("PvPEntry")->obtainables = {
            Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(10))};
        world.data.Add<Data::ObtainablesDefinition>("PvPPremium")->obtainables = {
            Data::BoostableObtainable("Resource", "Ore", Data::BoostableNumber(1))};
        world.data.Add<Data::ObtainablesDefinition>("PvPRefresh")->obtainables = {
            Data::BoostableObtainable("Resource", "Wood", Data::BoostableNumber(5))};
        world.StartNewPlayer();
        // The same player has to own the inventory and the connection, as `Stored` looks up the
        // saved state under this id.
        connection.storage.userId = InventoryWorld::PLAYER;
        // The replies are read when a request arrives, so a test can change `listReply` or
        // `challengeReply` between two calls.
        connection.answer = [this](const BaseRequestMessage& request) -> ResponsePtr
        {
            if (dynamic_cast<const FetchChallengeableUsersRequest*>(&request) != nullptr)
            {
                ++fetches;
                return listReply;
            }
            if (dynamic_cast<const ChallengeUserRequest*>(&request) != nullptr)
            {
                ++challenges;
                return challengeReply;
            }
            return nullptr;
        };
        blobs.StartSystem();
        pvp.StartSystem();
    }

    // For tasks that are already finished when they are returned, since this fixture has no
    // scheduler to step. An unfinished one is recorded as a failure, but the test goes on to
    // `Get`.
    template <typename T>
    T Run(Task<T> task)
    {
        EXPECT_TRUE(task.IsCompleted());
        return task.Get();
    }

    /// What a restart would read back of the stored state.
    std::shared_ptr<InternalPVPManagerStorageData> Stored()
    {
        return Run(blobs.Load<InternalPVPManagerStorageData>(InventoryWorld::PLAYER, "PVP",
                                                             LoadRequestOptions::FetchFromStorage));
    }

    InventoryWorld world;
    Testing::TempFolder folder;
    Testing::AnsweringConnection connection;
    Testing::FakeClock clock;
    // Declared after the connection and the folder it is built from, and before the PvP manager,
    // which takes it by reference. Moving these members would hand out references to objects not
    // yet built.
    BlobManager blobs{connection, std::make_shared<EngineBlobStorage>(folder.Path())};
    PVPManager pvp{connection, world.inventory, blobs, world.data.reference, clock};
    ResponsePtr listReply = ListOf({1234, 55});
    ResponsePtr challengeReply = std::make_shared<ChallengeUserResponse>();
    int fetches = 0;
    int challenges = 0;
};

} // namespace

TEST_F(PVPManagerTest, AChallengeChargesTheCostThatCanBePaidAndDropsTheOpponent)
{
    EXPECT_EQ(Ids(Run(pvp.GetAvailablePlayersList())), (std::vector<std::int64_t>{1234, 55}));
    // 5 Gold do not cover the entry cost of 10, while 2 Ore cover the premium cost of 1. So the
    // gold stays at 5 and the ore drops to 1.
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {5});
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::ORE, {2});

    EXPECT_NE(Run(pvp.ChallengeUser(1234)), nullptr);
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD), std::vector<std::int64_t>{5});
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::ORE), std::vector<std::int64_t>{1});
    EXPECT_EQ(Ids(pvp.StorageData().availableUsers), std::vector<std::int64_t>{55});
    EXPECT_EQ(Ids(Stored()->availableUsers), std::vector<std::int64_t>{55});

    // A player who is gone is dropped without a charge.
    challengeReply = std::make_shared<UserNotFoundResponse>();
    // The reply is still returned, as the server did answer, but the ore stays at 1.
    EXPECT_NE(Run(pvp.ChallengeUser(55)), nullptr);
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::ORE), std::vector<std::int64_t>{1});
    EXPECT_TRUE(pvp.StorageData().availableUsers.empty());

    // The list exists, empty: it is given without asking the server.
    EXPECT_TRUE(Run(pvp.GetAvailablePlayersList()).empty());
    // The one fetch is the first call of this test.
    EXPECT_EQ(fetches, 1);
}

TEST_F(PVPManagerTest, AnEntryCostIsTakenEntryByEntryOnceTheServerAccepts)
{
    // The entry now costs two resources. Their order matters: gold is removed first, so it is
    // already gone when the ore turns out to be missing.
    world.data.Add<Data::ObtainablesDefinition>("PvPEntry")->obtainables = {
        Data::BoostableObtainable("Resource", "Gold", Data::BoostableNumber(10)),
        Data::BoostableObtainable("Resource", "Ore", Data::BoostableNumber(1))};
    Run(pvp.GetAvailablePlayersList());
    // With 10 Gold and 1 Ore, both the entry cost and the premium cost could be paid. That the
    // gold is taken shows the plain cost is chosen first.
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::GOLD, {10});
    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::ORE, {1});
    // The ore is spent elsewhere while the server decides the fight.
    const auto answer = connection.answer;
    // The wrapper captures a copy of the former answer. Calling `connection.answer` from inside it
    // would call the wrapper itself without end.
    connection.answer = [this, answer](const BaseRequestMessage& request) -> ResponsePtr
    {
        ContextContainer spending;
        // Runs after the manager has found the price affordable and sent the request, but before
        // it takes the payment.
        world.inventory.Remove(Data::Obtainable(InventoryWorld::RESOURCE, InventoryWorld::ORE, 1), spending);
        return answer(request);
    };

    const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
    const Testing::ExpectLog error("Error detected");
    const Testing::ExpectLog refused("Couldn't afford to do pvp");
    EXPECT_EQ(Run(pvp.ChallengeUser(1234)), nullptr);
    // The request did go out, so the null result comes from the payment after the reply and not
    // from the check before it.
    EXPECT_EQ(challenges, 1);
    // The gold, taken before the ore fell short, stays taken; the opponent stays listed.
    EXPECT_TRUE(world.Values(InventoryWorld::RESOURCE, InventoryWorld::GOLD).empty());
    EXPECT_EQ(Ids(pvp.StorageData().availableUsers), (std::vector<std::int64_t>{1234, 55}));
}

TEST_F(PVPManagerTest, NothingIsSentThatCannotBePaidOrIsNotListed)
{
    {
        // No list has been fetched yet, so no id is known, whichever one is asked for.
        Testing::ExpectLog unknown("Attempted to fight user(9) that wasn't part of our known list");
        EXPECT_EQ(Run(pvp.ChallengeUser(9)), nullptr);
    }
    Run(pvp.GetAvailablePlayersList());
    // The opponent is listed now, but no resources have been given to pay for the fight.
    EXPECT_EQ(Run(pvp.ChallengeUser(1234)), nullptr);
    // A refresh that cannot be paid hands back the two users already listed; the only fetch
    // remains the one above.
    EXPECT_EQ(Run(pvp.RefreshAvailablePlayersList(FetchType::PaidRefresh)).size(), 2u);
    EXPECT_EQ(challenges, 0);
    EXPECT_EQ(fetches, 1);
}

TEST_F(PVPManagerTest, RefreshesKeepTheOldListWhenTheNewIsEmptyAndAFreeOneIsRemembered)
{
    Run(pvp.GetAvailablePlayersList());
    listReply = ListOf({});
    // Moves the clock on, so that a timestamp left over from the first fetch would not equal the
    // present time.
    clock.Advance(60'000);
    EXPECT_EQ(Ids(Run(pvp.RefreshAvailablePlayersList(FetchType::FreeRefresh))), (std::vector<std::int64_t>{1234, 55}));
    // The free refresh counts as used even though its reply was empty and the old list was kept.
    EXPECT_EQ(pvp.StorageData().lastFreeGenerationTimestamp, clock.UtcNow());
    // Saved at once, so a restart does not offer the free refresh again.
    EXPECT_EQ(Stored()->lastFreeGenerationTimestamp, clock.UtcNow());

    world.GiveRows(InventoryWorld::RESOURCE, InventoryWorld::WOOD, {7});
    Run(pvp.RefreshAvailablePlayersList(FetchType::PaidRefresh));
    // 7 Wood less the price of 5 leaves 2. The reply is still the empty list, so a paid refresh is
    // charged for that too.
    EXPECT_EQ(world.Values(InventoryWorld::RESOURCE, InventoryWorld::WOOD), std::vector<std::int64_t>{2});
    // The first list, the free refresh and the paid one.
    EXPECT_EQ(fetches, 3);
}

TEST_F(PVPManagerTest, RepliesWithParticipantsUpdateTheListedStandings)
{
    Run(pvp.GetAvailablePlayersList());
    auto reply = std::make_shared<ChallengeUserResponse>();
    reply->updatedParticipation = std::make_shared<LeaderboardParticipant>();
    // The lower 32 bits hold the user id 1234 and the 7 sits above them. The update still reaches
    // user 1234, so the whole number is not what is compared with the user id.
    reply->updatedParticipation->id = (std::int64_t{7} << 32) + 1234;
    reply->updatedParticipation->points = 900;
    reply->updatedParticipation->rank = 3;
    // Raised directly on the connection, without a challenge, because the manager listens to the
    // replies that pass through it.
    connection.onServerResponse.Invoke(reply);

    const auto& users = pvp.StorageData().availableUsers;
    EXPECT_EQ(users[0]->leaderboardParticipant->points, 900);
    EXPECT_EQ(users[0]->leaderboardParticipant->rank, 3);
    // User 55 was not in the reply and keeps the points it started with.
    EXPECT_EQ(users[1]->leaderboardParticipant->points, 0);
}
