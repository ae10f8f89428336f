#include "CoreLib/Tasks/WorldLock.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Core
{
namespace
{
// A ticket lock with an owner and a depth: each new owner draws the next ticket
// and waits until it is served, so no thread can overtake one that waits longer.
struct WorldLockState
{
    std::mutex mutex;
    std::condition_variable turn;
    std::thread::id owner;
    int depth = 0;
    std::uint64_t nextTicket = 0;
    std::uint64_t serving = 0;
};

WorldLockState& State()
{
    // Never destroyed: pool threads, which are never stopped, may still use it while
    // static objects go away at exit.
    static WorldLockState* const state = new WorldLockState();
    return *state;
}

// Takes the lock for a thread that does not hold it, and sets its depth.
void Acquire(WorldLockState& state, std::unique_lock<std::mutex>& guard, int depth)
{
    const std::uint64_t ticket = state.nextTicket++;
    state.turn.wait(guard, [&] { return state.serving == ticket; });
    state.owner = std::this_thread::get_id();
    state.depth = depth;
}

void Free(WorldLockState& state)
{
    state.owner = std::thread::id();
    state.depth = 0;
    ++state.serving;
    state.turn.notify_all();
}
} // namespace

void WorldLock::Lock()
{
    WorldLockState& state = State();
    std::unique_lock guard(state.mutex);
    if (state.owner == std::this_thread::get_id())
    {
        ++state.depth;
        return;
    }
    Acquire(state, guard, 1);
}

void WorldLock::Unlock()
{
    WorldLockState& state = State();
    const std::scoped_lock guard(state.mutex);
    if (state.owner != std::this_thread::get_id())
    {
        throw std::logic_error("WorldLock::Unlock on a thread that does not hold the world lock");
    }
    if (--state.depth == 0)
    {
        Free(state);
    }
}

bool WorldLock::HeldByCurrentThread()
{
    WorldLockState& state = State();
    const std::scoped_lock guard(state.mutex);
    return state.owner == std::this_thread::get_id();
}

int WorldLock::WaitingCount()
{
    WorldLockState& state = State();
    const std::scoped_lock guard(state.mutex);
    const std::uint64_t taken = state.owner == std::thread::id() ? state.serving : state.serving + 1;
    return static_cast<int>(state.nextTicket - taken);
}

WorldLock::Released::Released()
{
    WorldLockState& state = State();
    const std::scoped_lock guard(state.mutex);
    if (state.owner != std::this_thread::get_id())
    {
        return;
    }
    m_depth = state.depth;
    Free(state);
}

WorldLock::Released::~Released()
{
    if (m_depth == 0)
    {
        return;
    }
    WorldLockState& state = State();
    std::unique_lock guard(state.mutex);
    Acquire(state, guard, m_depth);
}

} // namespace Core
