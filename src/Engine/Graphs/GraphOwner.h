#pragma once
/// Runs a graph on its object: the graph starts when the object becomes
/// active, with its first tick in the first update of a later frame, and
/// stops when the object is deactivated (and goes on when it is activated
/// again). Objects that the graph's variables hold (a pointer it made, say)
/// are the graph's own and are destroyed with it. The graph's document is a text asset read with the task types of
/// the scene manager's services (Graph.h); a document that cannot be read is
/// logged and nothing runs.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Content/Asset.h"
#include "Engine/Graphs/GraphRun.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine::Graphs
{

class GraphOwner final : public Component
{
    QUARRIN_COMPONENT(GraphOwner)

public:
    /// Set on the template.
    std::shared_ptr<TextAsset> graph;
    /// The templates that the graph's variables may name, by address.
    std::vector<TemplateRef> templates;

    /// The template that a graph variable names, when it is among `templates`; null otherwise.
    const TemplateRef* TemplateOf(std::string_view variable) const;

    /// Installs a graph made in code, in place of the document, before the object is activated.
    void SetGraph(std::shared_ptr<const Graph> made) { m_definition = std::move(made); }
    /// The running graph; null before the object was first activated, or when it has no graph.
    GraphRun* Run() const { return m_run.get(); }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const Graph> m_definition;
    std::unique_ptr<GraphRun> m_run;
    std::int64_t m_activationFrame = 0;
};

} // namespace Engine::Graphs
