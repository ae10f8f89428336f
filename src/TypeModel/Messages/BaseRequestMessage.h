#pragma once
/// The root of every request to the game server. A request travels as this
/// root's message: the request's own fields as a sub-message under the include
/// tag of its class, then the header that every request shares.
///
/// `messageType` always holds the full dotted name of the request's class (as
/// the server knows it), whatever namespace the class has here: each request
/// class derives from Request<Self>, which sets it from the class's table.

#include <cstdint>
#include <string>
#include <string_view>

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

enum class RequestAuthorizationType : std::int32_t
{
    OnlineOnly = 0,
    OfflineCapable = 1,
    OfflineAvailable = 2,
};

/// The endpoint a request class declares. An empty path means "api/main/" and the class's
/// short name without "Request"; a class that declares nothing goes to "api/main". The
/// authorization type and the cacheable mark travel with the class for the server's sake;
/// the client sends by the path alone.
struct NetworkRequestAttribute
{
    constexpr NetworkRequestAttribute(std::string_view path, RequestAuthorizationType authorization, bool cache)
        : apiPath(path), authorizationType(authorization), cacheable(cache)
    {
    }
    constexpr NetworkRequestAttribute(std::string_view path, RequestAuthorizationType authorization)
        : NetworkRequestAttribute(path, authorization, true)
    {
    }
    /// No path: the request goes to the path made from its class name.
    constexpr explicit NetworkRequestAttribute(RequestAuthorizationType authorization)
        : NetworkRequestAttribute({}, authorization, true)
    {
    }

    std::string_view apiPath;
    RequestAuthorizationType authorizationType = RequestAuthorizationType::OnlineOnly;
    bool cacheable = true;
};

class BaseRequestMessage : public Record
{
    QUARRIN_RECORD(BaseRequestMessage)

public:
    BaseRequestMessage();

    /// The declaration of the request's own class, or null when it declares none.
    virtual const NetworkRequestAttribute* GetNetworkRequestAttribute() const { return nullptr; }

    /// The path below the server address: the declared path; for a declaration without one,
    /// "api/main/" and the class's short name with every "Request" removed; "api/main" for a
    /// class that declares nothing.
    std::string EndpointPath() const;

    RecordText messageType;
    /// Never set by the client; it keeps the smallest date-time, which is still written.
    DateTime serverTimestamp;
    std::int64_t userId = 0;
    /// Masked wherever records are logged.
    RecordText sessionToken;
    std::int32_t gameBuildVersion = 0;
    std::int32_t gameDataVersion = 0;
};

/// The base of each request class: sets `messageType` to the class's external name.
template <typename Self>
class Request : public BaseRequestMessage
{
public:
    Request() { messageType = std::string(Self::StaticType().name); }

    const NetworkRequestAttribute* GetNetworkRequestAttribute() const override { return &Self::NETWORK_REQUEST; }
};

} // namespace Core
