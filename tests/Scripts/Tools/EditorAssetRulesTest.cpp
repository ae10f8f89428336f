/*
 * Checks the plain data behind the editor's asset rules, without an application or a scene. It
 * covers how sheet paths are stored and looked up, which splat maps a palette keeps, what a
 * catalog rule holds by default and after reading XML, and which crash report keys are accepted.
 * The tests build their own objects and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "CoreLib/Fields/XmlReader.h"
#include "Platform/Settings/Settings.h"
#include "Scripts/Tools/AppServices.h"
#include "Scripts/Tools/EditorAssetRules.h"

namespace
{

using namespace Quarrin::Tools;

TEST(EditorAssetRulesTest, SheetPathsAreNormalisedAndFoundIgnoringCase)
{
    SpriteSheetManifest manifest;
    // Storing turns letters to lower case, the backslash to a slash and the space to an
    // underscore, so the first path becomes sprites/big_tree.
    manifest.UpdateSpriteData({{"Sprites\\Big Tree", {"art/tree_0", "art/tree_1"}}, {"fx/Spark", {"art/spark"}}});
    ASSERT_EQ(manifest.SpriteData().size(), 2U);
    EXPECT_EQ(manifest.SpriteData()[0].mainAssetName, "sprites/big_tree");

    // A lookup ignores case but does not normalise the rest: the very path the sheet was given
    // with, with its backslash and space, finds nothing. Names must match whole, so fx/sparks does
    // not reach fx/spark.
    const struct
    {
        const char* path;
        bool found;
    } LOOKUPS[] = {
        {"sprites/big_tree", true}, {"SPRITES/BIG_TREE", true}, {"Sprites\\Big Tree", false},
        {"fx/spark", true},         {"fx/sparks", false},
    };
    for (const auto& lookup : LOOKUPS)
    {
        SCOPED_TRACE(lookup.path);
        EXPECT_EQ(manifest.GetSpritesForSheet(lookup.path) != nullptr, lookup.found);
    }
    EXPECT_EQ(*manifest.GetSpritesForSheet("SPRITES/BIG_TREE"), (std::vector<std::string>{"art/tree_0", "art/tree_1"}));

    // A second update replaces the first.
    manifest.UpdateSpriteData({{"Other", {}}});
    EXPECT_EQ(manifest.GetSpritesForSheet("sprites/big_tree"), nullptr);
    // A sheet without sprites is still known: its list is empty, not null.
    EXPECT_NE(manifest.GetSpritesForSheet("other"), nullptr);
}

TEST(EditorAssetRulesTest, ValidatingAPaletteDropsTheMapsWithoutATextureAndKeepsTheOrder)
{
    TexturePainterPalette palette;
    // One map without a texture lies between two others and one at the end, so both a gap and a
    // tail have to close up.
    for (const char* texture : {"art/grass", "", "art/stone", ""})
    {
        SplatMapData map;
        map.texture = texture;
        palette.SplatMaps.push_back(map);
    }
    palette.Validate();
    ASSERT_EQ(palette.SplatMaps.size(), 2U);
    EXPECT_EQ(palette.SplatMaps[0].texture, "art/grass");
    EXPECT_EQ(palette.SplatMaps[1].texture, "art/stone");

    // A stored map keeps its tiling and offset; what it leaves out is the one-to-one default.
    TexturePainterPalette stored;
    Core::Fields::ReadXml(stored,
                          R"(<TexturePainterPalette Shader="shaders/splat">
                               <SplatMaps><item texture="art/grass" tiling="2 3"/><item texture="art/sand" offset="0.5 0"/></SplatMaps>
                             </TexturePainterPalette>)",
                          "palette");
    ASSERT_EQ(stored.SplatMaps.size(), 2U);
    EXPECT_EQ(stored.SplatMaps[0].tiling, glm::vec2(2.0F, 3.0F));
    EXPECT_EQ(stored.SplatMaps[0].offset, glm::vec2(0.0F, 0.0F));
    EXPECT_EQ(stored.SplatMaps[1].tiling, glm::vec2(1.0F, 1.0F));
    EXPECT_EQ(stored.SplatMaps[1].offset, glm::vec2(0.5F, 0.0F));
}

TEST(EditorAssetRulesTest, ACatalogRuleSearchesEveryFolderUnlessItsStoredValuesSayOtherwise)
{
    const AssetCatalogEnforcer fresh;
    EXPECT_TRUE(fresh.searchSelectionEnabled());
    EXPECT_EQ(fresh.searchOption(), AssetCatalogEnforcer::SearchOption::AllDirectories);
    EXPECT_EQ(fresh.m_searchPattern, "*");

    AssetCatalogEnforcer stored;
    Core::Fields::ReadXml(stored,
                          R"(<AssetCatalogEnforcer m_groupName="Monsters" m_selection="Inclusive"
                                 m_searchPattern="*.png" m_searchOption="TopDirectoryOnly">
                               <m_labels><item>art</item></m_labels>
                               <m_assetList><item>art/wren</item><item>art/pup</item></m_assetList>
                             </AssetCatalogEnforcer>)",
                          "rule");
    // The stored selection Inclusive switches the search off, though a search option and a pattern
    // are stored beside it and the option can still be read.
    EXPECT_FALSE(stored.searchSelectionEnabled());
    EXPECT_EQ(stored.searchOption(), AssetCatalogEnforcer::SearchOption::TopDirectoryOnly);
    EXPECT_EQ(stored.m_groupName, "Monsters");
    EXPECT_EQ(stored.m_labels, std::vector<std::string>{"art"});
    EXPECT_EQ(stored.m_assetList.size(), 2U);
}

TEST(EditorAssetRulesTest, TheCrashReportKeyIsTakenFromTheSettingsOnlyInItsOwnForm)
{
    // The form is 40 lower-case hexadecimal digits. The second key has the right length but
    // capitals A to F, the third only 16 digits, and both are turned down.
    const struct
    {
        const char* stored;
        const char* key;
    } CASES[] = {
        {"0123456789abcdef0123456789abcdef01234567", "0123456789abcdef0123456789abcdef01234567"},
        {"0123456789ABCDEF0123456789abcdef01234567", ""},
        {"0123456789abcdef", ""},
        {"", ""},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.stored);
        Platform::Settings settings;
        settings.serviceKeys.emplace(Quarrin::AppServices::Crashlytics::API_KEY_SETTING, c.stored);
        EXPECT_EQ(Quarrin::AppServices::Crashlytics::FabricApiKey(settings), c.key);
    }
    // Settings without any entry for the key give the same result as a refused key.
    EXPECT_EQ(Quarrin::AppServices::Crashlytics::FabricApiKey(Platform::Settings{}), "");
}

} // namespace
