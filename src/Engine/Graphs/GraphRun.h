#pragma once
/// One run of a graph on one object: its own copies of the tasks, the current
/// state and the graph's variables.
///
/// What always holds: at most one transition is taken per tick, and a state's
/// transitions are first checked on the tick after it was entered, once every
/// action it started has ended. Leaving a state stops its running actions and
/// disables its conditions; entering one enables its conditions before it
/// executes its actions in order. An action that stops the run (ending the
/// tutorial that owns it, say) keeps the actions after it from starting.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Graphs/Graph.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class SceneObject;
}

namespace Engine::Graphs
{

class GraphRun
{
public:
    GraphRun(const Graph& graph, SceneObject& agent);
    ~GraphRun();
    GraphRun(const GraphRun&) = delete;
    GraphRun& operator=(const GraphRun&) = delete;

    /// One step: enters the start state on the first, else takes the first transition that holds.
    void Tick();
    /// Stops the actions of the current state and keeps the run from going on; a later Tick resumes it.
    void Halt();
    bool Halted() const { return m_halted; }

    SceneObject& Agent() const { return *m_agent; }
    const Graph& Definition() const { return *m_graph; }
    /// The current state's name; empty before the first tick.
    std::string CurrentState() const;

    /// The object a variable holds; null when it holds none or its object is gone.
    SceneObject* GetObject(std::string_view variable) const;
    void SetObject(std::string_view variable, SceneObject* object);
    /// The template address a variable was declared with; empty when it names none.
    std::string TemplateAddress(std::string_view variable) const;
    bool HasVariable(std::string_view variable) const;
    /// The live objects the variables hold.
    std::vector<SceneObject*> HeldObjects() const;

private:
    void Enter(int state);
    void Leave();
    void Bind(GraphState& state);

    std::unique_ptr<Graph> m_graph;
    SceneObject* m_agent = nullptr;
    std::map<std::string, Handle<SceneObject>, std::less<>> m_objects;
    int m_current = -1;
    bool m_halted = false;
};

} // namespace Engine::Graphs
