#pragma once
/// The server-status file: per server id whether logins and requests are let
/// through and which message the player should see, and per platform the build
/// numbers that move a build to another server.
///
/// The status outcome handed to the request road is always a record, even when
/// the file cannot be had: either the permissive default or the record of a
/// failed download, which closes everything and names "INTERNAL_ERROR".

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Core
{

struct ServerStatusDTO
{
    bool allowConnection = false;
    bool allowRequests = false;
    /// Text id of a message for the player; empty shows nothing.
    std::string messageLocId;

    bool HasMessage() const { return !messageLocId.empty(); }

    static ServerStatusDTO Permissive() { return {true, true, {}}; }
    static ServerStatusDTO DownloadFailure() { return {false, false, "INTERNAL_ERROR"}; }
};

/// What the game's own connection data is made of: the server chosen for this build and its address.
struct ConnectionSetting
{
    bool debugOffline = false;
    std::string serverID;
    std::string serverAddress;
};

struct ServerConnection
{
    std::map<std::string, ServerStatusDTO, std::less<>> serverStatus;
    /// Per platform name, the (server id, build number) pairs in file order.
    std::map<std::string, std::vector<std::pair<std::string, std::int64_t>>, std::less<>> serverRedirect;

    /// Reads the JSON text of the file; throws std::runtime_error when it is not a status file.
    static ServerConnection Parse(std::string_view text);

    const ServerStatusDTO* Find(std::string_view serverId) const;
};

} // namespace Core
