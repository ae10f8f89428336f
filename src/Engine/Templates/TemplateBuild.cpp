/*
 * Turns a template definition into live scene objects in two passes over the spec tree. The first
 * makes objects and components and copies the written fields from the prototypes; the second fills
 * in references, bound calls and shared variables. The split is needed because a reference may
 * point to an object that comes later in the tree. Both passes share a table of what was made,
 * indexed by object number and component position. Pending component creates run after both.
 */
#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Templates/TemplateLibrary.h"

namespace Engine
{

using Core::Fields::FieldInfo;

namespace
{

// Leads from a template's numbers to what one Build made: the outer index is the spec's id, the
// inner one the component's place in its spec. The path with object 3 and component 1 is thus
// components[3][1]. The pointers do not own anything.
struct Made
{
    std::vector<SceneObject*> objects;
    std::vector<std::vector<Component*>> components;
};

// Fills one object, then recurses into its children. Both vectors in made must already have a
// place for every id, as they are indexed without growing; this also keeps the reference to the
// inner vector valid.
void MakeObject(const TemplateDefinition::ObjectSpec& spec, SceneObject& object, Made& made)
{
    object.SetName(spec.name);
    // A tag, layer or transform part that the spec leaves unset is not touched, so the object
    // keeps what it has.
    if (spec.tag)
    {
        object.SetTag(*spec.tag);
    }
    if (spec.layer)
    {
        object.SetLayer(*spec.layer);
    }
    // Before anything is added, so that an inactive object's components are never enabled.
    object.SetActive(spec.active);
    Transform& transform = object.GetTransform();
    if (spec.position)
    {
        transform.SetLocalPosition(*spec.position);
    }
    if (spec.rotation)
    {
        transform.SetLocalEulerDegrees(*spec.rotation);
    }
    if (spec.scale)
    {
        transform.SetLocalScale(*spec.scale);
    }
    made.objects[static_cast<std::size_t>(spec.id)] = &object;
    auto& components = made.components[static_cast<std::size_t>(spec.id)];
    components.reserve(spec.components.size());
    for (const auto& component : spec.components)
    {
        std::unique_ptr<Component> created = component.type->create();
        // Only the fields listed in values are copied; the others keep what create() gave them.
        for (const FieldInfo* field : component.values)
        {
            Core::Fields::CopyMember(*field->type, field->address(*created), field->Address(*component.prototype));
        }
        // Stored in spec order, because SetReferences pairs components[i] with spec.components[i].
        components.push_back(&object.AddComponentPending(std::move(created)));
    }
    for (const auto& child : spec.children)
    {
        SceneObject& childObject = object.CreateChild(child.name);
        MakeObject(child, childObject, made);
    }
}

/// The storage of a member of a made component, through the lists and records its route names; the field itself
/// when the route is empty.
void* MemberAt(Component& component, const Core::Fields::FieldInfo& field,
               const std::vector<TemplateDefinition::MemberStep>& route)
{
    if (route.empty())
    {
        return field.address(component);
    }
    // With the route {slots, 2}, {target, -1}, the first step takes the list from the component
    // and moves on to its item 2; the second opens that item as a record and takes its member
    // target. An index of -1 stays at the field itself.
    Core::FieldOwner* owner = &component;
    void* storage = nullptr;
    const Core::Fields::StorageType* type = nullptr;
    for (const auto& step : route)
    {
        if (storage != nullptr)
        {
            // An optional is opened only when another step follows; a route that ends at one
            // returns the optional's own storage.
            if (type->kind == Core::Fields::StorageKind::Optional)
            {
                storage = type->ops->get(storage);
                type = type->element;
            }
            owner = type->ops->record(storage);
        }
        storage = step.field->address(*owner);
        type = step.field->type;
        if (step.index >= 0)
        {
            storage = type->ops->at(storage, static_cast<std::size_t>(step.index));
            type = type->element;
        }
    }
    return storage;
}

// Null means that the path names the object itself, not one of its components.
Component* At(const Made& made, const TemplatePath& path)
{
    return path.component >= 0
               ? made.components[static_cast<std::size_t>(path.object)][static_cast<std::size_t>(path.component)]
               : nullptr;
}

// Needs the whole tree to be made and the paths to be resolved, since their numbers are used
// directly as indices.
void SetReferences(const TemplateDefinition& definition, const TemplateDefinition::ObjectSpec& spec, const Made& made,
                   const TemplateLibrary::SharedLookup& shared)
{
    const auto& components = made.components[static_cast<std::size_t>(spec.id)];
    for (std::size_t i = 0; i < spec.components.size(); ++i)
    {
        const auto& component = spec.components[i];
        Component& target = *components[i];
        for (const auto& reference : component.references)
        {
            const auto& detail = *static_cast<const FieldKinds::ReferenceDetail*>(reference.Type().custom->detail);
            void* storage = MemberAt(target, *reference.field, reference.route);
            if (detail.toObject)
            {
                detail.setObject(storage, made.objects[static_cast<std::size_t>(reference.path.object)]);
            }
            else
            {
                detail.setComponent(storage, At(made, reference.path));
            }
        }
        for (const auto& call : component.calls)
        {
            // The reader does not enter call lists in values, so this list holds only what
            // create() put there.
            auto& list = *static_cast<CallList*>(call.field->address(target));
            BoundCall bound;
            if (Component* targetComponent = At(made, call.target))
            {
                bound.target = targetComponent->GetHandle();
            }
            else
            {
                bound.targetObject = made.objects[static_cast<std::size_t>(call.target.object)]->GetHandle();
            }
            bound.operation = call.resolved;
            bound.source = call.source;
            if (call.source == BoundCall::Source::Constant)
            {
                bound.constant = Core::Value(call.constant);
            }
            else if (call.source == BoundCall::Source::Reference)
            {
                if (Component* argument = At(made, call.reference))
                {
                    bound.componentArgument = argument->GetHandle();
                }
                // The object is set in both cases, the component only when the path names one.
                bound.objectArgument = made.objects[static_cast<std::size_t>(call.reference.object)]->GetHandle();
            }
            list.Add(std::move(bound));
        }
        for (const auto& setting : component.shared)
        {
            const auto& detail = *static_cast<const FieldKinds::SharedDetail*>(setting.field->type->custom->detail);
            std::shared_ptr<Core::Object> value = shared ? shared(setting.name) : nullptr;
            if (value == nullptr)
            {
                Core::Debug::LogErrorF("There is no shared variable '{}' ({}:{})", setting.name, definition.Source(),
                                       setting.line);
            }
            // Problems with shared variables are logged and the build goes on, unlike errors found
            // while reading.
            if (!detail.set(MemberAt(target, *setting.field, setting.route), setting.name, value))
            {
                Core::Debug::LogErrorF("The shared variable '{}' is of another type than the field '{}' ({}:{})",
                                       setting.name, setting.field->name, definition.Source(), setting.line);
            }
        }
        // Comes after this component's own settings are filled in. Components later in the walk
        // may still lack their references here.
        target.AfterRead();
    }
    for (const auto& child : spec.children)
    {
        SetReferences(definition, child, made, shared);
    }
}

} // namespace

void TemplateDefinition::Build(SceneObject& root) const
{
    Made made;
    made.objects.resize(static_cast<std::size_t>(m_objectCount));
    made.components.resize(static_cast<std::size_t>(m_objectCount));
    MakeObject(m_root, root, made);
    // Without a library the lookup is empty, and each shared variable in the template is then
    // reported as missing.
    SetReferences(*this, m_root, made,
                  m_library != nullptr ? m_library->SharedVariables() : TemplateLibrary::SharedLookup());
    // Has to come last, so that the creates held back by AddComponentPending find the values and
    // references of the whole tree in place.
    root.RunPendingCreates();
}

SceneObject& TemplateDefinition::Instantiate(SceneObject& parent) const
{
    SceneObject& object = parent.CreateChild(m_root.name);
    Build(object);
    return object;
}

SceneObject& TemplateDefinition::Instantiate(Scene& scene) const
{
    SceneObject& object = scene.CreateObject(m_root.name);
    Build(object);
    return object;
}

// The lambda holds a shared pointer, so the definition lives as long as any copy of the build
// function. The definition must already be owned by a shared_ptr, or shared_from_this throws.
Template TemplateDefinition::AsTemplate() const
{
    Template recipe;
    recipe.name = m_root.name;
    recipe.definition = shared_from_this();
    recipe.build = [definition = shared_from_this()](SceneObject& root) { definition->Build(root); };
    return recipe;
}

} // namespace Engine
