/*
 * Runs the conversions over the starter content and the user interface pack instead of made-up
 * definitions. One test converts the entities, buildings, stores, dungeons and leaderboards of the
 * data and checks that neither the inventory's rows nor the aesthetics change. The others go from
 * the pack's catalog to its look files and check that what a look names is in the pack, and that
 * the fighters and dungeons they examine do not share their pictures. The counts checked at the
 * end of those tests keep a loop that found nothing from passing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "CoreLib/Context/Consts.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "SharedLib/Buildings/BuildingFactory.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Content/StarterWorld.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "Support/TestPaths.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace
{

using ModelBinding::ToModeContextConversions;

// Cuts a line at its tabs and keeps empty columns, so two tabs in a row give an empty string
// between them. A line without a tab comes back as a single column, so columns[0] exists for every
// line.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> columns;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start))
    {
        columns.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    columns.push_back(line.substr(start));
    return columns;
}

namespace Consts = Core::Data::Consts;

/// The user interface pack's catalog: each address, without its folder prefix and extension, and its file.
std::map<std::string, std::filesystem::path> PackCatalog()
{
    std::map<std::string, std::filesystem::path> addresses;
    // A catalog that cannot be opened yields no lines and so an empty map; no error is raised
    // here.
    std::ifstream catalog(std::filesystem::path(Testing::UiPackDir()) / "catalog.tsv");
    constexpr std::string_view PREFIX = "Assets/AssetCatalog/";
    for (std::string line; std::getline(catalog, line);)
    {
        const std::vector<std::string> columns = Split(line);
        // The length check guards columns[3], the file's path within the pack. The prefix contains
        // no tab, so a line that starts with it has the whole prefix in columns[0] and the substr
        // below stays in range.
        if (line.starts_with(PREFIX) && columns.size() >= 4)
        {
            std::string address = columns[0].substr(PREFIX.size());
            // Only the last dot and what follows it are cut off, so "Aesthetic/Hero.asset" becomes
            // "Aesthetic/Hero"; an address without a dot stays whole.
            address = address.substr(0, address.rfind('.'));
            // emplace keeps the first file when two addresses differ only in their extension.
            addresses.emplace(std::move(address), std::filesystem::path(Testing::UiPackDir()) / columns[3]);
        }
    }
    return addresses;
}

/// Every aesthetic's own values, to see that no conversion wrote into one.
std::map<std::string, Core::ValueMap> Looks(Testing::ConversionWorld& world)
{
    std::map<std::string, Core::ValueMap> looks;
    for (const auto& [name, text] : Testing::ConversionWorld::AESTHETICS)
    {
        looks[name] = world.Wait(ToModeContextConversions::GetAestheticData(name))->ToDictionary();
    }
    // Several definitions may name the same aesthetic; the map then holds it once, under that
    // name. Definitions without one have nothing to load.
    for (const auto& definition : world.entities.world.data.data->GetAll())
    {
        if (!definition->aesthetic.str().empty())
        {
            looks[definition->aesthetic.str()] =
                world.Wait(ToModeContextConversions::GetAestheticData(definition->aesthetic.str()))->ToDictionary();
        }
    }
    return looks;
}

// Collects the definitions of type T. T cannot be deduced from the parameter, so the caller has to
// name it.
template <typename T>
std::vector<std::shared_ptr<const T>> All(Testing::ConversionWorld& world)
{
    std::vector<std::shared_ptr<const T>> all;
    world.entities.world.data.data->GetAllOfType(all);
    return all;
}

TEST(StarterContentConversionTest, EveryEntityBuildingStoreDungeonAndLeaderboardConvertsQuietlyAndChangesNothing)
{
    Testing::ConversionWorld world(Testing::PackDataFiles(), std::filesystem::path(Testing::UiPackDir()) / "looks");
    auto& inventory = world.entities.world.inventory;
    Core::BuildingServices buildingServices;
    buildingServices.gameDataRef = world.entities.world.data.reference;
    buildingServices.inventory = &inventory;
    buildingServices.clock = &world.clock;
    // The factory goes in before LoadSession, so that it is in place for any building made from a
    // row later on.
    inventory.SetBuildingFactory(Core::MakeBuildingFactory(buildingServices));
    inventory.LoadSession(Testing::InventoryWorld::PLAYER, std::make_shared<Core::BoostMap>(), {});
    Core::ContextContainer root;
    const auto entities = All<Core::Data::EntityDefinition>(world);
    ASSERT_FALSE(entities.empty());
    std::vector<std::shared_ptr<Core::EntityInstance>> made;
    for (const auto& definition : entities)
    {
        // made.size() is read before push_back adds the new entity, so the ids run 1, 2, 3 and on
        // without a repeat. The entities are all made at level 1.
        made.push_back(world.entities.manager->CreateEntityInstance(
            definition->id, static_cast<std::int64_t>(made.size()) + 1, 1, root, 1, nullptr));
    }
    // The assertion on `entities` guarantees that there is a first entity to stand in as the
    // player's loadout.
    world.session->playerLoadout.SetValue(made.front());
    world.session->globalBoostMap.SetValue(std::make_shared<Core::BoostMap>());
    for (const auto& building : All<Core::Data::BuildingDefinition>(world))
    {
        world.entities.world.GiveRows(Consts::Building, building->id, {1});
    }
    for (const auto& store : All<Core::Data::StoreDefinition>(world))
    {
        world.entities.world.GiveRows(Consts::Merchant, store->id, {1});
    }
    // Both snapshots are taken after the last GiveRows, which would otherwise count as a change,
    // and before the first conversion.
    const auto rowsBefore = world.entities.world.Rows();
    const auto looksBefore = Looks(world);

    // Every entity's, building's, store's, dungeon's and leaderboard's display package names its look, and the
    // user interface's pack holds each one as a file.
    std::set<std::string> packLooks;
    for (const auto& [address, file] : PackCatalog())
    {
        // A catalog entry only counts when its file is really there, so a look that is listed but
        // has no file is reported as missing.
        if (address.starts_with("Aesthetic/") && std::filesystem::exists(file))
        {
            packLooks.insert(address.substr(std::string_view("Aesthetic/").size()));
        }
    }
    EXPECT_TRUE(packLooks.contains("BASE"));
    const auto& gameData = *world.entities.world.data.data;
    const auto expectLook =
        [&](const std::string& name, const std::shared_ptr<const Core::Data::DisplayPackageData>& package)
    {
        // A failed ASSERT inside a lambda leaves only the lambda, so one missing package is
        // reported and the loops below go on to the next name.
        ASSERT_NE(package, nullptr) << name;
        // A package without contents and contents without an aesthetic both end as a null pointer
        // here.
        const std::string* look = package->contents.has_value() ? package->contents->Find("aesthetic") : nullptr;
        ASSERT_NE(look, nullptr) << name;
        EXPECT_TRUE(packLooks.contains(*look)) << name << " looks like " << *look;
    };
    for (const auto& entity : made)
    {
        const auto definition = entity->GetData();
        // The package is looked up under the entity's own name first, then under the name of the
        // definition it copies from. Only that one step is followed, not a chain of copies.
        auto package = gameData.GetData<Core::Data::DisplayPackageData>(definition->name.str(), false);
        if (package == nullptr && !definition->copyFrom.str().empty())
        {
            package = gameData.GetData<Core::Data::DisplayPackageData>(definition->copyFrom.str(), false);
        }
        if (package == nullptr)
        {
            continue; // the fixture's own entities, which show no package at all
        }
        expectLook(definition->name.str(), package);
    }
    // Buildings, stores, dungeons and leaderboards get no such second try: the package has to
    // carry the definition's own name.
    const auto expectOwnLook = [&](const std::string& name)
    { expectLook(name, gameData.GetData<Core::Data::DisplayPackageData>(name, false)); };
    for (const auto& building : All<Core::Data::BuildingDefinition>(world))
    {
        expectOwnLook(building->name.str());
    }
    for (const auto& store : All<Core::Data::StoreDefinition>(world))
    {
        expectOwnLook(store->name.str());
    }
    for (const auto& dungeon : All<Core::Data::DungeonDefinition>(world))
    {
        if (dungeon->name.str() != "default") // the pattern the dungeons copy, never entered itself
        {
            expectOwnLook(dungeon->name.str());
        }
    }
    for (const auto& leaderboard : All<Core::Data::LeaderboardDefinition>(world))
    {
        expectOwnLook(leaderboard->name.str());
    }
    for (const auto& entity : made)
    {
        SCOPED_TRACE(entity->GetDataName().value_or("?"));
        const std::int32_t level = entity->level;
        EXPECT_NO_THROW(world.Wait(ToModeContextConversions::ToModelContext(entity)));
        EXPECT_EQ(entity->level, level);
    }
    for (const auto& row : inventory.GetInstances(Consts::Building))
    {
        // A row that yields no building ends the test, since there would be nothing to convert.
        const auto building = inventory.GetPersistentBuilding(row, nullptr, root, nullptr, true);
        ASSERT_NE(building, nullptr);
        EXPECT_NO_THROW(world.Wait(ToModeContextConversions::ToModelContext(building, true)));
    }
    Core::StoreServices storeServices;
    storeServices.gameDataRef = world.entities.world.data.reference;
    storeServices.inventory = &inventory;
    storeServices.conditions = world.entities.conditions.get();
    storeServices.probability = &world.probability;
    storeServices.calendar = &world.calendar;
    // Each merchant row gets a store made just for its conversion, with an empty boost map.
    for (const auto& row : inventory.GetInstances(Consts::Merchant))
    {
        const auto store =
            std::make_shared<Core::StoreInstance>(row, storeServices, std::make_shared<Core::BoostMap>());
        EXPECT_NO_THROW(world.Wait(ToModeContextConversions::ToModelContext(store)));
    }
    for (const auto& dungeon : All<Core::Data::DungeonDefinition>(world))
    {
        EXPECT_NO_THROW(world.Wait(ToModeContextConversions::ToModelContext(dungeon))) << dungeon->name.str();
    }
    for (const auto& leaderboard : All<Core::Data::LeaderboardDefinition>(world))
    {
        SCOPED_TRACE(leaderboard->name.str());
        // The context comes from the first entity, so the entities may only be released after this
        // loop.
        EXPECT_NO_THROW(world.Wait(ToModeContextConversions::ToModelContext(leaderboard, made.front()->context.Get())));
    }

    EXPECT_EQ(world.entities.world.Rows(), rowsBefore) << "showing the game changes none of its rows";
    EXPECT_EQ(Looks(world), looksBefore) << "nor any aesthetic";
    for (const auto& entity : made)
    {
        entity->Release();
    }
}

TEST(StarterContentConversionTest, EveryLookOfThePackReadsAndNamesOnlyPicturesThePackHolds)
{
    const auto catalog = PackCatalog();
    int looks = 0;
    for (const auto& [address, file] : catalog)
    {
        if (!address.starts_with("Aesthetic/"))
        {
            continue;
        }
        SCOPED_TRACE(address);
        ++looks;
        std::ifstream in(file);
        // The empty braces stand for the default iterator that marks the end of the stream, so
        // this reads the whole file.
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::string inherit;
        // Parse reports the address a look inherits from through `inherit`. An empty one means
        // that it inherits nothing; otherwise the address has to be in the catalog as well.
        const auto look = EngineLib::AestheticData::Parse(address, text, &inherit);
        EXPECT_TRUE(inherit.empty() || catalog.contains(inherit)) << inherit;
        EXPECT_FALSE(look->m_data.empty());
        for (const auto& entry : look->m_data)
        {
            // Only entries flagged as engine assets name something in the pack; the other values
            // are not looked up.
            if (entry.isEngineAsset)
            {
                EXPECT_TRUE(catalog.contains(entry.value)) << entry.key << " names " << entry.value;
            }
        }
    }
    // Without a lower bound an empty catalog would pass, since the loop would have nothing to
    // check.
    EXPECT_GE(looks, 50);
}

} // namespace

namespace
{

/// The value of `key` in a look; empty when it has none.
std::string LookValue(const EngineLib::AestheticData& look, const std::string& key)
{
    // The first entry with the key wins if a look holds it twice.
    for (const auto& entry : look.m_data)
    {
        if (entry.key == key)
        {
            return entry.value;
        }
    }
    return std::string();
}

/// The pack's look of that name, read from its file as the catalog gives it; null when the pack has none.
std::shared_ptr<EngineLib::AestheticData> ReadLook(const std::map<std::string, std::filesystem::path>& catalog,
                                                   const std::string& name)
{
    const auto file = catalog.find("Aesthetic/" + name);
    if (file == catalog.end())
    {
        return nullptr;
    }
    std::ifstream in(file->second);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // The inherited address is read but dropped. Parse is given this file's text alone, so
    // LookValue sees what the file itself says and nothing from the look it inherits from.
    std::string inherit;
    return EngineLib::AestheticData::Parse(file->first, text, &inherit);
}

TEST(StarterContentConversionTest, EveryFighterHasAFigureAndMovesOfItsOwn)
{
    Testing::ConversionWorld world(Testing::PackDataFiles(), std::filesystem::path(Testing::UiPackDir()) / "looks");
    const auto catalog = PackCatalog();
    const auto entities = All<Core::Data::EntityDefinition>(world);
    // Families and the pattern of the leaders are copied from, never met in a fight.
    std::set<std::string> copied;
    // Gathered in a pass of its own, because a definition may come before the ones that copy from
    // it.
    for (const auto& definition : entities)
    {
        copied.insert(definition->copyFrom.str());
    }
    std::map<std::string, std::string> figureOwners;
    std::map<std::string, std::string> controllerOwners;
    int fighters = 0;
    for (const auto& definition : entities)
    {
        const std::string name = definition->name.str();
        const bool fights =
            std::ranges::any_of(definition->tags, [](const auto& tag) { return tag == "Unit" || tag == "Leader"; });
        if (!fights || copied.contains(name) || definition->aesthetic.str().empty())
        {
            continue;
        }
        SCOPED_TRACE(name);
        ++fighters;
        const auto look = ReadLook(catalog, definition->aesthetic.str());
        ASSERT_NE(look, nullptr);
        const std::string figure = LookValue(*look, "icon");
        const std::string controller = LookValue(*look, "animationController");
        // emplace refuses a figure that already has an owner and keeps the first one, so the
        // message can name the fighter that had it before.
        EXPECT_TRUE(figureOwners.emplace(figure, name).second) << figure << " is " << figureOwners[figure] << "'s";
        EXPECT_TRUE(controllerOwners.emplace(controller, name).second)
            << controller << " is " << controllerOwners[controller] << "'s";
        // The controller swaps in the fighter's own pictures of it striking and hit.
        const auto moves = catalog.find(controller);
        // The controller's value is itself a catalog address, and its file is searched below as
        // plain text.
        ASSERT_NE(moves, catalog.end()) << controller;
        std::ifstream movesIn(moves->second);
        const std::string movesText{std::istreambuf_iterator<char>(movesIn), {}};
        // Each name is searched with its closing quote. Without it a figure called "ogre" would
        // also be found inside "ogre_attack", and a controller that lacks the standing picture
        // would pass.
        for (const std::string& picture : {figure + "\"", figure + "_attack\"", figure + "_hit\""})
        {
            EXPECT_NE(movesText.find(picture), std::string::npos) << controller << " never shows " << picture;
        }
    }
    EXPECT_GE(fighters, 17) << "twelve monsters, three leaders for the player and two for the wild bands";
}

} // namespace

namespace
{

// Each dungeon a player can walk looks like itself: its own scroll picture, rock, ledges, decoration and arena; the
// arena it names is a scene of the pack.
TEST(StarterContentConversionTest, EveryDungeonHasTilesAnArenaAndAPictureOfItsOwn)
{
    Testing::ConversionWorld world(Testing::PackDataFiles(), std::filesystem::path(Testing::UiPackDir()) / "looks");
    const auto catalog = PackCatalog();
    // One map serves all five keys, so a value may not turn up in a second dungeon, nor twice in
    // the same dungeon under different keys.
    std::map<std::string, std::string> owners;
    int dungeons = 0;
    for (const auto& definition : All<Core::Data::DungeonDefinition>(world))
    {
        const std::string name = definition->name.str();
        // The first walk is a lane of the hollow, and looks like it on purpose.
        if (definition->aesthetic.str().empty() || name == "ScrollVillageIntro")
        {
            continue;
        }
        SCOPED_TRACE(name);
        ++dungeons;
        const auto look = ReadLook(catalog, definition->aesthetic.str());
        ASSERT_NE(look, nullptr);
        for (const char* key : {"icon", "BaseTile", "Wall", "Moss", "EnvironmentScene"})
        {
            const std::string value = LookValue(*look, key);
            EXPECT_FALSE(value.empty()) << key;
            EXPECT_TRUE(owners.emplace(value, name).second) << key << " " << value << " is " << owners[value] << "'s";
        }
        const auto arenas = catalog.find(LookValue(*look, "EnvironmentScene"));
        ASSERT_NE(arenas, catalog.end());
        std::ifstream arenasIn(arenas->second);
        const std::string arenasText{std::istreambuf_iterator<char>(arenasIn), {}};
        const std::size_t scene = arenasText.find("Scenes/");
        ASSERT_NE(scene, std::string::npos);
        // Takes the text between the first "Scenes/", which is 7 characters long, and the next
        // quote. With `scene` at 20 and the quote at 33, the name starts at 27 and has 33 - 20 - 7
        // = 6 characters.
        const std::string sceneName = arenasText.substr(scene + 7, arenasText.find('"', scene) - scene - 7);
        // The catalog keeps the templates' folder in lower case; its addresses ignore case.
        EXPECT_TRUE(catalog.contains("scenes/" + sceneName)) << sceneName;
    }
    // The count is exact, so adding or losing a dungeon with a look of its own means changing this
    // number too.
    EXPECT_EQ(dungeons, 6);
}

} // namespace
