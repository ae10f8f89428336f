#pragma once
/// The HTTP transport to the game server: one request root becomes one POST of
/// its wire bytes, the reply is read back into a response root, and the events
/// are raised on the main thread. The exchange itself runs on the pool, away
/// from live state; everything before and after it runs on the main thread.
///
/// A soft restart ends every send in flight at once with none; a reply that
/// arrives afterwards is dropped without an event, and the pending count starts
/// again from 0.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ClientLib/Connection/ConnectionStorage.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Text/StringBuilderPool.h"

namespace Core
{

/// How requests and replies travel: JSON 0, the protocol-buffers wire form 1.
enum class ProtocolFormat : std::int32_t
{
    JSON = 0,
    Protobuf = 1,
};

class ClientConnectionManager : public IConnectionManager, public IDebuggable, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ClientConnectionManager, "Core.ClientConnectionManager")

    /// The format the client speaks; JSON is there for tools and for a server being brought up.
    static constexpr ProtocolFormat PROTOCOL_FORMAT = ProtocolFormat::Protobuf;

    static constexpr long REQUEST_TIMEOUT = 20;
    /// The builders that the addresses of sends are assembled in, taken in turn.
    static constexpr int URL_BUILDER_COUNT = 16;
    /// Replies larger than this are refused: no reply of the game comes near it.
    static constexpr size_t MAXIMUM_REPLY_BYTES = 16U * 1024U * 1024U;

    /// A device that last spoke to another server forgets its player (id and token) here.
    /// With a data folder the request queue is kept in its "connection.db". The two records are published with
    /// the data center when there is one; without it the manager keeps them to itself.
    ClientConnectionManager(IDataCenter* dataCenter, Platform::IPreferences& preferences,
                            Platform::ISecretStore& secrets, std::string serverAddress,
                            std::filesystem::path dataFolder = {});

    /// Job "ConnectionManager.StartSystem": reads the stored player.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    /// Virtual, so the one stop entry of the description reaches a derived road's own.
    virtual void StopSystem(ResetSettings flags);

    Task<ResponsePtr> SendRequest(RequestPtr request) override;
    void StartSession(std::int64_t userId, const std::string& sessionToken) override;
    void ResetGame(ResetSettings flags) override;

    IConnectionSessionData& sessionData() override { return Session(); }
    IConnectionStorageData& storageData() override { return Storage(); }

    /// "ConnectionSessionData" and "ConnectionStorageData" for crash reports. The session token is never part of
    /// it: the snapshot only says whether there is one.
    ValueMap ToDebugObject() const override;

    /// Speaks `format` from the next send on.
    void SetProtocolFormat(ProtocolFormat format) { m_format = format; }

protected:
    /// The base send: stamps the player, posts, reads and raises the events. Started on the main thread.
    Task<ResponsePtr> Send(RequestPtr request, std::uint64_t generation);
    /// Ends the caller's task with what `body` gives, or with none at once when a soft restart comes first.
    Task<ResponsePtr> Track(std::uint64_t generation, std::function<Task<ResponsePtr>()> body);
    bool IsCurrent(std::uint64_t generation) const { return generation == m_generation; }
    std::uint64_t Generation() const { return m_generation; }

    /// The records as the data center holds them now: a swap of either reaches the next read.
    InternalConnectionSessionData& Session() const { return *m_sessionData->Ref(); }
    EngineInternalConnectionStorageData& Storage() const { return *m_storageData->Ref(); }

    /// Published with the data center, under IConnectionSessionData and under the storage record's own class.
    std::shared_ptr<DataRef<InternalConnectionSessionData>> m_sessionData;
    std::shared_ptr<DataRef<EngineInternalConnectionStorageData>> m_storageData;
    Platform::IPreferences& m_preferences;

private:
    /// Ends the session's sends: each caller gets none at once, and later replies are dropped.
    void EndSession();
    /// A JSON reply read as the reply class it names; none when it names no reply class.
    static ResponsePtr ReadJsonReply(std::string_view text);

    /// The endpoint of the request's class. A class that declares none goes to "api/main", which is logged on its
    /// first send only.
    std::string EndpointOf(const BaseRequestMessage& request);

    ProtocolFormat m_format = PROTOCOL_FORMAT;
    /// The request classes whose declaration has been looked up, by full name.
    std::set<std::string, std::less<>> m_endpointsLookedUp;
    /// A builder is only used on the main thread between its clear and the start of the exchange, so the ring
    /// never hands one to two sends at once.
    StringBuilderPool m_urlBuilders{URL_BUILDER_COUNT};
    std::uint64_t m_generation = 1;
    std::uint64_t m_nextSend = 0;
    std::map<std::uint64_t, TaskSource<ResponsePtr>> m_inFlight;
};

} // namespace Core
