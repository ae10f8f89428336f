/*
 * Exercises a lock that is reached through static calls and belongs to one thread at a time. The
 * tests cover its nesting depth, a scope that gives it up for a while, and the order in which
 * waiting threads get it. Each test ends with the lock free, because the next one starts from the
 * same shared state.
 */
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Tasks/WorldLock.h"

using Core::WorldLock;

TEST(WorldLockTest, IsReentrantAndFreedByTheLastUnlock)
{
    {
        const WorldLock::Guard outer;
        const WorldLock::Guard inner;
        EXPECT_TRUE(WorldLock::HeldByCurrentThread());
    }
    EXPECT_FALSE(WorldLock::HeldByCurrentThread());
    EXPECT_THROW(WorldLock::Unlock(), std::logic_error);
}

TEST(WorldLockTest, ReleasedScopeLetsOthersInAndRestoresTheDepth)
{
    WorldLock::Lock();
    WorldLock::Lock();
    bool otherRan = false;
    {
        // Gives up both levels at once. If one level stayed, the Guard in the other thread would
        // block and join would never return.
        const WorldLock::Released released;
        EXPECT_FALSE(WorldLock::HeldByCurrentThread());
        std::thread other(
            [&]
            {
                const WorldLock::Guard guard;
                otherRan = true;
            });
        other.join();
    }
    EXPECT_TRUE(otherRan);
    WorldLock::Unlock();
    EXPECT_TRUE(WorldLock::HeldByCurrentThread());
    WorldLock::Unlock();
    EXPECT_FALSE(WorldLock::HeldByCurrentThread());
}

TEST(WorldLockTest, WaitersAreServedInTheOrderTheyAsked)
{
    constexpr int WAITERS = 6;
    std::vector<int> order;
    std::vector<std::thread> threads;
    WorldLock::Lock();
    for (int i = 0; i < WAITERS; ++i)
    {
        const int before = WorldLock::WaitingCount();
        threads.emplace_back(
            [i, &order]
            {
                const WorldLock::Guard guard;
                order.push_back(i);
            });
        // Thread i must be waiting before thread i + 1 starts, otherwise the expected order would
        // depend on the scheduler. The lock is held here, so no waiter can leave the queue
        // meanwhile.
        while (WorldLock::WaitingCount() == before)
        {
            std::this_thread::yield();
        }
    }
    WorldLock::Unlock();
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}
