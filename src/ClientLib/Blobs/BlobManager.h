#pragma once
/// The player's private key/value store as the systems see it: save, load and
/// delete a record under a storage key, with the decoded records cached per
/// key, kept in step with the server through the blob operations of its
/// replies and through uploads of the changes made here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "ClientLib/Blobs/EngineBlobStorage.h"
#include "ClientLib/Blobs/InternalBlobManagerSessionData.h"
#include "ClientLib/Blobs/InternalBlobManagerStorageData.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataContainers.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"

namespace Core
{

enum class LoadRequestOptions : std::int32_t
{
    FetchFromCache = 0,
    FetchFromStorage = 1,
    AllowFetchFromServer = 2,
};

/// Also the container of its two data holders, the cache of decoded records (session data) and the store
/// (storage data), as published in the data centre.
class IBlobManager : public ISessionDataContainer<IBlobManagerSessionData>,
                     public IStorageDataContainer<IBlobManagerStorageData>
{
    QUARRIN_SYSTEM_NAME(IBlobManager, "Core.IBlobManager")

public:
    virtual ~IBlobManager() = default;

    /// Stores the value (a record of a blob type, or the flag) before returning, and caches it; StoreError
    /// when it could not be stored.
    virtual void SaveValue(std::int64_t playerId, std::string_view storageKey, const Value& data) = 0;
    /// The value as the option says; none for a key never saved.
    virtual Task<Value> LoadValue(std::int64_t playerId, std::string storageKey, LoadRequestOptions loadType) = 0;
    virtual void Delete(std::int64_t playerId, std::string_view storageKey) = 0;
    /// Uploads the changes the server has not seen; none when there are none or the send failed.
    virtual Task<ResponsePtr> SendBlobDataToServer() = 0;

    template <typename T>
    void Save(std::int64_t playerId, std::string_view storageKey, std::shared_ptr<T> data)
    {
        SaveValue(playerId, storageKey, Value(std::move(data)));
    }

    /// The record stored under the key as a T; null for a key never saved or a record of another kind. From the
    /// cache, a record of another kind is a BlobCacheMiss, as an uncached key is.
    template <typename T>
    Task<std::shared_ptr<T>> Load(std::int64_t playerId, std::string storageKey, LoadRequestOptions loadType)
    {
        if (loadType == LoadRequestOptions::FetchFromCache)
        {
            if (const auto* cache = dynamic_cast<const InternalBlobManagerSessionData*>(SessionData().get()))
            {
                co_return cache->GetData<T>(storageKey);
            }
        }
        const Value value = co_await LoadValue(playerId, storageKey, loadType);
        std::shared_ptr<T> record = value.GetObject<T>();
        if (record == nullptr && !value.IsNone() && loadType == LoadRequestOptions::FetchFromCache)
        {
            throw BlobCacheMiss("Blob " + storageKey + " is not cached as a " + std::string(T::StaticType().name));
        }
        co_return record;
    }
};

/// Registered as `IBlobManager`; its start job is "BlobManager.StartSystem". The connection it listens to and
/// sends through is injected, or given when the manager is made without a registry.
class BlobManager final : public IBlobManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(BlobManager, "Core.BlobManager")

    /// Publishes a new, empty cache and `storageData` in the data centre; the connection comes with the injection,
    /// before the start.
    BlobManager(IDataCenter& dataCenter, std::shared_ptr<InternalBlobManagerStorageData> storageData);
    /// For a set-up without a registry: the data holders are the manager's own, published nowhere.
    BlobManager(IConnectionManager& connection, std::shared_ptr<InternalBlobManagerStorageData> storageData);
    ~BlobManager() override;

    /// Listens to replies and opens the store.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    /// Stops listening, empties the cache and lets go of the store. No reset deletes a stored blob, a wipe of
    /// client data included.
    void StopSystem(ResetSettings reset);

    void SaveValue(std::int64_t playerId, std::string_view storageKey, const Value& data) override;
    Task<Value> LoadValue(std::int64_t playerId, std::string storageKey, LoadRequestOptions loadType) override;
    void Delete(std::int64_t playerId, std::string_view storageKey) override;
    Task<ResponsePtr> SendBlobDataToServer() override;

    std::shared_ptr<IBlobManagerSessionData> SessionData() const override { return m_internalSessionData->Ref(); }
    std::shared_ptr<IBlobManagerStorageData> StorageData() const override { return m_internalStorageData->Ref(); }

    InternalBlobManagerStorageData& Storage() const { return *m_internalStorageData->Ref(); }

private:
    InternalBlobManagerSessionData& Session() const { return *m_internalSessionData->Ref(); }
    void BlobOperationsListener(const ResponsePtr& reply);
    void ApplyOperations(const std::vector<BlobOperationPtr>& operations);

    std::shared_ptr<DataRef<InternalBlobManagerSessionData>> m_internalSessionData;
    std::shared_ptr<DataRef<InternalBlobManagerStorageData>> m_internalStorageData;
    IConnectionManager* m_connectionManager = nullptr;
    bool m_listening = false;
};

/// The user cache kept as the blob "UserInformation".
class BlobUserInformationStore final : public IUserInformationStore
{
public:
    explicit BlobUserInformationStore(IBlobManager& blobs) : m_blobs(blobs) {}

    Task<std::shared_ptr<InternalUserManagerStorageData>> Load(std::int64_t playerId) override;
    void Save(std::int64_t playerId, const InternalUserManagerStorageData& cache) override;

private:
    IBlobManager& m_blobs;
};

} // namespace Core
