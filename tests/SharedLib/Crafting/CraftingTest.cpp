/*
 * Exercises crafting from its parts up to whole crafts against an in-memory player. The first
 * tests call the seed, the draw and the amount rule with hand-made rows; the later ones register
 * recipes, start a player, give out components and run Craft, then read the inventory back. A
 * recipe is stored under the name of the component it belongs to, and each of its results carries
 * a weight, a condition and an amount rule. The fixture's world owns the data, the inventory and
 * the context that these steps share, and gtest builds a new fixture for each test, so changes to
 * definitions do not carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Quests/ProgressionWorld.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core
{
namespace
{

using Testing::ENTITY;
using Testing::InventoryWorld;

// Makes a loose row that belongs to no inventory, for calls that only read ids, levels and values.
// Type and subtype stay at their defaults.
InventoryRow Row(std::int64_t id, std::int32_t level, std::int64_t value = 1)
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->id = id;
    row->level = level;
    row->value = value;
    return row;
}

// Builds a price whose parts are all of kind "Resource". The order of the parts matters: payment
// goes through them in turn, which the test of a craft falling short relies on.
std::shared_ptr<Data::ObtainablesDefinition> Price(std::vector<std::pair<std::string, double>> parts)
{
    auto price = std::make_shared<Data::ObtainablesDefinition>();
    for (const auto& [name, amount] : parts)
    {
        price->obtainables.emplace_back("Resource", name, Data::BoostableNumber(amount));
        // The entry is built in code and not read from a data file, so the step that follows
        // reading is called by hand.
        price->obtainables.back().AfterRead();
    }
    return price;
}

// Holds one player's world and the helpers that turn a crafting test into a recipe, some
// components and a call.
class CraftingTest : public ::testing::Test
{
protected:
    CraftingTest()
    {
        // A level of at least 0 serves as a condition that lets a result through. Recipe puts its
        // name on each result, because an entry with no condition is left out of the draw.
        auto always = std::make_shared<Data::Condition>("Level", "", "GreaterThanOrEqual", 0);
        world.Data().Put(std::make_shared<Data::ConditionData>(
            "Always", std::vector<Data::DefinitionPtr<Data::Condition>>{always}, false));
    }

    /// A recipe named `component` whose results are (kind, definition, weight, amount rule).
    std::shared_ptr<Data::RecipeDefinition>
    Recipe(std::string component, std::vector<std::tuple<std::string, std::string, double, std::string>> results)
    {
        // The registry and the caller share this object, so a test can still add prices or clear a
        // condition through the returned pointer.
        auto recipe = world.Data().Add<Data::RecipeDefinition>(std::move(component));
        for (const auto& [kind, name, weight, amountType] : results)
        {
            Data::RecipeResultData result;
            result.type = GetID(kind);
            result.subType = GetID(name);
            result.weight = Data::BoostableNumber(weight);
            result.condition.Set("Always");
            result.amountType.Set(amountType);
            recipe->results.push_back(result);
        }
        return recipe;
    }

    // Fetches the single row of that name. A wrong count fails the test without stopping it, and
    // with no row at all the caller gets null.
    InventoryRow Only(std::int32_t type, std::string_view name)
    {
        const InventoryRowList rows = world.Inventory().GetInstances(type, GetID(name));
        EXPECT_EQ(rows->size(), 1u) << name;
        return rows->empty() ? nullptr : rows->front();
    }

    // Runs a craft to its end and returns the resulting row, or null when it could not be paid
    // for. DRAWN_CRAFT as the index draws by weight, while an index from 0 picks that result for
    // its guarantee price, or its premium price when `premium` is set. Get also passes on
    // exceptions thrown by the craft.
    InventoryRow Craft(InventoryRows components, std::int32_t index, bool premium = false)
    {
        return world.crafting
            ->Craft(std::move(components), &world.owned.systems, &world.context, boosts, premium, index)
            .Get();
    }

    Testing::ProgressionWorld world;
    std::shared_ptr<BoostMap> boosts = std::make_shared<BoostMap>();
};

TEST_F(CraftingTest, TheSeedShiftsEvenIdsBy32BitsAndOddOnesBy16)
{
    // Id 2 is even and adds 2 * 2^32 = 8589934592; id 3 is odd and adds 3 * 65536 = 196608. The
    // operands are widened first because shifting a 32-bit integer by 32 is undefined.
    EXPECT_EQ(Crafting::Seed({Row(2, 1), Row(3, 1)}), 2 + (std::int64_t{2} << 32) + (std::int64_t{3} << 16));
}

// Weights that fall short are subtracted in order. With weights 1 and 3, a draw of 1.5 passes the
// first, leaving 0.5, which the second covers; 4.5 leaves 3.5, more than the second weight, and
// still ends on the last index.
TEST_F(CraftingTest, ADrawTakesTheFirstResultWhoseWeightReachesWhatIsLeft)
{
    std::vector<RecipeResultInstance> results(2);
    results[0].weight = 1.0;
    results[1].weight = 3.0;
    EXPECT_EQ(Crafting::PickDrawn(results, 1.0), 0u) << "at least, not strictly more";
    EXPECT_EQ(Crafting::PickDrawn(results, 1.5), 1u);
    EXPECT_EQ(Crafting::PickDrawn(results, 4.5), 1u) << "a remainder beyond every weight takes the last";
}

TEST_F(CraftingTest, AmountsFollowTheRuleAndTheLimit)
{
    struct Case
    {
        const char* rule;
        std::vector<std::pair<std::int32_t, std::int64_t>> levelsAndValues;
        std::optional<double> limit;
        std::int64_t amount;
    };
    // The average of 1 and 2 is cut from 1.5 down to 1. A level of 0 counts as not yet set for the
    // minimum, so in 3, 0, 5 the 5 replaces the 0 and wins over the 3. Total multiplies level by
    // value: 2 * 5 + 3 * 10 = 40. A limit also brings a floor of 1, which is why an unknown rule
    // gives 0 without a limit and 1 with one.
    const Case cases[] = {
        {"AverageLevel", {{1, 1}, {2, 1}}, std::nullopt, 1},
        {"AverageLevel", {}, std::nullopt, 0},
        {"MinimumLevel", {{0, 1}, {4, 1}}, std::nullopt, 4},
        {"MinimumLevel", {{3, 1}, {0, 1}, {5, 1}}, std::nullopt, 5},
        {"MaximumLevel", {{3, 1}, {7, 1}}, std::nullopt, 7},
        {"Total", {{2, 5}, {3, 10}}, std::nullopt, 40},
        {"TotalAmount", {{2, 5}, {3, 10}}, std::nullopt, 15},
        {"MaximumAmount", {{2, 5}, {3, 10}}, std::nullopt, 10},
        {"MinimumAmount", {{2, 5}, {3, 10}}, std::nullopt, 5},
        {"Unheard", {{2, 5}}, std::nullopt, 0},
        {"MaximumLevel", {{5, 1}}, 3.0, 3},
        {"Unheard", {{5, 1}}, 3.0, 1},
    };
    for (const Case& test : cases)
    {
        RecipeResultInstance result;
        result.data.amountType.Set(test.rule);
        // The limit stays unset unless the case names one, since its mere presence changes the
        // outcome.
        if (test.limit.has_value())
        {
            result.data.amountLimit = Data::BoostableNumber(*test.limit);
        }
        InventoryRows components;
        for (const auto& [level, value] : test.levelsAndValues)
        {
            components.push_back(Row(1, level, value));
        }
        EXPECT_EQ(world.crafting->GetAmount(result, components, *boosts), test.amount) << test.rule;
    }
}

TEST_F(CraftingTest, ResultsGatherTheirWeightsAndAnEntryWithoutConditionNeverPasses)
{
    Recipe("Ore", {{"Resource", "Ingot", 1, "TotalAmount"}, {"Resource", "Slag", 2, "TotalAmount"}});
    auto coal = Recipe("Coal", {{"Resource", "Ingot", 3, "TotalAmount"}, {"Resource", "Dust", 4, "TotalAmount"}});
    // Blanks the condition of Dust, so its lookup fails with the log entry expected below and Dust
    // drops out.
    coal->results[1].condition = RecordText();
    world.owned.world.StartNewPlayer();
    world.Give("Ore", 2);
    world.Give("Coal", 1);

    double total = 0;
    // Has to be alive before the call that logs.
    const Testing::ExpectLog unnamed("Could not find resource of type [ConditionData] and name []");
    const auto results = world.crafting->GetResultChances(
        {Only(InventoryWorld::RESOURCE, "Ore"), Only(InventoryWorld::RESOURCE, "Coal")}, &world.owned.systems,
        world.context, boosts, total);
    // Ingot appears in both recipes and is merged into one entry of weight 1 + 3 = 4, with Slag at
    // 2. The total is 6 because the 4 of Dust is not counted. The amount is 2 ore plus 1 coal.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].data.subType, GetID("Ingot"));
    EXPECT_EQ(results[0].weight, 4.0);
    EXPECT_EQ(results[0].amount, 3);
    EXPECT_EQ(results[1].data.subType, GetID("Slag"));
    EXPECT_EQ(total, 6.0);
}

// The ingot is both a component and the only possible result, so the craft must raise that row
// instead of consuming it and adding another. The quest is there to show that the craft also
// reaches objectives.
TEST_F(CraftingTest, ACraftOfItsOwnKindUpgradesTheRowInPlaceAndSavesIt)
{
    Recipe("Ore", {{"Resource", "Ingot", 1, "TotalAmount"}});
    world.Objective("Smith", "Crafting", 5, "Ingot");
    Data::Obtainable quest(Data::Consts::Quest, GetID("Smithing"), 1);
    auto smithing = world.Data().Add<Data::QuestDefinition>("Smithing");
    smithing->objective.Set("Smith");
    world.owned.world.SetPolicy(Data::Consts::Quest, GetID("Smithing"), 1, 1);
    world.owned.world.StartNewPlayer();
    world.Inventory().Add(quest, world.context);
    world.Give("Ingot", 1);
    world.Give("Ore", 3);

    const InventoryRow ingot = Only(InventoryWorld::RESOURCE, "Ingot");
    const InventoryRow crafted = Craft({ingot, Only(InventoryWorld::RESOURCE, "Ore")}, ICrafting::DRAWN_CRAFT);

    // Compares pointers: the returned row is the very object that went in.
    EXPECT_EQ(crafted, ingot);
    EXPECT_EQ(crafted->level, 4);
    EXPECT_EQ(world.Amount("Ore"), 0);
    bool stored = false;
    // StoredRows shows what was written, so a change made only to the row in memory would not be
    // found here.
    for (const auto& [id, type, subType, level, value] : world.owned.world.StoredRows())
    {
        stored = stored || (id == ingot->id && level == 4);
    }
    EXPECT_TRUE(stored) << "the new level is written, not only kept in memory";
    // The last element is the quest's id, which ties the objective row to the quest that follows
    // it.
    EXPECT_EQ(world.ObjectiveRows("Smith"),
              (std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>>{{1, 1, GetID("Smithing")}}));
}

TEST_F(CraftingTest, AGuaranteedCraftFallingShortKeepsTheEntriesPaidBeforeAndTouchesNoComponent)
{
    auto recipe = Recipe("Ore", {{"Resource", "Ingot", 1, "TotalAmount"}});
    recipe->results[0].costsGuarantee = Price({{"Gold", 10}, {"Gem", 5}});
    recipe->results[0].costsPremiumGuarantee = Price({{"Gem", 1}});
    world.Calendar("Weeks", 100, 50);
    world.Objective("CraftAnything", "Crafting", 1);
    auto season = world.Data().Add<Data::LeaderboardDefinition>("Season");
    season->calendar.Set("Weeks");
    season->objectives = {Data::ObjectivePoints(RecordText("CraftAnything"), Data::BoostableNumber(1))};
    world.owned.world.StartNewPlayer();
    world.Give("Gold", 20);
    world.Give("Ore", 3);
    // Taken before the crafts so that the one row they leave behind can be counted at the end.
    const auto before = world.owned.world.Rows();

    // The ordinary price comes first: 10 gold is paid, then the 5 gems fall short. The premium
    // price asks only for a gem, so the second round takes no gold and 10 of the 20 remain.
    for (const bool premium : {false, true})
    {
        const Testing::ExpectLog expected("Guaranteed Crafting occured but couldn't be afforded");
        const Testing::ExpectLog shortfall("Tried to remove more of a thing than a player had");
        const Testing::ExpectLog detected("Error detected");
        EXPECT_EQ(Craft({Only(InventoryWorld::RESOURCE, "Ore")}, 0, premium), nullptr);
    }

    EXPECT_EQ(world.Amount("Gold"), 10) << "the gold went before the gems fell short, as on the server";
    EXPECT_EQ(world.Amount("Ore"), 3);
    EXPECT_EQ(world.Amount("Ingot"), 0);
    EXPECT_EQ(world.ObjectiveRows("CraftAnything").size(), 1u) << "the board's rows were verified first";
    // The extra row is the objective of the season's board, added once although two crafts were
    // tried.
    EXPECT_EQ(world.owned.world.Rows().size(), before.size() + 1);
}

TEST_F(CraftingTest, APaidCraftTakesItsPriceAndAnIndexBeyondTheResultsFails)
{
    auto recipe = Recipe("Ore", {{"Resource", "Ingot", 1, "TotalAmount"}});
    recipe->results[0].costsGuarantee = Price({{"Gold", 10}});
    world.owned.world.StartNewPlayer();
    world.Give("Gold", 20);
    world.Give("Ore", 3);

    // The recipe has one result, so 0 is the only valid index; -1 is refused as well and does not
    // ask for a draw. The gold is still 20 afterwards, so the index is checked before anything is
    // paid.
    EXPECT_THROW(Craft({Only(InventoryWorld::RESOURCE, "Ore")}, 1), std::out_of_range);
    EXPECT_THROW(Craft({Only(InventoryWorld::RESOURCE, "Ore")}, -1), std::out_of_range);
    EXPECT_EQ(world.Amount("Gold"), 20);

    const InventoryRow ingot = Craft({Only(InventoryWorld::RESOURCE, "Ore")}, 0);
    ASSERT_NE(ingot, nullptr);
    EXPECT_EQ(ingot->subType, GetID("Ingot"));
    EXPECT_EQ(world.Amount("Gold"), 10);
    EXPECT_EQ(world.Amount("Ore"), 0);
}

TEST_F(CraftingTest, ACraftCarriesTheTransferableEquipmentOfWhatItConsumes)
{
    // The hero's sword comes with it; a merged hero becomes a champion that takes the sword along.
    auto sword =
        std::const_pointer_cast<Data::EntityDefinition>(world.Data().data->GetData<Data::EntityDefinition>("Sword"));
    // The "CraftTransfer" tag marks the sword as equipment that may move on to the crafted entity.
    sword->tags = {"Weapon", "CraftTransfer"};
    auto champion = world.Data().Add<Data::EntityDefinition>("Champion");
    champion->tags = {"Unit"};
    // The champion needs a slot that takes weapons, or the sword would have no place on it.
    champion->slotData = world.owned.Slots("ChampionSlots", {{"Hands", "Weapons"}});
    world.owned.world.SetPolicy(ENTITY, GetID("Champion"), 1, 10);
    Recipe("Hero", {{"Entity", "Champion", 1, "MaximumLevel"}});
    world.owned.world.StartNewPlayer();
    const EntityPtr hero = world.owned.Hero();
    // Noted before the craft, because the hero that carries the sword is consumed by it.
    const std::int64_t swordRow = *hero->AllEquipment().front()->persententId;

    // Craft hands on this same context, so the recorded choice must be set before the call.
    world.context.Set(Data::Consts::Choices, std::make_shared<RecordedChoices>(std::vector<std::int32_t>{1}));
    const InventoryRow crafted = Craft({Only(ENTITY, "Hero")}, ICrafting::DRAWN_CRAFT);

    ASSERT_NE(crafted, nullptr);
    EXPECT_EQ(crafted->subType, GetID("Champion"));
    // MaximumLevel over a lone component is that component's level, which the champion takes as
    // its own.
    EXPECT_EQ(crafted->level, 3);
    EXPECT_TRUE(world.Inventory().GetInstances(ENTITY, GetID("Hero"))->empty());
    const EntityPtr made =
        world.Inventory().GetPersistentEntity(crafted, &world.owned.systems, world.context, boosts, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->startLevel, 3);
    ASSERT_EQ(made->AllEquipment().size(), 1u);
    // The same row id shows that the sword itself moved over, and not a new one made from its
    // definition.
    EXPECT_EQ(made->AllEquipment().front()->persententId, swordRow);
}

} // namespace
} // namespace Core
