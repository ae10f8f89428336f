#include "Platform/Folders/Folders.h"

#include <cstdlib>

namespace Platform
{

namespace
{
constexpr const char* APP_FOLDER = "quarrin";

std::filesystem::path Base(const char* variable, const char* homeRelative)
{
    // An empty or relative value is ignored, as the convention asks.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0' && std::filesystem::path(value).is_absolute())
    {
        return value;
    }
    const char* home = std::getenv("HOME");
    const std::filesystem::path homeFolder = home != nullptr && home[0] != '\0' ? home : ".";
    return homeFolder / homeRelative;
}
} // namespace

std::filesystem::path ConfigFolder()
{
    return Base("XDG_CONFIG_HOME", ".config") / APP_FOLDER;
}

std::filesystem::path DataFolder()
{
    return Base("XDG_DATA_HOME", ".local/share") / APP_FOLDER;
}

std::filesystem::path OfflineDataFolder()
{
    return DataFolder() / "offline";
}

std::filesystem::path SettingsFile()
{
    return ConfigFolder() / "settings.json";
}

std::filesystem::path PreferencesFile(const std::filesystem::path& dataFolder)
{
    return dataFolder / "preferences.json";
}

} // namespace Platform
