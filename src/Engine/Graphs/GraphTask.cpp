/*
 * Keeps the life cycle of actions and conditions, around the hooks that concrete tasks override.
 * An action goes from Execute to running and on to a result through EndAction, or back to idle
 * through Stop. A condition is initialised on its first Enable, and a failure there silences its
 * hooks and keeps Check false.
 */
#include "Engine/Graphs/GraphTask.h"

#include <stdexcept>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Graphs/GraphRun.h"

namespace Engine::Graphs
{

QUARRIN_DEFINE_RECORD(GraphTask, "Engine.Graphs.GraphTask", void, {})
QUARRIN_DEFINE_RECORD(GraphAction, "Engine.Graphs.GraphAction", GraphTask, {})
QUARRIN_DEFINE_RECORD(GraphCondition, "Engine.Graphs.GraphCondition", GraphTask,
                      {Field<&GraphCondition::invert>("invert", 0)})

std::string GraphTask::Info() const
{
    return std::string(Core::Fields::ShortTypeName(Type()));
}

GraphRun& GraphTask::Run() const
{
    if (m_run == nullptr)
    {
        throw std::logic_error("The task " + Info() + " belongs to no running graph");
    }
    return *m_run;
}

SceneObject& GraphTask::Agent() const
{
    return Run().Agent();
}

void GraphAction::EndAction(bool success)
{
    if (m_status != Status::Running)
    {
        return;
    }
    m_status = success ? Status::Succeeded : Status::Failed;
}

std::function<void(bool success)> GraphAction::EndLater()
{
    // Execute and Stop both raise the counter. An end made during execution 1 finds 2 after a Stop
    // and does nothing. The lock comes before any use of `this`, which may be gone by then.
    return [this, life = std::weak_ptr<std::uint64_t>(m_execution), execution = *m_execution](bool success)
    {
        const std::shared_ptr<std::uint64_t> current = life.lock();
        if (current != nullptr && *current == execution)
        {
            EndAction(success);
        }
    };
}

void GraphAction::Execute()
{
    ++*m_execution;
    // Set before OnExecute, so that an EndAction inside it finds the action running and its result
    // is not overwritten.
    m_status = Status::Running;
    OnExecute();
}

void GraphAction::Stop()
{
    if (m_status == Status::Running)
    {
        ++*m_execution;
        // Idle before OnStop, so an EndAction called from there is ignored.
        m_status = Status::Idle;
        OnStop();
    }
}

bool GraphCondition::Check()
{
    if (m_initFailed)
    {
        return false;
    }
    return OnCheck() != invert;
}

void GraphCondition::Enable()
{
    if (!m_initialised)
    {
        // Set before the outcome is known: a failed OnInit is logged once and not tried again.
        m_initialised = true;
        if (const std::string error = OnInit(); !error.empty())
        {
            m_initFailed = true;
            Core::Debug::LogError(Info() + ": " + error);
            return;
        }
    }
    if (!m_initFailed)
    {
        OnEnable();
    }
}

void GraphCondition::Disable()
{
    if (!m_initFailed)
    {
        OnDisable();
    }
}

} // namespace Engine::Graphs
