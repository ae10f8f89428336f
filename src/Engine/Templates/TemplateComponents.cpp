/*
 * Reads a component's XML element into its spec, writing plain values and assets straight into the
 * spec's prototype. References to scene parts, bound calls and shared variables have nothing to
 * point to yet, so they are recorded as settings and filled in when the template is built.
 * Attributes and child elements come in separately; below the top field both end in the same code
 * for a single member. Lists, records and optionals recurse and keep a route that says where in
 * the component they are. Errors go to Fail, and the code after it relies on Fail not returning.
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
using Core::Fields::StorageKind;
using Core::Fields::StorageType;
using Core::Fields::TypeInfo;
using FieldKinds::DetailKind;

// Names are looked up in the type's field table, so an unknown one fails instead of being skipped.
// Attributes are read before child elements, so a field written both ways is read from the element
// last.
void TemplateReader::ReadComponent(ObjectSpec& object, const pugi::xml_node& element)
{
    const ComponentType* type = m_library.Registry().Find(element.name());
    if (type == nullptr)
    {
        Fail(element, fmt::format("There is no component type '{}'", element.name()));
    }
    if (type->create == nullptr)
    {
        Fail(element, fmt::format("The component type '{}' cannot be made by templates", element.name()));
    }
    // One element body writes each component type once: a second element of the type would quietly take over
    // the first one's fields.
    for (pugi::xml_node before = element.previous_sibling(); before; before = before.previous_sibling())
    {
        // The types found are compared, not the names. An element that names no component type
        // gives null, which cannot equal type here.
        if (before.type() == pugi::node_element && m_library.Registry().Find(before.name()) == type)
        {
            const std::string which = object.name.empty() ? "An object" : fmt::format("The object '{}'", object.name);
            Fail(element, fmt::format("{} names the component '{}' twice", which, type->Name()));
        }
    }
    // An element of a type the object already has (from an include) overrides that component.
    auto existing = std::find_if(object.components.begin(), object.components.end(),
                                 [&](const ComponentSpec& component) { return component.type == type; });
    // Reusing the spec keeps the included prototype, so only the fields written in this element
    // change. The pointer stays valid because no further component is added to the object in this
    // method.
    ComponentSpec* spec = existing != object.components.end() ? &*existing : nullptr;
    if (spec == nullptr)
    {
        spec = &object.components.emplace_back();
        spec->type = type;
        // The prototype only carries the values read; MakeObject creates a new component for each
        // build and copies the listed fields from it.
        spec->prototype = type->create();
        spec->line = Line(element);
    }
    const TypeInfo& table = type->table();
    for (const pugi::xml_attribute& attribute : element.attributes())
    {
        const FieldInfo* field = table.FindField(attribute.name());
        if (field == nullptr)
        {
            Fail(element, fmt::format("The component '{}' has no field '{}'", type->Name(), attribute.name()));
        }
        ReadFieldText(*spec, *field, attribute.value(), element);
    }
    for (const pugi::xml_node& child : element.children())
    {
        if (child.type() != pugi::node_element)
        {
            continue;
        }
        const FieldInfo* field = table.FindField(child.name());
        if (field == nullptr)
        {
            Fail(child, fmt::format("The component '{}' has no field '{}'", type->Name(), child.name()));
        }
        ReadFieldElement(*spec, *field, child);
    }
}

// Handles a field written as an attribute. Kinds stored in the prototype are also entered in
// values, or the build would not copy them. References and shared variables only get a setting.
void TemplateReader::ReadFieldText(ComponentSpec& spec, const FieldInfo& field, std::string_view text,
                                   const pugi::xml_node& element)
{
    const StorageType& type = *field.type;
    void* storage = field.address(*spec.prototype);
    if (type.kind == StorageKind::Custom && type.custom->detail != nullptr)
    {
        switch (FieldKinds::KindOf(*type.custom))
        {
        case DetailKind::Reference:
            // Drops an earlier setting of the field, such as one from an include. The new one has
            // an empty route, for which MemberAt returns the field itself.
            std::erase_if(spec.references,
                          [&](const auto& setting) { return setting.route.empty() && setting.field == &field; });
            spec.references.push_back({&field, ParsePath(text, element), {}, nullptr});
            return;
        case DetailKind::CallList:
            Fail(element, fmt::format("The call list '{}' is written as child elements", field.name));
        case DetailKind::Asset:
            ReadAsset(type, storage, text, element);
            SetValue(spec, field);
            return;
        case DetailKind::Template:
            static_cast<const FieldKinds::TemplateRefDetail*>(type.custom->detail)
                ->set(storage, &m_library, std::string(Core::Fields::Trim(text)));
            SetValue(spec, field);
            return;
        case DetailKind::Shared:
            std::erase_if(spec.shared, [&](const auto& setting) { return setting.field == &field; });
            spec.shared.push_back({&field, std::string(Core::Fields::Trim(text)), Line(element), {}});
            return;
        }
    }
    ReadValue(type, storage, text, element);
    SetValue(spec, field);
}

void TemplateReader::ReadFieldElement(ComponentSpec& spec, const FieldInfo& field, const pugi::xml_node& element)
{
    const StorageType& type = *field.type;
    void* storage = field.address(*spec.prototype);
    if (type.kind == StorageKind::Custom && type.custom->detail != nullptr &&
        FieldKinds::KindOf(*type.custom) == DetailKind::CallList)
    {
        // The list is written whole: an override replaces the included calls.
        std::erase_if(spec.calls, [&](const auto& call) { return call.field == &field; });
        for (const pugi::xml_node& call : element.children())
        {
            if (call.type() == pugi::node_element)
            {
                spec.calls.push_back(ReadCall(field, call));
            }
        }
        // Calls are kept in their own list in the spec and bound one by one at build time, so the
        // field is not entered in values.
        return;
    }
    // The route starts at the field itself, with -1 for no list item, and grows while nested
    // members are read.
    Route route{{&field, -1}};
    ReadElementValue(spec, type, storage, element, &route);
    // Even when just one nested member was written, the whole field is listed. The build then
    // copies its lists and records first, and the routes of references find their places inside
    // them.
    SetValue(spec, field);
}

namespace
{

/// Whether `setting` (a reference or a shared variable) lies inside the member that `route` leads to, at any item
/// when that member is a list.
template <typename Setting>
bool IsUnder(const Setting& setting, const TemplateReader::Route& route)
{
    if (setting.route.size() <= route.size())
    {
        return false;
    }
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
    {
        if (setting.route[i].field != route[i].field || setting.route[i].index != route[i].index)
        {
            return false;
        }
    }
    return setting.route[route.size() - 1].field == route.back().field;
}

/// A value written from one text: a number, a flag, a text, an enumeration or a value kind with a text form.
bool IsPlainValue(const StorageType& type)
{
    switch (type.kind)
    {
    case StorageKind::Custom:
        // Kinds with a detail, such as references and assets, need more than their text: a route,
        // a path or the library.
        return type.custom->parse != nullptr && type.custom->detail == nullptr;
    case StorageKind::Record:
    case StorageKind::Shared:
    case StorageKind::Optional:
    case StorageKind::List:
    case StorageKind::Map:
        return false;
    default:
        return true;
    }
}

// This form of std::equal compares the lengths too, so a route is not the same as a longer one
// that starts with it.
bool SameRoute(const TemplateReader::Route& a, const TemplateReader::Route& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.field == y.field && x.index == y.index; });
}

} // namespace

// Reads one element into storage and recurses into items and members. The route leads from the
// component to storage and is changed in place; each branch takes off what it added before it
// returns. It is null where no route can lead, and then plain values still work but references and
// shared variables fail.
void TemplateReader::ReadElementValue(ComponentSpec& spec, const StorageType& type, void* storage,
                                      const pugi::xml_node& element, Route* route)
{
    switch (type.kind)
    {
    case StorageKind::List:
    {
        // Clearing makes an override replace the included items instead of adding to them.
        type.ops->clear(storage);
        // The items are written whole: references into the items an include wrote go with them.
        if (route != nullptr)
        {
            std::erase_if(spec.references, [&](const auto& setting) { return IsUnder(setting, *route); });
            std::erase_if(spec.shared, [&](const auto& setting) { return IsUnder(setting, *route); });
        }
        // A list's items are found by their index in the list that a field holds; a list inside a list
        // has no such route, so nothing inside it may need one.
        const bool routable = route != nullptr && route->back().index < 0;
        int index = 0;
        for (const pugi::xml_node& item : element.children())
        {
            if (item.type() == pugi::node_element)
            {
                if (routable)
                {
                    // Only elements are counted, so text and comments between the items do not
                    // shift the numbers. For a field slots with two items, the routes handed down
                    // end in {slots, 0} and then {slots, 1}.
                    route->back().index = index++;
                }
                // Each item is read completely before the next append, so its storage pointer is
                // not used after the list has grown again.
                ReadElementValue(spec, *type.element, type.ops->append(storage), item, routable ? route : nullptr);
            }
        }
        if (routable)
        {
            // Restores the route to the form in which the caller passed it.
            route->back().index = -1;
        }
        return;
    }
    case StorageKind::Optional:
        // Routes step through an optional only into a record.
        return ReadElementValue(spec, *type.element, type.ops->emplace(storage), element,
                                type.element->kind == StorageKind::Record ? route : nullptr);
    case StorageKind::Record:
    {
        // The record is not cleared here, so members that the element leaves out keep what the
        // prototype already holds.
        Core::Record& record = *type.ops->record(storage);
        const auto fieldOf = [&](const pugi::xml_node& node, std::string_view name) -> const FieldInfo&
        {
            const FieldInfo* field = record.Type().FindField(name);
            if (field == nullptr)
            {
                Fail(node, fmt::format("A {} has no field '{}'", Core::Fields::ShortTypeName(record.Type()), name));
            }
            return *field;
        };
        for (const pugi::xml_attribute& attribute : element.attributes())
        {
            const FieldInfo& field = fieldOf(element, attribute.name());
            if (route != nullptr)
            {
                // The step is on the route only while this member is read. For the member target
                // in item 1 of slots, the route is {slots, 1}, {target, -1}.
                route->push_back({&field, -1});
            }
            ReadMemberText(spec, *field.type, field.address(record), attribute.value(), element, route);
            if (route != nullptr)
            {
                route->pop_back();
            }
        }
        for (const pugi::xml_node& child : element.children())
        {
            if (child.type() != pugi::node_element)
            {
                continue;
            }
            const FieldInfo& field = fieldOf(child, child.name());
            if (route != nullptr)
            {
                route->push_back({&field, -1});
            }
            ReadElementValue(spec, *field.type, field.address(record), child, route);
            if (route != nullptr)
            {
                route->pop_back();
            }
        }
        return;
    }
    case StorageKind::Map:
        return ReadMap(type, storage, element);
    case StorageKind::Shared:
        Fail(element, "This member cannot be written in a template");
    default:
    {
        const pugi::xml_attribute value = element.attribute("value");
        // In pugixml, empty() on an attribute means that it is missing. A value attribute with an
        // empty string therefore counts as written, and the element's own text is used only when
        // there is no such attribute.
        const std::string_view text = value.empty() ? element.text().get() : value.value();
        return ReadMemberText(spec, type, storage, text, element, route);
    }
    }
}

// Reads one member from text, whether it came from an attribute or an element. Only custom kinds
// with a detail need special care; the rest is parsed directly and needs no route.
void TemplateReader::ReadMemberText(ComponentSpec& spec, const StorageType& type, void* storage, std::string_view text,
                                    const pugi::xml_node& element, const Route* route)
{
    if (type.kind != StorageKind::Custom || type.custom->detail == nullptr)
    {
        return ReadValue(type, storage, text, element);
    }
    switch (FieldKinds::KindOf(*type.custom))
    {
    case DetailKind::Reference:
    {
        if (route == nullptr)
        {
            Fail(element, "A reference cannot stand in a list inside a list");
        }
        // A second write to the same route replaces the first, for example when an override sets a
        // member that the include had set.
        std::erase_if(spec.references, [&](const auto& setting) { return SameRoute(setting.route, *route); });
        const FieldInfo* field = route->back().field;
        // The route is copied, because the caller goes on changing its own. When the reference is
        // itself a list item, field is the list, so the item's type is passed along as well.
        spec.references.push_back(
            {field, ParsePath(text, element), *route, route->back().index >= 0 ? &type : nullptr});
        return;
    }
    case DetailKind::Asset:
        return ReadAsset(type, storage, text, element);
    case DetailKind::Template:
        static_cast<const FieldKinds::TemplateRefDetail*>(type.custom->detail)
            ->set(storage, &m_library, std::string(Core::Fields::Trim(text)));
        return;
    case DetailKind::Shared:
    {
        // A variable is found by name when the template is made; it needs the route to its place, which a list
        // of variables, or one in a list inside a list, does not have.
        if (route == nullptr || route->back().index >= 0)
        {
            Fail(element, "A shared variable stands in a record held by a component or by a list it holds");
        }
        std::erase_if(spec.shared, [&](const auto& setting) { return SameRoute(setting.route, *route); });
        spec.shared.push_back({route->back().field, std::string(Core::Fields::Trim(text)), Line(element), *route});
        return;
    }
    case DetailKind::CallList:
        // SetReferences takes a call list straight from a field of the component and follows no
        // route, so it could not reach a nested one.
        Fail(element, fmt::format("A {} cannot stand inside a list or a record", type.custom->name));
    }
}

// The asset is fetched while the template is read, so a wrong address or an asset of another kind
// fails here and not in a later build.
void TemplateReader::ReadAsset(const StorageType& type, void* storage, std::string_view text,
                               const pugi::xml_node& element)
{
    const auto& detail = *static_cast<const FieldKinds::AssetDetail*>(type.custom->detail);
    const std::string address(Core::Fields::Trim(text));
    std::shared_ptr<Asset> asset = m_library.FetchAsset(address);
    if (asset == nullptr)
    {
        Fail(element, fmt::format("There is no asset at '{}'", address));
    }
    if (!detail.set(storage, asset))
    {
        Fail(element, fmt::format("The asset at '{}' is not a {}", address, detail.kindName));
    }
}

// The operation is only kept as text here. SetReferences uses call.resolved, which must therefore
// be set before the template is built.
TemplateDefinition::CallSetting TemplateReader::ReadCall(const FieldInfo& field, const pugi::xml_node& element)
{
    if (std::string_view(element.name()) != "Call")
    {
        Fail(element, fmt::format("A call list holds Call elements, not '{}'", element.name()));
    }
    TemplateDefinition::CallSetting call;
    call.field = &field;
    call.line = Line(element);
    bool hasTarget = false;
    for (const pugi::xml_attribute& attribute : element.attributes())
    {
        const std::string_view name = attribute.name();
        if (name == "target")
        {
            call.target = ParsePath(attribute.value(), element);
            hasTarget = true;
        }
        else if (name == "operation")
        {
            call.operation = attribute.value();
        }
        else if (name == "value")
        {
            // The attributes value, argument and reference each set the source, so the last one
            // written decides. With value first and argument after it, the source is the event's
            // value and the constant goes unused.
            call.source = BoundCall::Source::Constant;
            call.constant = attribute.value();
        }
        else if (name == "argument")
        {
            if (std::string_view(attribute.value()) != "event")
            {
                Fail(element,
                     fmt::format("'{}' is no argument source; 'event' passes the event's value on", attribute.value()));
            }
            call.source = BoundCall::Source::EventValue;
        }
        else if (name == "reference")
        {
            call.source = BoundCall::Source::Reference;
            call.reference = ParsePath(attribute.value(), element);
        }
        else
        {
            Fail(element, fmt::format("A call has no attribute '{}'", name));
        }
    }
    // An empty operation counts as a missing one; for the target, only the presence of the
    // attribute is checked here.
    if (!hasTarget || call.operation.empty())
    {
        Fail(element, "A call names its target and its operation");
    }
    return call;
}

// Enters a field once, so the build does not copy it twice when an include and its override both
// write it.
void TemplateReader::SetValue(ComponentSpec& spec, const FieldInfo& field)
{
    if (std::find(spec.values.begin(), spec.values.end(), &field) == spec.values.end())
    {
        spec.values.push_back(&field);
    }
}

// A route has no step for a dictionary key, so references or shared variables inside one could not
// be found at build time. Element names are not checked; only the attribute key is required.
void TemplateReader::ReadMap(const StorageType& type, void* storage, const pugi::xml_node& element) const
{
    // A dictionary of plain values, written whole: <item key="Name" value="InventoryUnits"/>.
    if (!IsPlainValue(*type.element))
    {
        Fail(element, "Only a dictionary of plain values can be written in a template");
    }
    type.ops->clear(storage);
    for (const pugi::xml_node& item : element.children())
    {
        if (item.type() != pugi::node_element)
        {
            continue;
        }
        const pugi::xml_attribute key = item.attribute("key");
        if (key.empty())
        {
            Fail(item, fmt::format("The dictionary item '{}' has no attribute 'key'", item.name()));
        }
        // The key's storage is untyped, so the pointer carries the matching destroyKey. The key is
        // freed even when reading it or its value throws.
        const std::unique_ptr<void, void (*)(void*)> keyValue(type.ops->newKey(), type.ops->destroyKey);
        ReadValue(*type.key, keyValue.get(), key.value(), item);
        const pugi::xml_attribute value = item.attribute("value");
        // The value is read straight into the dictionary's entry, so of two items with the same
        // key the later one stays.
        ReadValue(*type.element, type.ops->findOrInsert(storage, keyValue.get()),
                  value.empty() ? item.text().get() : value.value(), item);
    }
}

// Passes on the source and the node's line, so that a parsing error can be traced to its place in
// the document.
void TemplateReader::ReadValue(const StorageType& type, void* storage, std::string_view text,
                               const pugi::xml_node& node) const
{
    Core::Fields::ReadXmlText(type, storage, text, m_source, Line(node));
}

} // namespace Engine
