/*
 * Derives the client's folders and file names from environment variables, and looks after what is
 * stored there. The path functions build paths and create nothing on disk, so callers must make
 * the folders themselves. SetAsideDamaged and WipeClientData do change the disk, and answer with
 * an empty path or false when they could not do their work.
 */
#include "Platform/Folders/Folders.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Platform
{

namespace
{
constexpr const char* APP_FOLDER = "quarrin";

// Picks the folder named by the variable, else a fixed place below the home folder. With
// XDG_DATA_HOME set to "data", which is relative, and HOME set to "/home/x", the answer is
// "/home/x/.local/share".
std::filesystem::path Base(const char* variable, const char* homeRelative)
{
    // An empty or relative value is ignored, as the convention asks.
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0' && std::filesystem::path(value).is_absolute())
    {
        return value;
    }
    const char* home = std::getenv("HOME");
    // Without a usable HOME the path starts at ".", so it depends on the working directory.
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

std::filesystem::path SetAsideDamaged(const std::filesystem::path& file, std::string_view mark)
{
    static constexpr std::array<std::string_view, 3> JOURNALS = {"-journal", "-wal", "-shm"};
    constexpr int MAXIMUM_COPIES = 1000;
    std::error_code error;
    std::filesystem::path target;
    // Stops at the first free name; when all 1000 are taken, target stays empty and the file is
    // left where it is.
    for (int copy = 1; copy <= MAXIMUM_COPIES && target.empty(); ++copy)
    {
        const std::string suffix = "." + std::string(mark) + (copy == 1 ? "" : "-" + std::to_string(copy));
        std::filesystem::path candidate =
            file.parent_path() / (file.stem().string() + suffix + file.extension().string());
        // Looks at the link itself rather than its destination, so a dangling link counts as taken
        // and is not replaced by the rename.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
        {
            target = std::move(candidate);
        }
    }
    if (target.empty())
    {
        return {};
    }
    // The main file moves first: if that fails, the journals have not been touched and still lie
    // beside it.
    std::filesystem::rename(file, target, error);
    if (error)
    {
        return {};
    }
    for (const std::string_view journal : JOURNALS)
    {
        // Journal names extend the whole file name, so "local.db-wal" becomes
        // "local.damaged.db-wal" and still belongs to the moved database.
        const std::filesystem::path kept = file.string() + std::string(journal);
        if (std::filesystem::exists(std::filesystem::symlink_status(kept, error)))
        {
            std::filesystem::rename(kept, target.string() + std::string(journal), error);
        }
    }
    return target;
}

bool WipeClientData(const std::filesystem::path& dataFolder)
{
    // The entries the client makes in a data folder; offline play's folder holds the same again.
    static constexpr std::array<std::string_view, 6> OWN_FOLDERS = {"LocalData", "LoadingData", "Combat",
                                                                    "Secrets",   "Downloads",   "offline"};
    std::error_code error;
    // The link test is needed on its own because is_directory follows links and would accept a
    // link to a folder.
    if (dataFolder.empty() || std::filesystem::is_symlink(dataFolder, error) ||
        !std::filesystem::is_directory(dataFolder, error))
    {
        return false;
    }
    // Everything to remove is listed before the first removal, so the folder does not change while
    // it is being read.
    std::vector<std::filesystem::path> doomed;
    for (const std::string_view name : OWN_FOLDERS)
    {
        doomed.push_back(dataFolder / name);
    }
    doomed.push_back(PreferencesFile(dataFolder));
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".txt") && name.find("_debuglog_") != std::string::npos)
        {
            doomed.push_back(entry.path());
        }
    }
    // Saves the outcome of the listing before the removals reuse error. One failed removal makes
    // the answer false but does not stop the rest, and a path that does not exist is no error for
    // remove_all.
    bool wiped = !error;
    for (const auto& path : doomed)
    {
        // remove_all removes a link itself, never what it points at.
        std::filesystem::remove_all(path, error);
        wiped = wiped && !error;
    }
    return wiped;
}

} // namespace Platform
