/*
 * Serves the cloud interface from a plain folder, so an upload is a file copy and the dependency
 * check reports success at once. Both operations do their work before they return: the task handed
 * back is already completed or already faulted. The folder is fixed at construction, and the
 * logging flag decides only whether a finished copy is logged.
 */
#include "Platform/CloudStorage/ICloudBackend.h"

#include "CoreLib/Log/Debug.h"

#include <array>
#include <stdexcept>

namespace Platform
{

std::string_view DependencyStatusName(DependencyStatus status)
{
    // The order must match the enumerator values, since the value is used as the index:
    // UnavailableMissing is 3 and picks the fourth name.
    static constexpr std::array<std::string_view, 8> NAMES = {
        "Available",           "UnavailableDisabled",   "UnavailableInvalid",
        "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
        "UnavailableUpdating", "UnavailableOther"};
    // A negative value becomes a huge index here, so the single comparison below covers both ends
    // of the range.
    const auto index = static_cast<std::size_t>(status);
    return index < NAMES.size() ? NAMES[index] : "UnavailableOther";
}

LocalCloudStorage::LocalCloudStorage(std::filesystem::path folder) : m_folder(std::move(folder)) {}

Core::Task<DependencyStatus> LocalCloudStorage::CheckAndFixDependencies()
{
    return Core::Tasks::FromResult(DependencyStatus::Available);
}

Core::Task<> LocalCloudStorage::Upload(std::filesystem::path source, std::string target)
{
    try
    {
        if (m_folder.empty())
        {
            throw std::runtime_error("No cloud storage folder is set");
        }
        // A target that climbs out of the folder is refused rather than written elsewhere.
        const std::filesystem::path relative = std::filesystem::path(target).lexically_normal();
        // Normalising first makes the leading component decisive: "a/../../b" becomes "../b" and
        // is refused, while "a/../b" is plain "b". An absolute path must be refused too, because
        // joining it to the folder would drop the folder.
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        {
            throw std::runtime_error("Upload target leaves the storage folder: " + target);
        }
        const std::filesystem::path destination = m_folder / relative;
        std::filesystem::create_directories(destination.parent_path());
        std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing);
        if (m_debugLogging)
        {
            Core::Debug::Log("Cloud storage: " + source.filename().string() + " stored as " + relative.string());
        }
        return Core::Tasks::Completed();
    }
    catch (...)
    {
        // Turns whatever was thrown above, filesystem errors included, into a faulted task, so
        // callers have one place to look for failure.
        return Core::Task<>::FromException(std::current_exception());
    }
}

} // namespace Platform
