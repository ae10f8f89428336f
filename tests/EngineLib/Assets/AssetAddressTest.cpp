/*
 * Pins down how asset paths become the names used for loading. AssetAddress turns a location or a
 * data file path into a lower-case address with forward slashes. IndirectAssetBase takes one
 * project path and derives from it a catalog address, a resource path and a streaming path,
 * leaving empty those that do not apply. Most cases are tables or single calls on plain strings,
 * so no content has to exist on disk.
 */
#include <gtest/gtest.h>

#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Assets/IndirectAssetBase.h"
#include "Support/LogExpectations.h"

using namespace EngineLib;

TEST(AssetAddressTest, ValidatedAddressesAndLocationsAgree)
{
    EXPECT_EQ(AssetAddress::GetValidatedAddress("Aesthetic/BASE"), "aesthetic/base");
    EXPECT_EQ(AssetAddress::GetValidatedAddress("AESTHETIC\\BASE"), "aesthetic/base");
    EXPECT_EQ(AssetAddress::GetValidatedAddress("Village Screen"), "village_screen");

    // The content root is cut off, the extension dropped, and the rest lower-cased with spaces
    // made underscores. A dot counts as an extension in the last segment alone, so "Set.2/Icon"
    // keeps its folder name whole. A path outside the known roots keeps its folders, and a
    // trailing slash stays.
    const std::pair<const char*, const char*> locations[] = {
        {"Assets/AssetCatalog/Screens/Village Screen.asset", "screens/village_screen"},
        {"Assets/AssetCatalog/Aesthetic/Entities/Goblin.asset", "aesthetic/entities/goblin"},
        {"Assets/Data/GameData/Entities.bytes", "gamedata/entities"},
        {"Assets/AssetCatalog/Aesthetic/", "aesthetic/"},
        {"Other/Thing.png", "other/thing"},
        {"Assets/AssetCatalog/Aesthetic/Set.2/Icon", "aesthetic/set.2/icon"},
    };
    for (const auto& [path, address] : locations)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(AssetAddress::FromLocation(path), address);
    }
    // The expectation must exist before the call that logs. The bare root leaves no address behind
    // it, which is reported and answered with an empty string.
    Testing::ExpectLog expected("Failed to convert IResourceLocation to asset address");
    EXPECT_EQ(AssetAddress::FromLocation("Assets/AssetCatalog/"), "");
}

TEST(AssetAddressTest, DataFilePathsNormaliseBelowGameData)
{
    // What stands before "GameData" is dropped and the rest is lower-cased without its extension.
    // A path without that folder gets "gamedata/" put in front. The match is case-sensitive, so
    // "gamedata/items" counts as lacking the folder and ends up with the prefix twice.
    const std::pair<const char*, const char*> paths[] = {
        {"Assets/Data/GameData/Rooms.bytes", "gamedata/rooms"},
        {"Rooms.bytes", "gamedata/rooms"},
        {"Build\\GameData\\Text\\Text_en.bytes", "gamedata/text/text_en"},
        {"Data\\GameData\\Items\\Swords.json", "gamedata/items/swords"},
        {"gamedata/items", "gamedata/gamedata/items"},
        {"GameData/Set.2/File", "gamedata/set.2/file"},
        {"GameData/Set.2/File.bytes", "gamedata/set.2/file"},
    };
    for (const auto& [path, address] : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(AssetAddress::FromDataFilePath(path), address);
    }
}

TEST(IndirectAssetTest, SetupDerivesEveryPathFromOne)
{
    // The address is lower-cased while the name keeps its case. The path has no Resources or
    // GameData folder, so those two results stay empty; one usable path is enough to be loadable.
    IndirectAssetBase goblin("Assets/AssetCatalog/Aesthetic/Goblin.asset");
    EXPECT_EQ(goblin.assetAddress(), "aesthetic/goblin");
    EXPECT_EQ(goblin.assetName(), "Goblin");
    EXPECT_EQ(goblin.resourcePath(), "");
    EXPECT_EQ(goblin.streamingAssetsPath(), "");
    EXPECT_TRUE(goblin.isLoadable());

    IndirectAssetBase entities("Assets/GameData/Entities.bytes");
    // Unlike an address, the streaming path keeps its case and extension, since it names a file.
    EXPECT_EQ(entities.streamingAssetsPath(), "Entities.bytes");
    EXPECT_EQ(entities.assetAddress(), "");
    EXPECT_EQ(entities.assetName(), "Entities");
    EXPECT_TRUE(entities.isLoadable());

    // The second argument names one part inside the file and does not change the file's address.
    IndirectAssetBase icons("Assets/AssetCatalog/Sprites/Icons.png", "Sword");
    EXPECT_EQ(icons.assetAddress(), "sprites/icons");
    EXPECT_EQ(icons.subAssetName(), "Sword");

    EXPECT_EQ(IndirectAssetBase("Assets/AssetCatalog/ver.2/Icon").assetAddress(), "ver");
    // The resource path starts below the Resources folder and loses its extension but keeps its
    // case.
    EXPECT_EQ(IndirectAssetBase("Assets/Resources/Systems/Loader.prefab").resourcePath(), "Systems/Loader");
    EXPECT_FALSE(IndirectAssetBase("Assets/Other/Thing.png").isLoadable());
    // Outside the content root there is no catalog address; the looks put their addresses below it.
    EXPECT_EQ(IndirectAssetBase("art/places/Cave.png").assetAddress(), "");

    IndirectAssetBase empty("");
    // An empty path gives no name at all, which differs from a name that is an empty string.
    EXPECT_FALSE(empty.assetName().has_value());
    EXPECT_FALSE(empty.isLoadable());
}

TEST(IndirectAssetTest, LoadingPathsBelowAFolder)
{
    // The folder is matched as a whole segment between forward slashes. With backslashes there is
    // no such segment, but the text still contains the name, and the path comes back unchanged.
    EXPECT_EQ(IndirectAssetBase::ConstructLoadingPath("a\\GameData\\b", "GameData"), "a\\GameData\\b");
    // The folder is the last segment, so there is nothing below it to load.
    EXPECT_EQ(IndirectAssetBase::ConstructLoadingPath("Assets/GameData", "GameData"), "");
    EXPECT_EQ(IndirectAssetBase::ConstructLoadingPath("Assets/GameDataOld/x.bytes", "GameData"),
              "Assets/GameDataOld/x.bytes");
    // The name does not occur in the path at all, which gives an empty result, in contrast to
    // GameDataOld above, where it occurs as part of a longer name.
    EXPECT_EQ(IndirectAssetBase::ConstructLoadingPath("Assets/Other/x.bytes", "GameData"), "");
    EXPECT_EQ(IndirectAssetBase::ConstructLoadingPath("", "GameData"), "");
}
