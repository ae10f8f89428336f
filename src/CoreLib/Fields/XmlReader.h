#pragma once
/// Reads records from XML documents through their field tables.
///
/// The form follows the table: a scalar member is an attribute or a child
/// element named like the member, whose text is the value; a record member is
/// a child element holding the record's own members; a list is a wrapper
/// element named like the member with one element per item (any item name),
/// unless the field is flagged XML_UNWRAPPED, in which case every child element
/// named like the member is one item; a map is a wrapper element whose items
/// carry their key in the attribute "key" and their value as their text (or
/// attribute "value") or, for records, as their content. A shared record may
/// name one of its declared type's subtypes with the attribute "xsi:type".
///
/// Content that the table does not declare is logged and skipped, so one stray
/// member never loses a whole document. A malformed document, a root element
/// of another name or a value that does not parse is an XmlReadError that names
/// the document and the line.

#include <filesystem>
#include <istream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Fields
{

class XmlReadError : public std::runtime_error
{
public:
    XmlReadError(std::string source, int line, const std::string& message);

    /// The document's name as the caller gave it (a file path for files).
    const std::string& Source() const { return m_source; }
    /// The 1-based line the error was found on; 0 when the document could not be opened.
    int Line() const { return m_line; }

private:
    std::string m_source;
    int m_line;
};

/// Fills `record` from the XML document `text`. `sourceName` names the document in messages; `rootElement` is
/// the expected name of the root element, by default the short name of the record's type.
void ReadXml(Record& record, std::string_view text, std::string_view sourceName, std::string_view rootElement = {});

/// Fills `record` from the XML file at `path`; the path names the document in messages.
void ReadXmlFile(Record& record, const std::filesystem::path& path, std::string_view rootElement = {});

/// Reads a member of scalar, enumeration or text-form custom storage from its text, as documents write it, for
/// readers of other XML forms. A text that does not parse is an XmlReadError naming `sourceName` and `line`.
void ReadXmlText(const StorageType& type, void* storage, std::string_view text, std::string_view sourceName, int line);

/// The short name of a record type: its external name after the last point.
std::string_view ShortTypeName(const TypeInfo& type);

/// Reads whole objects of one record type, whose documents have one root element name.
template <typename T>
    requires std::is_base_of_v<Record, T>
class XmlReader
{
public:
    explicit XmlReader(std::string rootElement = {}) : m_rootElement(std::move(rootElement)) {}

    std::shared_ptr<T> Read(std::string_view text, std::string_view sourceName) const
    {
        auto record = std::make_shared<T>();
        ReadXml(*record, text, sourceName, m_rootElement);
        return record;
    }

    std::shared_ptr<T> Read(std::istream& stream, std::string_view sourceName) const
    {
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        return Read(text, sourceName);
    }

    std::shared_ptr<T> ReadFile(const std::filesystem::path& path) const
    {
        auto record = std::make_shared<T>();
        ReadXmlFile(*record, path, m_rootElement);
        return record;
    }

private:
    std::string m_rootElement;
};

} // namespace Core::Fields
