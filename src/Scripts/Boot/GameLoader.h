#pragma once
/// The component of the first scene that turns it into a running client: it
/// opens the error log file, reads the job file, creates and registers every
/// system, injects them into each other, starts every start job and, once they
/// have all ended, calls back whoever waited for the load. It also stops the
/// systems for a soft restart and runs their jobs again.
///
/// Its object starts inactive; the boot loader hands it the connection
/// setting and activates it once the server is chosen. The registry and the
/// systems live for the process: `CreateSystems` runs once.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ClientLib/Connection/ServerStatus.h"
#include "CoreLib/DependencyLoader/DependencyLoader.h"
#include "CoreLib/DependencyLoader/SystemConfigData.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Time/Clock.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"
#include "Platform/Settings/Settings.h"

namespace EngineLib::Coroutines
{
struct StreamingAssetRequest;
}

namespace Core
{
class ClockTime;
class IBlobManager;
class IConnectionManager;
class IInventoryManager;
class MessageHub;
class SocialAccountManager;
template <typename T>
class DataRef;
namespace Data
{
class IGameData;
}
} // namespace Core

namespace Engine
{
class Application;
}

namespace Platform
{
class LocalCloudStorage;
}

namespace Scripts
{

using Core::ConnectionSetting;
using Core::ServerConnection;

class SceneTransitionManager;

enum class LoadingState : int
{
    None = 0,
    Loading = 1,
    Loaded = 2,
};

/// Where the running client finds its content and keeps its data; set by the program before the first frame.
struct ClientEnvironment
{
    /// The bundled content pack.
    std::filesystem::path pack;
    /// The data folder of this client (its preferences, local stores and log).
    std::filesystem::path dataFolder;
    Platform::Settings settings;
    /// The platform name as the server-status file spells it.
    std::string platform = "Linux";
    /// The application's identifier; the store's product ids are it, a point and the offer's name.
    std::string applicationId = "com.quarrin.client";
    /// The wall clock of the game's rules (timers, calendars, the offline server); tests give a fake one.
    const Core::IClock* clock = &Core::SystemClock::Instance();
    /// The program's window and frame loop; null before the client made them.
    Engine::Application* application = nullptr;
    /// Ends the program after the current frame.
    std::function<void()> quitApplication;
    /// The automated run's scenario the client was launched for, and the file its results go to; negative when
    /// the client was not launched for one.
    int testLabScenario = -1;
    std::filesystem::path testLabResults;
};

class GameLoader : public Engine::Component
{
    QUARRIN_COMPONENT(GameLoader)

public:
    static constexpr const char* FIRST_SCENE = "GameLoader";
    /// Where the developers' test scenes are among the templates.
    static constexpr const char* TEST_SCENE_FOLDER = "scenes/test/";
    /// The store's product catalogue, beside the job files in the pack.
    static constexpr const char* PRODUCT_CATALOG_FILE = "Config/ProductCatalog.json";
    /// The three systems registered under names of their own rather than an interface's.
    static constexpr std::string_view QUEST_MANAGER = "QuestManager";
    static constexpr std::string_view LEADERBOARD_OBJECTIVES = "LeaderboardObjectives";
    static constexpr std::string_view ACHIEVEMENT_OBJECTIVES = "AchievementObjectiveManager";
    /// The platform's ids of the achievements, beside the job files in the pack.
    static constexpr std::string_view ACHIEVEMENT_MAPPING_FILE = "Config/GoogleplayAchievementIDS.xml";

    /// The job files of the systems' start jobs, relative to the pack: the two connection managers have
    /// different jobs.
    std::string systemConfigDataFile;
    std::string offlineSystemConfigDataFile;
    /// Scenes loaded beside the first once every job has ended; the village first.
    std::vector<std::string> m_asyncLoadScenes;
    /// The performance graph that `EnablePerformanceGraph` shows, one of the engine's own templates.
    Engine::TemplateRef performanceGraphTemplate;

    ~GameLoader() override;

    static GameLoader* Instance() { return m_instance; }
    static LoadingState State() { return m_loadingState.load(); }
    static void ResetLoadingState();
    /// Runs at once when loaded; otherwise once, at the end of the next complete load.
    static void RegisterPostLoadCallback(std::function<void()> callback);
    static bool isBootingAsDebug() { return startupScene() != FIRST_SCENE; }
    static const std::string& startupScene() { return m_startupScene; }
    /// The name of the error log file of this run, in the data folder; empty until the first load opens it.
    static const std::string& DebugLogOutputFileName() { return m_debugLogOutputFileName; }
    /// The environment every loader reads; the program sets it before the first scene runs.
    static ClientEnvironment& Environment();
    /// Makes the table of shared variables of the pack folder `pack` the resource the process's registry is read
    /// from, and reads it. The program does it before the first scene is made, whose templates (the title bar)
    /// name shared variables, and before any system binds its values to them; a soft restart keeps it. A table
    /// that cannot be read is logged and leaves no registry, read again at its next use.
    static void InstallScriptableVariables(const std::filesystem::path& pack);
    /// The definition files of a pack: every ".bytes" file at its top but the texts, the language list and the
    /// maps' manifest, by name, so that they merge in the same order on every run.
    static std::vector<std::string> GameDataFiles(const std::filesystem::path& pack);

    Core::Systems::GameSystems* gameSystems() const { return m_gameSystems.get(); }
    Core::Dependency::DependencyLoader* dependencyLoader() const;
    const ConnectionSetting& connectionSettings() const { return m_connectionSettings; }
    void SetConnectionSettings(ConnectionSetting settings) { m_connectionSettings = std::move(settings); }

    /// Every stop method, then disposal of the disposable systems, then a reset of the job loader.
    void StopGameSystems(Core::ResetSettings resetSettings);
    /// Every start job again, until the loader has finished (a soft restart).
    Engine::Routine LoadDependenciesOnlyRoutine();
    /// Shows the frame counter: an object "FPSCounter" under the loader. A developer's control, not a player's.
    void EnableFPSCounter();
    /// Shows the graph of the last frames' times: `performanceGraphTemplate` made under the loader, once. A
    /// developer's control, like the frame counter.
    void EnablePerformanceGraph();
    /// Opens a scene beside the open ones, as `LoadSceneAdditive` does; for the developers' tools.
    void OpenSceneAdditive(std::string name, std::string address = {});

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnApplicationQuit() override;

    /// Creates and registers the systems; gives the registrations still scanning (none: scans run inline).
    virtual void CreateSystems();
    /// The crash reports, the message hub and its callbacks, which follow the achievements; a loader without
    /// them makes nothing here.
    virtual void CreateReportSystems() {}
    /// Logs that the game finished loading.
    virtual void LoadComplete();

    /// Makes the scene of that name from the template at `address` ("scenes/<name>" when empty) beside the open
    /// ones, unless a scene of that name is open.
    Engine::Routine LoadSceneAdditive(std::string name, std::string address = {});

    /// Helpers that systems point at without owning; they go after the registry, which is declared below.
    std::vector<std::shared_ptr<void>> m_systemHelpers;
    std::shared_ptr<Core::Systems::GameSystems> m_gameSystems;
    ConnectionSetting m_connectionSettings;
    /// Made by `CreateSystems` and registered once it has returned.
    std::shared_ptr<SceneTransitionManager> m_templateTransitions;

private:
    Engine::Routine LoadRoutine(std::function<void()> callback);
    void OpenErrorLog();
    /// The job file among the streaming assets: the offline one when the connection is offline.
    std::filesystem::path SystemConfigPath() const;
    /// The jobs read from the file; a file that cannot be read or parsed is logged and gives no jobs' order.
    static std::shared_ptr<Core::Dependency::SystemConfigData>
    ParseSystemConfig(const EngineLib::Coroutines::StreamingAssetRequest& request);
    void RunLoadCompleteCallbacks();
    /// Disposes every disposable system, which stays registered.
    void DisposeSystems();

    static inline GameLoader* m_instance = nullptr;
    static inline std::atomic<LoadingState> m_loadingState{LoadingState::None};
    static inline std::string m_startupScene;
    static inline std::string m_debugLogOutputFileName;
    bool m_quitHandled = false;
};

/// Keeps a system's scene object for the whole process, unless it already lives in the persistent scene or under
/// another object.
void KeepForTheProcess(Engine::SceneManager& scenes, Engine::SceneObject& object);

/// The game's own loader: the base systems, then the content, the actions, the stores of the player's state and
/// the connection.
class QuarrinGameLoader final : public GameLoader
{
    QUARRIN_COMPONENT(QuarrinGameLoader)

protected:
    void CreateSystems() override;
    void CreateReportSystems() override;

private:
    /// The offline server, or the game server's connection; then the stores of the player's state over it.
    void CreateConnection();
    std::shared_ptr<Core::IConnectionManager> CreateOfflineServer();
    /// The player's choices in dungeons, the request handler, the pre-made maps and the dungeon manager.
    void CreateDungeons();
    /// Initialises and registers the tutorial service of the loader's template, when it has one.
    void CreateUserGuide(Core::IConnectionManager& connection);
    /// The road to the game server, with its alerts, content checks, timers and the social sign-in.
    std::shared_ptr<Core::IConnectionManager> CreateOnlineRoad();
    /// The social accounts over the platforms' sign-in stand-ins; `prompt` shows the first-run sign-in (none:
    /// the first run goes on at once).
    Core::SocialAccountManager& CreateSocialAccounts(Core::IConnectionManager& connection,
                                                     std::function<void(std::function<void()>)> prompt);
    void CreatePlayerState(Core::IConnectionManager& connection);
    /// Analytics, offers, and the systems that the engine makes from templates once the others are made:
    /// attribution, the cloud backend and adverts; over the platform's local stand-ins.
    void CreatePlatformServices(Core::IConnectionManager& connection);
    /// The real-money store over the offline sandbox store, or over none with a game server; the inventory it
    /// grants into is injected.
    void CreatePurchases(const std::shared_ptr<Core::DataRef<Core::Data::IGameData>>& gameData);

    /// Made with the crash reports and used by the systems made later: the cloud storage stand-in, which the
    /// cloud backend uploads to, and the frame's time, which the adverts wait on.
    std::shared_ptr<Platform::LocalCloudStorage> m_cloud;
    std::shared_ptr<Core::ClockTime> m_frameTime;
};

} // namespace Scripts
