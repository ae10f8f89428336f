#pragma once
/// Asynchronous fights against other players: the list of players one may
/// challenge (kept in the player's blob "PVP"), its refreshes, the entry and
/// refresh costs charged locally as the server charges them, the challenge,
/// and the standings of the listed players kept current from every reply that
/// carries leaderboard participants. The server decides each fight; the PvP
/// screen replays it from the reply.
///
/// A cost is tested before anything is sent, so a request never goes out for
/// something the player cannot pay.

#include <cstdint>
#include <memory>
#include <vector>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Time/Clock.h"
#include "CoreLib/Values/Object.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Stored/PersistedRecords.h"

namespace Core
{

using ChallengeableUser = std::shared_ptr<Shared::DTO::ChallengeableUserData>;
using FetchType = Shared::NetMessages::FetchChallengeableUsersRequest::FetchType;

class IPVPManager
{
    QUARRIN_SYSTEM_NAME(IPVPManager, "Core.IPVPManager")

public:
    virtual ~IPVPManager() = default;

    /// The server's reply to the challenge; none when it was not sent or could not be paid.
    virtual Task<ResponsePtr> ChallengeUser(std::int64_t userId) = 0;
    /// The cached list, fetched first when there is none.
    virtual Task<std::vector<ChallengeableUser>> GetAvailablePlayersList() = 0;
    /// Asks the server for a list and gives the cached list afterwards.
    virtual Task<std::vector<ChallengeableUser>> RefreshAvailablePlayersList(FetchType fetchType) = 0;
    /// The stored state: the cached list and the time of the last free refresh.
    virtual const InternalPVPManagerStorageData& StorageData() const = 0;
};

class PVPManager final : public IPVPManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(PVPManager, "Core.PVPManager")

    static constexpr std::string_view STORAGE_KEY = "PVP";

    PVPManager(IConnectionManager& connection, IInventoryManager& inventory, IBlobManager& blobs,
               std::shared_ptr<DataRef<Data::IGameData>> gameData, const IClock& clock);
    /// The connection, the inventory and the blobs come with the injection, before the start.
    PVPManager(std::shared_ptr<DataRef<Data::IGameData>> gameData, const IClock& clock);
    ~PVPManager() override;

    /// Listens to replies and loads the stored list of the current player; ends when the load has.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

    Task<ResponsePtr> ChallengeUser(std::int64_t userId) override;
    Task<std::vector<ChallengeableUser>> GetAvailablePlayersList() override;
    Task<std::vector<ChallengeableUser>> RefreshAvailablePlayersList(FetchType fetchType) override;
    const InternalPVPManagerStorageData& StorageData() const override { return *m_storage; }

private:
    Task<> LoadStored(std::int64_t playerId);
    void OnServerResponse(const ResponsePtr& reply);
    /// The cost named by the tuning value `key`, boosted for the player; none when the key names no record.
    std::optional<std::vector<Data::Obtainable>> Cost(std::string_view key) const;
    /// Takes the costs entry by entry inside one save scope, as the server takes them: entries taken before one
    /// that cannot be taken stay taken.
    bool Pay(const std::vector<Data::Obtainable>& costs);
    void RemoveUser(std::int64_t userId);
    void Save();

    IConnectionManager* m_connectionManager = nullptr;
    IInventoryManager* m_inventoryManager = nullptr;
    IBlobManager* m_blobManager = nullptr;
    std::shared_ptr<DataRef<Data::IGameData>> m_gameData;
    const IClock& m_clock;
    std::shared_ptr<InternalPVPManagerStorageData> m_storage;
    /// Whether a list has arrived (or was stored); an empty list still counts once one did.
    bool m_hasList = false;
    bool m_listening = false;
};

} // namespace Core
