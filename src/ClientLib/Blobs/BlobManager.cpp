/*
 * Joins three parties: the store, which keeps blobs and their pending changes, the session cache
 * of decoded values, and the connection. Local saves and deletes go to the store first and then to
 * the cache. Blob operations arriving in replies take the same path through ApplyOperations,
 * whether the listener or a server fetch brings them. Uploads read the pending changes from the
 * store and mark them sent only after a success reply. StartSystem must run after the connection
 * is set, as it registers the listener there.
 */
#include "ClientLib/Blobs/BlobManager.h"

#include "CoreLib/Log/Debug.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{
namespace
{
// Adding and removing the listener must use the same owner and key; the delegate given to Remove
// has an empty body, so nothing else ties the two together.
constexpr std::uint64_t LISTENER_KEY = 1;
}

void BlobManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&BlobManager::m_connectionManager);
    description.Start("StartSystem", &BlobManager::StartSystem);
    description.Stop("StopSystem", &BlobManager::StopSystem);
}

BlobManager::BlobManager(IDataCenter& dataCenter, std::shared_ptr<InternalBlobManagerStorageData> storageData)
    : m_internalSessionData(dataCenter.CreateData<IBlobManagerSessionData, InternalBlobManagerSessionData>(
          std::make_shared<InternalBlobManagerSessionData>())),
      m_internalStorageData(
          dataCenter.CreateData<IBlobManagerStorageData, InternalBlobManagerStorageData>(std::move(storageData)))
{
}

BlobManager::BlobManager(IConnectionManager& connection, std::shared_ptr<InternalBlobManagerStorageData> storageData)
    : m_internalSessionData(std::make_shared<DataRef<InternalBlobManagerSessionData>>(
          std::make_shared<InternalBlobManagerSessionData>())),
      m_internalStorageData(std::make_shared<DataRef<InternalBlobManagerStorageData>>(std::move(storageData))),
      m_connectionManager(&connection)
{
}

BlobManager::~BlobManager()
{
    // The registered delegate captures this object, so it must not outlive it. The flag also keeps
    // the connection pointer from being used when no start ever ran, in which case it may still be
    // null.
    if (m_listening)
    {
        m_connectionManager->onServerResponse.Remove(
            Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
    }
}

std::shared_ptr<Dependency::JobExecutionState> BlobManager::StartSystem()
{
    m_connectionManager->onServerResponse.Add(Delegate<void(ResponsePtr)>(
        this, LISTENER_KEY, [this](const ResponsePtr& reply) { BlobOperationsListener(reply); }));
    m_listening = true;
    try
    {
        Storage().Initialize();
    }
    catch (const StoreError& error)
    {
        // Every save and load fails from now on, and says so; the damaged file is kept.
        Debug::LogException(error);
    }
    // The start counts as completed even when the store failed to open, so a damaged store does
    // not show up as a failed start job.
    return Dependency::JobExecutionState::Completed();
}

void BlobManager::StopSystem(ResetSettings /*reset*/)
{
    // Listening ends before the cache and store are reset, so a reply cannot fill them again
    // afterwards. Clearing the flag keeps the destructor from removing the listener a second time.
    if (m_listening)
    {
        m_connectionManager->onServerResponse.Remove(
            Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
        m_listening = false;
    }
    Session().Reset();
    Storage().Reset();
}

void BlobManager::SaveValue(std::int64_t playerId, std::string_view storageKey, const Value& data)
{
    // The store comes first: if it throws, the cache keeps its earlier value and does not show one
    // that was never stored.
    Storage().Save(playerId, storageKey, data);
    Session().deserializedCache.insert_or_assign(std::string(storageKey), data);
}

Task<Value> BlobManager::LoadValue(std::int64_t playerId, std::string storageKey, LoadRequestOptions loadType)
{
    switch (loadType)
    {
    case LoadRequestOptions::FetchFromCache:
        co_return Session().GetValue(storageKey);
    case LoadRequestOptions::FetchFromStorage:
    {
        Value value = Storage().Load(playerId, storageKey);
        // Whatever the store returned is cached, so a later cache read of this key sees the same
        // value.
        Session().deserializedCache.insert_or_assign(storageKey, value);
        co_return value;
    }
    case LoadRequestOptions::AllowFetchFromServer:
    {
        auto request = std::make_shared<Shared::NetMessages::FetchBlobDataRequest>(
            std::vector<std::int64_t>{EngineBlobStorage::GetBlobId(playerId, storageKey)});
        const ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
        // The listener has applied them already, as it does for every reply; applied again, they write the same.
        if (const auto* fetched = dynamic_cast<const Shared::NetMessages::FetchBlobDataResponse*>(reply.get()))
        {
            ApplyOperations(fetched->GetBlobOperations());
        }
        // Looked up only after the await, since the reply may have changed the cache. A key that
        // is still absent gives none here.
        const auto& cache = Session().deserializedCache;
        const auto cached = cache.find(storageKey);
        co_return cached != cache.end() ? cached->second : Value();
    }
    }
    // Reached only with a value outside the enum's three options.
    co_return Value();
}

void BlobManager::Delete(std::int64_t playerId, std::string_view storageKey)
{
    // Same order as in SaveValue: a store failure leaves the cached value in place.
    Storage().Delete(playerId, storageKey);
    Session().deserializedCache.erase(std::string(storageKey));
}

Task<ResponsePtr> BlobManager::SendBlobDataToServer()
{
    SentBlobChanges sent;
    // Both the operations and the versions are taken before the await, so saves made while the
    // request is under way do not alter what this upload accounts for. The versions stay in the
    // coroutine's frame until the reply comes.
    std::vector<BlobOperationPtr> operations = Storage().ToBlobDataOperation(sent);
    if (sent.versions.empty())
    {
        co_return nullptr;
    }
    if (operations.empty())
    {
        // Only keys the server never had, saved and deleted again: nothing to tell it.
        Storage().MarkSent(sent);
        co_return nullptr;
    }
    auto request = std::make_shared<Shared::NetMessages::SendBlobDataRequest>();
    request->blobOperations = std::move(operations);
    ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
    // With any other reply, or none, the keys stay dirty and the next upload carries them again.
    if (std::dynamic_pointer_cast<SuccessResponse>(reply) != nullptr)
    {
        // Only what went out and has not changed since is what the server now holds.
        Storage().MarkSent(sent);
    }
    co_return reply;
}

void BlobManager::BlobOperationsListener(const ResponsePtr& reply)
{
    // A cross-cast from the response to the container interface; replies that carry no blob
    // operations, and null ones, end here.
    const auto* container = dynamic_cast<const IBlobOperationsContainer*>(reply.get());
    if (container == nullptr)
    {
        return;
    }
    ApplyOperations(container->GetBlobOperations());
}

void BlobManager::ApplyOperations(const std::vector<BlobOperationPtr>& operations)
{
    if (operations.empty())
    {
        return;
    }
    std::vector<Value> values;
    try
    {
        values = Storage().Apply(operations);
    }
    catch (const StoreError& error)
    {
        // Nothing was written; the cache keeps what it had, and the keys stay as dirty as they were.
        Debug::LogException(error);
        return;
    }
    // The store's results are matched to the operations by index, so skipped entries still take up
    // a place. For Modify A, null, Delete B, the loop caches values[0] under A, passes over index
    // 1 and erases B at index 2. A Modify whose value is none leaves the cached entry as it was.
    for (std::size_t i = 0; i < operations.size(); ++i)
    {
        const BlobOperationPtr& operation = operations[i];
        if (operation == nullptr || operation->dto == nullptr)
        {
            continue;
        }
        const std::string key = operation->dto->storageKey.str();
        if (operation->type == Shared::DTO::BlobDataOperationType::Delete)
        {
            Session().deserializedCache.erase(key);
        }
        else if (operation->type == Shared::DTO::BlobDataOperationType::Modify && !values[i].IsNone())
        {
            Session().deserializedCache.insert_or_assign(key, values[i]);
        }
    }
}

Task<std::shared_ptr<InternalUserManagerStorageData>> BlobUserInformationStore::Load(std::int64_t playerId)
{
    // Read from the store and not the cache, so it works when nothing has been cached yet. The
    // result is null when no user record was ever saved.
    co_return co_await m_blobs.Load<InternalUserManagerStorageData>(playerId, std::string(UserManager::STORAGE_KEY),
                                                                    LoadRequestOptions::FetchFromStorage);
}

void BlobUserInformationStore::Save(std::int64_t playerId, const InternalUserManagerStorageData& cache)
{
    try
    {
        // The blob cache keeps the pointer it is given, so it gets a copy of its own; later
        // changes to the caller's object do not reach the cached record.
        m_blobs.Save(playerId, UserManager::STORAGE_KEY, std::make_shared<InternalUserManagerStorageData>(cache));
    }
    catch (const StoreError& error)
    {
        // Called from the reply listeners: a failure here must not end the pass for the others.
        Debug::LogException(error);
    }
}

} // namespace Core
