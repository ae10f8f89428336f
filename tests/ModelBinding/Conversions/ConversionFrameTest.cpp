/*
 * Checks the conversions that turn obtainables, boosts, recipe results, combat stats and
 * definitions into dictionaries of display values. A test adds the packages and definitions it
 * needs to its ConversionWorld, starts a conversion and passes the task to Wait, which runs frames
 * and the main-thread queue until the task ends. The result is then read by path with At and
 * TextAt, where "Aesthetic/icon" steps into the nested look. Tests that depend on what a player
 * owns or has found start a new player before converting.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreLib/Context/Consts.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/FakeTextSource.h"
#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace
{

using ModelBinding::DisplayDictionary;
using ModelBinding::ToModeContextConversions;
using Testing::At;
using Testing::ConversionWorld;
using Testing::TextAt;
namespace Keys = ModelBinding::DisplayKeys;

class ConversionFrameTest : public ::testing::Test
{
protected:
    // Built anew for each test, so packages, inventory and discoveries do not carry over. Two
    // worlds alive at once in one process would clash, as the registry is static and the pack
    // folder is named by process id.
    ConversionWorld world;
};

TEST_F(ConversionFrameTest, DisplayDataOverlaysTheAestheticWithThePackagesNonEmptyEntries)
{
    world.Package("Plain", {{"locNameId", "PLAIN"}, {"note", ""}});
    world.Package("Styled", {{"aesthetic", "Hero"}, {"size", "small"}, {"icon", ""}});
    world.Package("Lost", {{"aesthetic", "Nowhere"}, {"size", "tiny"}});
    struct Case
    {
        const char* name;
        // "<absent>" is what TextAt gives for a missing key, so the table can tell a missing entry
        // from an empty one.
        const char* dataName;
        const char* icon;
        const char* size;
        const char* note;
    };
    const Case cases[] = {
        {"Nothing", "<absent>", "<absent>", "<absent>", "<absent>"},
        // Without an aesthetic the package's entries are copied, empty ones too.
        {"Plain", "Plain", "<absent>", "<absent>", ""},
        // An empty package entry leaves the aesthetic's value; a non-empty one replaces it.
        {"Styled", "Styled", "hero", "small", "<absent>"},
        {"Lost", "Lost", "base", "tiny", "<absent>"},
    };
    // Nowhere is not in the pack, so the Lost case logs this and falls back to BASE: its icon is
    // "base", while the package's own size "tiny" is still laid on top.
    Testing::ExpectLog missing("no asset at address aesthetic/nowhere");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The conversion fills the dictionary it is given, so each case needs a new one to keep
        // out the previous case's keys.
        DisplayDictionary dictionary = ModelBinding::NewDictionary();
        world.Wait(ToModeContextConversions::PopulateDisplayDataAsync(dictionary, std::string(c.name)));
        EXPECT_EQ(TextAt(*dictionary, Keys::DATA_NAME), c.dataName);
        if (std::string(c.name) == "Nothing")
        {
            // With no package of that name, the key holds plain text instead of a nested
            // dictionary, so there are no entries below it to compare.
            EXPECT_EQ(TextAt(*dictionary, Keys::AESTHETIC), "None");
            continue;
        }
        EXPECT_EQ(TextAt(*dictionary, "Aesthetic/icon"), c.icon);
        EXPECT_EQ(TextAt(*dictionary, "Aesthetic/size"), c.size);
        EXPECT_EQ(TextAt(*dictionary, "Aesthetic/note"), c.note);
    }
    auto hero = world.Wait(ToModeContextConversions::GetAestheticData("Hero"));
    EXPECT_EQ(hero->GetValue<std::string>("size"), "large") << "the shared asset is never written";
}

TEST_F(ConversionFrameTest, WithoutEvenTheBaseAestheticTheConversionFails)
{
    // The catalog index was written when the world was built, so BASE is still listed and only its
    // file is gone. Both the named look and its fallback then fail.
    std::filesystem::remove(world.pack / "BASE.txt");
    Testing::ExpectLog missing("no asset at address aesthetic/nowhere");
    Testing::ExpectLog base("aesthetic/base");
    // The failure is stored in the task and is thrown when Wait asks for the result.
    EXPECT_THROW(world.Wait(ToModeContextConversions::GetAestheticData("Nowhere")), std::exception);
}

TEST_F(ConversionFrameTest, ObtainablesShowTheirLevelOrStackAndCostsTellWhatThePlayerOwns)
{
    world.Package("Gold", {{"aesthetic", "Coin"}});
    world.Package("Medal", {{"aesthetic", "Badge"}});
    world.entities.world.StartNewPlayer();
    world.entities.world.GiveRows(Testing::InventoryWorld::RESOURCE, Testing::InventoryWorld::GOLD, {40});

    // Badge sets displayLevel to true, so the amount 3 is shown as a level. Coin sets it to false,
    // so Gold below counts as a stack and has no level entry at all.
    const auto medal = world.Wait(ToModeContextConversions::ToModelContext(
        Core::Data::Obtainable(Testing::InventoryWorld::RESOURCE, Core::GetID("Medal"), 3)));
    EXPECT_EQ(*At(*medal, Keys::LEVEL)->Get<std::int64_t>(), 3);
    EXPECT_FALSE(*At(*medal, Keys::STACKABLE)->Get<bool>());
    EXPECT_EQ(TextAt(*medal, Keys::NAME), "Medal");

    struct Case
    {
        double price;
        bool canAfford;
        const char* colour;
    };
    // The prices sit on either side of the 40 owned: exactly 40 can still be paid, 41 cannot.
    for (const Case c : {Case{40, true, "CanAfford"}, Case{41, false, "CannotAfford"}})
    {
        SCOPED_TRACE(c.price);
        const auto cost = world.Wait(ToModeContextConversions::ToModelContext(
            Core::Data::BoostableObtainable("Resource", "Gold", Core::Data::BoostableNumber(c.price)),
            std::make_shared<Core::BoostMap>()));
        EXPECT_EQ(At(*cost, Keys::LEVEL), nullptr);
        EXPECT_TRUE(*At(*cost, Keys::STACKABLE)->Get<bool>());
        EXPECT_EQ(*At(*cost, Keys::PLAYER_OWNED_AMOUNT)->Get<std::int64_t>(), 40);
        EXPECT_EQ(*At(*cost, Keys::CAN_AFFORD)->Get<bool>(), c.canAfford);
        EXPECT_EQ(TextAt(*cost, Keys::AFFORD_COLOR), c.colour);
    }

    auto boost = std::make_shared<Core::Data::Boost>();
    boost->SetName("Sharp");
    boost->boostName = Core::RecordText("Sharp");
    boost->percent = 0.5F;
    const auto shown =
        world.Wait(ToModeContextConversions::ToModelContext(std::static_pointer_cast<const Core::Data::Boost>(boost)));
    // An assertion that ends the test, because the next line dereferences the entry. The key must
    // be present and hold None, as this boost sets only a percentage.
    ASSERT_NE(At(*shown, Keys::ADDITIVE), nullptr);
    EXPECT_TRUE(At(*shown, Keys::ADDITIVE)->IsNone());
    EXPECT_EQ(*At(*shown, Keys::PERCENT)->Get<float>(), 0.5F);
}

TEST_F(ConversionFrameTest, RecipeResultsShowTheirChanceAndAnUndiscoveredLookUntilFound)
{
    world.Package("Fang", {{"aesthetic", "Recipe"}});
    world.entities.world.StartNewPlayer();
    Core::RecipeResultInstance result;
    result.data.type = Testing::InventoryWorld::RESOURCE;
    result.data.subType = Core::GetID("Fang");
    result.weight = 1;
    result.amount = 2;
    // The second argument is the total weight: 1 of 3 gives "33.33%", and 1 of 2 below gives "50%"
    // without trailing zeros.
    const auto third = world.Wait(ToModeContextConversions::ToModelContext(result, 3.0, nullptr));
    EXPECT_EQ(TextAt(*third, Keys::PERCENT_CHANCE), "33.33%");
    // Until the recipe is discovered, the icon comes from the Locked look that Recipe names in its
    // undiscovered entry.
    EXPECT_EQ(TextAt(*third, "Aesthetic/icon"), "locked");
    world.session->AddDiscoveredRecipe(Core::GetID("Fang"));
    const auto half = world.Wait(ToModeContextConversions::ToModelContext(result, 2.0, nullptr));
    EXPECT_EQ(TextAt(*half, Keys::PERCENT_CHANCE), "50%");
    EXPECT_EQ(TextAt(*half, "Aesthetic/icon"), "recipe");
    EXPECT_EQ(At(*half, Keys::INSTANCE)->GetObject<Core::Data::Obtainable>()->amount, 2);
}

TEST_F(ConversionFrameTest, CombatStatsRankByValueOrByCountAndTiesKeepTheirOrder)
{
    using Stat = ModelBinding::UnitStat;
    // The names are those of looks already in the pack, so no package has to be added.
    const auto ranked = world.Wait(
        ToModeContextConversions::ToModelContext(std::vector<std::pair<std::string, Stat>>{{"Coin", Stat{2, 50}},
                                                                                           {"Hero", Stat{1, 80}},
                                                                                           {"Kills", Stat{5, 1}},
                                                                                           {"Stat", Stat{9, 50}},
                                                                                           {"Slot", Stat{3, 50}}}));
    std::vector<std::string> order;
    for (const Core::Value& entry : *ranked)
    {
        // SourceAsset names the look an entry was built from, which identifies the stat after
        // sorting. GetMap gives a pointer to a shared map, hence the two dereferences.
        order.push_back(TextAt(**entry.GetMap(), "Aesthetic/SourceAsset"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Stat", "Slot", "Kills", "Hero", "Coin"}));
}

TEST_F(ConversionFrameTest, AConversionStartedOnAWorkerEndsOnTheMainThread)
{
    world.Package("Gold", {{"aesthetic", "Coin"}});
    world.entities.world.StartNewPlayer();
    Core::Task<DisplayDictionary> task;
    std::thread worker(
        [&task]
        {
            task = ToModeContextConversions::ToModelContext(
                Core::Data::Obtainable(Testing::InventoryWorld::RESOURCE, Testing::InventoryWorld::GOLD, 5));
        });
    // Joining first makes it safe to read the task here, since the worker has finished assigning
    // it. The conversion itself still waits for the main thread, whose queue only runs inside
    // Wait.
    worker.join();
    EXPECT_FALSE(task.IsCompleted()) << "nothing is read on the worker";
    const auto gold = world.Wait(task);
    EXPECT_EQ(TextAt(*gold, "Aesthetic/icon"), "coin");
}

TEST_F(ConversionFrameTest, DescriptionsNameEntitiesAndStatusesByTheirPresentation)
{
    auto source = std::make_shared<Testing::FakeTextSource>();
    const auto english = std::make_shared<Core::Data::LanguageData>("English", "English", "EN", "", 1, "en", 10);
    source->languages = Testing::TextFileOf({english});
    std::vector<std::shared_ptr<Core::Record>> texts{english};
    // Each placeholder takes a different route to its name. Source is looked up in the context and
    // finds the entity, whose Hero look points to HeroName. Burning goes through the Flame look to
    // FlameName. Wet has no look, so the text stored under its own id, "Soaked", is used.
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"KnightText", "{context;Source;entity} fears {status;Burning;link} more than {status;Wet;link}"},
             {"HeroName", "the Knight"},
             {"FlameName", "Scorch"},
             {"Wet", "Soaked"}})
    {
        texts.push_back(std::make_shared<Core::Data::TextData>(id, text));
    }
    source->texts["EN"] = Testing::TextFileOf(texts);
    // GameText is shared by the whole process, so earlier state is dropped before the new source
    // is set, and Init is waited for because the conversion below needs the texts loaded.
    Core::Data::GameText::Reset();
    Core::Data::GameText::SetSource(source);
    Core::Data::GameText::Init().Get();
    ASSERT_TRUE(Core::Data::GameText::IsInitialized());
    auto knight = world.entities.world.data.Add<Core::Data::EntityDefinition>("Knight");
    knight->aesthetic = Core::RecordText("Hero");
    world.entities.world.data.Add<Core::Data::StatusDefinition>("Burning")->aesthetic = Core::RecordText("Flame");
    world.entities.world.data.Add<Core::Data::StatusDefinition>("Wet");
    // The package shares the definition's name, which is how the conversion finds the description
    // text for the knight.
    world.Package("Knight", {{"locDescId", "KnightText"}});
    world.entities.world.StartNewPlayer();
    Core::ContextContainer root;
    const auto entity = world.entities.manager->CreateEntityInstance(knight->id, 1, 1, root, 1, nullptr);
    Core::ContextContainer context;
    context.Set(Core::Data::Consts::Source, Core::Value(entity));

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(
        std::static_pointer_cast<const Core::Data::NamedResource>(knight), &context));

    EXPECT_EQ(TextAt(*shown, Keys::DESCRIPTION), "[DEB887]the Knight fears Scorch more than Soaked[-]");
    // Released by hand, and only after the conversion has read the entity through the context. The
    // check above does not end the test, so this also runs when the text differs.
    entity->Release();
}

} // namespace
