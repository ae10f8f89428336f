/*
 * Turns the JSON text into status records by server id and redirect lists by platform, and looks
 * servers up in the result. Parsing is lenient below the root: a section or entry of the wrong
 * shape is passed over, while text that is not JSON, or whose root is not an object, throws.
 */
#include "ClientLib/Connection/ServerStatus.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Core
{

namespace
{
using Json = nlohmann::ordered_json;

// A missing member, or one that is not a boolean, reads as false and so as closed: the string
// "true" does not open a server.
bool Flag(const Json& record, const char* member)
{
    const auto found = record.find(member);
    return found != record.end() && found->is_boolean() && found->get<bool>();
}
} // namespace

ServerConnection ServerConnection::Parse(std::string_view text)
{
    const Json root = Json::parse(text);
    if (!root.is_object())
    {
        throw std::runtime_error("the server status is not a JSON object");
    }
    ServerConnection connection;
    if (const auto status = root.find("serverStatus"); status != root.end() && status->is_object())
    {
        for (const auto& [id, record] : status->items())
        {
            if (!record.is_object())
            {
                continue;
            }
            ServerStatusDTO dto;
            dto.allowConnection = Flag(record, "allowConnection");
            dto.allowRequests = Flag(record, "allowRequests");
            if (const auto message = record.find("messageLocId"); message != record.end() && message->is_string())
            {
                dto.messageLocId = message->get<std::string>();
            }
            connection.serverStatus.emplace(id, std::move(dto));
        }
    }
    if (const auto redirect = root.find("serverRedirect"); redirect != root.end() && redirect->is_object())
    {
        for (const auto& [platform, builds] : redirect->items())
        {
            if (!builds.is_object())
            {
                continue;
            }
            // The platform gets its entry here, even when none of its builds turns out usable.
            auto& list = connection.serverRedirect[platform];
            for (const auto& [server, build] : builds.items())
            {
                // A build of 120 is kept; 120.5 or "120" is skipped.
                if (build.is_number_integer())
                {
                    list.emplace_back(server, build.get<std::int64_t>());
                }
            }
        }
    }
    return connection;
}

const ServerStatusDTO* ServerConnection::Find(std::string_view serverId) const
{
    const auto found = serverStatus.find(serverId);
    // The pointer leads into the map, so it is valid only while this connection keeps the entry;
    // an unknown id gives null.
    return found == serverStatus.end() ? nullptr : &found->second;
}

} // namespace Core
