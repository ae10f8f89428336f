/*
 * Checks how user profiles are looked up, cached, announced and saved. The manager starts from a
 * stored cache, answers lookups from it or asks the server, and listens to replies on the
 * connection, so profiles enter the cache whichever request brought them. The fixture prepares the
 * connection's answers and the store before starting the manager, then records the id of each
 * announced change. Tests swap the answer function to choose the next reply and count sent
 * requests and saves to see which path was taken.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ClientLib/Connection/AnsweringConnection.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;
using Shared::DTO::UserDTO;
using Shared::NetMessages::GetUserInfoRequest;
using Shared::NetMessages::GetUserInfoResponse;
using Testing::AnsweringConnection;

namespace
{
UserPtr User(std::int64_t id, const std::string& name)
{
    auto user = std::make_shared<UserDTO>();
    user->userId = id;
    user->userName = name;
    return user;
}

// Keeps the cache in memory. Load hands out the same object the fixture filled, which lets a test
// compare pointers, and Save notes just the player and the number of users, one entry per call, so
// saves can be counted.
class Store final : public IUserInformationStore
{
public:
    Task<std::shared_ptr<InternalUserManagerStorageData>> Load(std::int64_t playerId) override
    {
        loadedFor = playerId;
        // The task is complete from the start, so the manager can finish starting without the main
        // thread being pumped.
        return Tasks::FromResult(stored);
    }
    void Save(std::int64_t playerId, const InternalUserManagerStorageData& cache) override
    {
        savedFor = playerId;
        saved.push_back(cache.users.size());
    }
    std::shared_ptr<InternalUserManagerStorageData> stored;
    std::int64_t loadedFor = 0;
    std::int64_t savedFor = 0;
    std::vector<size_t> saved;
};

/// The server knows every id and names it after itself.
ResponsePtr Directory(const BaseRequestMessage& request)
{
    const auto* info = dynamic_cast<const GetUserInfoRequest*>(&request);
    if (info == nullptr)
    {
        // Null stands for no reply at all, unlike a reply that carries no profiles.
        return nullptr;
    }
    auto reply = std::make_shared<GetUserInfoResponse>();
    for (const std::int64_t id : info->targetUserIDs)
    {
        reply->userInfoList.push_back(User(id, "player" + std::to_string(id)));
    }
    return reply;
}
} // namespace

class UserManagerTest : public ::testing::Test
{
protected:
    UserManagerTest()
    {
        MainThreadContext::BindCurrentThread();
        connection.storage.userId = 17;
        connection.answer = Directory;
        // The store has to be filled before StartSystem, which loads from it.
        store.stored = std::make_shared<InternalUserManagerStorageData>();
        store.stored->users.insert_or_assign(5, User(5, "stored five"));
        EXPECT_TRUE(users.StartSystem()->IsComplete());
        // Subscribed after the start, so the changes list begins empty whatever loading the stored
        // cache announces.
        users.onUserDTOChanged.Add(Delegate<void(IUserManager::UserChange)>(
            this, 1, [this](const IUserManager::UserChange& change) { changes.push_back(change.userId); }));
    }

    AnsweringConnection connection;
    Store store;
    DataCenter dataCenter;
    // Declared after the connection, store and data center it is given, so they are built before
    // it and outlive it.
    UserManager users{connection, store, &dataCenter};
    std::vector<std::int64_t> changes;
};

TEST_F(UserManagerTest, LookupsAnswerFromTheStoredCacheOrAskTheServerOnce)
{
    EXPECT_EQ(store.loadedFor, 17);
    const auto published = dataCenter.RetrieveData<IUserManagerStorageData>();
    ASSERT_NE(published, nullptr);
    // Pointers are compared: what is published must be the stored object itself, not an equal
    // copy.
    EXPECT_EQ(published->Ref().get(), static_cast<IUserManagerStorageData*>(store.stored.get()))
        << "the stored cache replaced the empty one in the data center too";
    EXPECT_EQ(users.GetUser(5, true).Get()->userName, "stored five");
    EXPECT_TRUE(connection.sent.empty());

    EXPECT_EQ(users.GetUser(9, true).Get()->userName, "player9");
    EXPECT_EQ(users.GetUser(9, true).Get()->userName, "player9");
    EXPECT_EQ(connection.sent.size(), 1U) << "the listener cached the first reply";
    // With false the cache is passed over, so the server is asked again although user 9 is already
    // cached.
    users.GetUser(9, false).Get();
    EXPECT_EQ(connection.sent.size(), 2U);
    EXPECT_EQ(store.savedFor, 17);

    // Cached ones first, then the reply's in its order; all cached or none asked sends nothing.
    const auto mixed = users.GetUsers({12, 5, 11}, true).Get();
    ASSERT_EQ(mixed.size(), 3U);
    // User 5 was asked for second but is cached, so it leads; 12 and 11 follow from the reply.
    EXPECT_EQ(mixed[0]->userId, 5);
    EXPECT_EQ(mixed[1]->userId, 12);
    EXPECT_EQ(mixed[2]->userId, 11);
    const size_t before = connection.sent.size();
    EXPECT_EQ(users.GetUsers({5, 9}, true).Get().size(), 2U);
    // An empty list sends nothing even when the cache is not to be used.
    EXPECT_TRUE(users.GetUsers({}, false).Get().empty());
    EXPECT_EQ(connection.sent.size(), before);

    connection.answer = nullptr;
    // Without a reply a single lookup gives null, while a lookup of several returns the users it
    // has: 5 from the cache, without 99.
    EXPECT_EQ(users.GetUser(99, true).Get(), nullptr);
    EXPECT_EQ(users.GetUsers({5, 99}, true).Get().size(), 1U);
}

TEST_F(UserManagerTest, RepliesWithProfilesFillTheCacheInOrderAndAlwaysSave)
{
    // The answer ignores what was asked. A login reply to a name change shows that profiles are
    // taken by the kind of reply, not by the request.
    connection.answer = [](const BaseRequestMessage&)
    {
        auto reply = std::make_shared<Shared::NetMessages::SocialAccountLoginResponse>();
        reply->from = User(30, "from");
        reply->to = User(31, "to");
        return reply;
    };
    users.ChangeUsername("ignored").Get();
    EXPECT_EQ(changes, (std::vector<std::int64_t>{30, 31}));

    connection.answer = [](const BaseRequestMessage&)
    {
        auto reply = std::make_shared<GetUserInfoResponse>();
        // The list has one entry and that entry is null, so there is something to go through but
        // nobody to cache or announce.
        reply->userInfoList = {nullptr};
        return reply;
    };
    const size_t saves = store.saved.size();
    users.GetUser(40, false).Get();
    EXPECT_EQ(store.saved.size(), saves + 1) << "a reply with an empty record still saves";
    // Still the two from the login reply: the null record announced no change.
    EXPECT_EQ(changes.size(), 2U);

    users.UpdateUser(User(41, "local"));
    EXPECT_EQ(changes.back(), 41);
    // The count is the one from before the update: the change was announced at once, but nothing
    // was written.
    EXPECT_EQ(store.saved.size(), saves + 1) << "an update alone does not save";

    connection.answer = [](const BaseRequestMessage&) { return std::make_shared<SuccessResponse>(); };
    users.GetUser(42, false).Get();
    EXPECT_EQ(store.saved.size(), saves + 1) << "replies without profiles are ignored";
}

TEST_F(UserManagerTest, ANameChangeGoesOutAsItsRequestAndComesBackThroughTheListener)
{
    connection.answer = [](const BaseRequestMessage& request)
    {
        auto reply = std::make_shared<Shared::NetMessages::SendUsernameChangeResponse>();
        // The cast to a reference throws for any other request, so this also checks that a name
        // change goes out as its own request class.
        reply->userDTO =
            User(17, dynamic_cast<const Shared::NetMessages::SendUsernameChangeRequest&>(request).userName.str());
        return reply;
    };
    const ResponsePtr reply = users.ChangeUsername("Quill").Get();
    EXPECT_NE(std::dynamic_pointer_cast<Shared::NetMessages::SendUsernameChangeResponse>(reply), nullptr);
    // Served from the cache. A lookup sent to the server would meet the answer above and fail its
    // cast.
    EXPECT_EQ(users.GetUser(17, true).Get()->userName, "Quill");
    users.StopSystem(ResetSettings::Default);
    // The name change answer cannot serve a lookup, so the directory is put back before the next
    // request.
    connection.answer = Directory;
    users.GetUser(18, false).Get();
    // The lookup itself still runs after the stop; what is gone is the caching of its reply.
    EXPECT_FALSE(users.Cache().users.contains(18)) << "a stopped manager no longer listens";
}
