/*
 * Binds the configuration records to their XML names, reads them through one shared reader, and
 * answers lookups by scanning the entries in file order.
 */
#include "CoreLib/DependencyLoader/SystemConfigData.h"

#include "CoreLib/Fields/XmlReader.h"

namespace Core::Dependency
{

QUARRIN_DEFINE_RECORD(FunctionDependencies, "Core.Dependency.FunctionDependencies", void,
                      {Field<&FunctionDependencies::name>("name", 1, XML_ATTRIBUTE),
                       Field<&FunctionDependencies::dependencies>("dependency", 2, XML_UNWRAPPED)})
QUARRIN_DEFINE_RECORD(SystemConfigData, "Core.Dependency.SystemConfigData", void,
                      {Field<&SystemConfigData::functions>("function", 1, XML_UNWRAPPED)})

namespace
{
const Fields::XmlReader<SystemConfigData>& Reader()
{
    // Built on the first read, not during static initialization, and only once even when threads
    // race to it.
    static const Fields::XmlReader<SystemConfigData> reader;
    return reader;
}
} // namespace

std::shared_ptr<SystemConfigData> SystemConfigData::Load(std::istream& stream, std::string_view sourceName)
{
    return Reader().Read(stream, sourceName);
}

std::shared_ptr<SystemConfigData> SystemConfigData::LoadFile(const std::filesystem::path& path)
{
    return Reader().ReadFile(path);
}

const FunctionDependencies* SystemConfigData::GetDataForSystem(std::string_view systemId) const
{
    for (const FunctionDependencies& function : functions)
    {
        if (function.name == systemId)
        {
            // Points into `functions`, so it dangles once that vector reallocates or the
            // configuration is destroyed.
            return &function;
        }
    }
    return nullptr;
}

std::vector<std::string> SystemConfigData::GetSystemIDs() const
{
    std::vector<std::string> names;
    names.reserve(functions.size());
    for (const FunctionDependencies& function : functions)
    {
        // A repeated name is listed each time, though lookups by name reach only its first entry.
        names.push_back(function.name);
    }
    return names;
}

std::optional<std::vector<std::string>> SystemConfigData::GetDependencies(std::string_view systemId) const
{
    const FunctionDependencies* function = GetDataForSystem(systemId);
    if (function == nullptr)
    {
        // Keeps an unknown name distinct from an entry without dependencies, which yields an empty
        // list.
        return std::nullopt;
    }
    // Copied, so the result outlives the configuration.
    return function->dependencies;
}

} // namespace Core::Dependency
