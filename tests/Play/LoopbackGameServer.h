#pragma once
/// A game server on the loopback address for the play tests of an online
/// client: it signs every player in, answers the inventory fetch with an
/// empty inventory (a new player), every other request with success, and
/// counts the requests by endpoint. Its status file lets every request in; a
/// test can refuse the logins to put the client in front of an alert during
/// the connection job.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace httplib
{
class Server;
}

namespace Testing
{

class LoopbackListener;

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
    std::string m_held;
    std::condition_variable m_released;
    std::atomic<bool> m_refuseLogins{false};
    std::atomic<bool> m_garbleLogins{false};
};

} // namespace Testing
