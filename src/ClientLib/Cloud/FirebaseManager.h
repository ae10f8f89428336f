#pragma once
/// Prepares the cloud backend for the other cloud services (its dependency
/// check at start) and offers the developer upload: the client's local data
/// and text logs copied to the backend's storage, into a folder named after
/// the current time, followed by an alert that says whether it worked.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Time/Clock.h"
#include "CoreLib/Values/Object.h"
#include "Platform/CloudStorage/ICloudBackend.h"

namespace Core
{

/// What the other cloud services read of the backend: its default application, once the check has found its
/// dependencies available.
class IFirebaseManagerSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IFirebaseManagerSessionData, "IFirebaseManagerSessionData")

    virtual ~IFirebaseManagerSessionData() = default;
    /// Null until the dependency check succeeded.
    virtual Platform::ICloudBackend* FirebaseApp() const = 0;
};

class InternalFirebaseManagerSessionData final : public IFirebaseManagerSessionData
{
public:
    Platform::ICloudBackend* firebaseApp = nullptr;

    Platform::ICloudBackend* FirebaseApp() const override { return firebaseApp; }
};

class IFirebaseManager
{
    QUARRIN_SYSTEM_NAME(IFirebaseManager, "Core.IFirebaseManager")

public:
    virtual ~IFirebaseManager() = default;
    virtual bool Initialized() const = 0;
    /// The session data, whose application the chat takes its database from; null before `Setup`.
    virtual const IFirebaseManagerSessionData* SessionData() const = 0;
};

class FirebaseManager final : public IFirebaseManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(FirebaseManager, "Core.FirebaseManager")

    struct Services
    {
        Platform::ICloudBackend* backend = nullptr;
        const IClock* clock = nullptr;
        std::filesystem::path dataFolder;
        /// Shows the light loading screen and waits until it is shown; may be empty.
        std::function<Task<>()> showLoading;
        std::function<void()> hideLoading;
        /// Shows an alert with one "OKAY" button and waits until it is shown; the press calls `closed`.
        std::function<Task<>(std::string title, std::string text, std::function<void()> closed)> showAlert;
    };

    static constexpr std::string_view UPLOADED_TITLE = "Developer Uploaded File Triggered";
    static constexpr std::string_view UPLOADED_TEXT = "You have uploaded your client logs to the developers, ID ";
    static constexpr std::string_view FAILED_TITLE = "Developer Upload Failed";

    explicit FirebaseManager(Services services);

    /// Creates the session data in the data center; the loader calls it when it makes the service.
    void Setup(IDataCenter& dataCenter);
    /// The session data, or null before `Setup`.
    const InternalFirebaseManagerSessionData* SessionData() const override
    {
        return m_sessionData != nullptr ? m_sessionData->Ref().get() : nullptr;
    }

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings) {}

    bool Initialized() const override { return m_initialized; }
    bool Uploading() const { return m_uploading; }
    /// The backend the other cloud services use; null when there is none.
    Platform::ICloudBackend* Backend() const { return m_services.backend; }

    /// Uploads the file set one file after another and then shows the alert; ends once it is shown.
    Task<> UploadPlayerData();
    /// Faults when the file did not arrive.
    Task<> UploadFile(std::filesystem::path sourceFilePath, std::string targetDirectory);

    /// The upload folder of a time: its ticks (100 ns since 0001-01-01) followed by "/".
    static std::string FolderName(std::int64_t utcMilliseconds);

private:
    Task<> CheckDependencies(std::shared_ptr<bool> alive);

    Services m_services;
    std::shared_ptr<DataRef<InternalFirebaseManagerSessionData>> m_sessionData;
    bool m_initialized = false;
    bool m_uploading = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Core
