/*
 * Reads the XML definitions and joins them to the ones handed in. CompileXML asks ListedDocuments
 * for the paths, ReadXMLFiles for their records, then runs the inheritance over the base and XML
 * records together. The file list and the documents share one root type, so ReadRoot serves both.
 * The object holds two paths and no content, so each call reads the files afresh.
 */
#include "Authoring/Xml/DataPipeline.h"

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Fields/XmlReader.h"
#include "TypeModel/Authoring/RootData.h"

namespace Core::Data
{
namespace
{
constexpr std::string_view ROOT_ELEMENT = "root";

RootData ReadRoot(const std::filesystem::path& path)
{
    RootData root;
    try
    {
        Core::Fields::ReadXmlFile(root, path, ROOT_ELEMENT);
    }
    catch (const Core::Fields::XmlReadError& error)
    {
        // Callers then see one error type for a bad list, a bad document or a missing one; the
        // reader's message is kept.
        throw ImportError(error.what());
    }
    return root;
}
} // namespace

DataPipeline::DataPipeline(std::filesystem::path rootDirectoryPath)
    : m_root(std::move(rootDirectoryPath)), m_xmlDirectory(m_root / "Data" / "XML")
{
}

std::vector<std::filesystem::path> DataPipeline::ListedDocuments() const
{
    std::vector<std::filesystem::path> documents;
    for (const FileDefinition& file : ReadRoot(FileList()).files)
    {
        // An empty name joined to the directory would give the directory's own path, not a
        // document.
        if (file.name.empty())
        {
            throw ImportError(
                fmt::format("{}: expected a document name in every file entry", FileList().generic_string()));
        }
        documents.push_back(m_xmlDirectory / file.name.str());
    }
    return documents;
}

std::vector<AuthoredRecord> DataPipeline::ReadXMLFiles(const std::vector<std::filesystem::path>& documents) const
{
    std::vector<AuthoredRecord> records;
    for (const auto& path : documents)
    {
        if (!std::filesystem::is_regular_file(path))
        {
            throw ImportError(fmt::format("{}: the document is missing; {} lists it", path.generic_string(),
                                          FileList().generic_string()));
        }
        const RootData root = ReadRoot(path);
        for (auto& record : root.GetNamedResources())
        {
            records.push_back({record, path.generic_string()});
        }
    }
    return records;
}

std::vector<AuthoredRecord> DataPipeline::CompileXML(std::vector<AuthoredRecord> base) const
{
    // The base goes first because the inheritance lets a later record of one class and name
    // replace an earlier one as a copy source. With a sheet "Guard" at 0 and an XML "Guard" of the
    // same class at 5, copies take from 5, though both stay in the list.
    std::vector<AuthoredRecord> all = std::move(base);
    for (auto& record : ReadXMLFiles(ListedDocuments()))
    {
        all.push_back(std::move(record));
    }
    // Inheritance names the nameless records in place; those still without a name are not definitions of the pack.
    DataHierarchy::ApplyInheritance(all);
    std::erase_if(all, [](const AuthoredRecord& authored) { return authored.record->name.empty(); });
    return all;
}

} // namespace Core::Data
