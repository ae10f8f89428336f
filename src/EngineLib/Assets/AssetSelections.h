#pragma once
/// Data assets that hold references to other assets: a collection loaded one
/// by one or picked by path, and a selection drawn at random.
///
/// Their content form lists one `<item file="..." subAsset="..."/>` per
/// reference, in order; the sub-asset is optional.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Content/Asset.h"
#include "Engine/Frame/PresentationRandom.h"
#include "EngineLib/Assets/IndirectAsset.h"

namespace Engine
{
class ContentCatalog;
}

namespace EngineLib
{

using AssetReference = std::shared_ptr<IndirectEngineObject>;

class AssetCollection final : public Engine::Asset
{
public:
    std::vector<AssetReference> m_assets;

    std::string_view Kind() const override { return "AssetCollection"; }

    /// Starts loading every reference in order, each once the one before has loaded; a load that fails ends
    /// the run (its failure is logged). The caller does not wait.
    void LoadAll() const;

    /// The first reference whose resource path is `filePath`, loaded; none when it is not a T or none matches.
    template <typename T>
    Core::Task<std::shared_ptr<T>> LoadAtPath(std::string filePath) const
    {
        return LoadFirst<T>([filePath](const IndirectEngineObject& reference)
                            { return reference.resourcePath() == filePath; });
    }

    /// The same with the first reference whose resource path ends with `fileName`.
    template <typename T>
    Core::Task<std::shared_ptr<T>> LoadAsync(std::string fileName) const
    {
        return LoadFirst<T>(
            [fileName](const IndirectEngineObject& reference)
            {
                const std::optional<std::string>& path = reference.resourcePath();
                return path.has_value() && std::string_view(*path).ends_with(fileName);
            });
    }

private:
    template <typename T, typename Matches>
    Core::Task<std::shared_ptr<T>> LoadFirst(Matches matches) const
    {
        for (const AssetReference& reference : m_assets)
        {
            if (reference != nullptr && matches(*reference))
            {
                return Cast<T>(reference->LoadAsync());
            }
        }
        return Core::Tasks::FromResult(std::shared_ptr<T>());
    }

    template <typename T>
    static Core::Task<std::shared_ptr<T>> Cast(Core::Task<std::shared_ptr<Engine::Asset>> load)
    {
        co_return std::dynamic_pointer_cast<T>(co_await load);
    }
};

/// An array of entries, one of which is drawn when the selection stands for a single one.
template <typename T>
class AssetSelection : public Engine::Asset
{
public:
    std::vector<T> m_assets;

    const std::vector<T>& assets() const { return m_assets; }

    /// An entry drawn uniformly by the presentation's generator; none when the array is empty.
    T Pick() const
    {
        if (m_assets.empty())
        {
            return T{};
        }
        return m_assets[static_cast<std::size_t>(
            Engine::PresentationRandom::Range(0, static_cast<int>(m_assets.size())))];
    }
    explicit operator T() const { return Pick(); }
};

class RandomizeAssetSelection final : public AssetSelection<AssetReference>
{
public:
    std::string_view Kind() const override { return "RandomizeAssetSelection"; }
};

/// Reads the two kinds from their content form.
std::shared_ptr<AssetCollection> ReadAssetCollection(std::string_view text, std::string_view sourceName);
std::shared_ptr<RandomizeAssetSelection> ReadRandomizeAssetSelection(std::string_view text,
                                                                     std::string_view sourceName);
/// Lets the catalog read both kinds.
void ServeAssetSelections(Engine::ContentCatalog& catalog);

} // namespace EngineLib
