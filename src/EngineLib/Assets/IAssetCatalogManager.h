#pragma once
/// The client's one door to content: loads by normalised address (typed, or
/// every sub-asset of a file), the count of loads in flight, the content
/// version the client runs with, and the content download.
///
/// Every asset is loaded once per address; concurrent loads of one address
/// share the first load. Everything runs on the main thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Content/Asset.h"
#include "Engine/Content/LoadOperation.h"

namespace EngineLib
{

/// The content download of a label: done or not, and the fraction completed.
class DownloadOperation
{
public:
    virtual ~DownloadOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float PercentComplete() const = 0;
};

class IAssetCatalogManager
{
    QUARRIN_SYSTEM_NAME(IAssetCatalogManager, "EngineLib.IAssetCatalogManager")

public:
    virtual ~IAssetCatalogManager() = default;

    /// The content version the client runs with.
    virtual int GameDataVersion() const = 0;
    virtual Core::Subscription SubscribeGameDataVersion(std::function<void(int)> handler) = 0;
    virtual std::shared_ptr<DownloadOperation> DownloadDependenciesOp() const = 0;
    /// Raised with the new count of on-demand loads pending whenever it changes.
    virtual Core::Subscription SubscribeAssetCountChanged(std::function<void(int)> handler) = 0;
    virtual bool IsDownloading() const = 0;
    virtual int GetPendingLoadCount() const = 0;

    /// The asset at the address as any kind; none when it fails to load.
    virtual Core::Task<std::shared_ptr<Engine::Asset>> LoadAnyAssetAsync(std::string address,
                                                                         std::string_view kind) = 0;
    /// Every sub-asset of the file at the address; empty when it fails.
    virtual Core::Task<std::vector<std::shared_ptr<Engine::Asset>>> LoadAssetsAsync(std::string address) = 0;
    /// The content system's own load operation, for callers that wait frame by frame.
    virtual std::shared_ptr<Engine::LoadOperation> LoadAsyncOperation(std::string address) = 0;

    virtual bool ClearDownloads() = 0;
    virtual void SetTrackedDataVersion(int version) = 0;
    virtual void ClearTrackedDataVersion() = 0;

    /// Typed form: none when the asset is not a T.
    template <typename T>
    Core::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address);
};

namespace Detail
{
template <typename T>
Core::Task<std::shared_ptr<T>> Downcast(Core::Task<std::shared_ptr<Engine::Asset>> load)
{
    std::shared_ptr<Engine::Asset> asset = co_await load;
    co_return std::dynamic_pointer_cast<T>(asset);
}

template <typename T>
std::string_view KindOf()
{
    if constexpr (std::is_same_v<T, Engine::TextAsset>)
    {
        return "TextAsset";
    }
    else if constexpr (std::is_same_v<T, Engine::TextureAsset>)
    {
        return "Texture2D";
    }
    else if constexpr (std::is_same_v<T, Engine::SpriteAsset>)
    {
        return "Sprite";
    }
    else if constexpr (std::is_same_v<T, Engine::AudioClipAsset>)
    {
        return "AudioClip";
    }
    else if constexpr (std::is_same_v<T, Engine::TemplateAsset>)
    {
        return "GameObject";
    }
    else
    {
        return "";
    }
}
} // namespace Detail

template <typename T>
Core::Task<std::shared_ptr<T>> IAssetCatalogManager::LoadAssetAsync(std::string address)
{
    return Detail::Downcast<T>(LoadAnyAssetAsync(std::move(address), Detail::KindOf<T>()));
}

} // namespace EngineLib
