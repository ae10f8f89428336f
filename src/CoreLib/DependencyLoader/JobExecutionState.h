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

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "CoreLib/Tasks/Task.h"

namespace Core::Dependency
{

/// A state is always held by a shared pointer: the end of a task added to it holds the state until then.
class JobExecutionState : public std::enable_shared_from_this<JobExecutionState>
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

    /// Ties the state to a task: the task counts as pending until it has ended in any way, and its end is
    /// counted on the main thread. A fault is logged, also for a task that had already ended when added. A task
    /// that has already ended completes a state with nothing pending and changes nothing otherwise.
    template <typename T>
    void AddPendingTask(const Task<T>& task)
    {
        if (task.IsCompleted())
        {
            AddEndedTask(task.IsFaulted() ? task.Exception() : nullptr);
            return;
        }
        AddPendingTask();
        task.OnEnded([state = shared_from_this(), task]
                     { state->RemoveOnMainThread(task.IsFaulted() ? task.Exception() : nullptr); });
    }

    /// Completes the state when nothing is pending (again, if it was already complete); false otherwise.
    bool Finish();

    /// Calls `callback` now when the state is complete, else at its completion. Callbacks are kept: a state that
    /// completes again calls them again.
    void RegisterCallback(Callback callback);

private:
    void Complete();
    void AddEndedTask(const std::exception_ptr& fault);
    /// Runs on the thread that ended a task: logs its fault, and counts its end on the main thread.
    void RemoveOnMainThread(const std::exception_ptr& fault);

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
