/*
 * Tests the blob manager together with a real store in a temporary folder and a connection whose
 * answers the fixture writes. Local saves and deletes go through the manager into its cache and
 * store; an upload then sends the difference from the clean point, the state the server is known
 * to hold. Uploads that succeed and server replies that name a key both move that point. The
 * fixture decodes each upload into small tuples, so the tests compare what was sent and not how it
 * was encoded.
 */
#include <gtest/gtest.h>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/AnsweringConnection.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Stored/PersistedRecords.h"
#include "TypeModel/Stored/StoredData.h"

using namespace Core;
using Core::Storage::StoredRecipies;
using Shared::DTO::BlobDataOperation;
using Shared::DTO::BlobDataOperationType;
using Shared::NetMessages::FetchBlobDataResponse;
using Shared::NetMessages::SendBlobDataRequest;
using Testing::AnsweringConnection;

namespace
{

constexpr std::int64_t PLAYER = 1;

// The numbers serve as markers: the first one tells the tests which save a blob came from.
std::shared_ptr<StoredRecipies> Recipes(std::vector<std::int32_t> discovered)
{
    auto recipes = std::make_shared<StoredRecipies>();
    recipes->discovered = std::move(discovered);
    return recipes;
}

// Builds an operation as the server sends it. The type name is taken from the record itself and
// not from the key, so a test can put any kind of record under any key.
BlobOperationPtr ServerModify(std::string_view key, const Record& record)
{
    auto operation = std::make_shared<BlobDataOperation>();
    operation->type = BlobDataOperationType::Modify;
    operation->dto = std::make_shared<Shared::DTO::BlobDTO>();
    operation->dto->playerId = PLAYER;
    operation->dto->storageKey = key;
    operation->dto->dataType = record.Type().name;
    operation->dto->data = *ProtobufSerializer::Serialize(record);
    return operation;
}

/// (type, key, first discovered recipe or -1) of each operation of an upload.
using Sent = std::vector<std::tuple<BlobDataOperationType, std::string, std::int32_t>>;

class BlobManagerTest : public ::testing::Test
{
protected:
    BlobManagerTest()
    {
        // Answers an upload with success after noting its contents. Any other request gets
        // whatever the test put in reply, which is null unless it is set.
        connection.answer = [this](const BaseRequestMessage& request) -> ResponsePtr
        {
            if (const auto* upload = dynamic_cast<const SendBlobDataRequest*>(&request))
            {
                Sent sent;
                for (const auto& operation : upload->blobOperations)
                {
                    const auto recipes = ProtobufSerializer::Deserialize<StoredRecipies>(*operation->dto->data);
                    // A blob that does not read as recipes, or has an empty list, is noted as -1.
                    sent.emplace_back(operation->type, operation->dto->storageKey.str(),
                                      recipes != nullptr && !recipes->discovered.empty() ? recipes->discovered[0] : -1);
                }
                // Recorded before the hook below runs, so a save made by the hook cannot slip into
                // the record of this upload.
                uploads.push_back(sent);
                if (duringUpload)
                {
                    // Runs while the manager still waits for the answer, which is how a test makes
                    // a change in the middle of an upload.
                    duringUpload();
                }
                return std::make_shared<SuccessResponse>();
            }
            return reply;
        };
        blobs.StartSystem();
    }

    /// The operations of the next upload; none when nothing was sent.
    Sent Upload()
    {
        // Comparing the counts tells an upload that sent nothing from one that repeats the last;
        // uploads.back() alone would return the old one.
        const std::size_t before = uploads.size();
        auto task = blobs.SendBlobDataToServer();
        EXPECT_TRUE(task.IsCompleted());
        return uploads.size() > before ? uploads.back() : Sent{};
    }

    /// Makes the server's state of a key the clean point, as a reply naming it does.
    void ServerSends(std::string_view key, const Record& record)
    {
        auto fetched = std::make_shared<FetchBlobDataResponse>();
        fetched->blobOperations = {ServerModify(key, record)};
        // Delivered through the event for server responses, without a request before it, so it
        // tests what the manager does with a reply it did not ask for.
        connection.onServerResponse.Invoke(fetched);
    }

    // Reads past the manager's cache, so the tests see what really reached the store.
    std::shared_ptr<StoredRecipies> Stored(std::string key)
    {
        auto task = blobs.Load<StoredRecipies>(PLAYER, std::move(key), LoadRequestOptions::FetchFromStorage);
        EXPECT_TRUE(task.IsCompleted());
        return task.Get();
    }

    // The folder is declared first because the store needs its path, and the store and connection
    // come before the manager built from them; destruction runs the other way round.
    Testing::TempFolder folder;
    AnsweringConnection connection;
    std::shared_ptr<EngineBlobStorage> storage = std::make_shared<EngineBlobStorage>(folder.Path());
    BlobManager blobs{connection, storage};
    ResponsePtr reply;
    std::vector<Sent> uploads;
    std::function<void()> duringUpload;
};

} // namespace

TEST_F(BlobManagerTest, BlobIdsJoinThePlayerAndTheKeysId)
{
    // Player 1 in the upper 32 bits is 4294967296, which leaves 149823247 for this key and
    // 1731047675 for the next. These ids are sent to the server in fetch requests, so a change in
    // how they are made would ask for other blobs.
    EXPECT_EQ(EngineBlobStorage::GetBlobId(1, "CurrentDungeonSession"), 4444790543);
    EXPECT_EQ(EngineBlobStorage::GetBlobId(1, "PVP"), 6026014971);
}

TEST_F(BlobManagerTest, SavedBlobsComeBackAfterARestartAndMissingOnesAreNone)
{
    blobs.Save(PLAYER, "StoredRecipies", Recipes({4, 5}));
    blobs.SaveValue(PLAYER, "SkipCombatAnimations", Value(true));
    // Closes the store before a second one is opened on the same folder, as a restart would.
    blobs.StopSystem(ResetSettings::Default);

    BlobManager again(connection, std::make_shared<EngineBlobStorage>(folder.Path()));
    again.StartSystem();
    auto recipes = again.Load<StoredRecipies>(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromStorage);
    ASSERT_NE(recipes.Get(), nullptr);
    EXPECT_EQ(recipes.Get()->discovered, (std::vector<std::int32_t>{4, 5}));
    auto flag = again.LoadValue(PLAYER, "SkipCombatAnimations", LoadRequestOptions::FetchFromStorage);
    EXPECT_EQ(flag.Get(), Value(true));
    // The store tells players apart: player 2 has no recipes although player 1 has.
    auto other = again.Load<StoredRecipies>(2, "StoredRecipies", LoadRequestOptions::FetchFromStorage);
    EXPECT_EQ(other.Get(), nullptr);
    auto uncached = again.LoadValue(PLAYER, "PVP", LoadRequestOptions::FetchFromCache);
    // The miss comes out of Get and not out of the Load call, so callers must be ready for it
    // where they take the result.
    EXPECT_THROW(uncached.Get(), BlobCacheMiss);
    // From the cache a record of another kind fails as an uncached key does; a never-saved key cached as none
    // reads as null. The cache is kept by key alone, so the player's recipes are read again first.
    (void)again.Load<StoredRecipies>(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromStorage).Get();
    auto otherKind =
        again.Load<InternalPVPManagerStorageData>(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromCache);
    EXPECT_THROW(otherKind.Get(), BlobCacheMiss);
    auto cachedRecipes = again.Load<StoredRecipies>(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromCache);
    ASSERT_NE(cachedRecipes.Get(), nullptr);
    (void)again.LoadValue(PLAYER, "PVP", LoadRequestOptions::FetchFromStorage).Get();
    // The load from the store above found nothing and cached that as none. A cached none is an
    // answer, so this is null, while a key never looked up throws.
    EXPECT_EQ(again.Load<StoredRecipies>(PLAYER, "PVP", LoadRequestOptions::FetchFromCache).Get(), nullptr);

    // Unlike a cache miss, this is thrown by the call itself, and no task is involved.
    EXPECT_THROW(again.SaveValue(PLAYER, "Anything", Value(3)), std::invalid_argument);
}

TEST_F(BlobManagerTest, AnUploadCarriesWhatChangedSinceTheServerLastSawIt)
{
    using enum BlobDataOperationType;
    struct Case
    {
        const char* name;
        // When true, the server's blob with recipe 9 is made the clean point before the change, so
        // a 9 in the upload can come from nowhere else.
        bool heldByServer;
        std::function<void(BlobManager&)> change;
        Sent sent;
    };
    const std::vector<Case> cases = {
        {"two saves send the second",
         false,
         [](BlobManager& b)
         {
             // The store keeps the latest state and no list of changes, so the first save is never
             // sent.
             b.Save(PLAYER, "StoredRecipies", Recipes({1}));
             b.Save(PLAYER, "StoredRecipies", Recipes({2}));
         },
         {{Modify, "StoredRecipies", 2}}},
        {"a save of a held key is one modify",
         true,
         [](BlobManager& b) { b.Save(PLAYER, "StoredRecipies", Recipes({3})); },
         {{Modify, "StoredRecipies", 3}}},
        {"deleting a held key sends the server's blob",
         true,
         [](BlobManager& b) { b.Delete(PLAYER, "StoredRecipies"); },
         {{Delete, "StoredRecipies", 9}}},
        {"deleting a key the server never had sends nothing",
         false,
         [](BlobManager& b)
         {
             // The blob was made and removed between two uploads, so the server has nothing to
             // forget.
             b.Save(PLAYER, "StoredRecipies", Recipes({4}));
             b.Delete(PLAYER, "StoredRecipies");
         },
         {}},
        {"delete then save is one modify",
         true,
         [](BlobManager& b)
         {
             // The delete is overtaken by the save: what counts is that the key now holds 5 where
             // the server has 9.
             b.Delete(PLAYER, "StoredRecipies");
             b.Save(PLAYER, "StoredRecipies", Recipes({5}));
         },
         {{Modify, "StoredRecipies", 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one store and folder, and a restart does not wipe them. What one case
        // leaves behind is there for the next, which matters when cases are added or reordered:
        // the one that must send nothing follows one that deleted the key.
        blobs.StopSystem(ResetSettings::Default);
        blobs.StartSystem();
        if (c.heldByServer)
        {
            ServerSends("StoredRecipies", *Recipes({9}));
        }
        c.change(blobs);
        EXPECT_EQ(Upload(), c.sent);
        // A successful upload is a clean point: nothing goes out twice.
        EXPECT_EQ(Upload(), Sent{});
    }
}

TEST_F(BlobManagerTest, OnlyWhatTheServerSawUnchangedOrNamedBecomesClean)
{
    blobs.Save(PLAYER, "StoredRecipies", Recipes({1}));
    // A change made while the upload is on its way was not in it.
    duringUpload = [this] { blobs.Save(PLAYER, "StoredRecipies", Recipes({2})); };
    // The first upload carries 1 while the hook saves 2. Its success may mark just the 1 as seen
    // by the server; marking the key as a whole would lose the 2, which the next upload must send.
    EXPECT_EQ(Upload(), (Sent{{BlobDataOperationType::Modify, "StoredRecipies", 1}}));
    // Without this the next upload would save the recipes once more and the key would never
    // settle.
    duringUpload = nullptr;
    EXPECT_EQ(Upload(), (Sent{{BlobDataOperationType::Modify, "StoredRecipies", 2}}));

    // A reply that names one key leaves the other's change pending.
    blobs.Save(PLAYER, "StoredRecipies", Recipes({3}));
    blobs.SaveValue(PLAYER, "SkipCombatAnimations", Value(true));
    ServerSends("StoredRecipies", *Recipes({7}));
    // For the key it names, the server's blob wins over the unsent local 3.
    EXPECT_EQ(Stored("StoredRecipies")->discovered, std::vector<std::int32_t>{7});
    const Sent left = Upload();
    ASSERT_EQ(left.size(), 1u);
    // The flag saved alongside was not in the reply, so its change is still waiting.
    EXPECT_EQ(std::get<1>(left[0]), "SkipCombatAnimations");

    // An empty reply marks nothing.
    blobs.Save(PLAYER, "StoredRecipies", Recipes({8}));
    // The reply is of the right kind but names no key, so the 8 has to go out as if it had never
    // come.
    connection.onServerResponse.Invoke(std::make_shared<FetchBlobDataResponse>());
    EXPECT_EQ(Upload(), (Sent{{BlobDataOperationType::Modify, "StoredRecipies", 8}}));
    EXPECT_EQ(Upload(), Sent{});
}

TEST_F(BlobManagerTest, ALoadThatMayAskTheServerTakesTheBlobFromItsReply)
{
    auto fetched = std::make_shared<FetchBlobDataResponse>();
    fetched->blobOperations = {ServerModify("StoredRecipies", *Recipes({11}))};
    reply = fetched;
    auto loaded = blobs.Load<StoredRecipies>(PLAYER, "StoredRecipies", LoadRequestOptions::AllowFetchFromServer);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded.Get()->discovered, std::vector<std::int32_t>{11});
    // The last request sent must be the fetch, asking for this one blob by its id and not by its
    // key.
    const auto request = std::dynamic_pointer_cast<Shared::NetMessages::FetchBlobDataRequest>(connection.sent.back());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->blobIds, std::vector<std::int64_t>{EngineBlobStorage::GetBlobId(PLAYER, "StoredRecipies")});
    // The fetched blob was also written to the store, so a later load finds it without the server.
    EXPECT_EQ(Stored("StoredRecipies")->discovered, std::vector<std::int32_t>{11});
}

TEST_F(BlobManagerTest, AServerNameOutsideTheBlobTypesMakesNothing)
{
    // A record kind that does not belong to the key is accepted: what decides is whether the named
    // type is a kind of blob at all.
    ServerSends("PVP", *Recipes({6}));
    auto fetched = std::make_shared<FetchBlobDataResponse>();
    // BlobDTO is a record that can be serialized like the others but is not a kind of blob, so its
    // name must be refused before anything is built from it.
    fetched->blobOperations = {ServerModify("StoredRecipies", Shared::DTO::BlobDTO())};
    {
        // The block limits the expected log line to this one reply.
        Testing::ExpectLog refused("\"Shared.DTO.BlobDTO\" is not a kind of blob");
        connection.onServerResponse.Invoke(fetched);
    }
    auto cached = blobs.LoadValue(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromCache);
    // The refused blob left no trace in the cache, not even a none, which would have been read
    // without a throw.
    EXPECT_THROW(cached.Get(), BlobCacheMiss);

    // A server blob for a key never stored here is stored, under the type it names.
    auto pvp = blobs.LoadValue(PLAYER, "PVP", LoadRequestOptions::FetchFromStorage);
    const auto record = pvp.Get().GetObject<StoredRecipies>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->discovered, std::vector<std::int32_t>{6});
}

TEST_F(BlobManagerTest, NoResetDeletesTheStoredBlobs)
{
    const ResetSettings wipe = ResetSettings::Default | ResetSettings::WipeClientData;
    // The settings are flags that combine; the list goes from the plain reset to a wipe, and to a
    // wipe that keeps the player id.
    for (const ResetSettings reset : {ResetSettings::Default, wipe, wipe | ResetSettings::KeepPlayerID})
    {
        SCOPED_TRACE(static_cast<int>(reset));
        BlobManager manager(connection, std::make_shared<EngineBlobStorage>(folder.Path()));
        manager.StartSystem();
        manager.Save(PLAYER, "StoredRecipies", Recipes({1}));
        manager.StopSystem(reset);
        // The same manager must be able to start again after each of these resets and find the
        // blob in the store, since stopping empties its cache.
        manager.StartSystem();
        EXPECT_NE(manager.Load<StoredRecipies>(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromStorage).Get(),
                  nullptr);
        manager.StopSystem(ResetSettings::Default);
    }
}

TEST_F(BlobManagerTest, TheUserCacheIsKeptAsItsBlobAndAFailedSaveIsOnlyLogged)
{
    BlobUserInformationStore users(blobs);
    InternalUserManagerStorageData cache;
    auto user = std::make_shared<Shared::DTO::UserDTO>();
    user->userId = 9;
    cache.users.insert_or_assign(9, user);
    users.Save(PLAYER, cache);
    const auto back = users.Load(PLAYER).Get();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->users.contains(9));

    // Stopping closes the store, so the save below must fail. The failure ends up in the log and
    // is not thrown at the caller.
    blobs.StopSystem(ResetSettings::Default);
    Testing::ExpectLog closed("not open");
    users.Save(PLAYER, cache);
}

TEST_F(BlobManagerTest, TheCacheAndTheStoreArePublishedInTheDataCentreAndTheCacheIsTheManagers)
{
    DataCenter dataCenter;
    auto published = std::make_shared<EngineBlobStorage>(folder.Path());
    // This constructor takes the data centre in place of a connection and publishes the cache and
    // the store there.
    BlobManager manager(dataCenter, published);
    // Saves and loads need only the store; the connection would come with the injection.
    published->Initialize();

    const auto sessionRef = dataCenter.RetrieveData<IBlobManagerSessionData>();
    const auto storageRef = dataCenter.RetrieveData<IBlobManagerStorageData>();
    ASSERT_NE(sessionRef, nullptr);
    ASSERT_NE(storageRef, nullptr);
    // Both references must lead to the manager's own objects and not to copies, or readers would
    // miss later changes.
    EXPECT_EQ(sessionRef->Ref(), manager.SessionData());
    EXPECT_EQ(storageRef->Ref(), published);
    EXPECT_EQ(manager.StorageData(), published);

    // Taken before the save and kept to the end, so the checks below see the live cache change
    // through it.
    const auto& cache = dynamic_cast<const InternalBlobManagerSessionData&>(*sessionRef->Ref());
    EXPECT_THROW(cache.GetData<StoredRecipies>("StoredRecipies"), BlobCacheMiss);
    manager.Save(PLAYER, "StoredRecipies", Recipes({6}));
    ASSERT_NE(cache.GetData<StoredRecipies>("StoredRecipies"), nullptr);
    EXPECT_EQ(cache.GetData<StoredRecipies>("StoredRecipies")->discovered, (std::vector<std::int32_t>{6}));
    // The key is cached, but as another kind; that counts as a miss and is not a null result.
    EXPECT_THROW(cache.GetData<InternalPVPManagerStorageData>("StoredRecipies"), BlobCacheMiss);
    auto fromCache = manager.Load<StoredRecipies>(PLAYER, "StoredRecipies", LoadRequestOptions::FetchFromCache);
    // Compares pointers: a load from the cache returns the cached object itself, so a caller that
    // changes it changes the cache too.
    EXPECT_EQ(fromCache.Get(), cache.GetData<StoredRecipies>("StoredRecipies"));

    manager.StopSystem(ResetSettings::Default);
    // Stopping clears the cache in place, so a reference taken earlier sees it empty.
    EXPECT_TRUE(cache.deserializedCache.empty());
}

TEST_F(BlobManagerTest, TheStoresUpdateWritesBytesAsTheyCameAndClearDirtyMakesEveryKeyClean)
{
    const std::vector<std::uint8_t> bytes = *ProtobufSerializer::Serialize(*Recipes({8}));
    // Takes the type as a name and the bytes already serialized, so no record is built on the way
    // in; the load below shows that the two fit together.
    storage->Update(PLAYER, "StoredRecipies", "Core.Storage.StoredRecipies", bytes);
    ASSERT_NE(Stored("StoredRecipies"), nullptr);
    EXPECT_EQ(Stored("StoredRecipies")->discovered, std::vector<std::int32_t>{8});
    const auto operations = storage->ToBlobDataOperation();
    ASSERT_EQ(operations.size(), 1u);
    // Bytes written this way count as a local change until something marks them as known to the
    // server.
    EXPECT_EQ(operations[0]->type, BlobDataOperationType::Modify);

    storage->ClearDirty();
    EXPECT_TRUE(storage->ToBlobDataOperation().empty());
    EXPECT_EQ(Upload(), Sent{}) << "nothing is left to send";
    // A delete is sent only for a key in the clean point, and it carries that blob. The 8
    // therefore shows that ClearDirty recorded the stored state and did not merely drop the
    // pending change.
    blobs.Delete(PLAYER, "StoredRecipies");
    EXPECT_EQ(Upload(), (Sent{{BlobDataOperationType::Delete, "StoredRecipies", 8}})) << "the clean point held it";
}
