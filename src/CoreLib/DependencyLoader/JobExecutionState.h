#pragma once
/// The state of one started job: a count of pending pieces of work, complete
/// when the count falls from one to zero.
///
/// A fresh state with nothing pending is not complete: a start method that
/// has nothing to wait for returns `Completed()`, and one that does adds its
/// work first (wrapping its set-up in a JobStateArea so that the state cannot
/// complete half-way). The count is changed on the main thread only; work on
/// other threads reaches it through AddPendingTask, which brings the end of
/// each task back there.

#include <functional>
#include <memory>
#include <vector>

namespace Core::Dependency
{

class JobExecutionState
{
public:
    using Callback = std::function<void()>;

    JobExecutionState() = default;
    JobExecutionState(const JobExecutionState&) = delete;
    JobExecutionState& operator=(const JobExecutionState&) = delete;

    /// A new state, already complete.
    static std::shared_ptr<JobExecutionState> Completed();

    bool IsComplete() const { return m_isComplete; }
    int PendingTaskCount() const { return m_pendingTaskCount; }

    void AddPendingTask();
    /// Ends one piece of work; the last one completes the state. With nothing pending it is logged and ignored.
    void RemovePendingTask();

    /// Completes the state when nothing is pending (again, if it was already complete); false otherwise.
    bool Finish();

    /// Calls `callback` now when the state is complete, else at its completion. Callbacks are kept: a state that
    /// completes again calls them again.
    void RegisterCallback(Callback callback);

private:
    void Complete();

    bool m_isComplete = false;
    int m_pendingTaskCount = 0;
    std::vector<Callback> m_onComplete;
};

/// Holds one pending piece of work on a state for as long as it lives.
class JobStateArea
{
public:
    explicit JobStateArea(std::shared_ptr<JobExecutionState> state);
    ~JobStateArea();
    JobStateArea(const JobStateArea&) = delete;
    JobStateArea& operator=(const JobStateArea&) = delete;

private:
    std::shared_ptr<JobExecutionState> m_state;
};

} // namespace Core::Dependency
