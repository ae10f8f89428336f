/*
 * Brings another template into the one being read by copying its object tree and then changing the
 * copy. The copied objects take new numbers, and the paths among them are moved to those numbers.
 * This has to happen before attributes, overrides or further content of this document are read,
 * because the renumbering knows only the numbers of the included tree.
 */
#include <fmt/format.h>

#include "CoreLib/Fields/CopyFields.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/TemplateReader.h"

namespace Engine
{

void TemplateReader::ReadInclude(ObjectSpec& spec, const pugi::xml_node& element)
{
    const pugi::xml_attribute address = element.attribute("template");
    if (address.empty() || std::string_view(address.value()).empty())
    {
        Fail(element, "An Include names its template in the attribute 'template'");
    }
    std::shared_ptr<const TemplateDefinition> included;
    // Checked before Get, so that a template still being read is not requested again.
    if (m_library.m_reading.contains(address.value()))
    {
        Fail(element, fmt::format("The template '{}' is part of a cycle of includes", address.value()));
    }
    try
    {
        included = m_library.Get(address.value());
    }
    catch (const std::exception& error)
    {
        // A file the catalog cannot read is reported here too, at the include that needs it.
        Fail(element, fmt::format("The template '{}' cannot be read: {}", address.value(), error.what()));
    }
    // A copy with numbers of this document; paths inside it are already linked and follow the numbers.
    std::map<int, int> numbers;
    // If objects 0, 1 and 2 are copied in that order while m_nextId is 5, they become 5, 6 and 7,
    // and a path to object 2 then leads to 7.
    Copy(included->Root(), spec, numbers);
    Renumber(spec, numbers);
    spec.line = Line(element);
    ReadObjectAttributes(spec, element, "template");
    for (const pugi::xml_node& child : element.children())
    {
        if (child.type() != pugi::node_element)
        {
            continue;
        }
        if (std::string_view(child.name()) == "Override")
        {
            ReadOverride(spec, child);
        }
        else
        {
            ReadObjectContent(spec, child);
        }
    }
}

// Walks down from the include's root by child names; a path that gives no names means the root
// itself. Among children of the same name the first is taken.
void TemplateReader::ReadOverride(ObjectSpec& includeRoot, const pugi::xml_node& element)
{
    const pugi::xml_attribute path = element.attribute("path");
    ObjectSpec* target = &includeRoot;
    for (const std::string& name : SplitNames(path.value()))
    {
        auto found = std::find_if(target->children.begin(), target->children.end(),
                                  [&](const ObjectSpec& child) { return child.name == name; });
        if (found == target->children.end())
        {
            Fail(element, fmt::format("The included template has no object at '{}'", path.value()));
        }
        target = &*found;
    }
    ReadObjectAttributes(*target, element, "path");
    for (const pugi::xml_node& child : element.children())
    {
        if (child.type() == pugi::node_element)
        {
            ReadObjectContent(*target, child);
        }
    }
}

void TemplateReader::Copy(const ObjectSpec& source, ObjectSpec& target, std::map<int, int>& numbers)
{
    numbers[source.id] = m_nextId;
    target.id = m_nextId++;
    target.name = source.name;
    target.tag = source.tag;
    target.layer = source.layer;
    target.active = source.active;
    target.position = source.position;
    target.rotation = source.rotation;
    target.scale = source.scale;
    target.line = source.line;
    for (const ComponentSpec& component : source.components)
    {
        ComponentSpec& copy = target.components.emplace_back();
        copy.type = component.type;
        // Overrides write into the prototype, so each copy needs its own. Sharing it would change
        // the included definition and everything else built from it.
        copy.prototype = component.type->create();
        Core::Fields::CopyFrom(*copy.prototype, *component.prototype);
        copy.values = component.values;
        copy.references = component.references;
        copy.calls = component.calls;
        copy.shared = component.shared;
        copy.line = component.line;
    }
    for (const ObjectSpec& child : source.children)
    {
        Copy(child, target.children.emplace_back(), numbers);
    }
}

void TemplateReader::Renumber(ObjectSpec& spec, const std::map<int, int>& numbers)
{
    auto renumber = [&](TemplatePath& path)
    {
        if (path.IsResolved())
        {
            // Unresolved paths hold no number to change and are left alone. A resolved path to an
            // object outside the copied tree makes at() throw.
            path.object = numbers.at(path.object);
        }
    };
    for (ComponentSpec& component : spec.components)
    {
        for (auto& reference : component.references)
        {
            renumber(reference.path);
        }
        for (auto& call : component.calls)
        {
            renumber(call.target);
            renumber(call.reference);
        }
    }
    for (ObjectSpec& child : spec.children)
    {
        Renumber(child, numbers);
    }
}

} // namespace Engine
