#include "CoreLib/DependencyLoader/JobExecutionState.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/MainThreadContext.h"

namespace Core::Dependency
{

std::shared_ptr<JobExecutionState> JobExecutionState::Completed()
{
    auto state = std::make_shared<JobExecutionState>();
    state->m_isComplete = true;
    return state;
}

void JobExecutionState::AddPendingTask()
{
    ++m_pendingTaskCount;
}

void JobExecutionState::RemovePendingTask()
{
    if (m_pendingTaskCount == 0)
    {
        // A count below zero would make the next added task complete the job at once.
        Debug::LogError("A job state had a pending task removed while nothing was pending");
        return;
    }
    if (--m_pendingTaskCount == 0)
    {
        Complete();
    }
}

bool JobExecutionState::Finish()
{
    if (m_pendingTaskCount != 0)
    {
        return false;
    }
    Complete();
    return true;
}

void JobExecutionState::RegisterCallback(Callback callback)
{
    if (m_isComplete)
    {
        callback();
        return;
    }
    m_onComplete.push_back(std::move(callback));
}

void JobExecutionState::Complete()
{
    // A callback may register further callbacks; those join the next completion.
    const std::vector<Callback> callbacks = m_onComplete;
    for (const Callback& callback : callbacks)
    {
        callback();
    }
    m_isComplete = true;
}

void JobExecutionState::AddEndedTask(const std::exception_ptr& fault)
{
    if (fault)
    {
        Debug::LogException(fault);
    }
    if (m_pendingTaskCount == 0)
    {
        Complete();
    }
}

void JobExecutionState::RemoveOnMainThread(const std::exception_ptr& fault)
{
    if (fault)
    {
        Debug::LogException(fault);
    }
    MainThreadContext::Post([state = shared_from_this()] { state->RemovePendingTask(); });
}

JobStateArea::JobStateArea(std::shared_ptr<JobExecutionState> state) : m_state(std::move(state))
{
    m_state->AddPendingTask();
}

JobStateArea::~JobStateArea()
{
    try
    {
        m_state->RemovePendingTask();
    }
    catch (...)
    {
        // A destructor must not throw; what a completion callback failed with is still reported.
        Debug::LogException(std::current_exception());
    }
}

} // namespace Core::Dependency
