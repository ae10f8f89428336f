#pragma once
/// The addresses and keys that belong to one installation rather than to the
/// code: where the game servers, the status file, the connectivity probe and
/// the store page are, and the keys of outside services. Nothing is built in;
/// every value is empty until the settings file names it.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace Platform
{

/// A settings file that cannot be read as settings; the text says where and why.
class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Settings
{
    /// The game server of each environment ("prod", "staging", "dev"), without a trailing "/"; "eval" is the
    /// staging server.
    std::map<std::string, std::string, std::less<>> serverAddresses;
    std::string statusFileAddress;
    std::string connectivityProbeAddress;
    std::string storePageAddress;
    /// The privacy policy that the older options page opens.
    std::string privacyPolicyAddress;
    /// Keys of outside services by service name.
    std::map<std::string, std::string, std::less<>> serviceKeys;
    /// The code that unlocks the developer widgets; while it is empty no code is accepted.
    std::string debugCode;
    /// The key of the encryption self-test, as 64 hexadecimal digits.
    std::string encryptionTestKey;
    /// Whether a new player is guided by the tutorials; scripted runs that drive the game themselves turn it off.
    bool tutorials = true;

    /// The address of `serverId`, empty when the settings do not name it.
    std::string ServerAddress(std::string_view serverId) const;

    /// Reads the settings from JSON text. Unknown members are ignored; a member of the wrong kind, or text that is not
    /// a JSON object, throws `SettingsError` naming `origin`.
    static Settings Parse(std::string_view text, std::string_view origin = "settings");
    /// Reads `file`; a missing file gives empty settings, an unreadable or malformed one throws `SettingsError`.
    static Settings Load(const std::filesystem::path& file);
};

} // namespace Platform
