#pragma once
/// The XML half of the content: "Data/XML/files.xml" lists the documents, each
/// a root element "root" with one list per definition kind. The documents'
/// definitions and the ones the sheets produced are linked together, so an
/// XML definition may copy from a sheet one.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Authoring/Xml/DataHierarchy.h"

namespace Core::Data
{

class DataPipeline
{
public:
    explicit DataPipeline(std::filesystem::path rootDirectoryPath);

    const std::filesystem::path& XmlDataDirectory() const { return m_xmlDirectory; }
    std::filesystem::path FileList() const { return m_xmlDirectory / "files.xml"; }

    /// The documents that the file list names, in its order; an unreadable list is an ImportError.
    std::vector<std::filesystem::path> ListedDocuments() const;
    /// Reads every listed document; a document that is missing or malformed is an ImportError naming its line.
    std::vector<AuthoredRecord> ReadXMLFiles(const std::vector<std::filesystem::path>& documents) const;
    /// The base records, then every document's, linked and inherited; the named ones with their sources.
    std::vector<AuthoredRecord> CompileXML(std::vector<AuthoredRecord> base) const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_xmlDirectory;
};

} // namespace Core::Data
