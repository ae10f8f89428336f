#pragma once
/// The one lock over live game state: inventory, entities, contexts, sessions,
/// blobs, model contexts.
///
/// It is re-entrant (a thread that holds it takes it again at once) and fair:
/// threads that wait are served in the order they asked. The main thread holds
/// it while it runs a frame, a worker task while it runs. Nobody holds it across
/// a wait: every blocking wait goes through `WorldLock::Released`, which gives
/// the lock up completely and takes it back, at the same depth, afterwards.

#include <cstdint>

namespace Core
{

class WorldLock
{
public:
    /// Takes the lock, waiting for its turn unless this thread already holds it.
    static void Lock();
    /// Gives up one level; the lock is free when the last level is given up.
    static void Unlock();
    static bool HeldByCurrentThread();
    /// Threads waiting for their turn right now.
    static int WaitingCount();

    /// Holds one level of the lock for its scope.
    class Guard
    {
    public:
        Guard() { Lock(); }
        ~Guard() { Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

    /// Frees the lock completely for its scope when this thread holds it, and
    /// takes it back at the same depth when the scope ends. Every blocking wait
    /// sits inside one of these.
    class Released
    {
    public:
        Released();
        ~Released();
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        int m_depth = 0;
    };
};

} // namespace Core
