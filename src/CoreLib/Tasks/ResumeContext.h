#pragma once
/// Where a suspended wait goes on, and the registry of every wait that is
/// suspended right now.
///
/// A wait begun on the main thread resumes later on the main thread, never
/// inside the call that completed it. A wait begun on a pool thread resumes on
/// the pool, with the same world access as the job it came from. A wait begun
/// on any other thread resumes inside the completion, on the completing thread.
///
/// Each suspended wait resumes exactly once: either its awaited thing completes
/// or `PendingWait::CancelAll` (a soft restart) cancels it, whichever comes
/// first; the loser does nothing.

#include <atomic>
#include <coroutine>
#include <list>
#include <memory>

namespace Core
{

class ThreadPool;

/// Whether a pool job holds the world lock while it runs. Work that touches no
/// live state (decoding, files, HTTP) runs `Free` so that it never waits for a
/// frame.
enum class WorldAccess
{
    Locked,
    Free,
};

struct ResumeContext
{
    enum class Kind
    {
        Inline,
        MainThread,
        Pool,
    };

    Kind kind = Kind::Inline;
    ThreadPool* pool = nullptr;
    WorldAccess access = WorldAccess::Locked;

    /// The context of the calling thread.
    static ResumeContext Current();

    void Resume(std::coroutine_handle<> handle) const;
};

class PendingWait
{
public:
    /// Registers a wait for a coroutine that is about to suspend, in the
    /// context of the calling thread.
    static std::shared_ptr<PendingWait> Begin(std::coroutine_handle<> handle);

    /// Cancels every suspended wait: each resumes in its own context, and its
    /// await then fails with `TaskCanceled`. Returns how many were cancelled.
    static int CancelAll();

    /// Number of waits suspended right now.
    static int Count();

    /// True for exactly one caller. The winner is the one to call `Resume`
    /// (or nobody, when the await turned out not to suspend).
    bool Claim();
    void Resume();
    bool WasCanceled() const { return m_canceled; }

    PendingWait(std::coroutine_handle<> handle, ResumeContext context) : m_handle(handle), m_context(context) {}

private:
    std::coroutine_handle<> m_handle;
    ResumeContext m_context;
    std::atomic<bool> m_claimed{false};
    bool m_canceled = false;
    std::list<std::shared_ptr<PendingWait>>::iterator m_entry;
};

} // namespace Core
