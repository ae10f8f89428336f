/*
 * Carries one load from waiting to its outcome. Succeed and Fail store the outcome and status
 * before Finish runs the callbacks, so each callback sees a settled operation.
 */
#include "Engine/Content/LoadOperation.h"

#include "CoreLib/Log/Debug.h"

namespace Engine
{

void LoadOperation::OnCompleted(std::function<void(LoadOperation&)> callback)
{
    if (IsDone())
    {
        callback(*this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void LoadOperation::Succeed(std::vector<std::shared_ptr<Asset>> assets)
{
    m_results = std::move(assets);
    m_result = m_results.empty() ? nullptr : m_results.front();
    m_status = LoadStatus::Succeeded;
    Finish();
}

void LoadOperation::Fail(std::string error)
{
    m_error = std::move(error);
    m_status = LoadStatus::Failed;
    Finish();
}

void LoadOperation::Finish()
{
    // A callback registered during this loop runs at once, since the status is set. One that
    // throws is logged and the rest still run.
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& callback : callbacks)
    {
        try
        {
            callback(*this);
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
    }
}

} // namespace Engine
