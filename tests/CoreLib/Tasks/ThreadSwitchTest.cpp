/*
 * Sends a coroutine to a pool thread and back while the test thread pumps frames, then compares
 * the thread ids stored at both stops.
 */
#include <thread>

#include <gtest/gtest.h>

#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "Support/FramePump.h"

namespace
{
struct Hops
{
    std::thread::id onPool;
    // Starts as true, so the later EXPECT_FALSE can pass only if the coroutine really stored false
    // on the pool.
    bool poolHeldWorld = true;
    std::thread::id backOnMain;
};

Core::Task<> HopsAround(std::shared_ptr<Hops> hops)
{
    co_await Core::ToPool{Core::WorldAccess::Free};
    hops->onPool = std::this_thread::get_id();
    hops->poolHeldWorld = Core::WorldLock::HeldByCurrentThread();
    co_await Core::ToMainThread();
    hops->backOnMain = std::this_thread::get_id();
}
} // namespace

TEST(ThreadSwitchTest, CoroutineMovesToThePoolAndBack)
{
    Testing::FramePump pump;
    auto hops = std::make_shared<Hops>();
    Core::Task<> moving = HopsAround(hops);
    // Ends the test here if the coroutine has not completed, because the fields of hops are read
    // below without a lock.
    ASSERT_TRUE(pump.RunUntil([&] { return moving.IsCompleted(); }));
    EXPECT_TRUE(moving.IsCompletedSuccessfully());
    EXPECT_NE(hops->onPool, std::this_thread::get_id());
    EXPECT_FALSE(hops->poolHeldWorld);
    EXPECT_EQ(hops->backOnMain, std::this_thread::get_id());
}
