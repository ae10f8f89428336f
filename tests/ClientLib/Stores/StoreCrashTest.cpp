#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/EngineInventoryStorage.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "Support/TempFolder.h"

extern char** environ;

namespace
{

constexpr std::int64_t PLAYER = 42;
constexpr int KILLS = 200;

// Starts the saver and waits until it says it is saving; -1 when it could not be started or never said so.
pid_t StartSaving(const std::filesystem::path& folder)
{
    std::string program = QUARRIN_SAVE_LOOP_PROGRAM;
    std::string argument = folder.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    int channel[2];
    if (::pipe(channel) != 0)
    {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    char said[8] = {};
    pollfd ready{channel[0], POLLIN, 0};
    // Long enough for a build with sanitizers to start up and write 200 rows.
    const bool saving = spawned == 0 && ::poll(&ready, 1, 60'000) == 1 && ::read(channel[0], said, 7) > 0;
    ::close(channel[0]);
    if (spawned == 0 && !saving)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return saving ? child : -1;
}

} // namespace

// The moments are real time by nature: the point is to land anywhere inside the library's writes.
TEST(StoreCrashTest, AProcessKilledWhileSavingLeavesOneWholeGeneration)
{
    Testing::TempFolder folder;
    const std::filesystem::path file = Core::DBUtils::DatabasePath(folder.Path(), "local.db");
    std::mt19937 moments(20261228);
    std::uniform_int_distribution<int> microseconds(500, 20000);
    std::int64_t lastGeneration = 0;

    for (int kill = 0; kill < KILLS; ++kill)
    {
        SCOPED_TRACE(kill);
        const pid_t child = StartSaving(folder.Path());
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(moments)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped on its own with " << WEXITSTATUS(status);
        // Opening the store rolls back whatever the killed writer left half done.
        Core::EngineInventoryStorage storage(folder.Path());
        ASSERT_NO_THROW(storage.Load());
        const Core::InventoryRows rows = storage.Retrieve(PLAYER);
        storage.Reset();
        ASSERT_EQ(Testing::IntegrityOf(file), "ok");
        ASSERT_EQ(rows.size(), 200u);
        const std::int64_t generation = rows.front()->value;
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            ASSERT_EQ(rows[i]->value, generation);
            ASSERT_EQ(rows[i]->id, rows.front()->id + static_cast<std::int64_t>(i));
        }
        // What was committed stays committed.
        ASSERT_GE(generation, lastGeneration);
        lastGeneration = generation;
    }
    // Every saver saved at least once before it was killed.
    EXPECT_GE(lastGeneration, KILLS);
}
