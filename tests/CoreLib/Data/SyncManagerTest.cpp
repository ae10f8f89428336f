#include "CoreLib/Data/SyncManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SyncManagerTest, WritesLinesToThePlayersFile)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrin-sync-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Core::SyncManager log((folder / "ClientSyncLogs").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(log.OutputPath(), (folder / "ClientSyncLogs").string() + "_0.txt");

    log.Log("before login");
    log.SetPlayerIdSource([] { return std::int64_t{42}; });
    auto data = std::make_shared<Core::ValueMap>();
    (*data)["gold"] = 5;
    log.Log("after", Core::Value(data));

    EXPECT_EQ(ReadAll((folder / "ClientSyncLogs_0.txt").string()), "before login\n");
    EXPECT_EQ(ReadAll((folder / "ClientSyncLogs_42.txt").string()), "after\t{\n  \"gold\": 5\n}\n");
    std::filesystem::remove_all(folder);
}

TEST(SyncManagerTest, AnEmptyPathCreatesNothingAndKeepsNoDebuggables)
{
    const auto before = std::filesystem::current_path();
    Core::SyncManager log("");
    log.SetDebuggables({nullptr});
    EXPECT_TRUE(log.DebuggableSystems().empty());
    EXPECT_EQ(std::filesystem::current_path(), before);
}

} // namespace
