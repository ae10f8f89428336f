/*
 * Turns paths such as "#Title/Icon:Label" into object ids and component indexes, and checks that
 * what they lead to fits the field or operation using them. ParsePath only splits the text; Link
 * later walks the tree, has Resolve fill in the numbers and passes the result to CheckReference or
 * CheckCall, which find the component again through ComponentAt. Resolve searches from the
 * document's root, so the whole tree must have been read before Link runs. Any mismatch throws
 * XmlReadError, which ends the read.
 */
#include <algorithm>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Fields/XmlWalker.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Templates/TemplateReader.h"

namespace Engine
{

using Core::Fields::FieldInfo;
using Core::Fields::XmlReadError;

namespace
{

// Searches depth first and returns null when no object has the id. The callers below use the
// result unchecked, because their ids were taken from this same tree by Resolve. The pointer holds
// only while the lists of children and components do not grow.
const TemplateDefinition::ObjectSpec* FindSpec(const TemplateDefinition::ObjectSpec& root, int id)
{
    if (root.id == id)
    {
        return &root;
    }
    for (const auto& child : root.children)
    {
        if (const auto* found = FindSpec(child, id))
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Empty parts are dropped, so "Title//Icon/" gives "Title" and "Icon", and an empty text gives no
// names, which means the root.
std::vector<std::string> TemplateReader::SplitNames(std::string_view text)
{
    std::vector<std::string> names;
    while (!text.empty())
    {
        const std::size_t slash = text.find('/');
        const std::string_view name = text.substr(0, slash);
        if (!name.empty())
        {
            names.emplace_back(name);
        }
        // The last name has no slash after it. Without this exit, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (slash == std::string_view::npos)
        {
            break;
        }
        text.remove_prefix(slash + 1);
    }
    return names;
}

TemplatePath TemplateReader::ParsePath(std::string_view text, const pugi::xml_node& element) const
{
    TemplatePath path;
    path.text = std::string(Core::Fields::Trim(text));
    path.line = Line(element);
    // A view into path.text, which therefore must not change until the names are split.
    std::string_view rest = path.text;
    if (!rest.starts_with('#'))
    {
        Fail(element, fmt::format("'{}' is not a path in the template; paths start with '#'", text));
    }
    rest.remove_prefix(1);
    // The first colon ends the object part: "#Title/Icon:Label" gives the type "Label" and the
    // names "Title" and "Icon", while "#:Popup" has no names and so means a component of the root.
    // A colon with nothing after it leaves the type empty, the same as naming just the object.
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos)
    {
        path.componentType = std::string(rest.substr(colon + 1));
        rest = rest.substr(0, colon);
    }
    path.names = SplitNames(rest);
    return path;
}

void TemplateReader::Link(ObjectSpec& spec)
{
    for (ComponentSpec& component : spec.components)
    {
        for (auto& reference : component.references)
        {
            // A path that already has its numbers keeps them. Resolving it again would start at
            // this document's root, where the same names may lead elsewhere or nowhere.
            if (!reference.path.IsResolved())
            {
                Resolve(reference.path);
                CheckReference(reference);
            }
        }
        for (auto& call : component.calls)
        {
            // The target's state stands for the whole call: its reference and its operation are
            // settled in the same step.
            if (!call.target.IsResolved())
            {
                Resolve(call.target);
                // Other sources leave call.reference unresolved, so CheckCall looks at it only for
                // this source.
                if (call.source == BoundCall::Source::Reference)
                {
                    Resolve(call.reference);
                }
                CheckCall(call);
            }
        }
    }
    for (ObjectSpec& child : spec.children)
    {
        Link(child);
    }
}

void TemplateReader::Resolve(TemplatePath& path) const
{
    const ObjectSpec* at = &m_definition->m_root;
    for (const std::string& name : path.names)
    {
        // Only direct children are compared, by exact name, and the first wins when siblings share
        // one. The root's own name is never part of a path.
        auto found = std::find_if(at->children.begin(), at->children.end(),
                                  [&](const ObjectSpec& child) { return child.name == name; });
        if (found == at->children.end())
        {
            throw XmlReadError(m_source, path.line, fmt::format("The path '{}' leads to no object", path.text));
        }
        at = &*found;
    }
    path.object = at->id;
    if (path.componentType.empty())
    {
        return;
    }
    const ComponentType* type = m_library.Registry().Find(path.componentType);
    if (type == nullptr)
    {
        throw XmlReadError(m_source, path.line,
                           fmt::format("There is no component type '{}' ('{}')", path.componentType, path.text));
    }
    for (std::size_t i = 0; i < at->components.size(); ++i)
    {
        // The type's own test is put to the prototype, and the lowest matching index wins. On an
        // object with a Label and then a Button, "#Ok:Button" gives component 1.
        if (type->table().isInstance(*at->components[i].prototype))
        {
            path.component = static_cast<int>(i);
            return;
        }
    }
    throw XmlReadError(m_source, path.line, fmt::format("The object at '{}' has no {}", path.text, path.componentType));
}

const TemplateReader::ComponentSpec* TemplateReader::ComponentAt(const TemplatePath& path) const
{
    const ObjectSpec* object = FindSpec(m_definition->m_root, path.object);
    // Null means that the path names the object itself. The index is valid only while the object's
    // component list stays as it was when the path was resolved.
    return path.component >= 0 ? &object->components[static_cast<std::size_t>(path.component)] : nullptr;
}

void TemplateReader::CheckReference(TemplateDefinition::ReferenceSetting& reference) const
{
    const FieldInfo& field = *reference.field;
    TemplatePath& path = reference.path;
    // The cast relies on the storage type being that of a reference. Type() sees to this for list
    // items, where the field's own type describes the list.
    const auto& detail = *static_cast<const FieldKinds::ReferenceDetail*>(reference.Type().custom->detail);
    if (detail.toObject)
    {
        if (path.component >= 0)
        {
            throw XmlReadError(m_source, path.line,
                               fmt::format("The field '{}' takes an object, not a component", field.name));
        }
        return;
    }
    if (path.component < 0)
    {
        // Just the object: its first component of the field's type.
        const ObjectSpec* object = FindSpec(m_definition->m_root, path.object);
        // Ends at the first component accepted. `path` refers into the setting, so the index found
        // here is stored with the reference.
        for (std::size_t i = 0; i < object->components.size() && path.component < 0; ++i)
        {
            if (detail.accepts(*object->components[i].prototype))
            {
                path.component = static_cast<int>(i);
            }
        }
    }
    // Covers two cases: no component of the object fits, or the path named one with ":Type" that
    // the field does not accept. The index test must come first, as ComponentAt gives null for -1.
    if (path.component < 0 || !detail.accepts(*ComponentAt(path)->prototype))
    {
        throw XmlReadError(m_source, path.line,
                           fmt::format("'{}' is no component of the type of the field '{}'", path.text, field.name));
    }
}

void TemplateReader::CheckCall(TemplateDefinition::CallSetting& call) const
{
    const ComponentSpec* target = ComponentAt(call.target);
    // The target decides which operations are searched: "#Title:Label" those of the Label's table,
    // "#Title" those of objects.
    call.resolved = target != nullptr ? m_library.Registry().FindOperation(target->type->table(), call.operation)
                                      : ComponentRegistry::FindObjectOperation(call.operation);
    if (call.resolved == nullptr)
    {
        throw XmlReadError(m_source, call.line,
                           fmt::format("'{}' has no operation '{}'", call.target.text, call.operation));
    }
    const OperationInfo& operation = *call.resolved;
    // Always throws, so the code after a call to it can count on the condition having held.
    const auto fail = [&](std::string_view what)
    { throw XmlReadError(m_source, call.line, fmt::format("The operation '{}' {}", operation.name, what)); };
    switch (operation.argument)
    {
    case ArgumentKind::None:
        if (call.source != BoundCall::Source::None)
        {
            fail("takes no argument");
        }
        break;
    case ArgumentKind::Value:
        if (call.source == BoundCall::Source::Constant)
        {
            // Tried against the parameter now, so a constant that does not fit is reported with
            // its line when the template is read.
            if (!operation.acceptsValue(Core::Value(call.constant)))
            {
                // The event's value, accepted below, is known only when the event fires, so
                // nothing about it is tested here.
                fail(fmt::format("does not take '{}'", call.constant));
            }
        }
        else if (call.source != BoundCall::Source::EventValue)
        {
            fail("takes a value or the event's value");
        }
        break;
    case ArgumentKind::Component:
    {
        const ComponentSpec* argument =
            call.source == BoundCall::Source::Reference ? ComponentAt(call.reference) : nullptr;
        // Null when the source is no reference or the path names just an object. Unlike reference
        // fields, no component is picked for the writer: "#Title" fails where "#Title:Label" may
        // pass.
        if (argument == nullptr || !operation.acceptsComponent(*argument->prototype))
        {
            fail("takes a reference to a component of its parameter's type");
        }
        break;
    }
    case ArgumentKind::Object:
        // Only the kind of source is tested, so a path that names a component passes as well.
        if (call.source != BoundCall::Source::Reference)
        {
            fail("takes a reference to an object");
        }
        break;
    }
}

} // namespace Engine
