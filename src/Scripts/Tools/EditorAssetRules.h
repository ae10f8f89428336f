#pragma once
/// The data assets that prepare the game's content: rules that keep imported
/// assets consistent, the palette of the texture painter, the sources of a
/// sprite pipeline and the manifest of sprite sheets. The rules themselves run
/// in the content tools; the client only loads these records with their stored
/// values, and uses the few operations below.
///
/// Assets are named by their content address; an empty address is a missing
/// asset.

#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Record.h"

namespace Quarrin::Tools
{

class ImportSettingsEnforcerBase : public Core::Record
{
    QUARRIN_RECORD(ImportSettingsEnforcerBase)

public:
    ~ImportSettingsEnforcerBase() override = 0;
};

/// A rule over one kind of asset; the kind is a tag only, since the rule runs in the content tools.
template <typename AssetKind>
class ImportSettingsEnforcer : public ImportSettingsEnforcerBase
{
public:
    ~ImportSettingsEnforcer() override = 0;
};

template <typename AssetKind>
ImportSettingsEnforcer<AssetKind>::~ImportSettingsEnforcer() = default;

struct AnyAsset;
struct Texture2D;

/// A rule on asset file names.
class FileNameImportSettingsEnforcer final : public ImportSettingsEnforcer<AnyAsset>
{
    QUARRIN_RECORD(FileNameImportSettingsEnforcer)
};

/// A rule on texture import settings.
class TextureImportSettingsEnforcer final : public ImportSettingsEnforcer<Texture2D>
{
    QUARRIN_RECORD(TextureImportSettingsEnforcer)
};

/// Which assets go into which group of the content catalog.
class AssetCatalogEnforcer final : public Core::Record
{
    QUARRIN_RECORD(AssetCatalogEnforcer)

public:
    static constexpr std::string_view DEFAULT_ASSET_CATALOG_GROUP = "Default Local Group (Default)";
    static constexpr std::string_view ASSET_CATALOG = "AssetCatalog";
    static constexpr std::string_view ASSET_CATALOG_DIR = "AssetCatalog/";
    static constexpr std::string_view GAMEDATA_DIR = "GameData/";

    enum class Selection : std::int32_t
    {
        Search = 0,
        Inclusive = 1,
        Exclusive = 2,
    };
    enum class SearchOption : std::int32_t
    {
        TopDirectoryOnly = 0,
        AllDirectories = 1,
    };

    friend std::span<const Core::Fields::EnumName> QuarrinEnumNames(Selection);
    friend std::span<const Core::Fields::EnumName> QuarrinEnumNames(SearchOption);

    bool searchSelectionEnabled() const { return m_selection == Selection::Search; }
    SearchOption searchOption() const { return m_searchOption; }

    std::string m_groupName;
    std::vector<std::string> m_labels;
    Selection m_selection = Selection::Search;
    std::string m_searchPattern = "*";
    SearchOption m_searchOption = SearchOption::AllDirectories;
    std::vector<std::string> m_assetList;
};

struct SplatMapData final : Core::Record
{
    QUARRIN_RECORD(SplatMapData)

    std::string texture;
    glm::vec2 tiling{1.0F, 1.0F};
    glm::vec2 offset{0.0F, 0.0F};
};

class TexturePainterPalette final : public Core::Record
{
    QUARRIN_RECORD(TexturePainterPalette)

public:
    /// Drops every splat map without a texture; the rest keep their order.
    void Validate();

    std::string Shader;
    std::vector<SplatMapData> SplatMaps;
};

class SpriteAssetPipeline final : public Core::Record
{
    QUARRIN_RECORD(SpriteAssetPipeline)

public:
    void SetSource(std::string sourceSpriteAtlas, std::vector<std::string> sourceAnimationClips);
    const std::string& spriteAtlas() const { return m_spriteAtlas; }
    const std::vector<std::string>& animationClips() const { return m_animationClips; }

private:
    std::string m_spriteAtlas;
    std::vector<std::string> m_animationClips;
};

struct SpriteAssetData final : Core::Record
{
    QUARRIN_RECORD(SpriteAssetData)

    /// The sheet's path, with "/" between folders, "_" for blanks, in lower case.
    std::string mainAssetName;
    std::vector<std::string> sprites;
};

class SpriteSheetManifest final : public Core::Record
{
    QUARRIN_RECORD(SpriteSheetManifest)

public:
    SpriteSheetManifest() = default;
    SpriteSheetManifest(const SpriteSheetManifest& other) : Record(other), m_spriteData(other.m_spriteData) {}
    SpriteSheetManifest& operator=(const SpriteSheetManifest& other);

    /// Replaces the content with one entry per sheet path, in the order given, each path normalised.
    void UpdateSpriteData(const std::vector<std::pair<std::string, std::vector<std::string>>>& spritesByPath);
    /// The sprites of the first sheet whose name equals `path` ignoring letter case; null when there is none.
    const std::vector<std::string>* GetSpritesForSheet(std::string_view path) const;
    const std::vector<SpriteAssetData>& SpriteData() const { return m_spriteData; }

    /// A sheet path as the manifest keeps it.
    static std::string NormalisedName(std::string_view path);

private:
    std::vector<SpriteAssetData> m_spriteData;
    std::mutex m_lock;
};

} // namespace Quarrin::Tools
