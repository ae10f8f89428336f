#include "ClientLib/Inventory/QuarrinInventoryManager.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Economy/InventoryReconciliation.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{
namespace
{
constexpr std::uint64_t LISTENER_KEY = 1;
}

void QuarrinInventoryManager::Describe(Systems::SystemDescription& description)
{
    // The base's start and stop methods are virtual, so its entries reach this class's own.
    InventoryManager::Describe(description);
}

QuarrinInventoryManager::QuarrinInventoryManager(IDataCenter& dataCenter,
                                                 std::shared_ptr<EngineInventoryStorage> storage,
                                                 IConnectionManager& connection, bool offline)
    : InventoryManager(dataCenter, storage), m_storage(std::move(storage)), m_connectionManager(connection),
      m_offline(offline)
{
}

QuarrinInventoryManager::~QuarrinInventoryManager()
{
    if (m_listening)
    {
        m_connectionManager.onServerResponse.Remove(
            Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
    }
}

std::shared_ptr<Dependency::JobExecutionState> QuarrinInventoryManager::StartSystem()
{
    auto job = std::make_shared<Dependency::JobExecutionState>();
    loadState = InventoryLoadState::Loading;
    const std::int64_t playerId = m_connectionManager.storageData().userId.Value();
    Session().SetPlayerId(playerId);
    m_connectionManager.onServerResponse.Add(Delegate<void(ResponsePtr)>(
        this, LISTENER_KEY, [this](const ResponsePtr& reply) { InventorySyncListener(reply); }));
    m_listening = true;
    try
    {
        m_storage->Load();
    }
    catch (const StoreError& error)
    {
        Debug::LogException(error);
        // Offline the file is the only save there is: it stays where it is until the player chooses to start
        // again. Online the server holds the rows, and a new file takes them.
        if (m_offline || !OpenAfresh())
        {
            loadState = InventoryLoadState::StoreFailed;
            return Dependency::JobExecutionState::Completed();
        }
    }
    job->AddPendingTask(FetchInventory(playerId));
    return job;
}

Task<> QuarrinInventoryManager::FetchInventory(std::int64_t playerId)
{
    const ResponsePtr reply =
        co_await m_connectionManager.SendRequest(std::make_shared<Shared::NetMessages::GetInventoryRequest>());
    try
    {
        LoadFetched(playerId, reply);
        co_return;
    }
    catch (const StoreError& error)
    {
        Debug::LogException(error);
    }
    // Without rows in the reply the failure was a read of the stored ones: online the file is set aside and
    // the reply loaded again over a new one. A failure to write the server's rows leaves the file alone.
    const auto inventory = std::dynamic_pointer_cast<Shared::NetMessages::GetInventoryResponse>(reply);
    const bool serverRows = inventory != nullptr && !inventory->inventoryItems.empty();
    if (m_offline || serverRows || !OpenAfresh())
    {
        loadState = InventoryLoadState::StoreFailed;
        co_return;
    }
    try
    {
        LoadFetched(playerId, reply);
    }
    catch (const StoreError& error)
    {
        Debug::LogException(error);
        loadState = InventoryLoadState::StoreFailed;
    }
}

bool QuarrinInventoryManager::OpenAfresh()
{
    const std::filesystem::path kept = SetAsideUnreadableStore();
    if (kept.empty())
    {
        return false;
    }
    try
    {
        m_storage->Load();
        return true;
    }
    catch (const StoreError& error)
    {
        Debug::LogException(error);
        return false;
    }
}

std::filesystem::path QuarrinInventoryManager::SetAsideUnreadableStore()
{
    const std::filesystem::path kept = m_storage->SetAside();
    if (kept.empty())
    {
        Debug::LogError("The stored inventory cannot be read and could not be set aside");
        return kept;
    }
    Debug::LogErrorF("The stored inventory cannot be read and was set aside as {}", kept.string());
    return kept;
}

void QuarrinInventoryManager::LoadFetched(std::int64_t playerId, const ResponsePtr& reply)
{
    const auto inventory = std::dynamic_pointer_cast<Shared::NetMessages::GetInventoryResponse>(reply);
    if (inventory != nullptr && !inventory->inventoryItems.empty())
    {
        LoadFromServerStorage(playerId, std::make_shared<BoostMap>(),
                              InventoryRows(inventory->inventoryItems.begin(), inventory->inventoryItems.end()));
        loadState = InventoryLoadState::Loaded;
        return;
    }
    // A read that fails throws here, before anything could be granted and written over the file.
    InventoryRows stored = m_storage->Retrieve(playerId);
    if (!stored.empty())
    {
        LoadSession(playerId, std::make_shared<BoostMap>(), std::move(stored));
        loadState = InventoryLoadState::Loaded;
        return;
    }
    if (inventory == nullptr)
    {
        // The server may well hold this player's rows; a first-run grant now would be written over them.
        Debug::LogError("No inventory reply and no stored rows: the inventory stays unloaded");
        loadState = InventoryLoadState::NoConnection;
        return;
    }
    // The server says the player owns nothing, and nothing is stored: a new player.
    LoadSession(playerId, std::make_shared<BoostMap>(), {});
    loadState = InventoryLoadState::Loaded;
}

void QuarrinInventoryManager::InventorySyncListener(const ResponsePtr& reply)
{
    auto* sync = dynamic_cast<ISyncContainer*>(reply.get());
    if (sync == nullptr || sync->SyncInventoryItems().empty() || loadState.Value() != InventoryLoadState::Loaded)
    {
        return;
    }
    const std::shared_ptr<DataRef<Data::IGameData>>& gameData = GameDataRef();
    if (gameData == nullptr || gameData->Ref() == nullptr)
    {
        Debug::LogError("Inventory rows arrived before the game data");
        return;
    }
    const InventoryRows serverRows(sync->SyncInventoryItems().begin(), sync->SyncInventoryItems().end());
    try
    {
        Economy::InventoryReconciliation(*this, *this, *gameData->Ref()).ReconcileInventory(serverRows, false);
        RefreshCachedEntities(serverRows);
        if (updateInventoryViews)
        {
            updateInventoryViews();
        }
    }
    catch (const std::exception& error)
    {
        // The other listeners of this reply still run; the save scope has reloaded what could not be written.
        Debug::LogException(error);
    }
}

void QuarrinInventoryManager::RefreshCachedEntities(const InventoryRows& serverRows)
{
    auto& cache = Session().EntityById();
    for (const InventoryRow& row : serverRows)
    {
        if (row->type != Data::Consts::Entity)
        {
            continue;
        }
        const auto cached = cache.find(row->id);
        if (cached != cache.end())
        {
            cached->second->level = row->level;
        }
    }
}

void QuarrinInventoryManager::StopSystem(ResetSettings reset)
{
    if (m_listening)
    {
        m_connectionManager.onServerResponse.Remove(
            Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
        m_listening = false;
    }
    const bool wipe = HasFlag(reset, ResetSettings::WipeClientData);
    // Offline, the file is the only copy of the rows: a restart that keeps the player keeps them.
    const bool keep = m_offline && HasFlag(reset, ResetSettings::KeepPlayerID);
    // The files go before the session and the store are reset, so that nothing written in the stop lands in them.
    if (wipe && !keep)
    {
        m_storage->DeleteStorage();
    }
    InventoryManager::StopSystem(reset);
    loadState = InventoryLoadState::Loading;
}

} // namespace Core
