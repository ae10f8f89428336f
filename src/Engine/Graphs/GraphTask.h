#pragma once
/// The tasks of a state graph: actions, which a state runs when it is entered,
/// and conditions, which its transitions check.
///
/// A task is a record: its parameters are the fields of its table, read from
/// the graph's document, and every run of a graph works on its own copies, so
/// whatever a task remembers (a click seen, an event heard) lasts as long as
/// that run. An action ends once: the first `EndAction` decides its result and
/// later ends are ignored. A condition's answer may be inverted by the graph.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Record.h"

namespace Engine
{
class SceneObject;
}

namespace Engine::Graphs
{

class GraphRun;

class GraphTask : public Core::Record
{
    QUARRIN_RECORD(GraphTask)

public:
    /// What the task does, in words, for logs and the inspection of a graph.
    virtual std::string Info() const;

    /// The run the task belongs to; only valid while it is bound to one.
    GraphRun& Run() const;
    bool IsBound() const { return m_run != nullptr; }
    /// The object whose graph runs the task.
    SceneObject& Agent() const;

private:
    friend class GraphRun;
    GraphRun* m_run = nullptr;
};

class GraphAction : public GraphTask
{
    QUARRIN_RECORD(GraphAction)

public:
    enum class Status : std::uint8_t
    {
        Idle,
        Running,
        Succeeded,
        Failed,
    };

    Status GetStatus() const { return m_status; }
    bool IsRunning() const { return m_status == Status::Running; }
    /// Ends the action; only the first end of an execution counts.
    void EndAction(bool success);
    /// An end for work that finishes later: it ends this execution only, and does nothing once the action was
    /// stopped, executed again or destroyed.
    std::function<void(bool success)> EndLater();

protected:
    /// Does the action's work; it ends within the call or later, through `EndAction`.
    virtual void OnExecute() = 0;
    /// The state was left while the action still ran.
    virtual void OnStop() {}

private:
    friend class GraphRun;
    void Execute();
    void Stop();

    Status m_status = Status::Idle;
    std::shared_ptr<std::uint64_t> m_execution = std::make_shared<std::uint64_t>(0);
};

class GraphCondition : public GraphTask
{
    QUARRIN_RECORD(GraphCondition)

public:
    /// Set by the graph: the condition holds when its check answers false.
    bool invert = false;

    /// The check with the graph's inversion; false, whatever `invert` says, when the initialisation failed.
    bool Check();

protected:
    /// Once per run, before the first enabling; a text is the error that keeps the condition false.
    virtual std::string OnInit() { return {}; }
    /// Each time the condition's state is entered.
    virtual void OnEnable() {}
    /// Each time the condition's state is left.
    virtual void OnDisable() {}
    virtual bool OnCheck() = 0;

private:
    friend class GraphRun;
    void Enable();
    void Disable();

    bool m_initialised = false;
    bool m_initFailed = false;
};

} // namespace Engine::Graphs
