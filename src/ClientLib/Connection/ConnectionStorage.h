#pragma once
/// The connection's player record kept across runs: the player id in the
/// preferences ("playerId", 32 bits), the session token in the secret store
/// under "sessionToken". A token left in the preferences by an older install is
/// moved to the secret store at the first load.

#include "ClientLib/Connection/IConnectionManager.h"
#include "Platform/Preferences/IPreferences.h"
#include "Platform/Preferences/SecretStore.h"

namespace Core
{

inline constexpr std::string_view PLAYER_ID_KEY = "playerId";
inline constexpr std::string_view SESSION_TOKEN_KEY = "sessionToken";
inline constexpr std::string_view SERVER_ADDRESS_KEY = "serverAddress";

class EngineInternalConnectionStorageData final : public IConnectionStorageData
{
public:
    EngineInternalConnectionStorageData(Platform::IPreferences& preferences, Platform::ISecretStore& secrets);

    /// Reads the player back; missing keys leave what `Reset` or construction left.
    void Load();
    /// Stores the player id (its low 32 bits) and, when it is not empty, the token.
    void Store(std::int64_t id, const std::string& token);
    void ClearRequestCache();
    void ClearSavedData() override;

private:
    Platform::IPreferences& m_preferences;
    Platform::ISecretStore& m_secrets;
};

} // namespace Core
