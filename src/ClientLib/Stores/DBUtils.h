#pragma once
/// The names of the device's database files and tables, which live in the
/// folder "LocalData" of a data folder (the online one, or offline play's own).

#include <filesystem>
#include <string_view>

namespace Core::DBUtils
{

inline constexpr std::string_view DB_DIRECTORY_NAME = "LocalData";
inline constexpr std::string_view LOCAL_DB_NAME = "local.db";
inline constexpr std::string_view TUTORIAL_DB_NAME = "tutorial_progress.db";
inline constexpr std::string_view LEADERBOARDS_DB_NAME = "leaderboards.db";
inline constexpr std::string_view BLOB_DB_NAME = "blob.db";
inline constexpr std::string_view CONNECTION_DB_NAME = "connection.db";
/// The name set aside for a readable copy of a store; no store writes one.
inline constexpr std::string_view HUMAN_READABLE_DB_NAME = "humanReadable.db";
inline constexpr std::string_view INVENTORY_TABLE = "Inventory";
inline constexpr std::string_view TUTORIAL_PROGRESS_TABLE = "TutorialProgress";

inline std::filesystem::path DirectoryPath(const std::filesystem::path& dataFolder)
{
    return dataFolder / DB_DIRECTORY_NAME;
}

inline std::filesystem::path DatabasePath(const std::filesystem::path& dataFolder, std::string_view databaseName)
{
    return DirectoryPath(dataFolder) / databaseName;
}

inline std::filesystem::path LocalDbPath(const std::filesystem::path& dataFolder)
{
    return DatabasePath(dataFolder, LOCAL_DB_NAME);
}

inline std::filesystem::path LeaderboardsDbPath(const std::filesystem::path& dataFolder)
{
    return DatabasePath(dataFolder, LEADERBOARDS_DB_NAME);
}

} // namespace Core::DBUtils
