#include "Play/LoopbackGameServer.h"

#include <httplib.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Support/LoopbackListener.h"
#include "TypeModel/Messages/BaseRequestMessage.h"
#include "TypeModel/Messages/Responses.h"

namespace Testing
{

namespace
{
/// A reply as the server writes it: with the content version the pack was built with.
std::string Bytes(Core::BaseResponseMessage&& reply)
{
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
                const auto sent = Core::ProtobufSerializer::Deserialize<Core::BaseRequestMessage>(
                    std::span(reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size()));
                std::unique_lock guard(m_mutex);
                ++m_counts[request.path];
                m_buildVersions.insert(sent != nullptr ? sent->gameBuildVersion : -1);
                m_released.wait(guard, [&] { return m_held != request.path; });
            }
            if (request.path == "/api/account/login")
            {
                if (m_garbleLogins)
                {
                    response.set_content(std::string("\xff\xff\xff\x0f not a reply", 16), "application/x-protobuf");
                    return;
                }
                if (m_refuseLogins)
                {
                    response.set_content(Bytes(Core::ErrorResponse(Core::ErrorCodes::SYNC_ERROR, "start again", true)),
                                         "application/x-protobuf");
                    return;
                }
                Core::LoginResponse login;
                login.assignedUserId = PLAYER_ID;
                login.sessionToken = std::string("loopback-session");
                response.set_content(Bytes(std::move(login)), "application/x-protobuf");
                return;
            }
            if (request.path == "/api/main/GetInventory")
            {
                response.set_content(Bytes(Shared::NetMessages::GetInventoryResponse()), "application/x-protobuf");
                return;
            }
            response.set_content(Bytes(Core::SuccessResponse()), "application/x-protobuf");
        });
    m_server->Get("/status_v2.json",
                  [](const httplib::Request&, httplib::Response& response)
                  {
                      response.set_content(
                          R"({"serverStatus": {"prod": {"allowConnection": true, "allowRequests": true}},
                                               "serverRedirect": {"Linux": {"prod": 0}}})",
                          "application/json");
                  });
    const int port = m_server->bind_to_any_port("127.0.0.1");
    m_address = "http://127.0.0.1:" + std::to_string(port);
    // The socket listens from the bind on: a client that connects before the thread accepts waits in its queue.
    m_listener = std::make_unique<LoopbackListener>(*m_server);
}

LoopbackGameServer::~LoopbackGameServer()
{
    // Held handlers end before the server stops, and the server stops before what they lock goes.
    ReleaseReplies();
    m_listener.reset();
}

void LoopbackGameServer::HoldReplies(const std::string& path)
{
    const std::scoped_lock guard(m_mutex);
    m_held = path;
}

void LoopbackGameServer::ReleaseReplies()
{
    {
        const std::scoped_lock guard(m_mutex);
        m_held.clear();
    }
    m_released.notify_all();
}

int LoopbackGameServer::Count(const std::string& path) const
{
    const std::scoped_lock guard(m_mutex);
    const auto found = m_counts.find(path);
    return found != m_counts.end() ? found->second : 0;
}

std::map<std::string, int> LoopbackGameServer::Counts() const
{
    const std::scoped_lock guard(m_mutex);
    return m_counts;
}

std::set<std::int32_t> LoopbackGameServer::BuildVersions() const
{
    const std::scoped_lock guard(m_mutex);
    return m_buildVersions;
}

} // namespace Testing
