/*
 * Checks how presentation entries are merged into one dictionary, how asset references and colour
 * tables are read, and how both kinds of data come out of an asset catalog. A merge takes the
 * ancestors first, then the asset's own entries, then its display package, with later values
 * replacing earlier ones; it happens on the first read, so parents and package keys are set before
 * that. Most tests build their data in memory. The fixture writes a small pack to disk instead and
 * steps frames until the catalog has loaded from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Presentation/GameColorDefinition.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

using namespace EngineLib;

namespace
{
// Builds one raw entry. The value is handed over as text whatever the type name says, so turning
// "TRUE" or "12" into a boolean or a number is left to the code under test. The asset flag marks
// an entry whose value is an asset path, with subAsset naming the piece inside it.
AestheticData::KeyValuePair E(std::string key, std::string type, std::string value, std::string subAsset = {},
                              bool asset = false)
{
    return {std::move(key), std::move(type), Core::Value::Kind::Text, std::move(value), std::move(subAsset), asset};
}

// Returns an asset without a parent. Callers link m_inheritFrom afterwards and before the first
// read, since that read does the merge.
std::shared_ptr<AestheticData> Data(const std::string& name, std::vector<AestheticData::KeyValuePair> entries)
{
    auto data = std::make_shared<AestheticData>();
    data->name = name;
    data->m_data = std::move(entries);
    return data;
}
} // namespace

TEST(AestheticDataTest, OwnEntriesBeatAncestorsAndTypesReadAsAsked)
{
    auto base = Data("BASE", {E("Scale", "String", "1"), E("Base only", "String", "x")});
    auto goblin = Data("Goblin", {E("Scale", "String", "2"), E("Flying", "Boolean", "TRUE"),
                                  E("Swims", "Boolean", "yes"), E("Level", "Int32", "12"), E("Name", "String", "abc"),
                                  E("sprite", "Sprite", "Assets/AssetCatalog/Sprites/Icons.png", "Goblin", true)});
    goblin->m_inheritFrom = base;
    EXPECT_EQ(goblin->GetValue<std::string>("Scale"), "2");
    EXPECT_EQ(goblin->GetValue<std::string>("Base only"), "x");
    EXPECT_TRUE(goblin->GetValue<bool>("Flying"));
    // The word "yes" does not count as true for a Boolean entry, while "TRUE" does despite its
    // capitals.
    EXPECT_FALSE(goblin->GetValue<bool>("Swims"));
    EXPECT_EQ(goblin->GetValue<int32_t>("Level"), 12);
    // SourceAsset was not authored; the merge adds it with the name of the asset being read, so it
    // says Goblin and not BASE.
    EXPECT_TRUE(goblin->HasValue("SourceAsset"));
    EXPECT_EQ(goblin->GetValue<std::string>("SourceAsset"), "Goblin");
    // TryGetValue reports the failure through its result and resets the target from 5 to 0.
    // GetValue has no such result, so it logs the failed cast and returns the default.
    int32_t number = 5;
    EXPECT_FALSE(goblin->TryGetValue("Name", number));
    EXPECT_EQ(number, 0);
    {
        Testing::ExpectLog expected("Error while trying to cast element with from type  [");
        EXPECT_EQ(goblin->GetValue<int32_t>("Name"), 0);
    }
    auto sprite = goblin->GetValue<std::shared_ptr<IndirectSprite>>("sprite");
    ASSERT_NE(sprite, nullptr);
    // The address is derived from the path: the leading Assets/AssetCatalog/ and the extension are
    // dropped and the rest is put in lower case, so Sprites/Icons.png becomes sprites/icons.
    EXPECT_EQ(sprite->assetAddress(), "sprites/icons");
    EXPECT_EQ(sprite->subAssetName(), "Goblin");
    std::vector<std::shared_ptr<IndirectReference>> references;
    // The prefix is matched without regard to case, so "SPR" finds "sprite".
    goblin->GetValues("SPR", references);
    EXPECT_EQ(references.size(), 1U);
}

// Bad data costs only the part that is bad. An entry of an unknown asset kind is left out while
// its neighbour stays readable, and a ring of parents is cut where it closes, so the values of
// both members can still be read.
TEST(AestheticDataTest, UnknownKindsAndRingsAreLoggedAndSkipped)
{
    auto a = Data("A", {E("mesh", "Mesh", "Assets/AssetCatalog/x.mesh", "", true), E("kept", "String", "yes")});
    auto b = Data("B", {E("fromB", "String", "1")});
    a->m_inheritFrom = b;
    b->m_inheritFrom = a;
    // Both expectations are set up before the first read, because that read runs the merge which
    // logs them.
    Testing::ExpectLog unknown("no asset reference for kind Mesh");
    Testing::ExpectLog ring("inherits from itself");
    EXPECT_FALSE(a->HasValue("mesh"));
    EXPECT_EQ(a->GetValue<std::string>("kept"), "yes");
    EXPECT_EQ(a->GetValue<std::string>("fromB"), "1");
    b->m_inheritFrom.reset(); // shared owners in a ring would never be freed
}

// Two references are equal only when kind, path and sub asset all agree. The texture has the same
// path and sub asset as the sword sprite and still differs, because its kind does.
TEST(IndirectAssetTest, ReferencesCompareByKindPathAddressAndSubAsset)
{
    const IndirectSprite sword("Assets/AssetCatalog/Sprites/Icons.png", "Sword");
    const IndirectSprite shield("Assets/AssetCatalog/Sprites/Icons.png", "Shield");
    const IndirectSprite other("Assets/AssetCatalog/Sprites/Other.png");
    const IndirectTexture texture("Assets/AssetCatalog/Sprites/Icons.png", "Sword");
    EXPECT_TRUE(sword == IndirectSprite("Assets/AssetCatalog/Sprites/Icons.png", "Sword"));
    EXPECT_FALSE(sword == shield);
    EXPECT_FALSE(sword == other);
    EXPECT_FALSE(sword.Equals(texture));
    // The table of reference kinds is pinned by its size, so adding or removing a kind means
    // changing this number too. Mesh is not in the table.
    EXPECT_EQ(IndirectAssetsLibrary::TYPE_TO_INDIRECT_RESOURCE().size(), 25U);
    EXPECT_EQ(IndirectAssetsLibrary::Find("Mesh"), nullptr);
}

TEST(GameColorDefinitionTest, HexTagsRoundHalvesToEvenAndClampChannels)
{
    auto colours = GameColorDefinition::Parse("Colours", "PositiveColor\t1\t0.5\t0\n"
                                                         "Hot\t2\t-1\t0.2\n"
                                                         "PositiveColor\t0\t0\t0\n");
    {
        // Parsing accepts the repeated id; Init is what reports it. The first entry stays in
        // force, otherwise the colour below would be 000000.
        Testing::ExpectLog duplicate("Duplicate Color key : PositiveColor");
        colours->Init();
    }
    EXPECT_EQ(colours->GetHexColorOfColorID("PositiveColor"), "FF8000");
    EXPECT_EQ(colours->GetHexColorOfColorID("Hot"), "FF0033");
    EXPECT_EQ(colours->ColorCodeText("+5", "PositiveColor"), "[FF8000]+5[-]");
    EXPECT_EQ(colours->ColorCodeText("+5", ""), "+5");
    // Only a complete colour tag with a known id is replaced. Other braces, and a tag whose id is
    // unknown, stay in the text as they were.
    EXPECT_EQ(colours->ReplaceColorCodes("[color={PositiveColor}]up {word} [color={Nope}]"),
              "[FF8000]up {word} [color={Nope}]");
    // Unlike the replacement above, asking directly for an unknown id is logged and answered with
    // white.
    Testing::ExpectLog missing("Could not find Color Nope in Game Color Definition");
    EXPECT_EQ(colours->GetHexColorOfColorID("Nope"), "FFFFFF");
}

TEST(GameColorDefinitionTest, KeysKeepTheAuthoredOrderAndEveryLoadIsAnnounced)
{
    auto colours = GameColorDefinition::Parse("Colours", "Zinc\t0\t0\t0\nAmber\t1\t0.5\t0\nZinc\t1\t1\t1\n");
    {
        Testing::ExpectLog duplicate("Duplicate Color key : Zinc");
        colours->Init();
    }
    // Sorted keys would put Amber first, so this result shows that the authored order is kept. The
    // repeated Zinc adds no second key.
    EXPECT_EQ(colours->Keys(), (std::vector<std::string>{"Zinc", "Amber"}));
    const auto values = colours->Values();
    ASSERT_EQ(values.size(), 2U);
    EXPECT_EQ(values[0].Color.r, 0.0F) << "the first entry of an id wins";
    EXPECT_EQ(values[1].ID, "Amber");

    // Without a catalog the load answers none, and says so to its listeners each time.
    GameColorDefinition::ClearCache();
    // A load that answers null adds 1 and any other adds 100, so a total of 2 proves two
    // announcements that both carried null.
    int announced = 0;
    const Core::ActionSet<std::shared_ptr<GameColorDefinition>>::Callback listener(
        &announced, 1,
        [&announced](std::shared_ptr<GameColorDefinition> loaded) { announced += loaded == nullptr ? 1 : 100; });
    GameColorDefinition::ColorDefinitionLoaded().Add(listener);
    EXPECT_EQ(GameColorDefinition::Load().Get(), nullptr);
    EXPECT_EQ(GameColorDefinition::Load().Get(), nullptr);
    // The listener set is static and outlives this test, while the callback refers to a local
    // counter, so it has to be taken out before the test ends.
    GameColorDefinition::ColorDefinitionLoaded().Remove(listener);
    EXPECT_EQ(announced, 2);
}

TEST(AestheticDataTest, TheDisplayPackageIsMergedLastAndValuesAreGatheredByPrefix)
{
    // The package is looked up through the registered game data, so both the data and the
    // reference to it are registered before the first read.
    auto systems = Core::Systems::GameSystems::CreateStaticInstance();
    Testing::TestGameData data;
    auto package = data.Add<Core::Data::DisplayPackageData>("GoblinLook");
    package->contents->Add("Scale", "3");
    systems->RegisterSystem<Core::Data::IGameData>(data.data, false);
    systems->RegisterSystem<Core::DataRef<Core::Data::IGameData>>(data.reference, false);

    auto base = Data("BASE", {E("Scale", "String", "1")});
    auto packaged = Data("Goblin", {E("Scale", "String", "2"), E("Icon A", "String", "a"),
                                    E("icon b", "Boolean", "True"), E("Icon C", "String", "c")});
    packaged->m_inheritFrom = base;
    packaged->displayPackageKey("GoblinLook");
    auto plain = Data("Goblin", {E("Scale", "String", "2")});
    plain->m_inheritFrom = base;
    // Scale is 1 in the base, 2 in the asset and 3 in the package, and the package wins. The twin
    // without a package key stops at its own 2.
    EXPECT_EQ(packaged->GetValue<std::string>("Scale"), "3");
    EXPECT_EQ(plain->GetValue<std::string>("Scale"), "2");

    // GetValues adds to the vector and does not clear it first. Only entries of the requested type
    // are taken, so the Boolean "icon b" is passed over here and is the only one returned for
    // flags.
    std::vector<std::string> texts{"kept"};
    packaged->GetValues("ICON", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"kept", "a", "c"})) << "only texts, in dictionary order, appended";
    std::vector<bool> flags;
    packaged->GetValues("icon", flags);
    EXPECT_EQ(flags, std::vector<bool>{true});

    // A display model takes the merged dictionary whole.
    Engine::SceneManager scenes;
    Engine::SceneObject& object = scenes.ActiveScene().CreateObject("Look");
    auto& model = object.AddComponent<ModelContext>();
    // The keys of the merged dictionary become top level entries of the context, with the package
    // value 3 and the added SourceAsset among them.
    model.SetValuesOf(Core::Value(std::shared_ptr<AestheticData>(packaged)));
    EXPECT_EQ(*model["Scale"]->GetText(), "3");
    EXPECT_EQ(*model["SourceAsset"]->GetText(), "Goblin");
    // There is no fixture here to clean up, and the static instance would otherwise still be there
    // for the tests that follow.
    Core::Systems::GameSystems::ClearStaticInstance();
}

// The listing follows the merge order: keys of the base first, then the asset's own, then the
// added SourceAsset.
TEST(AestheticDataTest, ThePreviewNamesEachMergedKeyWithItsType)
{
    auto base = Data("BASE", {E("Scale", "String", "1")});
    auto goblin = Data("Goblin", {E("Flying", "Boolean", "True")});
    goblin->m_inheritFrom = base;
    EXPECT_EQ(goblin->PreviewPopulation(),
              "Scale is type String\nFlying is type Boolean\nSourceAsset is type String\n");
    EXPECT_FALSE(goblin->HasValue("Nothing")) << "the asset merges on its own first read";
}

// Sets up a catalog over a pack written to a temporary directory. The order in the constructor
// matters: the main thread is bound, the files are written, the catalog is registered and pointed
// at the pack, and only then is it initialised.
class PresentationLoadTest : public ::testing::Test
{
protected:
    PresentationLoadTest()
    {
        Core::MainThreadContext::BindCurrentThread();
        std::filesystem::create_directories(pack);
        // Each stream is a temporary that is closed at the end of its statement, so the contents
        // are on disk before the catalog reads them. A row gives the asset path, its type and, in
        // the last column, the file that holds it. Icons.png is listed as a TextAsset so that a
        // text reference can load it, and Loop names itself as its parent.
        std::ofstream(pack / "catalog.tsv")
            << "Assets/AssetCatalog/Aesthetic/BASE.asset\tAestheticData\t\tbase.txt\n"
               "Assets/AssetCatalog/Aesthetic/Goblin.asset\tAestheticData\t\tgoblin.txt\n"
               "Assets/AssetCatalog/Aesthetic/Loop.asset\tAestheticData\t\tloop.txt\n"
               "Assets/AssetCatalog/Sprites/Icons.png\tTextAsset\t\ticons.txt\n";
        std::ofstream(pack / "base.txt") << "Scale\tString\t1\nTint\tString\tred\n";
        std::ofstream(pack / "goblin.txt") << "inherit\tAesthetic/BASE\nScale\tString\t2\n";
        std::ofstream(pack / "loop.txt") << "inherit\tAesthetic/Loop\n";
        std::ofstream(pack / "icons.txt") << "icons";
        systems->RegisterSystem<IAssetCatalogManager>(catalog.AsShared(), false);
        catalog.bundledPack = pack;
        // Initialising logs this message with the pack above. The expectation lives to the end of
        // the constructor, so it covers that call and nothing in the tests.
        Testing::ExpectLog noVersion("Could not extract server's expected game data version");
        catalog.Initialize();
    }
    ~PresentationLoadTest() override
    {
        Core::Systems::GameSystems::ClearStaticInstance();
        std::filesystem::remove_all(pack);
    }

    // Steps frames and main thread work until the task is done. The limit of ten rounds keeps a
    // load that never finishes from looping for ever.
    template <typename T>
    T Wait(const Core::Task<T>& task)
    {
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i)
        {
            frames.Frame();
            Core::MainThreadContext::RunPending();
        }
        return task.Get();
    }

    // The process id in the name keeps test processes that run at the same time from writing to,
    // or deleting, each other's pack.
    std::filesystem::path pack =
        std::filesystem::temp_directory_path() / ("quarrin-presentation-" + std::to_string(::getpid()));
    std::shared_ptr<Core::Systems::GameSystems> systems = Core::Systems::GameSystems::CreateStaticInstance();
    Engine::SceneManager scenes;
    Testing::ManualFrames frames{scenes};
    AssetCatalogManager& catalog = AssetCatalogManager::CreateInstance(scenes);
};

TEST_F(PresentationLoadTest, PresentationDataLoadsWithItsParentAndReferencesLoadThroughTheCatalog)
{
    auto goblin = Wait(catalog.LoadAssetAsync<AestheticData>("Aesthetic/Goblin"));
    ASSERT_NE(goblin, nullptr);
    EXPECT_EQ(goblin->GetValue<std::string>("Scale"), "2");
    // Tint is defined only in BASE, so finding it right after the wait shows that the parent was
    // loaded together with the asset.
    EXPECT_EQ(goblin->GetValue<std::string>("Tint"), "red");

    const IndirectTextAsset icons("Assets/AssetCatalog/Sprites/Icons.png");
    auto text = Wait(icons.LoadAsync());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "icons");
    // A path that the catalog does not list gives null after the wait, with no log message
    // expected.
    EXPECT_EQ(Wait(IndirectTextAsset("Assets/Other/None.png").LoadAsync()), nullptr);

    // An asset on disk that inherits from itself is stopped by a depth limit. The limit is logged,
    // and the asset is still delivered.
    Testing::ExpectLog ring("inherits too deeply");
    auto loop = Wait(catalog.LoadAssetAsync<AestheticData>("Aesthetic/Loop"));
    EXPECT_NE(loop, nullptr);
}

// GetInheritedValues collects from the ancestors only and leaves the asset itself out: Scale is 2
// from Beast, which replaced the 1 of BASE, and not Goblin's 3. Entries with no key are dropped,
// which leaves Scale, Root only and icon.
TEST(AestheticDataTest, RawEntriesAreCollectedByKeyRootFirstWithoutKeylessOnes)
{
    auto root = Data("BASE", {E("Scale", "String", "1"), E("", "String", "orphan"), E("Root only", "Boolean", "True")});
    auto parent = Data("Beast", {E("Scale", "String", "2"), E("icon", "Sprite", "Assets/Icons.png", "Beast", true)});
    auto goblin = Data("Goblin", {E("Scale", "String", "3"), E("", "String", "orphan too")});
    parent->m_inheritFrom = root;
    goblin->m_inheritFrom = parent;

    AestheticData::Entries entries;
    goblin->GetInheritedValues(entries);
    ASSERT_EQ(entries.size(), 3U);
    // The root is visited first, and replacing its value keeps the place of the key, so Scale
    // still leads.
    EXPECT_EQ(entries.begin()->first, "Scale");
    EXPECT_EQ(entries.at("Scale").value, "2");
    EXPECT_EQ(entries.at("Root only").typeName, "Boolean");
    EXPECT_EQ(entries.at("icon").subAsset, "Beast");
    EXPECT_TRUE(entries.at("icon").isEngineAsset);

    // Populate adds the asset's own entries on top. Scale changes to 3 in place and the entry
    // without a key is dropped again, so the size stays 3.
    goblin->Populate(entries);
    EXPECT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries.at("Scale").value, "3");

    AestheticData::Dictionary values;
    // The overload for converted values follows other rules: it keeps the entry without a key.
    // SourceAsset is not in it, since nothing of the asset itself is added.
    goblin->GetInheritedValues(values);
    EXPECT_EQ(*values.at("Scale").GetText(), "2");
    EXPECT_TRUE(values.contains(""));
    EXPECT_FALSE(values.contains("SourceAsset"));
}
