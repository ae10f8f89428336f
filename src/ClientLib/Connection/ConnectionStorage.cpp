#include "ClientLib/Connection/ConnectionStorage.h"

#include <algorithm>

namespace Core
{

bool IConnectionSessionData::GetServerGameDataVersion(std::int32_t& version) const
{
    if (latestGameVersionResponseFromServer == nullptr)
    {
        version = 0;
        return false;
    }
    version = std::max(latestGameVersionResponseFromServer->recommendedGameDataVersion,
                       latestGameVersionResponseFromServer->requiredGameDataVersion);
    return true;
}

void IConnectionStorageData::Reset()
{
    userId = MISSING_PLAYER_ID;
    sessionToken = std::string();
    sessionTokenKnown = false;
    requestQueueCount = 0;
    requestQueue.clear();
}

EngineInternalConnectionStorageData::EngineInternalConnectionStorageData(Platform::IPreferences& preferences,
                                                                         Platform::ISecretStore& secrets,
                                                                         std::filesystem::path dataFolder)
    : m_preferences(preferences), m_secrets(secrets)
{
    if (!dataFolder.empty())
    {
        m_requestCacheDB.emplace(std::move(dataFolder));
    }
}

void EngineInternalConnectionStorageData::Load()
{
    if (m_preferences.HasKey(SESSION_TOKEN_KEY))
    {
        // The token used to sit in the preferences, which are neither owner-only nor kept out of uploads.
        m_secrets.Set(SESSION_TOKEN_KEY, m_preferences.GetString(SESSION_TOKEN_KEY));
        m_preferences.DeleteKey(SESSION_TOKEN_KEY);
        m_preferences.Save();
    }
    if (m_preferences.HasKey(PLAYER_ID_KEY))
    {
        // Stored in 32 bits and read back sign-extended, as the server's ids have always fitted in 31 bits; a
        // wider id changes after a restart, which the login then corrects.
        userId = static_cast<std::int64_t>(m_preferences.GetInt(PLAYER_ID_KEY));
        sessionToken = m_secrets.Get(SESSION_TOKEN_KEY).value_or(std::string());
        sessionTokenKnown = true;
    }
    if (m_requestCacheDB.has_value())
    {
        requestQueue = m_requestCacheDB->Load();
        requestQueueCount = static_cast<std::int32_t>(requestQueue.size());
    }
}

void EngineInternalConnectionStorageData::QueueRequest(const RequestPtr& request)
{
    if (m_requestCacheDB.has_value())
    {
        m_requestCacheDB->Queue(static_cast<std::int64_t>(requestQueue.size()), *request);
    }
    requestQueue.push_back(request);
    requestQueueCount = static_cast<std::int32_t>(requestQueue.size());
}

void EngineInternalConnectionStorageData::Store(std::int64_t id, const std::string& token)
{
    userId = id;
    m_preferences.SetInt(PLAYER_ID_KEY, static_cast<std::int32_t>(static_cast<std::uint32_t>(id & 0xFFFFFFFF)));
    // A session started without a token keeps the one it has: the sign-in popup starts a session that way.
    if (!token.empty())
    {
        sessionToken = token;
        sessionTokenKnown = true;
        m_secrets.Set(SESSION_TOKEN_KEY, token);
    }
    m_preferences.Save();
}

void EngineInternalConnectionStorageData::ClearRequestCache()
{
    if (m_requestCacheDB.has_value())
    {
        m_requestCacheDB->Clear(requestQueue.size());
    }
    requestQueue.clear();
    requestQueueCount = 0;
}

void EngineInternalConnectionStorageData::ClearSavedData()
{
    m_preferences.DeleteKey(PLAYER_ID_KEY);
    m_preferences.DeleteKey(SESSION_TOKEN_KEY);
    m_secrets.Delete(SESSION_TOKEN_KEY);
    // A log-out is written at once: a crash before the next save would bring the player back.
    m_preferences.Save();
}

} // namespace Core
