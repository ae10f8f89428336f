/*
 * Clones a live subtree in two passes followed by the hooks. CopyTree makes the objects and
 * components, copies field values and records in a CloneMap which copy stands for which source.
 * RemapRecord then walks the copied fields by their type tables and turns references into the
 * subtree towards the copies. RunPendingCreates comes last, so no hook of a copied component sees
 * a reference still waiting to be remapped.
 */
#include "Engine/Templates/Cloning.h"

#include <typeinfo>
#include <unordered_map>

#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

namespace
{

// Keys are sources and values their copies. The list holds the new components in creation order,
// an object's own before those of its children.
struct CloneMap
{
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<Component*> made;
};

void CopyTree(SceneObject& source, SceneObject& copy, const ComponentRegistry& registry, CloneMap& map)
{
    map.objects[&source] = &copy;
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    // Set while the copy has no components, so none is told of the change.
    copy.SetActive(source.ActiveSelf());
    Transform& transform = copy.GetTransform();
    transform.SetLocalPosition(source.GetTransform().LocalPosition());
    transform.SetLocalRotation(source.GetTransform().LocalRotation());
    transform.SetLocalScale(source.GetTransform().LocalScale());
    for (const auto& owned : source.Components())
    {
        Component& component = *owned;
        if (component.IsDestroying())
        {
            continue;
        }
        const ComponentType* type = registry.ForTable(component.Type());
        // Compares the actual class as well: if the table belonged to a base class, create would
        // make a base object and lose the derived part.
        if (type == nullptr || type->create == nullptr || *type->cppType != typeid(component))
        {
            Core::Debug::LogErrorF("The {} of {} is not copied: its class is not registered for templates",
                                   component.TypeName(), source.Name());
            // With no entry in the map, references to this component in the copy go on pointing at
            // the source's component.
            continue;
        }
        std::unique_ptr<Component> created = type->create();
        Core::Fields::CopyFrom(*created, component);
        // Added as pending because the copied fields still refer to the source's objects; OnCreate
        // must wait for the remapping.
        Component& added = copy.AddComponentPending(std::move(created));
        map.components[&component] = &added;
        map.made.push_back(&added);
    }
    for (std::size_t i = 0; i < source.ChildCount(); ++i)
    {
        SceneObject& child = source.Child(i);
        if (!child.IsDestroying())
        {
            CopyTree(child, copy.CreateChild(child.Name()), registry, map);
        }
    }
}

template <typename T, typename Map>
void Remap(Handle<T>& handle, const Map& map)
{
    // A handle whose target is not in the map, such as one outside the subtree, is left unchanged.
    if (auto found = map.find(handle.Get()); found != map.end())
    {
        handle = found->second->GetHandle();
    }
}

// Being no template, this overload wins for component handles, which lets callers pass the whole
// CloneMap.
void Remap(Handle<Component>& handle, const CloneMap& map)
{
    if (auto found = map.components.find(handle.Get()); found != map.components.end())
    {
        handle = found->second->GetHandle();
    }
}

// Declared ahead because records contain members and members may be records, so the two functions
// call each other.
void RemapMember(const Core::Fields::StorageType& type, void* storage, const CloneMap& map);

void RemapRecord(Core::FieldOwner& owner, const CloneMap& map)
{
    // Each level lists just its own fields, so the walk through the bases is what reaches
    // inherited references.
    for (const Core::Fields::TypeInfo* level = &owner.Type(); level != nullptr; level = level->Base())
    {
        for (const Core::Fields::FieldInfo& field : level->fields)
        {
            RemapMember(*field.type, field.address(owner), map);
        }
    }
}

/// Points a copied member's references at the copies, inside the lists and records it holds too.
void RemapMember(const Core::Fields::StorageType& type, void* storage, const CloneMap& map)
{
    using Core::Fields::StorageKind;
    using FieldKinds::DetailKind;
    switch (type.kind)
    {
    case StorageKind::List:
        for (std::size_t i = 0, count = type.ops->size(storage); i < count; ++i)
        {
            RemapMember(*type.element, type.ops->at(storage, i), map);
        }
        return;
    case StorageKind::Optional:
        // An empty optional yields null and has nothing to remap.
        if (void* value = type.ops->get(storage))
        {
            RemapMember(*type.element, value, map);
        }
        return;
    case StorageKind::Record:
        return RemapRecord(*type.ops->record(storage), map);
    // Custom kinds go on below the switch, where references and call lists are told apart; the
    // default case holds no references to change.
    case StorageKind::Custom:
        break;
    default:
        return;
    }
    if (type.custom->detail == nullptr)
    {
        return;
    }
    const DetailKind kind = FieldKinds::KindOf(*type.custom);
    if (kind == DetailKind::Reference)
    {
        const auto& detail = *static_cast<const FieldKinds::ReferenceDetail*>(type.custom->detail);
        if (detail.toObject)
        {
            if (auto found = map.objects.find(detail.getObject(storage)); found != map.objects.end())
            {
                detail.setObject(storage, found->second);
            }
        }
        else if (auto found = map.components.find(detail.getComponent(storage)); found != map.components.end())
        {
            detail.setComponent(storage, found->second);
        }
    }
    else if (kind == DetailKind::CallList)
    {
        // Edits the copy's own calls in place. Each call's operation, source and constant stay as
        // copied, since they do not depend on which object is the target.
        for (BoundCall& call : static_cast<CallList*>(storage)->Calls())
        {
            Remap(call.target, map);
            Remap(call.componentArgument, map);
            Remap(call.targetObject, map.objects);
            Remap(call.objectArgument, map.objects);
        }
    }
}

} // namespace

SceneObject& CloneObject(SceneObject& source, SceneObject* parent, const ComponentRegistry& registry)
{
    // The parent's components hear OnChildrenChanged during this call, while the copy is still
    // empty.
    SceneObject& copy =
        parent != nullptr ? parent->CreateChild(source.Name()) : source.GetScene().CreateObject(source.Name());
    CloneMap map;
    CopyTree(source, copy, registry, map);
    // Needs the finished map: a component on the first child may refer to the second child, whose
    // copy did not exist when the first was copied.
    for (Component* component : map.made)
    {
        RemapRecord(*component, map);
        // This component's own references are set by now, but those of components later in the
        // list may still point at the source.
        component->AfterRead();
    }
    copy.RunPendingCreates();
    return copy;
}

} // namespace Engine
