/*
 * Tests the sync log by writing lines to a temporary folder and reading the files back. The file
 * name carries the player id, and attached data is written after the message as indented JSON. The
 * other tests cover masked fields, objects without a field table, and a log with an empty path.
 */
#include "CoreLib/Data/SyncManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "CoreLib/Fields/FieldTable.h"

namespace
{

struct SignIn : Core::Record
{
    QUARRIN_RECORD(SignIn)
    Core::RecordText user;
    Core::RecordText token;
};

// The SECRET flag on token is what keeps its value out of the log; user has no flag and is written
// as it is.
QUARRIN_DEFINE_RECORD(SignIn, "Test.SignIn", void,
                      {Core::Fields::Field<&SignIn::user>("user", 1),
                       Core::Fields::Field<&SignIn::token>("token", 2, Core::Fields::SECRET)})

struct Untabled : Core::Object
{
};

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened yields an empty string, so a missing log shows up as a failed
    // comparison.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SyncManagerTest, WritesLinesToThePlayersFile)
{
    // The process id keeps parallel runs out of each other's folder, and the removal below clears
    // anything left from an earlier run.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrin-sync-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Core::SyncManager log((folder / "ClientSyncLogs").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // No id source is set yet, so the player id counts as 0.
    EXPECT_EQ(log.OutputPath(), (folder / "ClientSyncLogs").string() + "_0.txt");

    log.Log("before login");
    // From here lines go to the file for player 42, while the line already written stays in the
    // file for 0.
    log.SetPlayerIdSource([] { return std::int64_t{42}; });
    auto data = std::make_shared<Core::ValueMap>();
    (*data)["gold"] = 5;
    log.Log("after", Core::Value(data));

    // The log is still alive here, so Log must have written its line out by the time it returns.
    EXPECT_EQ(ReadAll((folder / "ClientSyncLogs_0.txt").string()), "before login\n");
    EXPECT_EQ(ReadAll((folder / "ClientSyncLogs_42.txt").string()), "after\t{\n  \"gold\": 5\n}\n");
    std::filesystem::remove_all(folder);
}

// The sync log goes up with the other logs: a secret never reaches it, and a value it cannot write as a
// record still leaves its line.
TEST(SyncManagerTest, MasksSecretsAndNamesObjectsWithoutATable)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrin-sync-secret-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Core::SyncManager log((folder / "Sync").string());
    auto signIn = std::make_shared<SignIn>();
    signIn->user = std::string("ann");
    signIn->token = std::string("marker-token-7f3a");
    auto data = std::make_shared<Core::ValueList>();
    data->push_back(Core::Value(signIn));
    data->push_back(Core::Value(std::make_shared<Untabled>()));
    log.Log("request", Core::Value(data));

    const std::string text = ReadAll((folder / "Sync_0.txt").string());
    // An empty file would pass this check as well; the two that follow prove that the record and
    // the object's type name were really written.
    EXPECT_EQ(text.find("marker-token-7f3a"), std::string::npos) << text;
    EXPECT_NE(text.find("\"user\": \"ann\""), std::string::npos) << text;
    EXPECT_NE(text.find("Untabled"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}

TEST(SyncManagerTest, AnEmptyPathCreatesNothingAndKeepsNoDebuggables)
{
    const auto before = std::filesystem::current_path();
    Core::SyncManager log("");
    // With an empty path the list is dropped, so its null entry is not kept either.
    log.SetDebuggables({nullptr});
    EXPECT_TRUE(log.DebuggableSystems().empty());
    EXPECT_EQ(std::filesystem::current_path(), before);
}

} // namespace
