#pragma once
/// The road to the game server as every system sees it: send a request and get
/// its reply (or none), hear every request and reply, start a session, ask for
/// a soft restart. Failures of the transport never reach callers as errors:
/// they are logged and the caller gets none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "TypeModel/Messages/BaseRequestMessage.h"
#include "TypeModel/Messages/BaseResponseMessage.h"

namespace Core
{

class LoginResponse;

using RequestPtr = std::shared_ptr<BaseRequestMessage>;
using ResponsePtr = std::shared_ptr<BaseResponseMessage>;

/// The player id of a record that has been reset: no player until the next load.
inline constexpr std::int64_t MISSING_PLAYER_ID = 2147483647;

/// What the connection knows for the running process; nothing of it is stored.
class IConnectionSessionData
{
    QUARRIN_SYSTEM_NAME(IConnectionSessionData, "Core.IConnectionSessionData")

public:
    virtual ~IConnectionSessionData() = default;

    ObservedVariable<std::string> serverAddress;
    ObservedVariable<std::int32_t> buildVersion{0};
    /// The latest reply that demanded a content or build version.
    ResponsePtr latestGameVersionResponseFromServer;
    std::shared_ptr<LoginResponse> loginResponse;

    /// The larger content version of the kept reply; false with 0 when none is kept.
    bool GetServerGameDataVersion(std::int32_t& version) const;
};

/// The session record the connection creates. A soft restart keeps all of it: the address, the build number and
/// the kept replies outlive the session they came in.
class InternalConnectionSessionData final : public IConnectionSessionData
{
    QUARRIN_SYSTEM_NAME(InternalConnectionSessionData, "Core.InternalConnectionSessionData")

public:
    void Reset() {}
};

/// The player the connection speaks for. The stored form keeps it across runs.
class IConnectionStorageData
{
    QUARRIN_SYSTEM_NAME(IConnectionStorageData, "Core.IConnectionStorageData")

public:
    virtual ~IConnectionStorageData() = default;

    std::vector<RequestPtr> requestQueue;
    ObservedVariable<std::int32_t> requestQueueCount{0};
    ObservedVariable<std::int64_t> userId{0};
    /// Never logged: records mask it, and this record is not a logged record.
    ObservedVariable<std::string> sessionToken;
    /// Whether a token is known at all, even an empty one: false on a fresh or reset record, true once a
    /// player was read back or a session started with a token. Requests carry field 4 only when it is true.
    bool sessionTokenKnown = false;
    ObservedVariable<std::string> userName{"Offline"};

    bool HasUserId() const { return userId.Value() != MISSING_PLAYER_ID; }
    /// Forgets what is stored of the player; nothing to forget in memory alone.
    virtual void ClearSavedData() {}
    void Reset();
};

/// The player record held in memory only; the connection creates its stored form.
class InternalConnectionStorageData : public IConnectionStorageData
{
    QUARRIN_SYSTEM_NAME(InternalConnectionStorageData, "Core.InternalConnectionStorageData")
};

class IConnectionManager
{
    QUARRIN_SYSTEM_NAME(IConnectionManager, "Core.IConnectionManager")

public:
    virtual ~IConnectionManager() = default;

    /// Raised on the main thread when a send starts, before anything is stamped.
    ActionSet<RequestPtr> onServerRequest;
    /// Raised on the main thread with the reply, or none when it could not be read, once an HTTP exchange ended
    /// well; not after a network or HTTP failure.
    ActionSet<ResponsePtr> onServerResponse;
    /// Raised before `onServerResponse` when the reply is an error reply.
    ActionSet<ResponsePtr> onServerErrorResponse;
    /// Raised on the calling thread by `ResetGame`; whoever restarts the client listens.
    ActionSet<ResetSettings> askedToResetGame;

    /// The sends in flight.
    ObservedVariable<std::int32_t> pendingRequestCount{0};

    virtual Task<ResponsePtr> SendRequest(RequestPtr request) = 0;
    virtual void StartSession(std::int64_t userId, const std::string& sessionToken) = 0;
    virtual void Disconnect() {}
    virtual void ResetGame(ResetSettings flags) = 0;

    virtual IConnectionSessionData& sessionData() = 0;
    virtual IConnectionStorageData& storageData() = 0;
};

} // namespace Core
