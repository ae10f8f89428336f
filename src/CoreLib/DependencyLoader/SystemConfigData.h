#pragma once
/// The system configuration: for each start job, by name, the jobs it waits
/// for. It is read from an XML file whose root `SystemConfigData` holds one
/// "function" element per job (attribute "name") with one "dependency"
/// element per job waited for:
///
///     <SystemConfigData>
///       <function name="InventoryManager.StartSystem">
///         <dependency>CONNECT</dependency>
///       </function>
///     </SystemConfigData>

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Dependency
{

struct FunctionDependencies : Core::Record
{
    QUARRIN_RECORD(FunctionDependencies)
    std::string name;
    std::vector<std::string> dependencies;
};

struct SystemConfigData : Core::Record
{
    QUARRIN_RECORD(SystemConfigData)
    /// In file order.
    std::vector<FunctionDependencies> functions;

    /// Reads a configuration; a malformed document is an XmlReadError naming `sourceName` and the line.
    static std::shared_ptr<SystemConfigData> Load(std::istream& stream, std::string_view sourceName);
    static std::shared_ptr<SystemConfigData> LoadFile(const std::filesystem::path& path);

    /// The first entry of that name, or null.
    const FunctionDependencies* GetDataForSystem(std::string_view systemId) const;
    std::vector<std::string> GetSystemIDs() const;
    /// The jobs that the first entry of that name waits for; nothing when no entry has the name.
    std::optional<std::vector<std::string>> GetDependencies(std::string_view systemId) const;
};

} // namespace Core::Dependency
