#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/EngineInventoryStorage.h"
#include "ClientLib/Stores/StoreFixture.h"
#include "Support/TempFolder.h"

extern char** environ;

namespace
{

constexpr std::int64_t PLAYER = 42;
constexpr int KILLS = 200;

pid_t StartSaving(const std::filesystem::path& folder)
{
    std::string program = QUARRIN_SAVE_LOOP_PROGRAM;
    std::string argument = folder.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    {
        return -1;
    }
    return child;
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
    int killedWithRows = 0;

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
        if (!std::filesystem::exists(file))
        {
            continue;
        }

        // Opening the store rolls back whatever the killed writer left half done.
        Core::EngineInventoryStorage storage(folder.Path());
        ASSERT_NO_THROW(storage.Load());
        const Core::InventoryRows rows = storage.Retrieve(PLAYER);
        storage.Reset();
        ASSERT_EQ(Testing::IntegrityOf(file), "ok");
        if (rows.empty())
        {
            continue;
        }
        ++killedWithRows;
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
    EXPECT_GT(killedWithRows, KILLS / 2);
    EXPECT_GT(lastGeneration, 1);
}
