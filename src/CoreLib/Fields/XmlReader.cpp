/*
 * Connects callers to XmlWalker: each read builds a walker for one call, and files are loaded
 * whole into memory before they are parsed as text.
 */
#include "CoreLib/Fields/XmlReader.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "CoreLib/Fields/XmlWalker.h"

namespace Core::Fields
{

XmlReadError::XmlReadError(std::string source, int line, const std::string& message)
    : std::runtime_error(fmt::format("{}({}): {}", source, line, message)), m_source(std::move(source)), m_line(line)
{
}

std::string_view ShortTypeName(const TypeInfo& type)
{
    const std::size_t dot = type.name.rfind('.');
    return dot == std::string_view::npos ? type.name : type.name.substr(dot + 1);
}

void ReadXml(Record& record, std::string_view text, std::string_view sourceName, std::string_view rootElement)
{
    XmlWalker(text, sourceName).ReadDocument(record, rootElement);
}

void ReadXmlText(const StorageType& type, void* storage, std::string_view text, std::string_view sourceName, int line)
{
    XmlWalker({}, sourceName).ReadText(type, storage, text, line);
}

void ReadXmlFile(Record& record, const std::filesystem::path& path, std::string_view rootElement)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        throw XmlReadError(path.string(), 0, "The file cannot be opened");
    }
    std::ostringstream text;
    text << file.rdbuf();
    ReadXml(record, text.str(), path.string(), rootElement);
}

} // namespace Core::Fields
