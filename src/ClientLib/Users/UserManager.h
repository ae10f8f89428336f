#pragma once
/// A cache of public player profiles by user id, filled from every reply that
/// carries profiles and kept per player under the blob "UserInformation".
/// Lookups answer from the cache or ask the server; a name change goes out as
/// its own request and comes back through the same reply listener.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Systems/GameSystem.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/PersistedRecords.h"

namespace Core
{

using UserPtr = std::shared_ptr<Shared::DTO::UserDTO>;

/// Where the cache is kept: the per-player blob of `UserManager::STORAGE_KEY`.
class IUserInformationStore
{
public:
    virtual ~IUserInformationStore() = default;
    /// The stored cache of `playerId`, or null when none is stored.
    virtual Task<std::shared_ptr<InternalUserManagerStorageData>> Load(std::int64_t playerId) = 0;
    virtual void Save(std::int64_t playerId, const InternalUserManagerStorageData& cache) = 0;
};

class IUserManager
{
    QUARRIN_SYSTEM_NAME(IUserManager, "Core.IUserManager")

public:
    struct UserChange
    {
        std::int64_t userId = 0;
        UserPtr user;
    };

    virtual ~IUserManager() = default;

    /// Raised once per profile that enters the cache.
    ActionSet<UserChange> onUserDTOChanged;

    virtual void UpdateUser(UserPtr user) = 0;
    virtual Task<UserPtr> GetUser(std::int64_t userId, bool checkCached) = 0;
    virtual Task<std::vector<UserPtr>> GetUsers(std::vector<std::int64_t> userIds, bool checkCached) = 0;
    virtual Task<ResponsePtr> ChangeUsername(std::string userName) = 0;
};

class UserManager final : public IUserManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(UserManager, "Core.UserManager")

    static constexpr std::string_view STORAGE_KEY = "UserInformation";

    /// The cache is published in `dataCenter` when one is given.
    UserManager(IConnectionManager& connection, IUserInformationStore& store, IDataCenter* dataCenter = nullptr);
    ~UserManager() override;

    /// Listens to replies and loads the stored cache of the current player; ends when the load has.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings flags);

    void UpdateUser(UserPtr user) override;
    Task<UserPtr> GetUser(std::int64_t userId, bool checkCached) override;
    Task<std::vector<UserPtr>> GetUsers(std::vector<std::int64_t> userIds, bool checkCached) override;
    Task<ResponsePtr> ChangeUsername(std::string userName) override;

    const InternalUserManagerStorageData& Cache() const { return *m_cache->Ref(); }

private:
    void OnServerResponse(const ResponsePtr& reply);
    Task<> LoadStored();

    IConnectionManager& m_connection;
    IUserInformationStore& m_store;
    IDataCenter* m_dataCenter = nullptr;
    /// Swapped whole when the stored cache has been loaded.
    std::shared_ptr<DataRef<InternalUserManagerStorageData>> m_cache;
};

} // namespace Core
