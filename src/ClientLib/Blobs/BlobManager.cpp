#include "ClientLib/Blobs/BlobManager.h"

#include "CoreLib/Log/Debug.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{
namespace
{
constexpr std::uint64_t LISTENER_KEY = 1;
}

void BlobManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&BlobManager::m_connectionManager);
    description.Start("StartSystem", &BlobManager::StartSystem);
    description.Stop("StopSystem", &BlobManager::StopSystem);
}

BlobManager::BlobManager(IConnectionManager& connection, std::shared_ptr<EngineBlobStorage> storage)
    : m_connectionManager(&connection), m_storage(std::move(storage))
{
}

BlobManager::BlobManager(std::shared_ptr<EngineBlobStorage> storage) : m_storage(std::move(storage)) {}

BlobManager::~BlobManager()
{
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
        m_storage->Initialize();
    }
    catch (const StoreError& error)
    {
        // Every save and load fails from now on, and says so; the damaged file is kept.
        Debug::LogException(error);
    }
    return Dependency::JobExecutionState::Completed();
}

void BlobManager::StopSystem(ResetSettings /*reset*/)
{
    if (m_listening)
    {
        m_connectionManager->onServerResponse.Remove(
            Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
        m_listening = false;
    }
    m_deserializedCache.clear();
    m_storage->Reset();
}

void BlobManager::SaveValue(std::int64_t playerId, std::string_view storageKey, const Value& data)
{
    m_storage->Save(playerId, storageKey, data);
    m_deserializedCache.insert_or_assign(std::string(storageKey), data);
}

Task<Value> BlobManager::LoadValue(std::int64_t playerId, std::string storageKey, LoadRequestOptions loadType)
{
    switch (loadType)
    {
    case LoadRequestOptions::FetchFromCache:
    {
        const auto cached = m_deserializedCache.find(storageKey);
        if (cached == m_deserializedCache.end())
        {
            throw BlobCacheMiss("Blob " + storageKey + " is not cached");
        }
        co_return cached->second;
    }
    case LoadRequestOptions::FetchFromStorage:
    {
        Value value = m_storage->Load(playerId, storageKey);
        m_deserializedCache.insert_or_assign(storageKey, value);
        co_return value;
    }
    case LoadRequestOptions::AllowFetchFromServer:
    {
        auto request = std::make_shared<Shared::NetMessages::FetchBlobDataRequest>(
            std::vector<std::int64_t>{EngineBlobStorage::GetBlobId(playerId, storageKey)});
        const ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
        // The listener has applied a fetch reply's operations already, as it does for every reply.
        (void)reply;
        const auto cached = m_deserializedCache.find(storageKey);
        co_return cached != m_deserializedCache.end() ? cached->second : Value();
    }
    }
    co_return Value();
}

void BlobManager::Delete(std::int64_t playerId, std::string_view storageKey)
{
    m_storage->Delete(playerId, storageKey);
    m_deserializedCache.erase(std::string(storageKey));
}

Task<ResponsePtr> BlobManager::SendBlobDataToServer()
{
    SentBlobChanges sent;
    std::vector<BlobOperationPtr> operations = m_storage->Repository().BuildOperationList(sent);
    if (sent.versions.empty())
    {
        co_return nullptr;
    }
    if (operations.empty())
    {
        // Only keys the server never had, saved and deleted again: nothing to tell it.
        m_storage->Repository().MarkSent(sent);
        co_return nullptr;
    }
    auto request = std::make_shared<Shared::NetMessages::SendBlobDataRequest>();
    request->blobOperations = std::move(operations);
    ResponsePtr reply = co_await m_connectionManager->SendRequest(request);
    if (std::dynamic_pointer_cast<SuccessResponse>(reply) != nullptr)
    {
        // Only what went out and has not changed since is what the server now holds.
        m_storage->Repository().MarkSent(sent);
    }
    co_return reply;
}

void BlobManager::BlobOperationsListener(const ResponsePtr& reply)
{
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
        values = m_storage->Apply(operations);
    }
    catch (const StoreError& error)
    {
        // Nothing was written; the cache keeps what it had, and the keys stay as dirty as they were.
        Debug::LogException(error);
        return;
    }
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
            m_deserializedCache.erase(key);
        }
        else if (operation->type == Shared::DTO::BlobDataOperationType::Modify && !values[i].IsNone())
        {
            m_deserializedCache.insert_or_assign(key, values[i]);
        }
    }
}

Task<std::shared_ptr<InternalUserManagerStorageData>> BlobUserInformationStore::Load(std::int64_t playerId)
{
    co_return co_await m_blobs.Load<InternalUserManagerStorageData>(playerId, std::string(UserManager::STORAGE_KEY),
                                                                    LoadRequestOptions::FetchFromStorage);
}

void BlobUserInformationStore::Save(std::int64_t playerId, const InternalUserManagerStorageData& cache)
{
    try
    {
        m_blobs.Save(playerId, UserManager::STORAGE_KEY, std::make_shared<InternalUserManagerStorageData>(cache));
    }
    catch (const StoreError& error)
    {
        // Called from the reply listeners: a failure here must not end the pass for the others.
        Debug::LogException(error);
    }
}

} // namespace Core
