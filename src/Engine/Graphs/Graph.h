#pragma once
/// A flat state machine as a graph's document describes it: named states, each
/// with actions run in order when it is entered and transitions checked in
/// order once those actions have ended, and scene-object variables that tasks
/// share by name.
///
///     <Graph start="Wait">
///       <Variable name="Pointer" template="tutorial/pointer"/>
///       <State name="Wait">
///         <Transition to="Greet"><IsScreenOnTop screenName="VillageScreen" layerName="default"/></Transition>
///       </State>
///       <State name="Greet">
///         <PushScreen screenName="TutorialDialogScreen"/>
///         <Transition to="Done"><WaitForButtonClick buttonTag="Next"/></Transition>
///       </State>
///       <State name="Done"><EndTutorial/></State>
///     </Graph>
///
/// Every element inside a state other than `Transition` is an action, and
/// every element inside a transition a condition that must hold for it to be
/// taken (`invert="true"` turns a condition's answer round); a transition
/// without conditions is taken as soon as the state's actions have ended. Task
/// elements are named by the short names of registered task types and carry
/// their fields as attributes. A graph is read whole, or not at all: an
/// unknown task, state or field is a GraphReadError.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/TypeRegistry.h"
#include "Engine/Graphs/GraphTask.h"

namespace Engine::Graphs
{

class GraphReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct GraphTransition
{
    std::string to;
    std::vector<std::shared_ptr<GraphCondition>> conditions;
};

struct GraphState
{
    std::string name;
    std::vector<std::shared_ptr<GraphAction>> actions;
    std::vector<GraphTransition> transitions;
};

/// A scene-object variable; one that names a template starts out holding that template's address.
struct GraphVariable
{
    std::string name;
    std::string templateAddress;
};

/// The task types that graphs may name, filled from explicit lists. One per scene manager, in its services.
class GraphTaskTypes
{
public:
    void Add(std::span<const Core::Fields::TypeGetter> types) { m_types.Add(types); }
    const Core::Fields::TypeInfo* Find(std::string_view name) const { return m_types.Find(name); }

private:
    Core::Fields::TypeRegistry m_types;
};

class Graph
{
public:
    std::string source;
    std::string start;
    std::vector<GraphState> states;
    std::vector<GraphVariable> variables;

    /// Throws GraphReadError naming `sourceName` and the line.
    static std::shared_ptr<const Graph> Read(std::string_view text, std::string_view sourceName,
                                             const GraphTaskTypes& types);

    /// The index of the state of that name, or -1.
    int FindState(std::string_view name) const;
    /// A copy with copies of every task, for one run.
    std::unique_ptr<Graph> Copy() const;
};

} // namespace Engine::Graphs
