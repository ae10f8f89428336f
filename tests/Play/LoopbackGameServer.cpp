/*
 * Answers a client's HTTP posts under /api/ on a loopback port and keeps a record of each. A body
 * is decoded, its record is stored under the mutex, a held path waits there, and then the reply is
 * chosen by path: login first, next a reply class of its own, else plain success. Handlers run
 * beside the test's thread, so the records and the held path share one mutex, and the two login
 * switches are atomic. Routes are set before the listener starts, and the destructor frees held
 * handlers before it ends the listener.
 */
#include "Play/LoopbackGameServer.h"

#include <memory>
#include <span>
#include <vector>

#include <httplib.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Support/LoopbackListener.h"
#include "TypeModel/Messages/BaseRequestMessage.h"
#include "TypeModel/Messages/Responses.h"

namespace Testing
{

namespace
{
using Bytes = std::span<const std::uint8_t>;

/// Reads a varint at `at`; false when the bytes end inside it.
bool ReadVarint(Bytes bytes, std::size_t& at, std::uint64_t& value)
{
    // Each byte gives seven bits, lowest group first, and a set top bit says that more follow:
    // 0x96 0x01 gives 22 + (1 << 7) = 150. Ten bytes without an end give false as well, since the
    // shift stays below 64.
    value = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7)
    {
        const std::uint8_t byte = bytes[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0)
        {
            return true;
        }
    }
    return false;
}

/// The numbers of the root's header fields (1 to 6) at the top level of a body, in wire order; the include that
/// holds the request itself and anything unreadable end or are passed over.
std::vector<int> HeaderFields(Bytes bytes)
{
    std::vector<int> fields;
    std::size_t at = 0;
    std::uint64_t key = 0;
    // A fixed-width skip below may step past the end of a cut body; the size check then ends the
    // walk before anything is read there.
    while (at < bytes.size() && ReadVarint(bytes, at, key))
    {
        // A key holds the field number above three bits of wire type: 0x12 is field 2 of type 2,
        // so a length follows and that many bytes are skipped unread. Fields inside a nested
        // message are therefore not taken for top-level ones.
        const auto number = static_cast<int>(key >> 3U);
        std::uint64_t skipped = 0;
        switch (key & 7U)
        {
        case 0:
            ReadVarint(bytes, at, skipped);
            break;
        case 1:
            at += 8;
            break;
        case 2:
            ReadVarint(bytes, at, skipped);
            at += skipped;
            break;
        case 5:
            at += 4;
            break;
        default:
            // The remaining wire types give no size to skip by, so the walk stops with the numbers
            // found so far, without the key that stopped it.
            return fields;
        }
        if (number >= 1 && number <= 6)
        {
            fields.push_back(number);
        }
    }
    return fields;
}

/// The reply the server gives a request that has a reply class of its own, empty; null for one that is answered
/// with success.
std::unique_ptr<Core::BaseResponseMessage> OwnReply(const std::string& path)
{
    using namespace Shared::NetMessages;
    if (path == "/api/main/GetInventory")
    {
        return std::make_unique<GetInventoryResponse>();
    }
    if (path == "/api/main/Sync")
    {
        return std::make_unique<SyncResponse>();
    }
    if (path == "/api/main/ExecuteDungeon")
    {
        return std::make_unique<ExecuteDungeonResponse>();
    }
    if (path == "/api/main/FetchBlobData")
    {
        return std::make_unique<FetchBlobDataResponse>();
    }
    if (path == "/api/main/GetUserInfo")
    {
        return std::make_unique<GetUserInfoResponse>();
    }
    if (path == "/api/main/FetchChallengeableUsers")
    {
        return std::make_unique<FetchChallengeableUsersResponse>();
    }
    if (path == "/api/main/LeaderboardParticipation")
    {
        return std::make_unique<LeaderboardParticipationResponse>();
    }
    if (path == "/api/main/LoadTutorialProgress")
    {
        return std::make_unique<LoadTutorialProgressResponse>();
    }
    if (path == "/api/main/SaveTutorialProgress")
    {
        return std::make_unique<SaveTutorialProgressResponse>();
    }
    return nullptr;
}

/// A reply as the server writes it: with the content version the pack was built with.
std::string Written(Core::BaseResponseMessage&& reply)
{
    // The garbled login does not pass through here and so names no version.
    reply.recommendedGameDataVersion = LoopbackGameServer::CONTENT_VERSION;
    const Core::Record& record = reply;
    const auto bytes = Core::ProtobufSerializer::Serialize(record);
    return {bytes->begin(), bytes->end()};
}
} // namespace

LoopbackGameServer::LoopbackGameServer() : m_server(std::make_unique<httplib::Server>())
{
    m_server->Post(
        R"(/api/.*)",
        [this](const httplib::Request& request, httplib::Response& response)
        {
            {
                const Bytes body(reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size());
                // A body that cannot be decoded gives null: its record then keeps just the path
                // and the header numbers, and the other fields stay at their defaults.
                const auto sent = Core::ProtobufSerializer::Deserialize<Core::BaseRequestMessage>(body);
                ReceivedRequest received;
                received.path = request.path;
                received.headerFields = HeaderFields(body);
                if (sent != nullptr)
                {
                    received.className = std::string(sent->Type().name);
                    received.messageType = sent->messageType.str();
                    received.userId = sent->userId;
                    received.sessionToken = sent->sessionToken.str();
                    received.gameBuildVersion = sent->gameBuildVersion;
                    received.gameDataVersion = sent->gameDataVersion;
                }
                // A unique_lock, because the wait below must give the mutex up: other handlers and
                // the test's own Count go on while this reply is held. The record is stored before
                // the wait, so a held request can already be counted. The block ends before the
                // reply is built, which leaves the mutex free.
                std::unique_lock guard(m_mutex);
                ++m_counts[request.path];
                m_buildVersions.insert(sent != nullptr ? sent->gameBuildVersion : -1);
                m_received.push_back(std::move(received));
                m_released.wait(guard, [&] { return m_held != request.path; });
            }
            if (request.path == "/api/account/login")
            {
                // Garbling is asked first and wins when both switches are set. Both come after the
                // counting, so a login that is turned down still shows in the counts.
                if (m_garbleLogins)
                {
                    response.set_content(std::string("\xff\xff\xff\x0f not a reply", 16), "application/x-protobuf");
                    return;
                }
                if (m_refuseLogins)
                {
                    response.set_content(
                        Written(Core::ErrorResponse(Core::ErrorCodes::SYNC_ERROR, "start again", true)),
                        "application/x-protobuf");
                    return;
                }
                Core::LoginResponse login;
                login.assignedUserId = PLAYER_ID;
                login.sessionToken = std::string(SESSION_TOKEN);
                response.set_content(Written(std::move(login)), "application/x-protobuf");
                return;
            }
            if (auto own = OwnReply(request.path))
            {
                response.set_content(Written(std::move(*own)), "application/x-protobuf");
                return;
            }
            response.set_content(Written(Core::SuccessResponse()), "application/x-protobuf");
        });
    // This route records nothing, so fetches of the status file do not appear in the counts.
    m_server->Get("/status_v2.json",
                  [](const httplib::Request&, httplib::Response& response)
                  {
                      response.set_content(
                          R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": true}},
                                               "serverRedirect": {"Linux": {"prod": 0}}})",
                          "application/json");
                  });
    // The system picks a free port, so servers of several tests do not collide; the address can be
    // written only once the port is known.
    const int port = m_server->bind_to_any_port("127.0.0.1");
    m_address = "http://127.0.0.1:" + std::to_string(port);
    // The socket listens from the bind on: a client that connects before the thread accepts waits in its queue.
    m_listener = std::make_unique<LoopbackListener>(*m_server);
}

LoopbackGameServer::~LoopbackGameServer()
{
    // Held handlers end before the server stops, and the server stops before what they lock goes.
    ReleaseReplies();
    // Members are destroyed in reverse order of declaration, so without this reset the mutex and
    // the records would go before the listener.
    m_listener.reset();
}

void LoopbackGameServer::HoldReplies(const std::string& path)
{
    const std::scoped_lock guard(m_mutex);
    // One path is held at a time: a second call replaces the first. Requests whose replies have
    // already gone out are not affected.
    m_held = path;
}

void LoopbackGameServer::ReleaseReplies()
{
    {
        const std::scoped_lock guard(m_mutex);
        m_held.clear();
    }
    // Several requests to the held path may be waiting, so all are woken; the mutex is free by
    // then, and they can take it at once.
    m_released.notify_all();
}

int LoopbackGameServer::Count(const std::string& path) const
{
    const std::scoped_lock guard(m_mutex);
    const auto found = m_counts.find(path);
    // The lookup does not add the path, so asking for one that was never requested gives 0 and
    // leaves Counts unchanged.
    return found != m_counts.end() ? found->second : 0;
}

std::map<std::string, int> LoopbackGameServer::Counts() const
{
    const std::scoped_lock guard(m_mutex);
    // A copy made under the lock, so the test can walk it while handlers go on writing.
    return m_counts;
}

std::set<std::int32_t> LoopbackGameServer::BuildVersions() const
{
    const std::scoped_lock guard(m_mutex);
    return m_buildVersions;
}

std::vector<ReceivedRequest> LoopbackGameServer::Received() const
{
    const std::scoped_lock guard(m_mutex);
    return m_received;
}

} // namespace Testing
