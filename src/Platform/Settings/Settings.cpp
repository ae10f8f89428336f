/*
 * Turns a JSON settings text into a Settings value, checking the kind of each member before taking
 * it. Load reads the file whole and hands it to Parse, which fills the fields through two helpers,
 * one for single texts and one for maps of texts. Wrong input ends in a SettingsError whose
 * message starts with the origin, which is the file path when the text came through Load.
 */
#include "Platform/Settings/Settings.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform
{

namespace
{
using Json = nlohmann::json;

// Absent and null members both give an empty text. The kind is checked before get, so a number or
// a list raises SettingsError rather than the JSON library's own exception.
std::string Text(const Json& root, const char* member, std::string_view origin)
{
    const auto found = root.find(member);
    if (found == root.end() || found->is_null())
    {
        return {};
    }
    if (!found->is_string())
    {
        throw SettingsError(fmt::format("{}: \"{}\" must be a text", origin, member));
    }
    return found->get<std::string>();
}

std::map<std::string, std::string, std::less<>> Texts(const Json& root, const char* member, std::string_view origin)
{
    std::map<std::string, std::string, std::less<>> values;
    const auto found = root.find(member);
    if (found == root.end() || found->is_null())
    {
        return values;
    }
    if (!found->is_object())
    {
        throw SettingsError(fmt::format("{}: \"{}\" must be an object of texts", origin, member));
    }
    for (const auto& [key, value] : found->items())
    {
        // One value that is not a text rejects the whole map, and the message names its key.
        // Unlike a null member, a null value inside the map is refused.
        if (!value.is_string())
        {
            throw SettingsError(fmt::format("{}: \"{}\" in \"{}\" must be a text", origin, key, member));
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
}
} // namespace

std::string Settings::ServerAddress(std::string_view serverId) const
{
    const auto found = serverAddresses.find(serverId);
    return found == serverAddresses.end() ? std::string() : found->second;
}

Settings Settings::Parse(std::string_view text, std::string_view origin)
{
    Json root;
    try
    {
        root = Json::parse(text);
    }
    catch (const Json::parse_error& error)
    {
        throw SettingsError(fmt::format("{}: not valid JSON ({})", origin, error.what()));
    }
    if (!root.is_object())
    {
        throw SettingsError(fmt::format("{}: the settings must be a JSON object", origin));
    }
    Settings settings;
    settings.serverAddresses = Texts(root, "serverAddresses", origin);
    // Every trailing slash goes, not just one: "host//" becomes "host", and a lone "/" becomes
    // empty, which ServerAddress reports just like a server that is not named.
    for (auto& [id, address] : settings.serverAddresses)
    {
        while (!address.empty() && address.back() == '/')
        {
            address.pop_back();
        }
    }
    settings.statusFileAddress = Text(root, "statusFileAddress", origin);
    settings.connectivityProbeAddress = Text(root, "connectivityProbeAddress", origin);
    settings.storePageAddress = Text(root, "storePageAddress", origin);
    settings.privacyPolicyAddress = Text(root, "privacyPolicyAddress", origin);
    settings.serviceKeys = Texts(root, "serviceKeys", origin);
    settings.debugCode = Text(root, "debugCode", origin);
    settings.encryptionTestKey = Text(root, "encryptionTestKey", origin);
    // The field starts as true, so an absent or null member must leave it alone instead of writing
    // false.
    if (const auto found = root.find("tutorials"); found != root.end() && !found->is_null())
    {
        if (!found->is_boolean())
        {
            throw SettingsError(fmt::format("{}: \"tutorials\" must be true or false", origin));
        }
        settings.tutorials = found->get<bool>();
    }
    return settings;
}

Settings Settings::Load(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
    {
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        throw SettingsError(fmt::format("{}: cannot be read", file.string()));
    }
    std::ostringstream text;
    // An empty file gives an empty text, which Parse refuses as invalid JSON, while a missing file
    // has already returned the defaults.
    text << stream.rdbuf();
    return Parse(text.str(), file.string());
}

} // namespace Platform
