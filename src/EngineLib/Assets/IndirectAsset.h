#pragma once
/// Typed references by path, and the table that makes one from the kind name
/// that presentation data stores beside each engine-asset entry.
///
/// Two references are equal when they are of the same reference class and
/// name the same resource path, catalog address and sub-asset: references
/// that exist only in the catalog (no resource path) stay apart.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Content/Asset.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Assets/IndirectAssetBase.h"

namespace EngineLib
{

class IndirectReference : public IndirectAssetBase, public Core::Object
{
public:
    using IndirectAssetBase::IndirectAssetBase;
    /// The reference class's name: "IndirectSprite", "IndirectTexture" and so on.
    virtual std::string_view ReferenceKind() const = 0;
    /// Loads the asset without regard to its kind.
    virtual Core::Task<std::shared_ptr<Engine::Asset>> LoadAnyAsync() const = 0;

    bool Equals(const IndirectReference& other) const
    {
        return ReferenceKind() == other.ReferenceKind() && resourcePath() == other.resourcePath() &&
               assetAddress() == other.assetAddress() && subAssetName() == other.subAssetName();
    }
    bool operator==(const IndirectReference& other) const { return Equals(other); }
};

namespace Detail
{
template <typename T>
Core::Task<std::shared_ptr<T>> LoadSubAsset(std::shared_ptr<IAssetCatalogManager> catalog, std::string address,
                                            std::string subAsset)
{
    std::vector<std::shared_ptr<Engine::Asset>> assets = co_await catalog->LoadAssetsAsync(address);
    if (assets.empty())
    {
        Core::Debug::LogError("Failed to load IndirectAsset subasset at " + address + ":" + subAsset);
        co_return nullptr;
    }
    for (const auto& asset : assets)
    {
        if (asset->name == subAsset)
        {
            co_return std::dynamic_pointer_cast<T>(asset);
        }
    }
    co_return nullptr;
}

template <typename T>
Core::Task<std::shared_ptr<Engine::Asset>> AsAny(Core::Task<std::shared_ptr<T>> load)
{
    std::shared_ptr<T> asset = co_await load;
    co_return std::static_pointer_cast<Engine::Asset>(asset);
}
} // namespace Detail

template <typename T>
class IndirectAsset : public IndirectReference
{
public:
    using IndirectReference::IndirectReference;

    /// The asset through the catalog manager: none without an address; with a
    /// sub-asset name, the sub-asset of that name in the file's list.
    Core::Task<std::shared_ptr<T>> LoadAsync() const
    {
        std::shared_ptr<IAssetCatalogManager> catalog = Core::Systems::GameSystems::Get<IAssetCatalogManager>();
        if (catalog == nullptr || assetAddress().empty())
        {
            return Core::Tasks::FromResult(std::shared_ptr<T>());
        }
        if (!subAssetName().has_value() || subAssetName()->empty())
        {
            return catalog->template LoadAssetAsync<T>(assetAddress());
        }
        return Detail::LoadSubAsset<T>(catalog, assetAddress(), *subAssetName());
    }

    Core::Task<std::shared_ptr<Engine::Asset>> LoadAnyAsync() const override { return Detail::AsAny<T>(LoadAsync()); }
};

#define QUARRIN_INDIRECT(Name, AssetType)                                                                              \
    class Name final : public IndirectAsset<AssetType>                                                                 \
    {                                                                                                                  \
    public:                                                                                                            \
        using IndirectAsset::IndirectAsset;                                                                            \
        std::string_view ReferenceKind() const override                                                                \
        {                                                                                                              \
            return #Name;                                                                                              \
        }                                                                                                              \
    };

QUARRIN_INDIRECT(IndirectEngineObject, Engine::Asset)
QUARRIN_INDIRECT(IndirectTexture, Engine::TextureAsset)
QUARRIN_INDIRECT(IndirectSprite, Engine::SpriteAsset)
QUARRIN_INDIRECT(IndirectMaterial, Engine::Asset)
QUARRIN_INDIRECT(IndirectTextAsset, Engine::TextAsset)
QUARRIN_INDIRECT(IndirectTemplate, Engine::TemplateAsset)
QUARRIN_INDIRECT(IndirectAudioClip, Engine::AudioClipAsset)
QUARRIN_INDIRECT(IndirectAudioMixer, Engine::Asset)
QUARRIN_INDIRECT(IndirectScriptableObject, Engine::Asset)
QUARRIN_INDIRECT(IndirectAnimatorController, Engine::AnimatorControllerAsset)
QUARRIN_INDIRECT(IndirectAnimatorOverrideController, Engine::Asset)
QUARRIN_INDIRECT(IndirectTile, Engine::TileAsset)
QUARRIN_INDIRECT(IndirectTimelineAsset, Engine::TimelineAssetAsset)
QUARRIN_INDIRECT(IndirectAudioItemDefinition, Engine::Asset)

#undef QUARRIN_INDIRECT

/// The factory table from the kind names that presentation data stores.
class IndirectAssetsLibrary
{
public:
    using FactoryFunction =
        std::function<std::shared_ptr<IndirectReference>(std::string_view filePath, std::optional<std::string>)>;

    /// The 25 kinds, in their order.
    static const std::vector<std::pair<std::string, FactoryFunction>>& TYPE_TO_INDIRECT_RESOURCE();
    /// The factory for a kind name, or null when the table has none.
    static const FactoryFunction* Find(std::string_view typeName);
};

} // namespace EngineLib
