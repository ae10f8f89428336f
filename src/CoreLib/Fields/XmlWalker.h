#pragma once
/// One XML document being read into records: its text, its name and where its lines start.
///
/// The walk over records, lists and dictionaries, the reading of scalars from their text and the reporting of
/// errors and stray content each live in their own file; all of them point at the line a node came from.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Fields
{

inline std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

class XmlWalker
{
public:
    XmlWalker(std::string_view text, std::string_view source);

    /// Reads one scalar for another reader, whose line stands for every node.
    void ReadText(const StorageType& type, void* storage, std::string_view text, int line);

    void ReadDocument(Record& record, std::string_view rootElement);

private:
    int LineAt(std::size_t offset) const;
    int Line(const pugi::xml_node& node) const;
    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& message) const;

    // -----------------------------------------------------------------------
    // Records.

    /// Counts the nesting of what is being read, so that a hostile document fails instead of exhausting the stack.
    class DepthScope
    {
    public:
        DepthScope(XmlWalker& walker, const pugi::xml_node& node) : m_walker(walker)
        {
            if (++m_walker.m_depth > MAX_DEPTH)
            {
                --m_walker.m_depth;
                m_walker.Fail(node, fmt::format("The document nests deeper than {} levels", MAX_DEPTH));
            }
        }
        ~DepthScope() { --m_walker.m_depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

    private:
        XmlWalker& m_walker;
    };

    void ReadRecord(Record& record, const pugi::xml_node& element, std::string_view ignoredAttribute);
    void ReadChild(Record& record, const pugi::xml_node& child);
    /// Reads a value of any storage from the element that holds it.
    void ReadValue(const StorageType& type, void* storage, const pugi::xml_node& element);
    void* Emplace(const StorageType& optional, void* storage) const;
    void ReadShared(const StorageType& type, void* storage, const pugi::xml_node& element,
                    std::string_view ignoredAttribute);
    const TypeInfo& ChooseType(const TypeInfo& declared, const pugi::xml_node& element) const;
    static const TypeInfo* FindSubtype(const TypeInfo& type, std::string_view wanted);
    void ReadMapItem(const StorageType& type, void* storage, const pugi::xml_node& item);

    // -----------------------------------------------------------------------
    // Scalars.

    template <typename T>
    void ReadInteger(void* storage, std::string_view text, const pugi::xml_node& node) const;
    template <typename T>
    void ReadReal(void* storage, std::string_view text, const pugi::xml_node& node) const;
    void ReadBool(void* storage, std::string_view text, const pugi::xml_node& node) const;
    /// A value by name: one name, or names separated by blanks for flags, whose values are combined.
    static std::optional<std::int64_t> NamedEnum(const StorageType& type, std::string_view text);
    void ReadEnum(const StorageType& type, void* storage, std::string_view text, const pugi::xml_node& node) const;
    void ReadBytes(void* storage, std::string_view text, const pugi::xml_node& node) const;
    /// ISO 8601: a date, optionally with a time, fraction of a second and "Z" or an offset from UTC.
    void ReadDateTime(void* storage, std::string_view text, const pugi::xml_node& node) const;
    void ReadScalar(const StorageType& type, void* storage, std::string_view text, const pugi::xml_node& node) const;

    // -----------------------------------------------------------------------
    // Content the table does not declare: logged and skipped.

    /// The name of a definition (a record with both "name" and "copyFrom"), or nothing for other records.
    static std::optional<std::string> RecordName(const Record& record);
    static std::string TextOf(const FieldInfo& field, const Record& record);
    void UnknownElement(const Record& record, const pugi::xml_node& element) const;
    void UnknownAttribute(const Record& record, std::string_view attribute) const;
    void UnknownNode(const Record& record, std::string_view nodeName, const pugi::xml_node& node) const;

    static constexpr int MAX_DEPTH = 256;

    std::string_view m_text;
    std::string m_source;
    std::vector<std::size_t> m_lineStarts;
    int m_depth = 0;
    int m_fixedLine = -1;
};

} // namespace Core::Fields
