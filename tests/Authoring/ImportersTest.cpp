/*
 * Runs the sheet importers on tab-separated text and checks the definitions they build, down to
 * single boosts, costs and weights. Most tests put a few sheets into an in-memory bag, call
 * Populate and then read the importer's public maps, which are keyed by the name in the sheet. One
 * test goes the whole way instead, compiling a folder of sample sheets to a pack on disk, loading
 * that pack as game data and looking the definitions up by name. Bad input is expected to raise
 * ImportError, in several cases together with a log message that has to be announced before the
 * import starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "Authoring/ContentCompiler.h"
#include "Authoring/Importers/BoostsJSONData.h"
#include "Authoring/Importers/BuildingJSONData.h"
#include "Authoring/Importers/ConditionJSONData.h"
#include "Authoring/Importers/EntityJSONData.h"
#include "Authoring/Importers/GameVariablesJSONData.h"
#include "Authoring/Importers/ProbabilityTreeJSONData.h"
#include "Authoring/Importers/ProgressionJSONData.h"
#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Data/GameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/PricingPolicyDefinition.h"
#include "TypeModel/Economy/RealMoneyPushDefinition.h"
#include "TypeModel/Economy/RecipeDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Core::Data
{
namespace
{
namespace fs = std::filesystem;

const fs::path SAMPLES = QUARRIN_SAMPLES_DIR;

// Looks a definition up by T's static type and its name, then casts it down to T. The result is
// null when the object found is not a T, so a test that reads several members asserts on the
// pointer first to stop cleanly.
template <typename T>
std::shared_ptr<const T> Find(const GameData& data, std::string_view name)
{
    return std::dynamic_pointer_cast<const T>(data.FindByName(T::StaticType(), name));
}

// Turns boost names into their numeric ids, keeping the order given. Comparisons with GetBoostIds
// therefore check the order of the boosts as well as their presence.
std::vector<std::int32_t> Ids(std::initializer_list<const char*> names)
{
    std::vector<std::int32_t> ids;
    for (const char* name : names)
    {
        ids.push_back(Core::GetID(name));
    }
    return ids;
}

// Builds a bag from three base sheets plus the ones a test passes in. Tests rely on the base rows
// by name: boost group G holds Growth and H holds Haste, Always is a condition of type None, Purse
// is 5 Coins and Gem is 1 Gems. Changing a base row changes what many expectations below mean.
DataBag BagOf(std::initializer_list<std::pair<const char*, const char*>> sheets)
{
    DataBag bag;
    bag.AddSheet("BoostGroup.tsv", "Name\tBoost\nG\tGrowth\nH\tHaste\n");
    bag.AddSheet("Conditions.tsv", "Name\tType\tSubType\tValueOperation\tValue\nAlways\tNone\t\t\t\n");
    bag.AddSheet("Global_Obtainables.tsv", "Name\tType\tSubType\tAmount\tAmountBoosts\nPurse\tCurrency\tCoins\t5\t\n"
                                           "Gem\tCurrency\tGems\t1\t\n");
    for (const auto& [name, text] : sheets)
    {
        bag.AddSheet(name, text);
    }
    return bag;
}

TEST(ImportersTest, TheSampleSheetsOfEveryImporterCompileAndLoad)
{
    // The process id in the folder name keeps test processes that run at the same time from
    // writing into each other's pack.
    const fs::path pack = fs::temp_directory_path() / ("quarrin-samples-" + std::to_string(::getpid()));
    const auto result = ContentCompiler(SAMPLES).Run(pack);
    ASSERT_TRUE(result.succeeded) << (result.errors.empty() ? "" : result.errors.front());
    std::vector<std::string> files;
    for (const auto& file : result.files)
    {
        // Only binary data files go to GameData. The rfind call with position 0 is a prefix test,
        // so Text_ files are left out along with LanguageData.bytes.
        if (fs::path(file).extension() == ".bytes" && file.rfind("Text_", 0) != 0 && file != "LanguageData.bytes")
        {
            files.push_back((pack / file).string());
        }
    }
    GameData data({}, files);
    data.LoadFromAllProtoFiles().Get();

    const auto ember = Find<EntityDefinition>(data, "Emberling");
    ASSERT_NE(ember, nullptr);
    ASSERT_NE(ember->slotData, nullptr);
    EXPECT_EQ(ember->slotData->slots.at(0).slotName.str(), "Rune");
    // Boosts are compared by id because the definition stores the ids of the group's boosts and
    // not the group name written in the sheet.
    EXPECT_EQ(ember->defaultStats->At("Health").GetBoostIds(), Ids({"StrengthUp"}));
    EXPECT_EQ(ember->sizeInSlot->GetBoostIds(), Ids({"HutLevel"}));
    EXPECT_EQ(std::vector<std::string>(ember->tags.begin(), ember->tags.end()),
              (std::vector<std::string>{"Monster", "Fire"}));
    const auto levels = Find<EntityLevelDefinition>(data, "MonsterLevels");
    ASSERT_NE(levels, nullptr);
    // Levels count from 1, so this is the entry for level 2 and not the third one in the table.
    const EntityProgression* second = levels->levels->Find(2);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->stats->At("Health").value, 5);
    EXPECT_EQ(second->cost->obtainables.at(0).subType.str(), "Coins");

    const auto hut = Find<BuildingDefinition>(data, "MonsterHut");
    ASSERT_NE(hut, nullptr);
    // Cooldowns are held in seconds, so 1800 is half an hour.
    EXPECT_DOUBLE_EQ(hut->collections.at(0)->cooldownSeconds->value, 1800);
    EXPECT_EQ(hut->collections.at(0)->rewardTree.str(), "HutHarvest");
    const BuildingUpgradeLevel* first = hut->upgrades.at(0)->levels->Find(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->buildingBoosts.at(0)->additive, 1);
    // The percent of a boost is optional and counts in hundredths, so 10.0 means ten percent.
    // Dereferencing it relies on the sample boost having one.
    EXPECT_FLOAT_EQ(*first->globalBoosts.at(0)->percent, 10.0f);

    const auto shop = Find<StoreDefinition>(data, "PortalShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->randomInventory.at(0).Calendar.str(), "Weekly");
    const StoreLevel* shopLevel = shop->levels->Find(1);
    ASSERT_NE(shopLevel, nullptr);
    // The size is asserted before the boosts are indexed, since operator[] does no bounds check.
    // The two boosts also differ in kind: the first reduces by a percentage, the second adds a
    // flat amount.
    ASSERT_EQ(shopLevel->boosts.size(), 2u);
    EXPECT_FLOAT_EQ(*shopLevel->boosts[0]->reduction, 10.0f);
    EXPECT_EQ(shopLevel->boosts[1]->additive, 2);
    EXPECT_NE(Find<DynamicInventoryDefinition>(data, "EmberOffer"), nullptr);

    const auto merge = Find<RecipeDefinition>(data, "MergeEmber");
    ASSERT_NE(merge, nullptr);
    // A recipe result holds its subtype as a numeric id, unlike the costs above, whose subtype is
    // read as a string.
    EXPECT_EQ(merge->results.at(0).subType, Core::GetID("Emberling"));
    EXPECT_EQ(Find<ChoiceBoxDefinition>(data, "EmberBox")->probability.str(), "Hatchery");
    EXPECT_EQ(Find<AchievementDefinition>(data, "HutKeeper")->googleId.str(), "ach_hut");
    const auto pvp = Find<LeaderboardDefinition>(data, "PvP");
    ASSERT_NE(pvp, nullptr);
    // A leaderboard reward can set its limit by rank or by percentage of ranks. This one uses the
    // percentage, and the plain rank must stay unset rather than become zero.
    EXPECT_FALSE(pvp->rewards.at(0).rankThreshold.has_value());
    EXPECT_FLOAT_EQ(*pvp->rewards.at(0).rankPercentThreshold, 10.0f);
    EXPECT_DOUBLE_EQ(pvp->objectives.at(0).points->value, 10);
    EXPECT_EQ(Find<RealMoneyPushDefinition>(data, "ChestPush")->purchaseName.str(), "CoinChest");
    // Besides the binary files, the compiler leaves a Json folder in the pack that holds the
    // leaderboard sheet.
    EXPECT_TRUE(fs::exists(pack / "Json" / "Leaderboard.tsv"));

    // Reward policies nest in two steps, first by the major id and then by the minor id. Entity as
    // a whole is Compound, while Emberling under it has a policy of its own that says Linear.
    const auto& policies = data.GetGlobalTuning()->rewardPolicyByMajorId.at(Core::GetID("Entity"));
    EXPECT_EQ(policies->levelModifier.str(), "Compound");
    EXPECT_DOUBLE_EQ(policies->limit->value, 100);
    EXPECT_EQ(policies->minorPolicies.at(Core::GetID("Emberling"))->levelModifier.str(), "Linear");
    const auto salvage = Find<PricingPolicyDefinition>(data, "Salvage");
    ASSERT_NE(salvage, nullptr);
    ASSERT_EQ(salvage->buckets.size(), 1u);
    EXPECT_EQ(salvage->buckets[0].policies.size(), 2u);
    const auto scroll = Find<DisplayPackageData>(data, "ScrollBurrows");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contents->At("locNameId"), "BurrowsName");
    // The key for the missing description must be absent altogether, not present with an empty
    // text.
    EXPECT_FALSE(scroll->contents->ContainsKey("locDescId"));
    fs::remove_all(pack);
}

// Companion sheets an entity test needs only to exist.
const char* const ENTITY_DEFAULT_STATS = "Name\tStat\tStatValue\tStatValueBoosts\n";
const char* const ENTITY_EQUIP_SLOTS = "Name\tSlot\tCondition\tLimit\tLimitBoosts\n";

TEST(ImportersTest, LevelStatsPairByFilledCellsAndKeepEachValuesBoostGroup)
{
    // The rows are deliberately awkward. Level 4 stands before level 3 and then again after it,
    // and the level stats leave the second of three repeated column groups without a stat, once
    // fully empty and once with only a boost group in it.
    DataBag bag = BagOf({
        {"Entity.tsv", "Name\tDefaultStats\tLevelModifier\tLevelModifierBoosts\tSlotSize\tSlotSizeBoosts\tAesthetic"
                       "\tLevelData\nImp\tNone\t1\tG\t2\tH\t\tImpLevels\n"},
        {"Entity_LevelRequirements.tsv", "Name\tLevel\tExperience\tExperienceBoosts\tCost\tCondition\n"
                                         "ImpLevels\t1\t0\t\t\t\nImpLevels\t2\t10\t\t\t\nImpLevels\t4\t30\t\t\t\n"
                                         "ImpLevels\t3\t20\t\tPurse\tAlways\nImpLevels\t4\t40\t\t\t\n"},
        {"Entity_DefaultStats.tsv", ENTITY_DEFAULT_STATS},
        {"Entity_EquipSlots.tsv", ENTITY_EQUIP_SLOTS},
        {"Entity_LevelStats.tsv", "Name\tLevel\tStat\tStatValue\tStatValueBoosts\tStat\tStatValue\tStatValueBoosts"
                                  "\tStat\tStatValue\tStatValueBoosts\n"
                                  "ImpLevels\t2\tHealth\t7\t\t\t\t\tSpeed\t3\tG\n"
                                  "ImpLevels\t3\tHealth\t9\t\t\t\tH\tArmor\t1\t\n"},
    });
    EntityJSONData importer;
    {
        // The braces end the expectation right after Populate, so it covers the import alone and
        // none of the checks that follow.
        Testing::ExpectLog malformed("is malformed, investigate level [4]");
        importer.Populate(bag);
    }
    const auto& table = *importer.levelData.at("ImpLevels");
    ASSERT_EQ(table.levels->Count(), 4u);
    // Level 4 is listed twice, with 30 and then 40 experience. The later row wins and the level is
    // still counted once, which is why the table has four levels from five rows.
    EXPECT_DOUBLE_EQ(table.levels->Find(4)->experienceRequired->value, 40);
    EXPECT_EQ(table.levels->Find(3)->cost->obtainables.at(0).subType.str(), "Coins");
    // The value 3 sits in the third column group, so it keeps that group's boosts although the second is empty.
    EXPECT_EQ(table.levels->Find(2)->stats->At("Speed").GetBoostIds(), Ids({"Growth"}));
    // The H in this row belongs to the second column group, which names no stat. Armor sits in the
    // third group, whose boost cell is empty, so it must not pick up the H next to it.
    EXPECT_TRUE(table.levels->Find(3)->stats->At("Armor").GetBoostIds().empty());
    const auto& imp = *importer.entities.at("Imp");
    // The word None in the DefaultStats cell leaves the optional unset instead of being looked up
    // as a set of stats.
    EXPECT_FALSE(imp.defaultStats.has_value());
    EXPECT_EQ(imp.levelModifier->GetBoostIds(), Ids({"Growth"}));
    EXPECT_EQ(imp.sizeInSlot->GetBoostIds(), Ids({"Haste"}));

    // Here the level row names the stat Health but gives no value. That makes one filled stat
    // against no filled values, so they can't be paired and the import has to stop.
    DataBag uneven = BagOf({
        {"Entity.tsv", "Name\tDefaultStats\tLevelModifier\tLevelModifierBoosts\tSlotSize\tSlotSizeBoosts\tAesthetic"
                       "\tLevelData\nImp\t\t0\t\t1\t\t\tImpLevels\n"},
        {"Entity_LevelRequirements.tsv", "Name\tLevel\tExperience\tExperienceBoosts\tCost\tCondition\n"
                                         "ImpLevels\t1\t0\t\t\t\n"},
        {"Entity_DefaultStats.tsv", ENTITY_DEFAULT_STATS},
        {"Entity_EquipSlots.tsv", ENTITY_EQUIP_SLOTS},
        {"Entity_LevelStats.tsv", "Name\tLevel\tStat\tStatValue\tStatValueBoosts\nImpLevels\t1\tHealth\t\t\n"},
    });
    EXPECT_THROW(EntityJSONData().Populate(uneven), ImportError);
}

TEST(ImportersTest, TreesResolveFlattenAndRefuseToContainThemselves)
{
    // The item row Coins refers to Gold and is worth 2.5 with boost group G. Every tree in this
    // test ends in one of these two items.
    const char* ITEMS = "Name\tType\tTypeItemReference\tValue\tValueBoosts\n"
                        "Coins\tCurrency\tGold\t2.5\tG\nGems\tCurrency\tGem\t1\t\n";
    DataBag bag = BagOf({
        {"Probability_Items.tsv", ITEMS},
        {"Probability_Trees.tsv",
         "Name\tChild\tCount\tCountBoosts\tWeight\tWeightBoosts\tDuplicates\tCondition\tGroupTags\tFlatten\n"
         "Inner\tCoins\t4\t\t3\t\tfalse\t\tDaily, Village\t\n"
         "Inner\tGems\t1\t\t5\tH\tfalse\tAlways\t\t\n"},
    });
    ProbabilityTreeJSONData trees;
    trees.Populate(bag);
    const auto& inner = *trees.trees.at("Inner");
    // The tag cell is split at the comma and the blank after it is dropped, so the second tag is
    // Village with no leading space.
    EXPECT_EQ(std::vector<std::string>(inner.tags.begin(), inner.tags.end()),
              (std::vector<std::string>{"Daily", "Village"}));
    const auto* coins = dynamic_cast<const ProbabilityLeaf*>(inner.children.at(0).get());
    ASSERT_NE(coins, nullptr);
    // A leaf takes its name from the item's TypeItemReference, not from the row name that the tree
    // uses as its child.
    EXPECT_EQ(coins->name.str(), "Gold");
    // The leaf's value is the item's value times the child's count, 2.5 * 4 = 10, and the boosts
    // of the item's value stay attached to the product.
    EXPECT_DOUBLE_EQ(coins->Value->value, 10);
    EXPECT_EQ(coins->Value->GetBoostIds(), Ids({"Growth"}));

    // Outer names Mid with Flatten set, Mid names Inner with weight 2, and Inner has the children
    // Coins, Gems and Deep with weights 3, 5 and 4. These sheets have no GroupTags column, so that
    // column is optional.
    DataBag flat = BagOf({
        {"Probability_Items.tsv", ITEMS},
        {"Probability_Trees.tsv",
         "Name\tChild\tCount\tCountBoosts\tWeight\tWeightBoosts\tDuplicates\tCondition\tFlatten\n"
         "Inner\tCoins\t1\t\t3\t\tfalse\t\t\nInner\tGems\t1\t\t5\tH\tfalse\t\t\n"
         "Inner\tDeep\t1\t\t4\t\tfalse\t\t\nDeep\tCoins\t1\t\t1\t\tfalse\t\t\n"
         "Mid\tInner\t1\t\t2\t\tfalse\t\t\nOuter\tMid\t1\t\t1\t\tfalse\t\tTRUE\n"},
    });
    ProbabilityTreeJSONData flattened;
    flattened.Populate(flat);
    // Outer's first child is the flattened form of Mid, and its children are the ones lifted out
    // of Inner.
    const auto* holder = dynamic_cast<const ProbabilityBranch*>(flattened.trees.at("Outer")->children.at(0).get());
    ASSERT_NE(holder, nullptr);
    // Outer flattens Mid: Mid's branch Inner (weight 2) gives way to Inner's own children, weights multiplied.
    ASSERT_EQ(holder->children.size(), 3u);
    EXPECT_EQ(holder->children[0]->name.str(), "Gold");
    // Weights multiply on the way up: 3 * 2 = 6 for Gold, 5 * 2 = 10 for the gem and 4 * 2 = 8 for
    // Deep. This keeps the proportions among the three children as they were inside Inner.
    EXPECT_DOUBLE_EQ(holder->children[0]->Weight->value, 6);
    EXPECT_DOUBLE_EQ(holder->children[1]->Weight->value, 10);
    EXPECT_EQ(holder->children[1]->Weight->GetBoostIds(), Ids({"Haste"}));
    // Deep is itself a tree, so it stays a branch, and its name gains the name of Mid in front.
    // The cast two lines down confirms that it was not dissolved into its single leaf.
    EXPECT_EQ(holder->children[2]->name.str(), "Mid:Deep");
    EXPECT_DOUBLE_EQ(holder->children[2]->Weight->value, 8);
    EXPECT_NE(dynamic_cast<const ProbabilityBranch*>(holder->children[2].get()), nullptr);

    // A chain of a thousand distinct trees, T0 naming T1 and so on, reaches the depth that no authored tree has.
    std::string chain;
    for (int i = 0; i < ProbabilityTreeJSONData::MAX_DEPTH; ++i)
    {
        // The last tree names the item Coins, so the chain has an end and contains no loop. It's
        // the depth alone that makes the import fail, on reaching Coins, the reference that the
        // expected message gives.
        const std::string next = i + 1 < ProbabilityTreeJSONData::MAX_DEPTH ? "T" + std::to_string(i + 1) : "Coins";
        chain += "T" + std::to_string(i) + "\t" + next + "\t1\t\t1\t\tfalse\t\n";
    }
    // Each entry gives tree rows without their header, plus a part of the message that must be
    // logged. The first entry points into the chain string, which therefore has to outlive the
    // table and stay unchanged while it is in use.
    const struct
    {
        const char* what;
        const char* trees;
        const char* logged;
    } BROKEN[] = {
        {"a chain too deep to draw", chain.c_str(),
         "Either there's a gigantic probability tree, or there's a recursive loop. Current reference: Coins"},
        {"a tree naming itself", "Loop\tLoop\t1\t\t1\t\tfalse\t\n",
         "ProbabilityTree [Loop] contains itself: Loop -> Loop"},
        {"two trees naming each other", "A\tB\t1\t\t1\t\tfalse\t\nB\tA\t1\t\t1\t\tfalse\t\n", "A -> B"},
        {"a child that is nothing", "A\tNope\t1\t\t1\t\tfalse\t\n", "Not a branch or a leaf! [Nope]"},
        {"a condition that is nothing", "A\tCoins\t1\t\t1\t\tfalse\tNever\n",
         "ProbabilityTree [Coins] has a bad Condition reference: [Never]"},
    };
    for (const auto& c : BROKEN)
    {
        SCOPED_TRACE(c.what);
        // The header and the rows are joined in a temporary string that lives until the end of
        // this statement, so the pointer taken from it stays valid during the call to BagOf.
        DataBag broken = BagOf({
            {"Probability_Items.tsv", ITEMS},
            {"Probability_Trees.tsv", (std::string("Name\tChild\tCount\tCountBoosts\tWeight\tWeightBoosts\tDuplicates"
                                                   "\tCondition\n") +
                                       c.trees)
                                          .c_str()},
        });
        // Declared ahead of the import because a broken tree has to do both: log what is wrong and
        // then throw.
        Testing::ExpectLog logged(c.logged);
        EXPECT_THROW(ProbabilityTreeJSONData().Populate(broken), ImportError);
    }
}

TEST(ImportersTest, BuildingRowsAddCollectionsAndUpgradeRowsAddBoosts)
{
    // The three Walls rows describe one upgrade with two levels, since the first two share level
    // 1. The three Fort rows describe one building with three collections. The tree sheet has only
    // its header, as no row here names a tree.
    DataBag bag = BagOf({
        {"Probability_Trees.tsv", "Name\tChild\n"},
        {"Buildings_Upgrades.tsv",
         "Name\tBuilding\tCondition\tLevel\tCost\tCostPremium\tBoostApplication\tBoostName\tBoostAdd\tBoostPercent"
         "\tBoostReduce\n"
         "Walls\tFort\t\t1\tPurse\tGem\tBuilding\tArmor\t2\t0\t0\n"
         "Walls\tFort\t\t1\tGem\t\tAccount\tMorale\t0\t0.25\t0\n"
         "Walls\tFort\tAlways\t2\tGem\t\tBuilding\tArmor\t3\t0\t5%\n"},
        {"Buildings.tsv", "Name\tAesthetic\tCollectAesthetic\tCollectCondition\tCollectCooldown\tCooldownBoosts"
                          "\tCollectLimit\tLimitBoosts\tCollectObtainables\tCollectTree\tCollectAdCost"
                          "\tCollectAdObtainables\tCollectLevel\tCollectLevelBoosts\n"
                          "Fort\tFortLook\t\t\t1h\t\t1\t\tPurse\t\t\t\t1\t\n"
                          "Fort\t\t\tAlways\t2h\tG\t1\t\t\t\tGem\tPurse\t1\t\n"
                          "Fort\t\t\t\t90\t\t1\t\t\t\t\t\t1\t\n"},
    });
    BuildingJSONData importer;
    importer.Populate(bag);
    const auto& fort = *importer.buildings.at("Fort");
    ASSERT_EQ(fort.collections.size(), 3u);
    // The first collection takes the building's own name and later ones add their index, starting
    // at 1, to keep the names distinct.
    EXPECT_EQ(fort.collections[0]->name.str(), "Fort");
    EXPECT_EQ(fort.collections[1]->name.str(), "Fort1");
    EXPECT_EQ(fort.collections[2]->name.str(), "Fort2");
    EXPECT_DOUBLE_EQ(fort.collections[1]->cooldownSeconds->value, 7200);
    EXPECT_EQ(fort.collections[1]->adViewCost.at(0).subType.str(), "Gems");
    ASSERT_EQ(fort.upgrades.size(), 1u);
    const auto& walls = *fort.upgrades[0];
    ASSERT_EQ(walls.levels->Count(), 2u);
    const BuildingUpgradeLevel& one = *walls.levels->Find(1);
    // The second row of level 1 has Gem in its Cost cell, yet Coins from the first row must still
    // come first.
    EXPECT_EQ(one.costs->obtainables.at(0).subType.str(), "Coins");
    EXPECT_EQ(one.costsPremium->obtainables.at(0).subType.str(), "Gems");
    // BoostApplication decides the list: Account rows go to globalBoosts and Building rows to
    // buildingBoosts. Level 1 has one of each.
    ASSERT_EQ(one.globalBoosts.size(), 1u);
    // The boost's name is the upgrade's name with a number added, not the Morale from the
    // BoostName column.
    EXPECT_EQ(one.globalBoosts[0]->name.str(), "Walls2");
    // A cell of 0.25 is a fraction and becomes 25, whereas the 5% on level 2 is already in percent
    // and stays 5. A cell of 0 leaves the field unset, as the next check on additive shows.
    EXPECT_FLOAT_EQ(*one.globalBoosts[0]->percent, 25.0f);
    EXPECT_FALSE(one.globalBoosts[0]->additive.has_value());
    EXPECT_FLOAT_EQ(*walls.levels->Find(2)->buildingBoosts.at(0)->reduction, 5.0f);
}

TEST(ImportersTest, ConditionGroupsTheirSuccessRuleAndTheCodeTheyNeed)
{
    // Filled by hand because BagOf would already put a Conditions.tsv of its own into the bag.
    DataBag bag;
    bag.AddSheet("Conditions.tsv", "Name\tType\tSubType\tValueOperation\tValue\n"
                                   "Quiet\tNone\t\t\t\n"
                                   "Strong\tStat\tMight\tGreaterOrEqual\t5\n"
                                   "Strong\tStat\tHealth\tGreater\t0\n"
                                   "Strong\tTag\t\tEqual\t1\n");
    bag.AddSheet("Conditions_SuccessData.tsv", "Name\tSucceedOnAny\nStrong\tTRUE\n");
    ConditionJSONData importer;
    importer.Populate(bag);
    const auto& quiet = *importer.conditionsByRef.at("Quiet");
    // A row of type None creates the group but adds no condition to it, so a reference to Quiet
    // still resolves. With no row in the success sheet, its rule falls back to false.
    EXPECT_TRUE(quiet.conditions.empty());
    EXPECT_EQ(quiet.SucceedOnAny, false);
    const auto& strong = *importer.conditionsByRef.at("Strong");
    ASSERT_EQ(strong.conditions.size(), 3u);
    EXPECT_EQ(strong.SucceedOnAny, true);
    EXPECT_EQ(strong.conditions[0]->Value, 5);

    std::map<std::string, std::set<std::string>> code;
    // Adds to the caller's map the subtypes used by the group, filed under their type. The empty
    // reference on the next line must add nothing.
    ConditionJSONData::ConditionCodeRequired(bag.GetTSVData("Conditions.tsv"), "Strong", code);
    ConditionJSONData::ConditionCodeRequired(bag.GetTSVData("Conditions.tsv"), "", code);
    // The Tag row has no subtype, so its type appears with an empty set rather than with an empty
    // string in it. The sets are sorted, which puts Health before Might although the sheet has
    // them the other way round.
    EXPECT_EQ(code, (std::map<std::string, std::set<std::string>>{{"Stat", {"Health", "Might"}}, {"Tag", {}}}));
}

TEST(ImportersTest, AGlobalSheetThatIsMissingStopsTheImportAndNamesIt)
{
    // The first sheets are there; the reward level policies, read next, are not.
    DataBag bag = BagOf({
        {"GlobalVariables.tsv", "Variable\tValue\nStartCoins\t100\n"},
        {"PlayerVariables.tsv", "Variable\tValue\tBoosts\tTag\n"},
    });
    GameVariablesJSONData variables;
    // Caught by hand instead of with EXPECT_THROW, because the text of the error has to name the
    // missing sheet.
    try
    {
        variables.Populate(bag);
        ADD_FAILURE() << "a missing sheet was skipped";
    }
    catch (const ImportError& error)
    {
        EXPECT_NE(std::string(error.what()).find("Global_RewardLevelPolicies.tsv"), std::string::npos) << error.what();
    }
}

TEST(ImportersTest, ABoostListedTwiceInAGroupStopsTheImport)
{
    DataBag bag;
    // Growth may stand in both G and H, but the pair of G and Growth stands here twice. The two
    // blank rows are also equal to each other.
    bag.AddSheet("BoostGroup.tsv", "Name\tBoost\nG\tGrowth\nH\tGrowth\n\t\nG\tGrowth\n\t\n");
    Testing::ExpectLog logged("Duplicate Boost Data found, Reference: ");
    EXPECT_THROW(BoostsJSONData::ValidateBoostsData(bag), ImportError);
    // Two messages from a single call mean that the check carries on past the first repeat and
    // throws only after the second.
    EXPECT_EQ(logged.Count(), 2);
    // The flag is a static member, so it can be read after the exception without an importer
    // object.
    EXPECT_TRUE(BoostsJSONData::duplicateFound);
}

TEST(ImportersTest, AnAchievementWhoseChildIsNoAchievementEndsItsChain)
{
    DataBag bag = BagOf({
        {"Objectives.tsv", "Name\tCondition\tType\tSubType\tTargetNumber\tTag\nBuildHut\t\tBuild\t\t\t\n"},
        {"Quests.tsv", "Name\tObjective\tReward\tFollowUpQuest\tScaleRewards\n"},
        {"Achievements.tsv", "Name\tObjective\tReward\tChild\tGoogleId\tChildKeepProgress\n"
                             "First\tBuildHut\tPurse\tSecond\tach_1\tTRUE\n"
                             "Second\tBuildHut\tGem\tNope\tach_2\tfalse\n"},
    });
    QuestJSONData quests;
    quests.Populate(bag);
    // First names Second, which stands on a later row, so a child resolves whatever the order of
    // the rows.
    EXPECT_EQ(quests.achievements.at("First")->child.str(), "Second");
    EXPECT_TRUE(quests.achievements.at("First")->childKeepProgress);
    EXPECT_TRUE(quests.achievements.at("Second")->child.empty()) << "no message, no child";
    EXPECT_EQ(quests.achievements.at("Second")->rewards.at(0).subType.str(), "Gems");
}

TEST(ImportersTest, ConditionsAndTreesBuiltWithTheirBagPopulateAtOnce)
{
    DataBag bag = BagOf({
        {"Conditions_SuccessData.tsv", "Name\tSucceedOnAny\nAlways\tTRUE\n"},
        {"Probability_Items.tsv", "Name\tType\tTypeItemReference\tValue\tValueBoosts\nCoins\tCurrency\tGold\t2.5\t\n"},
        {"Probability_Trees.tsv", "Name\tChild\tCount\tCountBoosts\tWeight\tWeightBoosts\tDuplicates\tCondition\n"
                                  "Purse\tCoins\t4\t\t1\t\tfalse\t\n"},
    });
    // The constructor that takes a bag does the work of Populate, which allows the importer to be
    // const.
    const ConditionJSONData conditions(bag);
    EXPECT_EQ(conditions.conditionsByRef.at("Always")->SucceedOnAny, true);
    const ProbabilityTreeJSONData trees(bag);
    // The tree is called Purse like one of the obtainables in the bag. Names need to be distinct
    // only within their own kind of sheet.
    ASSERT_EQ(trees.trees.at("Purse")->children.size(), 1U);
    const auto* leaf = dynamic_cast<const ProbabilityLeaf*>(trees.trees.at("Purse")->children[0].get());
    ASSERT_NE(leaf, nullptr);
    EXPECT_DOUBLE_EQ(leaf->Value->value, 10.0) << "the item's value times the child's count";
}

} // namespace
} // namespace Core::Data
