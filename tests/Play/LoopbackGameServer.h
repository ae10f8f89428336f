#pragma once
/// A game server on the loopback address for the play tests of an online
/// client: it signs every player in, answers the inventory fetch with an
/// empty inventory (a new player), each request that has a reply class of its
/// own with that reply (empty), every other request with success, and keeps
/// what each request carried in its header. Its status file lets every
/// request in; a test can refuse the logins to put the client in front of an
/// alert during the connection job.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace httplib
{
class Server;
}

namespace Testing
{

class LoopbackListener;

/// One request as it arrived: its endpoint, the class it decoded as, and its header as the wire carried it.
struct ReceivedRequest
{
    std::string path;
    /// The full name of the class the body decoded as; empty when it could not be read.
    std::string className;
    /// The numbers of the root's header fields (1 to 6) present on the wire, in the order they came.
    std::vector<int> headerFields;
    std::string messageType;
    std::int64_t userId = 0;
    std::string sessionToken;
    std::int32_t gameBuildVersion = 0;
    std::int32_t gameDataVersion = 0;
};

class LoopbackGameServer
{
public:
    static constexpr std::int64_t PLAYER_ID = 4242;
    /// The content version every reply names: the bundled pack's, so nothing is downloaded.
    static constexpr std::int32_t CONTENT_VERSION = 1;

    LoopbackGameServer();
    ~LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    /// "http://127.0.0.1:<port>".
    const std::string& Address() const { return m_address; }
    /// Requests received so far by path ("/api/main/GetInventory").
    int Count(const std::string& path) const;
    std::map<std::string, int> Counts() const;
    /// The build numbers that the requests received so far carried, each once; a request that cannot be read
    /// counts as build -1.
    std::set<std::int32_t> BuildVersions() const;
    /// Every request received so far, in the order they arrived.
    std::vector<ReceivedRequest> Received() const;
    /// The session token that the login hands out.
    static constexpr const char* SESSION_TOKEN = "loopback-session";
    /// "<address>/status_v2.json": the server-status file, open to this build's platform.
    std::string StatusFileAddress() const { return m_address + "/status_v2.json"; }
    /// While set, logins are answered with a sync error that asks the client to start again, so the connection
    /// job shows the error alert whose button restarts.
    void RefuseLogins(bool refuse) { m_refuseLogins = refuse; }
    /// While set, logins are answered with bytes that are no reply at all.
    void GarbleLogins(bool garble) { m_garbleLogins = garble; }
    /// While held, requests to `path` are counted when they arrive and answered only once `ReleaseReplies` (or
    /// the server's end) lets them go: a reply that is still on its way.
    void HoldReplies(const std::string& path);
    void ReleaseReplies();

private:
    std::unique_ptr<httplib::Server> m_server;
    std::unique_ptr<LoopbackListener> m_listener;
    std::string m_address;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_counts;
    std::set<std::int32_t> m_buildVersions;
    std::vector<ReceivedRequest> m_received;
    std::string m_held;
    std::condition_variable m_released;
    std::atomic<bool> m_refuseLogins{false};
    std::atomic<bool> m_garbleLogins{false};
};

} // namespace Testing
