/*
 * Exercises the stored request queue and the saved sign-in of the connection storage against a
 * database file in a temporary folder. The fixture keeps the folder, the preferences and the
 * secrets, and a test builds several storage objects over them in turn, so the Load of a later
 * object shows what an earlier one really left behind. Each test calls Load before it queues,
 * stores or clears anything.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ClientLib/Connection/ConnectionStorage.h"
#include "ClientLib/Stores/DBUtils.h"
#include "Platform/Preferences/Preferences.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Requests.h"

using namespace Core;

namespace
{

// Reads the file as raw bytes, with no line-end conversion. A file that cannot be opened gives an
// empty string, in which no marker is ever found, so a caller should first make sure that the file
// exists.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RequestQueueTest : public ::testing::Test
{
protected:
    std::filesystem::path File() const { return DBUtils::DatabasePath(folder.Path(), "connection.db"); }

    Testing::TempFolder folder;
    Platform::MemoryPreferences preferences;
    Platform::MemorySecretStore secrets;
};

} // namespace

TEST_F(RequestQueueTest, QueuedRequestsComeBackInOrderWithoutTheirSecrets)
{
    EngineInternalConnectionStorageData storage(preferences, secrets, folder.Path());
    storage.Load();
    ASSERT_TRUE(std::filesystem::exists(File()));
    EXPECT_TRUE(storage.requestQueue.empty());

    auto account = std::make_shared<SocialAccountDTO>();
    account->authToken = "SIGN-IN-MARKER";
    auto login = std::make_shared<LoginRequest>(7, std::vector<std::shared_ptr<SocialAccountDTO>>{account});
    login->sessionToken = "SESSION-MARKER";
    storage.QueueRequest(std::make_shared<Shared::NetMessages::GetInventoryRequest>());
    storage.QueueRequest(login);
    EXPECT_EQ(storage.requestQueueCount.Value(), 2);
    EXPECT_EQ(login->sessionToken, "SESSION-MARKER") << "the caller's request keeps its token";
    // Both tokens end in the same word, so one search covers the sign-in token and the session
    // token.
    EXPECT_EQ(Bytes(File()).find("MARKER"), std::string::npos);

    EngineInternalConnectionStorageData again(preferences, secrets, folder.Path());
    again.Load();
    ASSERT_EQ(again.requestQueue.size(), 2u);
    // Position and concrete type are both checked: the request queued first must come back first,
    // as its own class.
    EXPECT_NE(std::dynamic_pointer_cast<Shared::NetMessages::GetInventoryRequest>(again.requestQueue[0]), nullptr);
    const auto back = std::dynamic_pointer_cast<LoginRequest>(again.requestQueue[1]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->userId, 7);
    ASSERT_EQ(back->availableSocialAccountDTO.size(), 1u);
    // The account itself survives the round trip; only its token is gone, and it reads as absent.
    EXPECT_TRUE(back->availableSocialAccountDTO[0]->authToken.IsAbsent());

    again.ClearRequestCache();
    EXPECT_EQ(again.requestQueueCount.Value(), 0);
    // A third object loads from disk, since an empty queue in `again` alone would not prove that
    // the rows were deleted.
    EngineInternalConnectionStorageData cleared(preferences, secrets, folder.Path());
    cleared.Load();
    EXPECT_TRUE(cleared.requestQueue.empty());
}

TEST_F(RequestQueueTest, ARowThatDoesNotDecodeIsLoggedAndSkipped)
{
    {
        EngineInternalConnectionStorageData storage(preferences, secrets, folder.Path());
        storage.Load();
        storage.QueueRequest(std::make_shared<Shared::NetMessages::GetInventoryRequest>());
        storage.QueueRequest(std::make_shared<Shared::NetMessages::GetInventoryRequest>());
    }
    {
        Platform::SqliteConnection connection(File(), Platform::SqliteConnection::Mode::Existing);
        // Spoils only the first row. The row at index 1 still decodes, which gives the queue of
        // one request below.
        connection.Execute("UPDATE QueuedRequests SET data = x'ffffffff0a' WHERE \"index\" = 0");
    }
    EngineInternalConnectionStorageData storage(preferences, secrets, folder.Path());
    {
        Testing::ExpectLog unreadable("invalid wire type");
        storage.Load();
    }
    EXPECT_EQ(storage.requestQueue.size(), 1u);

    // A log-out clears the places the queue held, one by one: the row that never decoded sits at place 0 and
    // goes, the second row sits at place 1, beyond the one-request queue, and stays.
    storage.ClearRequestCache();
    EXPECT_EQ(storage.requestQueueCount.Value(), 0);
    EngineInternalConnectionStorageData again(preferences, secrets, folder.Path());
    again.Load();
    EXPECT_EQ(again.requestQueue.size(), 1u);
}

TEST_F(RequestQueueTest, ALogOutForgetsThePlayerForTheNextLoad)
{
    EngineInternalConnectionStorageData storage(preferences, secrets, folder.Path());
    storage.Load();
    storage.Store(42, "TOKEN");

    storage.ClearSavedData();
    storage.Reset();
    // Reads the stores once more: if ClearSavedData had left player 42 or the token behind, they
    // would come back here.
    storage.Load();

    EXPECT_FALSE(preferences.HasKey("playerId"));
    EXPECT_EQ(storage.userId.Value(), MISSING_PLAYER_ID);
    EXPECT_EQ(storage.sessionToken.Value(), "");
    EXPECT_FALSE(storage.HasUserId());
}
