/*
 * Steps a private copy of a graph through its states, one Tick at a time. The constructor binds
 * the tasks of that copy to this run, through which they reach the agent. Tick first enters the
 * start state; later ticks wait until no action of the current state is running, then take the
 * first transition that holds by calling Leave and then Enter. These methods share m_current,
 * which is negative until the first Enter, and m_halted, which Halt sets and the next Tick clears.
 */
#include "Engine/Graphs/GraphRun.h"

#include "Engine/Scene/SceneObject.h"

namespace Engine::Graphs
{

GraphRun::GraphRun(const Graph& graph, SceneObject& agent) : m_graph(graph.Copy()), m_agent(&agent)
{
    for (GraphState& state : m_graph->states)
    {
        Bind(state);
    }
}

GraphRun::~GraphRun()
{
    Halt();
}

void GraphRun::Bind(GraphState& state)
{
    for (const auto& action : state.actions)
    {
        // A raw pointer back is enough: the run owns the graph copy that holds the task, and it
        // can be neither copied nor moved.
        action->m_run = this;
    }
    for (const GraphTransition& transition : state.transitions)
    {
        for (const auto& condition : transition.conditions)
        {
            condition->m_run = this;
        }
    }
}

void GraphRun::Tick()
{
    // Actions that Halt stopped are idle, not running, so a resuming tick goes straight on to the
    // transitions and does not execute them again.
    m_halted = false;
    if (m_current < 0)
    {
        const int start = m_graph->start.empty() ? 0 : m_graph->FindState(m_graph->start);
        Enter(start);
        return;
    }
    GraphState& state = m_graph->states[static_cast<size_t>(m_current)];
    for (const auto& action : state.actions)
    {
        if (action->IsRunning())
        {
            return;
        }
    }
    // Listed order is priority. A transition without conditions holds at once, and the first
    // condition that fails keeps the later ones from being checked in this tick.
    for (const GraphTransition& transition : state.transitions)
    {
        bool holds = true;
        for (const auto& condition : transition.conditions)
        {
            if (!condition->Check())
            {
                holds = false;
                break;
            }
        }
        if (holds)
        {
            // Leave works on m_current, so it must come before Enter changes it. A transition back
            // to the same state also runs both, which restarts its actions.
            Leave();
            Enter(m_graph->FindState(transition.to));
            return;
        }
    }
}

void GraphRun::Halt()
{
    m_halted = true;
    if (m_current < 0)
    {
        return;
    }
    for (const auto& action : m_graph->states[static_cast<size_t>(m_current)].actions)
    {
        action->Stop();
    }
}

void GraphRun::Enter(int state)
{
    // Set before any action executes, so that a Halt from inside one stops the actions of this
    // state and not those of the state just left.
    m_current = state;
    GraphState& entered = m_graph->states[static_cast<size_t>(state)];
    for (const GraphTransition& transition : entered.transitions)
    {
        for (const auto& condition : transition.conditions)
        {
            condition->Enable();
        }
    }
    for (const auto& action : entered.actions)
    {
        // Asked before each action, because the Execute of the one before may have called Halt.
        if (m_halted)
        {
            return;
        }
        action->Execute();
    }
}

void GraphRun::Leave()
{
    GraphState& left = m_graph->states[static_cast<size_t>(m_current)];
    for (const auto& action : left.actions)
    {
        action->Stop();
    }
    for (const GraphTransition& transition : left.transitions)
    {
        for (const auto& condition : transition.conditions)
        {
            condition->Disable();
        }
    }
}

std::string GraphRun::CurrentState() const
{
    return m_current < 0 ? std::string() : m_graph->states[static_cast<size_t>(m_current)].name;
}

SceneObject* GraphRun::GetObject(std::string_view variable) const
{
    const auto found = m_objects.find(variable);
    return found == m_objects.end() ? nullptr : found->second.Get();
}

void GraphRun::SetObject(std::string_view variable, SceneObject* object)
{
    // Null replaces the entry with an empty handle; the name stays in the map.
    m_objects.insert_or_assign(std::string(variable), object != nullptr ? object->GetHandle() : Handle<SceneObject>());
}

std::string GraphRun::TemplateAddress(std::string_view variable) const
{
    for (const GraphVariable& declared : m_graph->variables)
    {
        if (declared.name == variable)
        {
            return declared.templateAddress;
        }
    }
    return {};
}

std::vector<SceneObject*> GraphRun::HeldObjects() const
{
    std::vector<SceneObject*> held;
    for (const auto& [name, object] : m_objects)
    {
        if (SceneObject* alive = object.Get())
        {
            held.push_back(alive);
        }
    }
    return held;
}

bool GraphRun::HasVariable(std::string_view variable) const
{
    for (const GraphVariable& declared : m_graph->variables)
    {
        if (declared.name == variable)
        {
            return true;
        }
    }
    return false;
}

} // namespace Engine::Graphs
