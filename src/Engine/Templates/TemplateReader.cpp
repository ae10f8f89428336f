/*
 * Reads one XML document into a tree of object descriptions. Read parses the text and descends
 * from the root through ReadObject and ReadObjectContent, which choose by element name between
 * child objects, includes and components, and then has Link settle the paths. Ids come from the
 * running counter m_nextId, which Read does not reset, so a reader serves for one document. The
 * constructor's table of line starts lets errors name a line, as the parser reports only byte
 * offsets.
 */
#include "Engine/Templates/TemplateReader.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

using Core::Fields::XmlReadError;

TemplateReader::TemplateReader(TemplateLibrary& library, std::string_view text, std::string_view source)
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

std::shared_ptr<TemplateDefinition> TemplateReader::Read()
{
    pugi::xml_document document;
    // The parser works on its own copy of the text. Nodes and their strings live only as long as
    // `document`, so whatever the specs keep must be copied out of them.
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
    // A root Include makes the document a variant of another template: its
    // copy with the changes the Include writes (a rarity's frame, say).
    const bool variant = std::string_view(root.name()) == "Include";
    if (std::string_view(root.name()) != "Object" && !variant)
    {
        Fail(root, fmt::format("The root element is '{}' where 'Object' or 'Include' was expected", root.name()));
    }
    auto definition = std::make_shared<TemplateDefinition>();
    definition->m_source = m_source;
    definition->m_library = &m_library;
    // Set before anything is read, because Resolve and ComponentAt start from this definition's
    // root. The pointer does not own it; the local shared pointer does.
    m_definition = definition.get();
    if (variant)
    {
        ReadInclude(definition->m_root, root);
    }
    else
    {
        // The id is taken before the content is read, so an object is numbered ahead of the
        // objects inside it.
        definition->m_root.id = m_nextId++;
        ReadObject(definition->m_root, root);
    }
    // Waits until every object and component exists, so a path may point to an element further
    // down the document.
    Link(definition->m_root);
    definition->m_objectCount = m_nextId;
    return definition;
}

void TemplateReader::ReadObject(ObjectSpec& spec, const pugi::xml_node& element)
{
    spec.line = Line(element);
    ReadObjectAttributes(spec, element, {});
    for (const pugi::xml_node& child : element.children())
    {
        // Text directly inside an object is passed over without an error.
        if (child.type() == pugi::node_element)
        {
            ReadObjectContent(spec, child);
        }
    }
}

void TemplateReader::ReadObjectContent(ObjectSpec& spec, const pugi::xml_node& child)
{
    const std::string_view name = child.name();
    if (name == "Object")
    {
        // The reference stays valid during ReadObject, which adds only to the new object's own
        // children; another addition to spec.children could move the object.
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
        // Every other name counts as a component type, so a misspelt "Objct" ends up here too.
        ReadComponent(spec, child);
    }
}

void TemplateReader::ReadObjectAttributes(ObjectSpec& spec, const pugi::xml_node& element, std::string_view skip)
{
    for (const pugi::xml_attribute& attribute : element.attributes())
    {
        const std::string_view name = attribute.name();
        const std::string_view value = attribute.value();
        // Lets a caller set aside one attribute that is not the object's own; ReadObject passes an
        // empty name and so skips none.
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
            // Set only when the attribute is written, so a written 0 can be told from a layer left
            // out.
            spec.layer = layer;
        }
        else if (name == "active")
        {
            // Unlike the optional fields, this has no "not written" state: without the attribute,
            // the value already in the spec stays.
            ReadValue(Core::Fields::StorageOf<bool>(), &spec.active, value, element);
        }
        else if (name == "position" || name == "rotation" || name == "scale")
        {
            // Supplies the axes left out: position="0 -80" becomes (0, -80, 0) and scale="2 3"
            // becomes (2, 3, 1).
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
            // `count` is still 1 for an even scale, so that case must ask for all three parts:
            // scale="2" gives (2, 2, 2).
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

int TemplateReader::LineAt(std::size_t offset) const
{
    const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return static_cast<int>(next - m_lineStarts.begin());
}

int TemplateReader::Line(const pugi::xml_node& node) const
{
    const std::ptrdiff_t offset = node.offset_debug();
    // A negative offset means that the parser has no position for the node. 0 then stands for an
    // unknown line, which LineAt never returns for a real one.
    return offset < 0 ? 0 : LineAt(static_cast<std::size_t>(offset));
}

// Never returns, so callers go on without a check of their own.
void TemplateReader::Fail(const pugi::xml_node& node, const std::string& message) const
{
    throw XmlReadError(m_source, Line(node), message);
}

} // namespace Engine
