#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "CoreLib/Text/StringId.h"
#include "Play/PlayClient.h"
#include "Support/ChildPrograms.h"
#include "Support/TempFolder.h"

extern char** environ;

namespace
{

using Testing::PlayClient;

constexpr int KILLS = 6;
/// The portal keeper's first scroll, which the player buys, and how many of it the player holds at most: a new
/// player's coins pay for them with some left.
constexpr std::size_t GOOD = 0;
constexpr std::int64_t SCROLLS = 12;
/// The child program the trial starts and kills.
constexpr const char* PLAYER = "kill-trial-player";

/// The player the trial kills: it walks the first walk when the player has not, then buys scrolls until it holds
/// its fill, and waits to be killed. Its one argument is the data folder. It exits (which the trial reports) only
/// when it cannot play: its start or a purchase fails.
int PlayUntilKilled(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
    {
        return 2;
    }
    // A trial that ends early, killed by its time limit, takes its player with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    PlayClient client(arguments.front());
    if (!client.BootToVillage())
    {
        return 1;
    }
    while (client.Amount("Scroll", "MossyHollow") < SCROLLS)
    {
        if (!client.BuyScroll(GOOD))
        {
            return 1;
        }
    }
    for (;;)
    {
        client.Frames(60);
    }
}

const Testing::ChildProgramRegistration PLAYER_PROGRAM(PLAYER, PlayUntilKilled);

/// Starts this program's player on `data`; its output goes nowhere.
pid_t StartPlayer(const std::filesystem::path& data)
{
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string option(Testing::CHILD_PROGRAM_OPTION);
    std::string name = PLAYER;
    std::string folder = data.string();
    char* argv[] = {program.data(), option.data(), name.data(), folder.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

} // namespace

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
