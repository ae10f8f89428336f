/*
 * Turns a graph document into a Graph, or throws with the source name and line. The reader walks
 * the elements once, creates each task through the type registry and lets the field reader fill
 * it, and then checks the names that join the states. Checking comes last because a transition may
 * name a state further down. The result is shared and constant; Copy gives a run tasks of its own
 * to change.
 */
#include "Engine/Graphs/Graph.h"

#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Fields/XmlReader.h"

namespace Engine::Graphs
{
namespace
{

// Good for one reading: the text is held as a view and the type list as a reference, so both must
// outlive the reader, while the source name is copied.
class Reader
{
public:
    Reader(std::string_view text, std::string_view source, const GraphTaskTypes& types)
        : m_text(text), m_source(source), m_types(types)
    {
    }

    std::shared_ptr<Graph> Read()
    {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(m_text.data(), m_text.size());
        if (!parsed)
        {
            throw GraphReadError(fmt::format("{}:{}: {}", m_source, LineOf(parsed.offset), parsed.description()));
        }
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "Graph")
        {
            Fail(root, "the root element must be Graph");
        }
        auto graph = std::make_shared<Graph>();
        graph->source = m_source;
        // A missing attribute reads as an empty string, which Check accepts for the start.
        graph->start = root.attribute("start").value();
        for (const pugi::xml_node& child : root.children())
        {
            if (child.type() != pugi::node_element)
            {
                continue;
            }
            const std::string_view name = child.name();
            if (name == "Variable")
            {
                graph->variables.push_back({child.attribute("name").value(), child.attribute("template").value()});
            }
            else if (name == "State")
            {
                graph->states.push_back(ReadState(child));
            }
            else
            {
                Fail(child, fmt::format("'{}' is neither a State nor a Variable", name));
            }
        }
        Check(*graph, root);
        return graph;
    }

private:
    GraphState ReadState(const pugi::xml_node& element)
    {
        GraphState state;
        state.name = element.attribute("name").value();
        if (state.name.empty())
        {
            Fail(element, "a state needs a name");
        }
        for (const pugi::xml_node& child : element.children())
        {
            if (child.type() != pugi::node_element)
            {
                continue;
            }
            // Actions and transitions go into separate lists, so a Transition written above an
            // action loses that position; only the order within each list is kept.
            if (std::string_view(child.name()) == "Transition")
            {
                GraphTransition transition;
                transition.to = child.attribute("to").value();
                for (const pugi::xml_node& condition : child.children())
                {
                    if (condition.type() == pugi::node_element)
                    {
                        transition.conditions.push_back(ReadTask<GraphCondition>(condition));
                    }
                }
                state.transitions.push_back(std::move(transition));
            }
            else
            {
                state.actions.push_back(ReadTask<GraphAction>(child));
            }
        }
        return state;
    }

    template <typename Kind>
    std::shared_ptr<Kind> ReadTask(const pugi::xml_node& element)
    {
        const std::string_view name = element.name();
        const Core::Fields::TypeInfo* type = m_types.Find(name);
        if (type == nullptr || type->create == nullptr)
        {
            Fail(element, fmt::format("'{}' is no task type", name));
        }
        // The cast decides by the created object's real type whether it may stand here, so a
        // condition placed directly in a state, or an action inside a transition, comes out null.
        std::shared_ptr<Kind> task = std::dynamic_pointer_cast<Kind>(type->create());
        if (task == nullptr)
        {
            Fail(element, fmt::format("'{}' cannot stand here: it is not {}", name,
                                      std::is_same_v<Kind, GraphAction> ? "an action" : "a condition"));
        }
        std::ostringstream text;
        // The field reader takes text, so the element is written out again by itself. Positions in
        // that fragment mean nothing in the document, which is why a field error is reported again
        // with the element's own line.
        element.print(text, "", pugi::format_raw);
        try
        {
            Core::Fields::ReadXml(*task, text.str(), m_source, name);
        }
        catch (const Core::Fields::XmlReadError& error)
        {
            Fail(element, error.what());
        }
        return task;
    }

    void Check(const Graph& graph, const pugi::xml_node& root) const
    {
        if (graph.states.empty())
        {
            Fail(root, "a graph needs a state");
        }
        if (!graph.start.empty() && graph.FindState(graph.start) < 0)
        {
            Fail(root, fmt::format("the start state '{}' is not in the graph", graph.start));
        }
        for (const GraphState& state : graph.states)
        {
            for (const GraphTransition& transition : state.transitions)
            {
                // An absent target reads as an empty name and fails here as well, since ReadState
                // admits no unnamed state.
                if (graph.FindState(transition.to) < 0)
                {
                    Fail(root, fmt::format("the state '{}' has a transition to '{}', which is not in the graph",
                                           state.name, transition.to));
                }
            }
        }
    }

    int LineOf(std::ptrdiff_t offset) const
    {
        int line = 1;
        for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(m_text.size()); ++i)
        {
            line += m_text[static_cast<size_t>(i)] == '\n' ? 1 : 0;
        }
        return line;
    }

    [[noreturn]] void Fail(const pugi::xml_node& element, const std::string& message) const
    {
        throw GraphReadError(fmt::format("{}:{}: {}", m_source, LineOf(element.offset_debug()), message));
    }

    std::string_view m_text;
    std::string m_source;
    const GraphTaskTypes& m_types;
};

} // namespace

std::shared_ptr<const Graph> Graph::Read(std::string_view text, std::string_view sourceName,
                                         const GraphTaskTypes& types)
{
    return Reader(text, sourceName, types).Read();
}

int Graph::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states.size(); ++i)
    {
        // With duplicate names the first one wins, so a later state of that name cannot be found
        // by it.
        if (states[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<Graph> Graph::Copy() const
{
    // This copies the lists but only the pointers to the tasks, so both graphs share them until
    // the loops below put a clone in each place. Without the clones, two runs of one graph would
    // work on the same task objects.
    auto copy = std::make_unique<Graph>(*this);
    for (GraphState& state : copy->states)
    {
        for (std::shared_ptr<GraphAction>& action : state.actions)
        {
            action = Core::Fields::Clone(*action);
        }
        for (GraphTransition& transition : state.transitions)
        {
            for (std::shared_ptr<GraphCondition>& condition : transition.conditions)
            {
                condition = Core::Fields::Clone(*condition);
            }
        }
    }
    return copy;
}

} // namespace Engine::Graphs
