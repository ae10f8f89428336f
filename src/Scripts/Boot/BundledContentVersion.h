#pragma once
/// The content version that the server expects. An offline client's own
/// server expects the one the client was built with, so the content check
/// installs the bundled pack and never waits for a download; the game server
/// states its version on its replies, kept by the connection.

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Values/Object.h"
#include "EngineLib/Assets/CatalogServices.h"

namespace Scripts
{

class BundledContentVersion final : public EngineLib::IContentVersionSource, public Core::Object
{
public:
    static constexpr int VERSION = 1;
    std::optional<int> GetServerGameDataVersion() const override { return VERSION; }
};

class ConnectionContentVersion final : public EngineLib::IContentVersionSource, public Core::Object
{
public:
    explicit ConnectionContentVersion(Core::IConnectionManager& connection) : m_connection(connection) {}
    std::optional<int> GetServerGameDataVersion() const override
    {
        std::int32_t version = 0;
        return m_connection.sessionData().GetServerGameDataVersion(version) ? std::optional<int>(version)
                                                                            : std::nullopt;
    }

private:
    Core::IConnectionManager& m_connection;
};

} // namespace Scripts
