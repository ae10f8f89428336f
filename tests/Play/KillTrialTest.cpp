#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "CoreLib/Text/StringId.h"
#include "Play/PlayClient.h"
#include "Support/TempFolder.h"

extern char** environ;

namespace
{

using Testing::PlayClient;

/// The data folder of the player the kill trial starts; unset, the player's test does nothing.
constexpr const char* TRIAL_DATA = "QUARRIN_KILL_TRIAL_DATA";
constexpr int KILLS = 6;
/// The portal keeper's first scroll, which the player buys.
constexpr std::size_t GOOD = 0;

/// Starts this program's player test on `data`; its output goes nowhere.
pid_t StartPlayer(const std::filesystem::path& data)
{
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=KillTrialTest.APlayerWhoBuysUntilKilled";
    char* argv[] = {program.data(), filter.data(), nullptr};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        variables.emplace_back(*entry);
    }
    variables.push_back(std::string(TRIAL_DATA) + "=" + data.string());
    std::vector<char*> envp;
    for (std::string& variable : variables)
    {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

} // namespace

// Started only by the kill trial below: it walks the first walk when the player has not, then buys scrolls for as
// long as the market sells it one, and waits to be killed.
TEST(KillTrialTest, APlayerWhoBuysUntilKilled)
{
    const char* data = std::getenv(TRIAL_DATA);
    if (data == nullptr)
    {
        GTEST_SKIP() << "played only inside the kill trial";
    }
    PlayClient client(data);
    if (!client.BootToVillage())
    {
        return;
    }
    while (client.BuyScroll(GOOD))
    {
    }
    for (;;)
    {
        client.Frames(60);
    }
}

// The moments are real time by nature: a new player's client is killed wherever it happens to be, in its start,
// in the first walk, in a purchase or between two, and started again over what it left. Every store is sound after
// every kill, and the last start comes home to the village with no error logged and the new player's grant made
// once.
TEST(KillTrialTest, AClientKilledAtRandomMomentsOfPlayRestartsWithEveryStoreIntactAndNothingGrantedTwice)
{
    Testing::TempFolder data;
    const std::filesystem::path stores = Core::DBUtils::DirectoryPath(data / "offline");
    std::mt19937 moments(20261230);
    std::uniform_int_distribution<int> milliseconds(500, 15000);
    for (int kill = 0; kill < KILLS; ++kill)
    {
        SCOPED_TRACE(kill);
        const pid_t child = StartPlayer(data.Path());
        ASSERT_GT(child, 0);
        ::poll(nullptr, 0, milliseconds(moments));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped on its own with " << WEXITSTATUS(status);
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(stores, missing))
        {
            if (entry.path().extension() == ".db")
            {
                EXPECT_EQ(Testing::IntegrityOf(entry.path()), "ok") << entry.path();
            }
        }
    }

    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    EXPECT_GT(client.Amount("Currency", "Coins"), 0);
    Platform::SqliteConnection connection(stores / "local.db", Platform::SqliteConnection::Mode::Existing);
    Platform::SqliteStatement& counters = connection.Prepare("SELECT COUNT(*) FROM Inventory WHERE type = @type");
    counters.BindInt(0, Core::GetID("Internal"));
    ASSERT_TRUE(counters.Step());
    EXPECT_EQ(counters.ColumnInt(0), 1) << "the new player was made once";
}
