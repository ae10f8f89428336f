/*
 * Reads a component's graph when it is first enabled and then ticks one run of it from the update
 * step. Disabling halts the run but keeps it, and enabling again picks up the same run. On
 * destruction the scene objects that the run still holds are destroyed too.
 */
#include "Engine/Graphs/GraphOwner.h"

#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine::Graphs
{

QUARRIN_DEFINE_COMPONENT(GraphOwner, "Engine.Graphs.GraphOwner", Component,
                         QUARRIN_FIELDS(Field<&GraphOwner::graph>("graph", 0),
                                        Field<&GraphOwner::templates>("templates", 0)),
                         QUARRIN_OPERATIONS())

void GraphOwner::OnEnable()
{
    // Noted on every enabling, also when a run exists: activated in frame 10, the run ticks in
    // frame 11 at the earliest.
    m_activationFrame = Manager().Clock().frameCount;
    if (m_run != nullptr)
    {
        return;
    }
    if (m_definition == nullptr && graph != nullptr)
    {
        try
        {
            m_definition = Graph::Read(graph->Text(), graph->name, Manager().Services().Get<GraphTaskTypes>());
        }
        catch (const GraphReadError& error)
        {
            Core::Debug::LogError(std::string("The graph of ") + Object().Name() + " cannot be read: " + error.what());
            // Cleared so that the next enabling does not read and report the same broken document
            // again.
            graph = nullptr;
            return;
        }
    }
    if (m_definition != nullptr)
    {
        m_run = std::make_unique<GraphRun>(*m_definition, Object());
    }
}

const TemplateRef* GraphOwner::TemplateOf(std::string_view variable) const
{
    if (m_run == nullptr)
    {
        return nullptr;
    }
    const std::string address = m_run->TemplateAddress(variable);
    for (const TemplateRef& candidate : templates)
    {
        // An empty address matches nothing, not even a reference whose own address is empty.
        if (!address.empty() && candidate.Address() == address)
        {
            return &candidate;
        }
    }
    return nullptr;
}

void GraphOwner::OnUpdate()
{
    if (m_run != nullptr && Manager().Clock().frameCount > m_activationFrame)
    {
        m_run->Tick();
    }
}

void GraphOwner::OnDisable()
{
    if (m_run != nullptr)
    {
        m_run->Halt();
    }
}

} // namespace Engine::Graphs

namespace Engine::Graphs
{

void GraphOwner::OnDestroy()
{
    if (m_run == nullptr)
    {
        return;
    }
    for (SceneObject* held : m_run->HeldObjects())
    {
        // An object already on its way out is not destroyed a second time.
        if (!held->IsDestroying())
        {
            Manager().Destroy(*held);
        }
    }
}

} // namespace Engine::Graphs
