#pragma once
/// The outside cloud backend: the check of its dependencies on the device and
/// its file storage. `LocalCloudStorage` is the local stand-in: it reaches no
/// service; its storage is a folder named by a setting, and an upload fails
/// while no folder is set.

#include <filesystem>
#include <string>
#include <string_view>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"

namespace Platform
{

enum class DependencyStatus : int
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

std::string_view DependencyStatusName(DependencyStatus status);

class ICloudBackend
{
    QUARRIN_SYSTEM_NAME(ICloudBackend, "Platform.ICloudBackend")

public:
    virtual ~ICloudBackend() = default;
    virtual Core::Task<DependencyStatus> CheckAndFixDependencies() = 0;
    /// Stores the file at `source` under `target` (a "/"-separated path below the storage root); faults when the
    /// file did not arrive.
    virtual Core::Task<> Upload(std::filesystem::path source, std::string target) = 0;
    /// Whether the backend writes what it does to the log.
    virtual void SetDebugLogging(bool enabled) = 0;
};

class LocalCloudStorage final : public ICloudBackend, public Core::Object
{
public:
    /// The service-key setting that names the folder.
    static constexpr std::string_view FOLDER_SETTING = "cloudStorageFolder";

    /// `folder` empty: every upload fails.
    explicit LocalCloudStorage(std::filesystem::path folder);

    Core::Task<DependencyStatus> CheckAndFixDependencies() override;
    Core::Task<> Upload(std::filesystem::path source, std::string target) override;
    void SetDebugLogging(bool enabled) override { m_debugLogging = enabled; }

private:
    std::filesystem::path m_folder;
    bool m_debugLogging = false;
};

} // namespace Platform
