#include "Engine/Templates/TemplateLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "CoreLib/Fields/CopyFields.h"
#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Log/Debug.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

using Core::Fields::FieldInfo;
using Core::Fields::StorageKind;
using Core::Fields::StorageType;
using Core::Fields::TypeInfo;
using Core::Fields::XmlReadError;
using FieldKinds::DetailKind;

namespace
{

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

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

/// Every component field of the owner's type and its bases.
template <typename Visit>
void ForEachField(const TypeInfo& type, Visit visit)
{
    for (const TypeInfo* level = &type; level != nullptr; level = level->Base())
    {
        for (const FieldInfo& field : level->fields)
        {
            visit(field);
        }
    }
}

} // namespace

/// Reads one document into a definition, expanding its includes, and links its paths.
class TemplateReader
{
public:
    using ObjectSpec = TemplateDefinition::ObjectSpec;
    using ComponentSpec = TemplateDefinition::ComponentSpec;

    TemplateReader(TemplateLibrary& library, std::string_view text, std::string_view source)
        : m_library(library), m_text(text), m_source(source)
    {
        m_lineStarts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '\n')
            {
                m_lineStarts.push_back(i + 1);
            }
        }
    }

    std::shared_ptr<TemplateDefinition> Read()
    {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_buffer(m_text.data(), m_text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
        {
            throw XmlReadError(m_source, LineAt(static_cast<std::size_t>(parsed.offset)), parsed.description());
        }
        const pugi::xml_node root = document.document_element();
        if (root.empty())
        {
            throw XmlReadError(m_source, 1, "The document has no root element");
        }
        if (std::string_view(root.name()) != "Object")
        {
            Fail(root, fmt::format("The root element is '{}' where 'Object' was expected", root.name()));
        }
        auto definition = std::make_shared<TemplateDefinition>();
        definition->m_source = m_source;
        definition->m_library = &m_library;
        m_definition = definition.get();
        definition->m_root.id = m_nextId++;
        ReadObject(definition->m_root, root);
        Link(definition->m_root);
        definition->m_objectCount = m_nextId;
        return definition;
    }

private:
    // -----------------------------------------------------------------------
    // Objects.

    void ReadObject(ObjectSpec& spec, const pugi::xml_node& element)
    {
        spec.line = Line(element);
        ReadObjectAttributes(spec, element, {});
        for (const pugi::xml_node& child : element.children())
        {
            if (child.type() == pugi::node_element)
            {
                ReadObjectContent(spec, child);
            }
        }
    }

    /// A child of an object (or of an override): another object, an include or a component.
    void ReadObjectContent(ObjectSpec& spec, const pugi::xml_node& child)
    {
        const std::string_view name = child.name();
        if (name == "Object")
        {
            ObjectSpec& made = spec.children.emplace_back();
            made.id = m_nextId++;
            ReadObject(made, child);
        }
        else if (name == "Include")
        {
            ReadInclude(spec.children.emplace_back(), child);
        }
        else if (name == "Override")
        {
            Fail(child, "An Override stands only inside an Include");
        }
        else
        {
            ReadComponent(spec, child);
        }
    }

    void ReadObjectAttributes(ObjectSpec& spec, const pugi::xml_node& element, std::string_view skip)
    {
        for (const pugi::xml_attribute& attribute : element.attributes())
        {
            const std::string_view name = attribute.name();
            const std::string_view value = attribute.value();
            if (name == skip)
            {
                continue;
            }
            if (name == "name")
            {
                spec.name = std::string(value);
            }
            else if (name == "tag")
            {
                spec.tag = std::string(value);
            }
            else if (name == "layer")
            {
                int layer = 0;
                ReadValue(Core::Fields::StorageOf<std::int32_t>(), &layer, value, element);
                if (layer < 0 || layer > 31)
                {
                    Fail(element, fmt::format("The layer {} lies outside 0 to 31", layer));
                }
                spec.layer = layer;
            }
            else if (name == "active")
            {
                ReadValue(Core::Fields::StorageOf<bool>(), &spec.active, value, element);
            }
            else if (name == "position" || name == "rotation" || name == "scale")
            {
                glm::vec3 vector = name == "scale" ? glm::vec3(1.0F) : glm::vec3(0.0F);
                float parts[3] = {};
                const int count = FieldKinds::ParseFloats(value, parts, 3);
                if (count <= 0)
                {
                    Fail(element, fmt::format("'{}' is not a vector", value));
                }
                // One number scales evenly.
                if (name == "scale" && count == 1)
                {
                    parts[1] = parts[2] = parts[0];
                }
                for (int i = 0; i < (name == "scale" && count == 1 ? 3 : count); ++i)
                {
                    vector[i] = parts[i];
                }
                (name == "position" ? spec.position : name == "rotation" ? spec.rotation : spec.scale) = vector;
            }
            else
            {
                Fail(element, fmt::format("An object has no attribute '{}'", name));
            }
        }
    }

    // -----------------------------------------------------------------------
    // Includes.

    void ReadInclude(ObjectSpec& spec, const pugi::xml_node& element)
    {
        const pugi::xml_attribute address = element.attribute("template");
        if (address.empty() || std::string_view(address.value()).empty())
        {
            Fail(element, "An Include names its template in the attribute 'template'");
        }
        std::shared_ptr<const TemplateDefinition> included;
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

    void ReadOverride(ObjectSpec& includeRoot, const pugi::xml_node& element)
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

    void Copy(const ObjectSpec& source, ObjectSpec& target, std::map<int, int>& numbers)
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

    static void Renumber(ObjectSpec& spec, const std::map<int, int>& numbers)
    {
        auto renumber = [&](TemplatePath& path)
        {
            if (path.IsResolved())
            {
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

    // -----------------------------------------------------------------------
    // Components.

    void ReadComponent(ObjectSpec& object, const pugi::xml_node& element)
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
        // An element of a type the object already has (from an include) overrides that component.
        auto existing = std::find_if(object.components.begin(), object.components.end(),
                                     [&](const ComponentSpec& component) { return component.type == type; });
        ComponentSpec* spec = existing != object.components.end() ? &*existing : nullptr;
        if (spec == nullptr)
        {
            spec = &object.components.emplace_back();
            spec->type = type;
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

    void ReadFieldText(ComponentSpec& spec, const FieldInfo& field, std::string_view text,
                       const pugi::xml_node& element)
    {
        const StorageType& type = *field.type;
        void* storage = field.address(*spec.prototype);
        if (type.kind == StorageKind::Custom && type.custom->detail != nullptr)
        {
            switch (FieldKinds::KindOf(*type.custom))
            {
            case DetailKind::Reference:
                std::erase_if(spec.references, [&](const auto& setting) { return setting.field == &field; });
                spec.references.push_back({&field, ParsePath(text, element)});
                return;
            case DetailKind::CallList:
                Fail(element, fmt::format("The call list '{}' is written as child elements", field.name));
            case DetailKind::Asset:
                ReadAsset(type, storage, text, element);
                SetValue(spec, field);
                return;
            case DetailKind::Template:
                static_cast<const FieldKinds::TemplateRefDetail*>(type.custom->detail)
                    ->set(storage, &m_library, std::string(Trim(text)));
                SetValue(spec, field);
                return;
            case DetailKind::Shared:
                std::erase_if(spec.shared, [&](const auto& setting) { return setting.field == &field; });
                spec.shared.push_back({&field, std::string(Trim(text)), Line(element)});
                return;
            }
        }
        ReadValue(type, storage, text, element);
        SetValue(spec, field);
    }

    void ReadFieldElement(ComponentSpec& spec, const FieldInfo& field, const pugi::xml_node& element)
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
            return;
        }
        ReadElementValue(type, storage, element);
        SetValue(spec, field);
    }

    /// Lists and records held by value, and plain values as an element's text.
    void ReadElementValue(const StorageType& type, void* storage, const pugi::xml_node& element)
    {
        switch (type.kind)
        {
        case StorageKind::List:
            type.ops->clear(storage);
            for (const pugi::xml_node& item : element.children())
            {
                if (item.type() == pugi::node_element)
                {
                    ReadElementValue(*type.element, type.ops->append(storage), item);
                }
            }
            return;
        case StorageKind::Optional:
            return ReadElementValue(*type.element, type.ops->emplace(storage), element);
        case StorageKind::Record:
        {
            Core::Record& record = *type.ops->record(storage);
            for (const pugi::xml_attribute& attribute : element.attributes())
            {
                const FieldInfo* field = record.Type().FindField(attribute.name());
                if (field == nullptr)
                {
                    Fail(element, fmt::format("A {} has no field '{}'", Core::Fields::ShortTypeName(record.Type()),
                                              attribute.name()));
                }
                ReadValue(*field->type, field->address(record), attribute.value(), element);
            }
            for (const pugi::xml_node& child : element.children())
            {
                if (child.type() != pugi::node_element)
                {
                    continue;
                }
                const FieldInfo* field = record.Type().FindField(child.name());
                if (field == nullptr)
                {
                    Fail(child, fmt::format("A {} has no field '{}'", Core::Fields::ShortTypeName(record.Type()),
                                            child.name()));
                }
                ReadElementValue(*field->type, field->address(record), child);
            }
            return;
        }
        case StorageKind::Shared:
        case StorageKind::Map:
            Fail(element, "This member cannot be written in a template");
        default:
        {
            const pugi::xml_attribute value = element.attribute("value");
            const std::string_view text = value.empty() ? element.text().get() : value.value();
            if (type.kind == StorageKind::Custom && type.custom->detail != nullptr &&
                FieldKinds::KindOf(*type.custom) == DetailKind::Asset)
            {
                return ReadAsset(type, storage, text, element);
            }
            return ReadValue(type, storage, text, element);
        }
        }
    }

    void ReadAsset(const StorageType& type, void* storage, std::string_view text, const pugi::xml_node& element)
    {
        const auto& detail = *static_cast<const FieldKinds::AssetDetail*>(type.custom->detail);
        const std::string address(Trim(text));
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

    TemplateDefinition::CallSetting ReadCall(const FieldInfo& field, const pugi::xml_node& element)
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
                call.source = BoundCall::Source::Constant;
                call.constant = attribute.value();
            }
            else if (name == "argument")
            {
                if (std::string_view(attribute.value()) != "event")
                {
                    Fail(element, fmt::format("'{}' is no argument source; 'event' passes the event's value on",
                                              attribute.value()));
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
        if (!hasTarget || call.operation.empty())
        {
            Fail(element, "A call names its target and its operation");
        }
        return call;
    }

    static void SetValue(ComponentSpec& spec, const FieldInfo& field)
    {
        if (std::find(spec.values.begin(), spec.values.end(), &field) == spec.values.end())
        {
            spec.values.push_back(&field);
        }
    }

    void ReadValue(const StorageType& type, void* storage, std::string_view text, const pugi::xml_node& node) const
    {
        Core::Fields::ReadXmlText(type, storage, text, m_source, Line(node));
    }

    // -----------------------------------------------------------------------
    // Paths.

    static std::vector<std::string> SplitNames(std::string_view text)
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
            if (slash == std::string_view::npos)
            {
                break;
            }
            text.remove_prefix(slash + 1);
        }
        return names;
    }

    TemplatePath ParsePath(std::string_view text, const pugi::xml_node& element) const
    {
        TemplatePath path;
        path.text = std::string(Trim(text));
        path.line = Line(element);
        std::string_view rest = path.text;
        if (!rest.starts_with('#'))
        {
            Fail(element, fmt::format("'{}' is not a path in the template; paths start with '#'", text));
        }
        rest.remove_prefix(1);
        if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos)
        {
            path.componentType = std::string(rest.substr(colon + 1));
            rest = rest.substr(0, colon);
        }
        path.names = SplitNames(rest);
        return path;
    }

    /// Resolves every path this document wrote (those of included copies are resolved already).
    void Link(ObjectSpec& spec)
    {
        for (ComponentSpec& component : spec.components)
        {
            for (auto& reference : component.references)
            {
                if (!reference.path.IsResolved())
                {
                    Resolve(reference.path);
                    CheckReference(*reference.field, reference.path);
                }
            }
            for (auto& call : component.calls)
            {
                if (!call.target.IsResolved())
                {
                    Resolve(call.target);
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

    void Resolve(TemplatePath& path) const
    {
        const ObjectSpec* at = &m_definition->m_root;
        for (const std::string& name : path.names)
        {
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
            if (type->table().isInstance(*at->components[i].prototype))
            {
                path.component = static_cast<int>(i);
                return;
            }
        }
        throw XmlReadError(m_source, path.line,
                           fmt::format("The object at '{}' has no {}", path.text, path.componentType));
    }

    const ComponentSpec* ComponentAt(const TemplatePath& path) const
    {
        const ObjectSpec* object = FindSpec(m_definition->m_root, path.object);
        return path.component >= 0 ? &object->components[static_cast<std::size_t>(path.component)] : nullptr;
    }

    void CheckReference(const FieldInfo& field, TemplatePath& path) const
    {
        const auto& detail = *static_cast<const FieldKinds::ReferenceDetail*>(field.type->custom->detail);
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
            for (std::size_t i = 0; i < object->components.size() && path.component < 0; ++i)
            {
                if (detail.accepts(*object->components[i].prototype))
                {
                    path.component = static_cast<int>(i);
                }
            }
        }
        if (path.component < 0 || !detail.accepts(*ComponentAt(path)->prototype))
        {
            throw XmlReadError(
                m_source, path.line,
                fmt::format("'{}' is no component of the type of the field '{}'", path.text, field.name));
        }
    }

    void CheckCall(TemplateDefinition::CallSetting& call) const
    {
        const ComponentSpec* target = ComponentAt(call.target);
        call.resolved = target != nullptr ? m_library.Registry().FindOperation(target->type->table(), call.operation)
                                          : ComponentRegistry::FindObjectOperation(call.operation);
        if (call.resolved == nullptr)
        {
            throw XmlReadError(m_source, call.line,
                               fmt::format("'{}' has no operation '{}'", call.target.text, call.operation));
        }
        const OperationInfo& operation = *call.resolved;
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
                if (!operation.acceptsValue(Core::Value(call.constant)))
                {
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
            if (argument == nullptr || !operation.acceptsComponent(*argument->prototype))
            {
                fail("takes a reference to a component of its parameter's type");
            }
            break;
        }
        case ArgumentKind::Object:
            if (call.source != BoundCall::Source::Reference)
            {
                fail("takes a reference to an object");
            }
            break;
        }
    }

    // -----------------------------------------------------------------------

    int LineAt(std::size_t offset) const
    {
        const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
        return static_cast<int>(next - m_lineStarts.begin());
    }

    int Line(const pugi::xml_node& node) const
    {
        const std::ptrdiff_t offset = node.offset_debug();
        return offset < 0 ? 0 : LineAt(static_cast<std::size_t>(offset));
    }

    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const
    {
        throw XmlReadError(m_source, Line(node), message);
    }

    TemplateLibrary& m_library;
    std::string_view m_text;
    std::string m_source;
    std::vector<std::size_t> m_lineStarts;
    TemplateDefinition* m_definition = nullptr;
    int m_nextId = 0;
};

// ---------------------------------------------------------------------------
// Making objects.

namespace
{

struct Made
{
    std::vector<SceneObject*> objects;
    std::vector<std::vector<Component*>> components;
};

void MakeObject(const TemplateDefinition::ObjectSpec& spec, SceneObject& object, Made& made)
{
    object.SetName(spec.name);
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
        for (const FieldInfo* field : component.values)
        {
            Core::Fields::CopyMember(*field->type, field->address(*created), field->Address(*component.prototype));
        }
        components.push_back(&object.AddComponentPending(std::move(created)));
    }
    for (const auto& child : spec.children)
    {
        SceneObject& childObject = object.CreateChild(child.name);
        MakeObject(child, childObject, made);
    }
}

Component* At(const Made& made, const TemplatePath& path)
{
    return path.component >= 0
               ? made.components[static_cast<std::size_t>(path.object)][static_cast<std::size_t>(path.component)]
               : nullptr;
}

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
            const auto& detail =
                *static_cast<const FieldKinds::ReferenceDetail*>(reference.field->type->custom->detail);
            void* storage = reference.field->address(target);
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
            if (!detail.set(setting.field->address(target), setting.name, value))
            {
                Core::Debug::LogErrorF("The shared variable '{}' is of another type than the field '{}' ({}:{})",
                                       setting.name, setting.field->name, definition.Source(), setting.line);
            }
        }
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
    SetReferences(*this, m_root, made,
                  m_library != nullptr ? m_library->SharedVariables() : TemplateLibrary::SharedLookup());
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

Template TemplateDefinition::AsTemplate() const
{
    Template recipe;
    recipe.name = m_root.name;
    recipe.definition = shared_from_this();
    recipe.build = [definition = shared_from_this()](SceneObject& root) { definition->Build(root); };
    return recipe;
}

// ---------------------------------------------------------------------------
// The library.

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry, Fetch fetch)
    : m_registry(registry), m_fetch(std::move(fetch))
{
}

void TemplateLibrary::AddSource(std::string address, std::string text)
{
    m_templates.erase(address);
    m_sources.insert_or_assign(std::move(address), std::move(text));
}

std::shared_ptr<const TemplateDefinition> TemplateLibrary::Get(std::string_view address)
{
    if (auto found = m_templates.find(address); found != m_templates.end())
    {
        return found->second;
    }
    if (auto source = m_sources.find(address); source != m_sources.end())
    {
        const std::string text = source->second;
        return Read(text, address, address);
    }
    std::shared_ptr<Asset> asset = m_fetch ? m_fetch(address) : nullptr;
    if (const auto templateAsset = std::dynamic_pointer_cast<TemplateAsset>(asset))
    {
        if (templateAsset->source.definition != nullptr)
        {
            m_templates.insert_or_assign(std::string(address), templateAsset->source.definition);
            return templateAsset->source.definition;
        }
    }
    if (const auto text = std::dynamic_pointer_cast<TextAsset>(asset))
    {
        return Read(text->Text(), address, address);
    }
    throw XmlReadError(std::string(address), 0, "There is no template at this address");
}

std::shared_ptr<const TemplateDefinition> TemplateLibrary::Read(std::string_view text, std::string_view sourceName,
                                                                std::string_view address)
{
    const std::string key(address);
    if (!key.empty())
    {
        m_reading.insert(key);
    }
    struct Done
    {
        TemplateLibrary& library;
        const std::string& key;
        ~Done() { library.m_reading.erase(key); }
    } done{*this, key};
    std::shared_ptr<const TemplateDefinition> definition = TemplateReader(*this, text, sourceName).Read();
    if (!key.empty())
    {
        m_templates.insert_or_assign(key, definition);
    }
    return definition;
}

std::shared_ptr<Asset> TemplateLibrary::FetchAsset(std::string_view address)
{
    if (auto found = m_assets.find(address); found != m_assets.end())
    {
        return found->second;
    }
    std::shared_ptr<Asset> asset;
    try
    {
        asset = m_fetch ? m_fetch(address) : nullptr;
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogErrorF("The asset '{}' cannot be read: {}", address, error.what());
    }
    if (asset != nullptr)
    {
        m_assets.emplace(std::string(address), asset);
    }
    return asset;
}

void TemplateLibrary::ServeCatalog(ContentCatalog& catalog)
{
    catalog.AddReader("GameObject",
                      [this](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          std::ifstream in(location.file, std::ios::binary);
                          if (!in)
                          {
                              throw XmlReadError(location.file.string(), 0, "The file cannot be opened");
                          }
                          const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                          auto asset = std::make_shared<TemplateAsset>();
                          asset->name = location.address;
                          asset->source = Read(text, location.file.string(), location.address)->AsTemplate();
                          return {asset};
                      });
    if (!m_fetch)
    {
        m_fetch = [&catalog](std::string_view address) -> std::shared_ptr<Asset>
        {
            if (catalog.Find(address) == nullptr)
            {
                return nullptr;
            }
            std::vector<std::shared_ptr<Asset>> assets = catalog.ReadNow(address);
            return assets.empty() ? nullptr : assets.front();
        };
    }
}

// ---------------------------------------------------------------------------
// Template references.

std::shared_ptr<const TemplateDefinition> TemplateRef::Get() const
{
    if (m_resolved == nullptr && m_library != nullptr && !m_address.empty())
    {
        try
        {
            m_resolved = m_library->Get(m_address);
        }
        catch (const std::exception& error)
        {
            Core::Debug::LogErrorF("The template '{}' cannot be read: {}", m_address, error.what());
        }
    }
    return m_resolved;
}

SceneObject* TemplateRef::Instantiate(SceneObject& parent) const
{
    const std::shared_ptr<const TemplateDefinition> definition = Get();
    return definition != nullptr ? &definition->Instantiate(parent) : nullptr;
}

} // namespace Engine
