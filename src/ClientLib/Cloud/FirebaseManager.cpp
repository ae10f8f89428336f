/*
 * Runs the backend's dependency check at the start, publishes the backend through the session data
 * once the check succeeds, and uploads local files on request. Setup has to come before
 * StartSystem, or there is no session data to receive the backend. UploadPlayerData gathers its
 * list first, then awaits UploadFile for one file at a time and counts failures for the closing
 * alert. Both coroutines watch m_alive through a weak pointer, to notice after a wait that the
 * manager is gone.
 */
#include "ClientLib/Cloud/FirebaseManager.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"

namespace Core
{

void FirebaseManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &FirebaseManager::StartSystem);
    description.Stop("StopSystem", &FirebaseManager::StopSystem);
}

namespace
{

/// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

// Looks at the folder itself, not its subfolders. A folder that is missing or cannot be opened
// gives an empty list, not an exception. Sorting fixes the order, which directory iteration leaves
// open.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.is_regular_file(error))
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

FirebaseManager::FirebaseManager(Services services) : m_services(std::move(services)) {}

void FirebaseManager::Setup(IDataCenter& dataCenter)
{
    m_sessionData =
        dataCenter.CreateData<IFirebaseManagerSessionData>(std::make_shared<InternalFirebaseManagerSessionData>());
}

std::string FirebaseManager::FolderName(std::int64_t utcMilliseconds)
{
    // One millisecond is 10,000 ticks of 100 ns. For 1000 ms the result is "621355968010000000/".
    return std::to_string(UNIX_EPOCH_TICKS + utcMilliseconds * 10'000) + "/";
}

std::shared_ptr<Dependency::JobExecutionState> FirebaseManager::StartSystem()
{
    auto job = std::make_shared<Dependency::JobExecutionState>();
    job->AddPendingTask(CheckDependencies(m_alive));
    return job;
}

Task<> FirebaseManager::CheckDependencies(std::shared_ptr<bool> alive)
{
    std::weak_ptr<bool> weak = alive;
    // The parameter lives as long as the coroutine. Kept as a shared pointer, it would hold the
    // flag alive and the expiry test below could not become true.
    alive.reset();
    const Platform::DependencyStatus status = co_await m_services.backend->CheckAndFixDependencies();
    // The manager may have been destroyed during the wait, so this test comes before any member is
    // touched.
    if (weak.expired())
    {
        co_return;
    }
    m_initialized = status == Platform::DependencyStatus::Available;
    if (m_initialized)
    {
        if (m_sessionData != nullptr && m_sessionData->Ref() != nullptr)
        {
            m_sessionData->Ref()->firebaseApp = m_services.backend;
        }
    }
    else
    {
        Debug::LogError("Could not resolve all Firebase dependencies: " +
                        std::string(Platform::DependencyStatusName(status)));
    }
}

Task<> FirebaseManager::UploadFile(std::filesystem::path sourceFilePath, std::string targetDirectory)
{
    if (sourceFilePath.is_relative())
    {
        sourceFilePath = m_services.dataFolder / sourceFilePath;
    }
    // Only the file name is kept from the source path, and the two strings are simply joined, so
    // the target directory has to end in "/": "LocalData/" and "blob.db" give "LocalData/blob.db".
    return m_services.backend->Upload(sourceFilePath, targetDirectory + sourceFilePath.filename().string());
}

Task<> FirebaseManager::UploadPlayerData()
{
    // Stays true beyond the last upload, until the alert is closed.
    m_uploading = true;
    std::weak_ptr<bool> alive = m_alive;
    if (m_services.showLoading)
    {
        co_await m_services.showLoading();
    }
    // Taken once, so that all files of this run share one folder and the alert names that same
    // folder as the ID.
    const std::string folder = FolderName(m_services.clock->UtcNowMilliseconds());
    std::vector<std::pair<std::filesystem::path, std::string>> uploads;
    for (const auto& file : FilesIn(m_services.dataFolder / "LocalData"))
    {
        uploads.emplace_back(file, folder + "LocalData/");
    }
    for (const auto& file : FilesIn(m_services.dataFolder / "LoadingData"))
    {
        uploads.emplace_back(file, folder + "LoadingData/");
    }
    std::error_code error;
    // Finds ".txt" files at any depth and targets them straight at the run's folder, without their
    // subfolder. An error while walking ends the search but keeps what was found.
    for (auto it = std::filesystem::recursive_directory_iterator(m_services.dataFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        if (it->is_regular_file(error) && it->path().extension() == ".txt")
        {
            uploads.emplace_back(it->path(), folder);
        }
    }

    int failed = 0;
    for (const auto& [source, target] : uploads)
    {
        // A failed file is logged and counted, and the remaining files still get their turn.
        try
        {
            co_await UploadFile(source, target);
        }
        catch (const std::exception& failure)
        {
            Debug::LogException(failure);
            ++failed;
        }
        // Checked after each wait, because the next UploadFile and the steps after the loop use
        // members.
        if (alive.expired())
        {
            co_return;
        }
    }

    if (m_services.hideLoading)
    {
        m_services.hideLoading();
    }
    // The alert says what happened: a report that claims an upload which did not arrive misleads the developers.
    std::string title(UPLOADED_TITLE);
    std::string text = std::string(UPLOADED_TEXT) + folder;
    if (failed > 0)
    {
        title = FAILED_TITLE;
        // Tells a total failure from a partial one: with 2 of 5 files failed the text starts "2 of
        // 5 files of your client logs".
        text = failed == static_cast<int>(uploads.size())
                   ? "Your client logs could not be uploaded to the developers, ID " + folder
                   : std::to_string(failed) + " of " + std::to_string(uploads.size()) +
                         " files of your client logs could not be uploaded to the developers, ID " + folder;
    }
    if (m_services.showAlert)
    {
        // This wait ends when the alert is shown, while the button may be pressed much later. The
        // callback therefore tests the weak pointer before it writes to the manager.
        co_await m_services.showAlert(title, text,
                                      [this, alive]
                                      {
                                          if (!alive.expired())
                                          {
                                              m_uploading = false;
                                          }
                                      });
    }
    else
    {
        // Without an alert there is no press to wait for, so the flag is cleared here.
        m_uploading = false;
    }
}

} // namespace Core
