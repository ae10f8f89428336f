#pragma once
/// The connection's player record kept across runs: the player id in the
/// preferences ("playerId", 32 bits), the session token in the secret store
/// under "sessionToken". A token left in the preferences by an older install is
/// moved to the secret store at the first load. With a data folder, the
/// request queue is kept in "connection.db" there (RequestQueueStore.h).

#include <filesystem>
#include <optional>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Connection/RequestQueueStore.h"
#include "ClientLib/Stores/DBUtils.h"
#include "Platform/Preferences/IPreferences.h"
#include "Platform/Preferences/SecretStore.h"

namespace Core
{

inline constexpr std::string_view PLAYER_ID_KEY = "playerId";
inline constexpr std::string_view SESSION_TOKEN_KEY = "sessionToken";
inline constexpr std::string_view SERVER_ADDRESS_KEY = "serverAddress";

class EngineInternalConnectionStorageData final : public InternalConnectionStorageData
{
    QUARRIN_SYSTEM_NAME(EngineInternalConnectionStorageData, "Core.EngineInternalConnectionStorageData")

public:
    static constexpr std::string_view DB_NAME = DBUtils::CONNECTION_DB_NAME;
    static constexpr std::string_view TABLE_NAME = RequestQueueStore::TABLE_NAME;

    /// Without a data folder the queue lives in memory only.
    EngineInternalConnectionStorageData(Platform::IPreferences& preferences, Platform::ISecretStore& secrets,
                                        std::filesystem::path dataFolder = {});

    /// Reads the player and the queue back; missing keys leave what `Reset` or construction left.
    void Load();
    /// Appends a request to the queue and to its table.
    void QueueRequest(const RequestPtr& request);
    /// Stores the player id (its low 32 bits) and, when it is not empty, the token.
    void Store(std::int64_t id, const std::string& token);
    void ClearRequestCache();
    void ClearSavedData() override;

private:
    Platform::IPreferences& m_preferences;
    Platform::ISecretStore& m_secrets;
    std::optional<RequestQueueStore> m_requestCacheDB;
};

} // namespace Core
