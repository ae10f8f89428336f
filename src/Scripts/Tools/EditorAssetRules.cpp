/*
 * Ties the content records to the field tables and carries out their few run-time operations. The
 * record macros give each class its name and listed members, and the enum name functions supply
 * the spelling of each enum value. The sprite sheet manifest is where data flows: UpdateSpriteData
 * stores each sheet under the key made by NormalisedName, and GetSpritesForSheet searches those
 * entries in order.
 */
#include "Scripts/Tools/EditorAssetRules.h"

#include <algorithm>

#include "CoreLib/Text/StringExtensions.h"
#include "Engine/Templates/FieldKinds.h"

namespace Quarrin::Tools
{

using Core::Fields::Field;

// A pure virtual destructor still needs a body, because the destructors of derived rules call it;
// without one the program would not link.
ImportSettingsEnforcerBase::~ImportSettingsEnforcerBase() = default;

// The concrete rules name this base as their parent, passing over the class template between them,
// which has no record of its own.
QUARRIN_DEFINE_RECORD(ImportSettingsEnforcerBase, "Quarrin.Tools.ImportSettingsEnforcerBase", void, {})
QUARRIN_DEFINE_RECORD(FileNameImportSettingsEnforcer, "Quarrin.Tools.FileNameImportSettingsEnforcer",
                      ImportSettingsEnforcerBase, {})
QUARRIN_DEFINE_RECORD(TextureImportSettingsEnforcer, "Quarrin.Tools.TextureImportSettingsEnforcer",
                      ImportSettingsEnforcerBase, {})

std::span<const Core::Fields::EnumName> QuarrinEnumNames(AssetCatalogEnforcer::Selection)
{
    // Static storage keeps the table alive after the return, since the span owns nothing. The
    // numbers have to match the enumerators of Selection.
    static constexpr Core::Fields::EnumName NAMES[] = {{"Search", 0}, {"Inclusive", 1}, {"Exclusive", 2}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(AssetCatalogEnforcer::SearchOption)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"TopDirectoryOnly", 0}, {"AllDirectories", 1}};
    return NAMES;
}

QUARRIN_DEFINE_RECORD(AssetCatalogEnforcer, "Quarrin.Tools.AssetCatalogEnforcer", void,
                      {Field<&AssetCatalogEnforcer::m_groupName>("m_groupName", 1),
                       Field<&AssetCatalogEnforcer::m_labels>("m_labels", 2),
                       Field<&AssetCatalogEnforcer::m_selection>("m_selection", 3),
                       Field<&AssetCatalogEnforcer::m_searchPattern>("m_searchPattern", 4),
                       Field<&AssetCatalogEnforcer::m_searchOption>("m_searchOption", 5),
                       Field<&AssetCatalogEnforcer::m_assetList>("m_assetList", 6)})

QUARRIN_DEFINE_RECORD(SplatMapData, "Quarrin.Tools.SplatMapData", void,
                      {Field<&SplatMapData::texture>("texture", 1), Field<&SplatMapData::tiling>("tiling", 2),
                       Field<&SplatMapData::offset>("offset", 3)})

QUARRIN_DEFINE_RECORD(TexturePainterPalette, "Quarrin.Tools.TexturePainterPalette", void,
                      {Field<&TexturePainterPalette::Shader>("Shader", 1),
                       Field<&TexturePainterPalette::SplatMaps>("SplatMaps", 2)})

QUARRIN_DEFINE_RECORD(SpriteAssetPipeline, "Quarrin.Tools.SpriteAssetPipeline", void,
                      {Field<&SpriteAssetPipeline::m_spriteAtlas>("m_spriteAtlas", 1),
                       Field<&SpriteAssetPipeline::m_animationClips>("m_animationClips", 2)})

QUARRIN_DEFINE_RECORD(SpriteAssetData, "Quarrin.Tools.SpriteAssetData", void,
                      {Field<&SpriteAssetData::mainAssetName>("mainAssetName", 1),
                       Field<&SpriteAssetData::sprites>("sprites", 2)})

QUARRIN_DEFINE_RECORD(SpriteSheetManifest, "Quarrin.Tools.SpriteSheetManifest", void,
                      {Field<&SpriteSheetManifest::m_spriteData>("m_spriteData", 1)})

void TexturePainterPalette::Validate()
{
    std::erase_if(SplatMaps, [](const SplatMapData& map) { return map.texture.empty(); });
}

void SpriteAssetPipeline::SetSource(std::string sourceSpriteAtlas, std::vector<std::string> sourceAnimationClips)
{
    m_spriteAtlas = std::move(sourceSpriteAtlas);
    m_animationClips = std::move(sourceAnimationClips);
}

// Written by hand because a mutex cannot be copied: the entries are copied and each manifest keeps
// its own lock.
SpriteSheetManifest& SpriteSheetManifest::operator=(const SpriteSheetManifest& other)
{
    if (this != &other)
    {
        Record::operator=(other);
        const std::lock_guard guard(m_lock);
        m_spriteData = other.m_spriteData;
    }
    return *this;
}

// Turns "Art\UI Sheets\Main" into "art/ui_sheets/main", so spellings that differ in slashes,
// blanks or case share one key.
std::string SpriteSheetManifest::NormalisedName(std::string_view path)
{
    std::string name(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::replace(name.begin(), name.end(), ' ', '_');
    return Core::StringExtensions::ToLower(name);
}

void SpriteSheetManifest::UpdateSpriteData(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& spritesByPath)
{
    const std::lock_guard guard(m_lock);
    // Pointers handed out earlier by GetSpritesForSheet end here, as the entries they point into
    // are destroyed. An empty input leaves an empty manifest.
    m_spriteData.clear();
    for (const auto& [path, sprites] : spritesByPath)
    {
        SpriteAssetData entry;
        entry.mainAssetName = NormalisedName(path);
        entry.sprites = sprites;
        // Paths that normalise to the same name are not merged; each keeps its entry, and a lookup
        // finds the first.
        m_spriteData.push_back(std::move(entry));
    }
}

const std::vector<std::string>* SpriteSheetManifest::GetSpritesForSheet(std::string_view path) const
{
    // Only letter case is levelled here, so the caller passes "/" and "_" as the stored names have
    // them.
    const std::string wanted = Core::StringExtensions::ToLower(path);
    for (const SpriteAssetData& entry : m_spriteData)
    {
        if (Core::StringExtensions::ToLower(entry.mainAssetName) == wanted)
        {
            // The pointer looks into the manifest's own list and is good only until that list is
            // next replaced.
            return &entry.sprites;
        }
    }
    return nullptr;
}

} // namespace Quarrin::Tools
