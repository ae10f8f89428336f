#pragma once
/// The content of the running client: the bundled pack and the downloaded one,
/// the content check at start-up (download when the server expects newer
/// content, then preload), and every load by address afterwards.
///
/// What always holds:
/// - an address is loaded once; later typed loads are answered from the cache,
///   and concurrent loads of one address share the first;
/// - a failed load leaves an empty entry, so the address answers none until
///   the caches are emptied;
/// - the installed content changes only after a download has been verified
///   whole; a failed download keeps the old content and the old version;
/// - every load finishes, also when the manager is destroyed mid-load.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "Engine/Content/ContentCatalog.h"
#include "EngineLib/Assets/CatalogServices.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "EngineLib/Scheduling/SchedulerEvent.h"
#include "Platform/Preferences/IPreferences.h"

namespace EngineLib
{

class AssetCatalogManager final : public BehaviourSingleton<AssetCatalogManager>,
                                  public IAssetCatalogManager,
                                  public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(AssetCatalogManager, "EngineLib.AssetCatalogManager")

    static inline const char* const DATA_VERSION_KEY = "DataVersionDownloaded";
    static inline const char* const FORCE_DOWNLOAD_KEY = "forceDownloadRequested";
    static inline const char* const CLEAR_CACHE_KEY = "ClearCacheRequested";
    /// The version of the content on the device: written when a check finds it
    /// current or a download has replaced it. The tracked version may run ahead
    /// of it (the version check records the server's version before a restart).
    static inline const char* const INSTALLED_VERSION_KEY = "DataVersionInstalled";
    static inline const char* const DEFAULT_LABEL = "Default";

    struct StaticAssetData
    {
        std::shared_ptr<Engine::Asset> asset;
        std::string address;
        bool isAesthetic = false;
    };

    AssetCatalogManager();
    ~AssetCatalogManager() override;

    // Set with the template.
    std::optional<std::vector<std::string>> _preloadLabels;
    std::optional<std::vector<std::string>> _backgroundLoadLabels;
    std::vector<StaticAssetData> _staticAssets;
    /// The pack that ships with the client.
    std::filesystem::path bundledPack;
    /// Further packs that ship with it (the game data beside the user interface), added after the first.
    std::vector<std::filesystem::path> furtherBundledPacks;
    /// Remote content; without one nothing is ever downloaded.
    std::shared_ptr<IContentDownloader> downloader;

    // Injected (all optional: a scene without them still loads its bundled content).
    IContentVersionSource* m_versionSource = nullptr;
    IAnalyticsEvents* m_analytics = nullptr;
    Platform::IPreferences* m_preferences = nullptr;

    int GameDataVersion() const override { return m_gameDataVersion; }
    Core::Subscription SubscribeGameDataVersion(std::function<void(int)> handler) override;
    std::shared_ptr<DownloadOperation> DownloadDependenciesOp() const override { return m_download; }
    Core::Subscription SubscribeAssetCountChanged(std::function<void(int)> handler) override;
    bool IsDownloading() const override { return m_isDownloading; }
    int GetPendingLoadCount() const override;

    Core::Task<std::shared_ptr<Engine::Asset>> LoadAnyAssetAsync(std::string address, std::string_view kind) override;
    Core::Task<std::vector<std::shared_ptr<Engine::Asset>>> LoadAssetsAsync(std::string address) override;
    std::shared_ptr<Engine::LoadOperation> LoadAsyncOperation(std::string address) override;

    bool ClearDownloads() override;
    void SetTrackedDataVersion(int version) override;
    void ClearTrackedDataVersion() override;

    std::shared_ptr<Core::Dependency::JobExecutionState> StaticAssetCache();
    std::shared_ptr<Core::Dependency::JobExecutionState> Initialize();
    std::shared_ptr<Core::Dependency::JobExecutionState> LoadBackgroundAssets();
    void StopSystem(Core::ResetSettings reset);
    void BehaviourConstructor() override {}

    bool Initialized() const { return m_initialized; }
    int TrackedDataVersion() const;
    bool ForceDownloadRequested() const;
    Engine::ContentCatalog& Content() { return m_content; }
    /// Forgets the loaded assets that only this manager still holds, so that they are freed; how many went.
    int ReleaseUnusedAssets();
    /// A registry handle that does not own the component.
    std::shared_ptr<AssetCatalogManager> AsShared();

protected:
    void OnUpdate() override;

private:
    struct InFlight
    {
        std::string kind;
        Core::Task<std::shared_ptr<Engine::Asset>> task;
    };

    Engine::Routine ContentCheck(std::shared_ptr<Core::Dependency::JobExecutionState> state);
    Engine::Routine Preload(std::vector<std::string> labels, bool background, std::function<void()> done);
    std::vector<std::string> AddressesOf(const std::vector<std::string>& labels) const;
    void InstallCatalog();
    void SetTracked(int version);
    void SetInstalled(int version);
    void ChangePending(int delta);
    Platform::IPreferences& Preferences();

    Engine::ContentCatalog m_content;
    std::map<std::string, std::shared_ptr<Engine::Asset>, std::less<>> _assetsByAddress;
    std::map<std::string, std::shared_ptr<Engine::LoadOperation>, std::less<>> _loadHandlersByAddress;
    std::map<std::string, InFlight, std::less<>> m_asyncLoadingTasks;
    std::map<std::string, Core::Task<std::vector<std::shared_ptr<Engine::Asset>>>, std::less<>> m_listLoads;
    std::shared_ptr<ContentDownload> m_download;
    std::unique_ptr<Platform::IPreferences> m_ownPreferences;
    SchedulerEvent<int> m_assetCountChanged;
    SchedulerEvent<int> m_versionChanged;
    int m_gameDataVersion = 0;
    int m_pendingLoads = 0;
    int m_preloadStarted = 0;
    int m_preloadCompleted = 0;
    bool m_initialized = false;
    bool m_isDownloading = false;
    int m_aestheticDepth = 0;
};

} // namespace EngineLib
