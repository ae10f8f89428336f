/*
 * Works out the line a problem sits on and reports it, either by throwing or by logging. Fail
 * turns a node into a line number and throws an XmlReadError, while the Unknown functions only
 * log, so that reading can go on. The log messages name the record through RecordName where its
 * type allows it and fall back to the short type name.
 */
#include <algorithm>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlReader.h"
#include "CoreLib/Fields/XmlWalker.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Fields
{

// Counts the line starts at or before `offset`, which makes the result 1-based: with starts 0, 10
// and 25, offset 9 gives 1 and offset 10 gives 2. The binary search needs m_lineStarts in
// ascending order.
int XmlWalker::LineAt(std::size_t offset) const
{
    const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return static_cast<int>(next - m_lineStarts.begin());
}

int XmlWalker::Line(const pugi::xml_node& node) const
{
    // A fixed line of zero or more wins over the node's own position.
    if (m_fixedLine >= 0)
    {
        return m_fixedLine;
    }
    const std::ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : LineAt(static_cast<std::size_t>(offset));
}

void XmlWalker::Fail(const pugi::xml_node& node, const std::string& message) const
{
    throw XmlReadError(m_source, Line(node), message);
}

// Gives a name only for types that declare both "name" and "copyFrom". UnknownNode relies on this
// when it dereferences its own "copyFrom" lookup without a null test.
std::optional<std::string> XmlWalker::RecordName(const Record& record)
{
    const TypeInfo& type = record.Type();
    const FieldInfo* name = type.FindField("name");
    if (name == nullptr || type.FindField("copyFrom") == nullptr)
    {
        return std::nullopt;
    }
    return TextOf(*name, record);
}

std::string XmlWalker::TextOf(const FieldInfo& field, const Record& record)
{
    if (field.type->kind == StorageKind::Text)
    {
        return static_cast<const RecordText*>(field.Address(record))->str();
    }
    if (field.type->kind == StorageKind::String)
    {
        return *static_cast<const std::string*>(field.Address(record));
    }
    return {};
}

void XmlWalker::UnknownElement(const Record& record, const pugi::xml_node& element) const
{
    if (const auto name = RecordName(record))
    {
        Debug::LogErrorF("Unknown element '{}' found in while deserializing '{}'", element.name(), *name);
        return;
    }
    Debug::LogErrorF("Unknown element found in {}", ShortTypeName(record.Type()));
}

void XmlWalker::UnknownAttribute(const Record& record, std::string_view attribute) const
{
    if (const auto name = RecordName(record))
    {
        Debug::LogErrorF("Unknown attribute [{}] found in while deserializing '{}'", attribute, *name);
    }
    const std::size_t colon = attribute.find(':');
    const std::string_view localName = colon == std::string_view::npos ? attribute : attribute.substr(colon + 1);
    Debug::LogErrorF("Unknown attribute [{}] found in declaration [{}]", localName, ShortTypeName(record.Type()));
}

void XmlWalker::UnknownNode(const Record& record, std::string_view nodeName, const pugi::xml_node& node) const
{
    if (const auto name = RecordName(record))
    {
        const FieldInfo* copyFrom = record.Type().FindField("copyFrom");
        std::string source = TextOf(*copyFrom, record);
        Debug::LogErrorF("Unknown node [{}] found in while deserializing '{}' copyFrom {}", nodeName, *name,
                         source.empty() ? "null" : source);
    }
    Debug::LogErrorF("Line[{}] Unknown node [{}] found in [{}] definition", Line(node), nodeName,
                     ShortTypeName(record.Type()));
}

} // namespace Core::Fields
