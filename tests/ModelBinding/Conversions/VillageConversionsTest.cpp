/*
 * Runs the ToModeContextConversions functions against a test world and checks the display
 * dictionaries they produce. Each test adds definitions to the world's data, makes the instance or
 * inventory row to be shown, and passes the conversion to world.Wait, which yields the result or
 * throws the conversion's failure. Entries are then read by key through At, ValueAt, TextAt and
 * ListAt. Rows and definitions are tied together by ids that Core::GetID makes from names, so a
 * name has to be spelled alike on both sides. The fixture gives the player a loadout and 25 gold,
 * and the prices in the tests are chosen around that balance.
 */
#include <gtest/gtest.h>

#include "ClientLib/Purchases/IAPManager.h"
#include "CoreLib/Context/Consts.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/States/DeltaTime.h"
#include "Platform/Preferences/Preferences.h"
#include "SharedLib/Buildings/BuildingFactory.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Buildings/BuildingCollectionDefinition.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace
{

using ModelBinding::ToModeContextConversions;
using Testing::At;
using Testing::ConversionWorld;
using Testing::TextAt;
namespace Keys = ModelBinding::DisplayKeys;
namespace Consts = Core::Data::Consts;

// Rows are given by these ids while Gold() names the same resource in text. Both have to mean the
// same thing, or the prices would not be compared with the gold the fixture hands out.
constexpr std::int32_t RESOURCE = Testing::InventoryWorld::RESOURCE;
constexpr std::int32_t GOLD = Testing::InventoryWorld::GOLD;

// Makes a price of a single entry in gold. AfterRead is called on the element already in the list,
// so the stored entry is the one that gets finished and not a temporary.
std::shared_ptr<Core::Data::ObtainablesDefinition> Gold(double amount)
{
    auto costs = std::make_shared<Core::Data::ObtainablesDefinition>();
    costs->obtainables.emplace_back("Resource", "Gold", Core::Data::BoostableNumber(amount));
    costs->obtainables.back().AfterRead();
    return costs;
}

using Testing::ListAt;
using Testing::ValueAt;

// GoogleTest makes a new fixture object for each test, so definitions, rows and tuning changed by
// one test are not seen by the next.
class VillageConversionsTest : public ::testing::Test
{
protected:
    VillageConversionsTest()
    {
        // The player is started before the loadout and the gold are given. The loadout matters to
        // more than prices: the last test shows conversions failing once it is null.
        world.entities.world.StartNewPlayer();
        world.session->playerLoadout.SetValue(world.entities.Hero());
        world.session->globalBoostMap.SetValue(std::make_shared<Core::BoostMap>());
        // The balance every price here is measured against: 10 and 20 can be paid, 30 falls short
        // by 5, and 50 is out of reach.
        world.entities.world.GiveRows(RESOURCE, GOLD, {25});
    }

    /// The player's one building of `definition`, made by the inventory's factory with conditions at hand.
    std::shared_ptr<Core::BuildingInstance> Build(const std::shared_ptr<Core::Data::BuildingDefinition>& definition)
    {
        // The services hold raw pointers into `world`, so a factory or building made from them
        // must not be used after the fixture is gone.
        Core::BuildingServices services;
        services.gameDataRef = world.entities.world.data.reference;
        services.inventory = &world.entities.world.inventory;
        services.conditions = world.entities.conditions.get();
        services.clock = &world.clock;
        // The factory has to be in place before GetPersistentBuilding below, because that call is
        // what makes the building.
        world.entities.world.inventory.SetBuildingFactory(Core::MakeBuildingFactory(services));
        // The row's id comes from the definition's own name, so the definition must already carry
        // its name and be in the data under it. The at(0) below takes the first row of that id,
        // and would throw if none had been given.
        const std::int32_t id = Core::GetID(definition->name.str());
        world.entities.world.GiveRows(Consts::Building, id, {1});
        Core::ContextContainer context;
        return world.entities.world.inventory.GetPersistentBuilding(
            world.entities.world.inventory.GetInstances(Consts::Building, id)->at(0), nullptr, context, nullptr, true);
    }

    ConversionWorld world;
};

// Covers the three states an unbuilt track can be in: Silo at 20 gold is affordable, Mill at 30 is
// not, and Broken has no levels at all.
TEST_F(VillageConversionsTest, ABuildingShowsItsCollectionAndEveryUpgradeTrackWithTheFirstPriceOfUnbuiltOnes)
{
    auto collection = std::make_shared<Core::Data::BuildingCollectionDefinition>();
    collection->cooldownSeconds = Core::Data::BoostableNumber(3600);
    // The fraction shows how the limit becomes a whole number: 4.9 is expected as 4, where
    // rounding would give 5.
    collection->limit = Core::Data::BoostableNumber(4.9);
    auto silo = world.entities.world.data.Add<Core::Data::BuildingUpgradeDefinition>("Silo");
    silo->levels.emplace();
    Core::Data::BuildingUpgradeLevel first;
    first.costs = Gold(20);
    silo->levels->Add(1, first);
    auto mill = world.entities.world.data.Add<Core::Data::BuildingUpgradeDefinition>("Mill");
    mill->levels.emplace();
    first.costs = Gold(30);
    mill->levels->Add(1, first);
    // `levels` is left unset here, unlike for Silo and Mill, which is what triggers the log
    // expected below.
    auto broken = world.entities.world.data.Add<Core::Data::BuildingUpgradeDefinition>("Broken");
    auto farm = world.entities.world.data.Add<Core::Data::BuildingDefinition>("Farm");
    farm->aesthetic = Core::RecordText("Hero");
    farm->collections.push_back(collection);
    farm->upgrades = {silo, mill, broken};
    const auto building = Build(farm);

    // With false as second argument the building is converted in short form, and neither the
    // collection nor the tracks add entries of their own.
    const auto bare = world.Wait(ToModeContextConversions::ToModelContext(building, false));
    EXPECT_EQ(bare->size(), 3U) << "aesthetic, instance and name only";

    // Declared ahead of the conversion that writes the message, so that the expectation is already
    // there when the log arrives.
    Testing::ExpectLog noFirstLevel("We have a BuildingUpgrade that doesn't have a Level 1?! [Broken]");
    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(building, true));
    EXPECT_EQ(TextAt(*shown, Keys::BUILDING_NAME), "Farm");
    EXPECT_EQ(TextAt(*shown, "Aesthetic/icon"), "hero");
    ASSERT_EQ(ListAt(*shown, Keys::COLLECTIONS).size(), 1U);
    EXPECT_EQ(ValueAt<std::int32_t>(**ListAt(*shown, Keys::COLLECTIONS)[0].GetMap(), Keys::NUM_COLLECT_MAX), 4);
    // The shown tracks follow the order of farm->upgrades, so the indexes 0, 1 and 2 below stand
    // for Silo, Mill and Broken.
    const auto& upgrades = ListAt(*shown, Keys::UPGRADES);
    ASSERT_EQ(upgrades.size(), 3U);
    const auto& siloShown = **upgrades[0].GetMap();
    const auto& millShown = **upgrades[1].GetMap();
    // A track the player has not built shows level 0 and is priced by its level 1. Silo costs 20
    // of the 25 gold, so nothing is missing, and the key for missing costs is absent instead of
    // holding an empty list.
    EXPECT_EQ(ValueAt<std::int32_t>(siloShown, Keys::LEVEL), 0);
    EXPECT_TRUE(ValueAt<bool>(siloShown, Keys::CAN_UPGRADE));
    EXPECT_EQ(At(siloShown, Keys::COSTS_MISSING), nullptr);
    EXPECT_FALSE(ValueAt<bool>(millShown, Keys::CAN_UPGRADE));
    ASSERT_EQ(ListAt(millShown, Keys::COSTS_MISSING).size(), 1U);
    // Only the shortfall is listed, not the whole price: 30 - 25 = 5.
    EXPECT_EQ(ValueAt<std::int64_t>(**ListAt(millShown, Keys::COSTS_MISSING)[0].GetMap(), Keys::AMOUNT), 5);
    EXPECT_FALSE(ValueAt<bool>(millShown, Keys::CAN_AFFORD_PREMIUM));
    // A track without a level 1 still takes its place in the list, but offers no next level.
    EXPECT_EQ(At(**upgrades[2].GetMap(), Keys::NEXT_LEVEL), nullptr);
}

// First checks a built track that is blocked and one that is complete, then goes through broken
// data, where the conversion has to throw instead of returning a partial dictionary.
TEST_F(VillageConversionsTest, ABuiltUpgradeAlwaysShowsItsCurrentLevelAndFailsWhereItsDataIsIncomplete)
{
    world.entities.world.data.Put(std::make_shared<Core::Data::ConditionData>(
        "Never",
        std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
            std::make_shared<Core::Data::Condition>("False", "", "Equal", 1)},
        false));
    auto silo = world.entities.world.data.Add<Core::Data::BuildingUpgradeDefinition>("Silo");
    silo->levels.emplace();
    Core::Data::BuildingUpgradeLevel level;
    // Level 1 is added before costs and condition are filled in, so it is free and unconditional.
    // Level 2, added after, costs 10 gold and hangs on the condition that does not pass.
    silo->levels->Add(1, level);
    level.costs = Gold(10);
    level.condition = Core::RecordText("Never");
    silo->levels->Add(2, level);
    auto farm = world.entities.world.data.Add<Core::Data::BuildingDefinition>("Farm");
    farm->upgrades = {silo};
    const auto building = Build(farm);
    // Makes an upgrade instance directly from a row, without the inventory, so it can stand at a
    // level of the test's choosing, even one the definition has no entry for. The definition is
    // found through the row's subType.
    const auto track = [&](std::int32_t at)
    {
        auto row = std::make_shared<Core::Storage::InventoryInstance>();
        row->type = Consts::BuildingUpgrade;
        row->subType = Core::GetID("Silo");
        row->level = at;
        return std::make_shared<Core::BuildingUpgradeInstance>(row, world.entities.world.data.reference);
    };

    // At level 1 the next level is 2. Its 10 gold are covered by the 25 at hand, so no costs are
    // missing and the condition alone decides the state.
    const auto blocked = world.Wait(ToModeContextConversions::ToModelContext(track(1), building));
    EXPECT_NE(At(*blocked, Keys::CURRENT_LEVEL), nullptr);
    EXPECT_EQ(TextAt(*blocked, Keys::UPGRADABLE_STATE), "ConditionFailed");
    EXPECT_FALSE(ValueAt<bool>(*blocked, "Condition/Passed"));
    EXPECT_EQ(At(*blocked, Keys::COSTS_MISSING), nullptr);
    // Level 2 is the last entry of the track, so there is a current level to show but no next one.
    const auto top = world.Wait(ToModeContextConversions::ToModelContext(track(2), building));
    EXPECT_EQ(TextAt(*top, Keys::UPGRADABLE_STATE), "MaxLevel");
    EXPECT_NE(At(*top, Keys::CURRENT_LEVEL), nullptr);
    EXPECT_EQ(At(*top, Keys::NEXT_LEVEL), nullptr);

    // A level the track has no entry for, and a condition that names no definition, are faults of the data.
    const std::function<Core::Task<ModelBinding::DisplayDictionary>()> FAULTS[] = {
        [&] { return ToModeContextConversions::ToModelContext(track(5), building); },
        [&]
        {
            // The faults edit the silo, farm and building shared by the whole test, and the
            // changes stay for the entries after them. The order of the array therefore matters.
            // Here the levels are rebuilt so that level 1 is intact and only the condition of
            // level 2 leads nowhere.
            silo->levels = Core::Data::NumberedDictionary<Core::Data::BuildingUpgradeLevel>();
            silo->levels->Add(1, Core::Data::BuildingUpgradeLevel());
            level.condition = Core::RecordText("Nowhere");
            silo->levels->Add(2, level);
            return ToModeContextConversions::ToModelContext(track(1), building);
        },
        [&]
        {
            // No definition named Removed is ever added, so the instance made from this row has no
            // data behind it.
            auto row = std::make_shared<Core::Storage::InventoryInstance>();
            row->type = Consts::BuildingUpgrade;
            row->subType = Core::GetID("Removed");
            // Ahead of the built track, so that the walk meets it before its match.
            building->upgrades.insert(building->upgrades.begin(), std::make_shared<Core::BuildingUpgradeInstance>(
                                                                      row, world.entities.world.data.reference));
            return ToModeContextConversions::ToModelContext(building, true);
        },
        [&]
        {
            // A null entry in the definition's own list, as opposed to the instance without data
            // in the fault before.
            farm->upgrades.push_back(nullptr);
            return ToModeContextConversions::ToModelContext(building, true);
        },
        [&]
        {
            // A collection instance without a definition. It is converted on its own through the
            // collection overload, so the state of the building's tracks is not what is being
            // tested.
            building->collections.push_back(std::make_shared<Core::BuildingCollectionInstance>(nullptr, 0));
            return ToModeContextConversions::ToModelContext(building->collections.back(), building);
        },
    };
    // The upgrade's own test of the missing condition logs it.
    Testing::ExpectLog missing("Could not find resource of type [ConditionData] and name [Nowhere]");
    Testing::ExpectLog removed("Could not find resource of type [BuildingUpgradeDefinition] and id");
    for (const auto& fault : FAULTS)
    {
        // The conversion is started outside the EXPECT_THROW, so the failure must arrive through
        // the task when it is waited for. An exception thrown by the call itself would fail the
        // test.
        const auto conversion = fault();
        EXPECT_THROW(world.Wait(conversion), std::runtime_error);
    }
    // Takes the instance without a definition out of the building again; the tracks that have
    // their data stay.
    std::erase_if(building->upgrades, [](const auto& upgrade) { return upgrade->GetData() == nullptr; });
}

// Walks through several small conversions in turn. They share one world, so each adds definitions
// under names of its own.
TEST_F(VillageConversionsTest, SalvagerConditionDifficultyDungeonAndPlayerVariableConvert)
{
    // Only Never gets a display package. That is why its description is present further down while
    // that of Always is absent.
    world.Package("Never", {{"locDescId", "NEVER_TEXT"}});
    world.entities.world.data.Put(std::make_shared<Core::Data::ConditionData>(
        "Never",
        std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
            std::make_shared<Core::Data::Condition>("False", "", "Equal", 1)},
        false));
    // A condition with an empty list of requirements counts as passed, which makes it the
    // counterpart to Never.
    world.entities.world.data.Put(std::make_shared<Core::Data::ConditionData>(
        "Always", std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{}, false));

    auto target = ModelBinding::NewDictionary();
    // An empty condition name is not an error and leaves the target untouched.
    world.Wait(ToModeContextConversions::PopulateCondition(target, "", Core::Value(), 1));
    EXPECT_TRUE(target->empty());
    world.Wait(ToModeContextConversions::PopulateCondition(target, "Never", Core::Value(), 1));
    EXPECT_FALSE(ValueAt<bool>(*target, "Condition/Passed"));
    EXPECT_NE(TextAt(*target, "Condition/Description"), "<absent>");
    // The target still holds the entries written for Never. Always must replace them all,
    // including the description, for which it has no text of its own; a leftover description would
    // fail the check below.
    world.Wait(ToModeContextConversions::PopulateCondition(target, "Always", Core::Value(), 1));
    EXPECT_TRUE(ValueAt<bool>(*target, "Condition/Passed"));
    EXPECT_EQ(TextAt(*target, "Condition/Description"), "<absent>") << "no display package";

    auto difficulty = std::make_shared<Core::Data::DifficultyData>();
    difficulty->SetName("Hard");
    difficulty->multiplier = 1.5F;
    const auto band = world.Wait(ToModeContextConversions::ToModelContext(
        std::static_pointer_cast<const Core::Data::DifficultyData>(difficulty)));
    EXPECT_EQ(ValueAt<float>(*band, Keys::REWARD_MULTIPLIER), 1.5F);

    auto cave = world.entities.world.data.Add<Core::Data::DungeonDefinition>("Cave");
    // A dungeon with neither an aesthetic nor an exit cost gives an empty dictionary, not a null
    // one. ToModelContext is overloaded, and the cast hands it exactly the pointer-to-const type
    // of the definition.
    const auto empty = world.Wait(
        ToModeContextConversions::ToModelContext(std::static_pointer_cast<const Core::Data::DungeonDefinition>(cave)));
    EXPECT_TRUE(empty->empty());
    cave->aesthetic = Core::RecordText("Hero");
    // The exit costs 30 against 25 gold, so it is listed but cannot be paid.
    cave->safeExitCost = Gold(30);
    const auto exit = world.Wait(
        ToModeContextConversions::ToModelContext(std::static_pointer_cast<const Core::Data::DungeonDefinition>(cave)));
    EXPECT_NE(At(*exit, Keys::AESTHETIC)->GetObject<EngineLib::AestheticData>(), nullptr);
    EXPECT_EQ(ListAt(*exit, Keys::EXIT_COST).size(), 1U);
    EXPECT_FALSE(ValueAt<bool>(*exit, Keys::CAN_AFFORD_EXIT_COST));

    const auto stat = std::make_shared<const Core::Data::PlayerVariable>("Fame", Core::Data::BoostableNumber(7));
    const auto fame = world.Wait(ToModeContextConversions::ToModelContext(stat));
    EXPECT_EQ(ValueAt<double>(*fame, Keys::NUMBER), 7.0);

    world.entities.world.data.Add<Core::Data::SalvagerDefinition>("Scrapper");
    world.entities.world.GiveRows(Consts::Salvager, Core::GetID("Scrapper"), {1});
    auto row = world.entities.world.inventory.GetInstances(Consts::Salvager, Core::GetID("Scrapper"))->at(0);
    // A salvager's changing offers live in the metadata of its inventory row, not in its
    // definition, so they are built here and attached to the row before the instance is made from
    // it.
    auto stored = std::make_shared<Core::Storage::SalvagerStoredData>();
    auto offer = std::make_shared<Core::Storage::SalvagerStoredItem>();
    offer->obtainable = std::make_shared<Core::Data::Obtainable>(RESOURCE, Core::GetID("Wood"), 3);
    // Two costs on either side of the 25 gold: 10 can be paid and 50 cannot. Each cost reports its
    // own answer, and the offer as a whole is affordable only if none of them fails.
    offer->costs = {std::make_shared<Core::Data::Obtainable>(RESOURCE, GOLD, 10),
                    std::make_shared<Core::Data::Obtainable>(RESOURCE, GOLD, 50)};
    stored->items = {offer};
    row->SetMetaData(stored);
    const auto salvager = std::make_shared<Core::SalvagerInstance>(row, world.entities.world.data.reference);
    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(salvager));
    EXPECT_TRUE(ValueAt<bool>(*shown, Keys::IS_SALVAGER));
    // The definition lists no goods of its own, yet the key is present with an empty list.
    EXPECT_TRUE(ListAt(*shown, Keys::STATIC_INVENTORY).empty());
    const auto& item = **ListAt(*shown, Keys::DYNAMIC_INVENTORY).at(0).GetMap();
    const auto& costs = ListAt(item, Keys::COSTS);
    ASSERT_EQ(costs.size(), 2U);
    EXPECT_TRUE(ValueAt<bool>(**costs[0].GetMap(), Keys::CAN_AFFORD));
    EXPECT_FALSE(ValueAt<bool>(**costs[1].GetMap(), Keys::CAN_AFFORD));
    EXPECT_FALSE(ValueAt<bool>(item, Keys::CAN_AFFORD));
    EXPECT_EQ(*At(item, Keys::INSTANCE)->GetObject<Core::Data::Obtainable>(), *offer->obtainable);

    offer->obtainable = nullptr;
    // The metadata is set again after the edit and a new instance is made below, so the test does
    // not depend on the earlier instance noticing the change.
    row->SetMetaData(stored);
    const auto broken = ToModeContextConversions::ToModelContext(
        std::make_shared<Core::SalvagerInstance>(row, world.entities.world.data.reference));
    EXPECT_THROW(world.Wait(broken), std::runtime_error) << "an offer without its goods fails the salvager";
}

// Brackets are stored with one threshold each, so the range shown for a bracket has to be worked
// out from its neighbour.
TEST_F(VillageConversionsTest, LeaderboardBracketsFollowTheirThresholdsAndAParticipantShowsItsStanding)
{
    auto gold =
        std::make_shared<Core::Data::ProbabilityLeaf>("Gold", Core::Data::BoostableNumber(1), Core::RecordText(),
                                                      Core::RecordText("Resource"), Core::Data::BoostableNumber(1));
    // The leaf is finished before the branch that holds it. Only the branch is put in the data,
    // since the leaf is reached through it.
    gold->AfterRead();
    auto coin = std::make_shared<Core::Data::ProbabilityBranch>(
        "Coin", Core::Data::BoostableNumber(1), Core::RecordText(), Core::Data::BoostableNumber(1), false,
        std::vector<Core::Data::DefinitionPtr<Core::Data::ProbabilityTreeData>>{gold}, std::vector<std::string>{});
    coin->AfterRead();
    world.entities.world.data.Put(coin);
    auto season = world.entities.world.data.Add<Core::Data::CalendarData>("Season");
    // The season began one second before the fake clock's present and lasts 86,400,000 ms, so
    // 86,399,000 ms remain until the next one, as checked below.
    season->StartTimeMillisecondsEpochUTC = Testing::FakeClock::DEFAULT_UTC_MILLISECONDS - 1000;
    season->DurationMilliseconds = 86'400'000;
    season->RepeatNumber = 10;
    auto board = world.entities.world.data.Add<Core::Data::LeaderboardDefinition>("Ladder");
    board->calendar = Core::RecordText("Season");
    // Callers fill in either the rank or the percentage and leave the other empty, which decides
    // whether the bracket's lower end is shown as a plain number or with a percent sign.
    const auto reward = [](std::optional<std::int64_t> rank, std::optional<float> percent)
    {
        Core::Data::LeaderboardReward r;
        r.rankThreshold = rank;
        r.rankPercentThreshold = percent;
        r.rewardTree = Core::RecordText("Coin");
        return r;
    };
    board->rewards = {reward(1, {}), reward(3, {}), reward({}, 10.0F), reward({}, 25.0F)};
    const auto player = world.session->playerLoadout.Value();

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(
        std::static_pointer_cast<const Core::Data::LeaderboardDefinition>(board), player->context.Get()));
    const auto& brackets = ListAt(*shown, Keys::REWARDS);
    ASSERT_EQ(brackets.size(), 4U);
    struct Expected
    {
        const char* max;
        const char* min;
    };
    // A bracket starts one past the threshold before it and ends at its own: 1 + 1 gives 2 to 3,
    // then 3 + 1 gives 4 to 10%, then 10 + 1 gives 11% to 25%. The first has nothing before it and
    // so no upper text. Reordering the rewards would change these ranges.
    const Expected expected[] = {{"<absent>", "1"}, {"2", "3"}, {"4", "10%"}, {"11%", "25%"}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextAt(**brackets[i].GetMap(), Keys::RANK_MAX_TEXT), expected[i].max);
        EXPECT_EQ(TextAt(**brackets[i].GetMap(), Keys::RANK_MIN_TEXT), expected[i].min);
        EXPECT_EQ(ListAt(**brackets[i].GetMap(), Keys::OBTAINABLES).size(), 1U);
    }
    EXPECT_EQ(ValueAt<std::int64_t>(*shown, Keys::MILLISECONDS_UNTIL_NEXT), 86'400'000 - 1000);
    EXPECT_TRUE(ListAt(*shown, Keys::OBJECTIVES).empty());

    auto participant = std::make_shared<Core::LeaderboardParticipant>();
    // One 64-bit id carries both parts: the leaderboard in the upper 32 bits and the player, 42,
    // in the lower. The cast comes before the shift because shifting a 32-bit value by 32 is
    // undefined.
    participant->id = (static_cast<std::int64_t>(Core::GetID("Ladder")) << 32) | 42;
    // Ranks are stored from zero and shown from one, so 1 appears as 2. The odd flag follows the
    // shown rank, hence false.
    participant->rank = 1;
    // 12.25 has an exact float value, so it is a true tie at one decimal. The expected "12.3"
    // means that ties go up; rounding half to even would give 12.2.
    participant->rankPercent = 12.25F;
    const auto standing = world.Wait(ToModeContextConversions::ToModelContext(participant));
    EXPECT_EQ(ValueAt<std::int32_t>(*standing, Keys::LEADERBOARD_ID), Core::GetID("Ladder"));
    EXPECT_EQ(ValueAt<std::int32_t>(*standing, Keys::PLAYER_ID), 42);
    EXPECT_EQ(ValueAt<std::int32_t>(*standing, Keys::RANK), 2);
    EXPECT_FALSE(ValueAt<bool>(*standing, Keys::IS_RANK_ODD));
    EXPECT_EQ(TextAt(*standing, Keys::RANK_PERCENT), "12.3");
    // With the player's context a different overload is chosen. It adds the reward brackets of the
    // leaderboard named in the id and leaves out the percentage.
    const auto mine = world.Wait(ToModeContextConversions::ToModelContext(participant, player->context.Get()));
    EXPECT_TRUE(ValueAt<bool>(*mine, Keys::IS_RANKED));
    EXPECT_EQ(At(*mine, Keys::RANK_PERCENT), nullptr);
    EXPECT_EQ(ListAt(*mine, Keys::REWARDS).size(), 4U);
}

TEST_F(VillageConversionsTest, AnOfferPutsItsFirstHighlightForwardAndCountsDownToItsWindow)
{
    auto window = world.entities.world.data.Add<Core::Data::CalendarData>("Window");
    // The window opens 2500 ms after the fake clock's present. The half second shows how the wait
    // is cut to whole seconds.
    window->StartTimeMillisecondsEpochUTC = Testing::FakeClock::DEFAULT_UTC_MILLISECONDS + 2500;
    window->DurationMilliseconds = 60'000;
    window->RepeatNumber = 1;
    auto offer = world.entities.world.data.Add<Core::Data::RealMoneyDefinition>("Bundle");
    offer->calendar = Core::RecordText("Window");
    offer->condition = Core::RecordText("Always");
    world.entities.world.data.Put(std::make_shared<Core::Data::ConditionData>(
        "Always", std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{}, false));
    for (const char* name : {"Gems", "Gold", "Wood"})
    {
        offer->highlightObtainables.push_back(Testing::Goods(name, 10));
    }
    offer->obtainables = {Testing::Goods("Ore", 1), Testing::Goods("Salt", 2)};

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(
        std::static_pointer_cast<const Core::Data::RealMoneyDefinition>(offer)));

    // 2500 ms become 2 seconds, and the timer is expected to run for 2000 ms, in step with that
    // cut value and not with the exact distance.
    EXPECT_EQ(ValueAt<std::int64_t>(*shown, Keys::NEXT_SECONDS), 2);
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::ACTIVE));
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::IS_RANKED));
    const auto timer = At(*shown, Keys::TIMER)->GetObject<ModelBinding::DeltaTime>();
    EXPECT_EQ(timer->TotalTime(), 2000);
    EXPECT_EQ(At(*shown, "HighlightObtainable/Instance")->GetObject<Core::Data::Obtainable>()->subType,
              Core::GetID("Gems"));
    // The first highlight, Gems, is shown alone. The remaining highlights come ahead of the
    // ordinary goods, giving Gold, Wood, Ore, Salt, so index 3 is Salt with its amount of 2.
    const auto& rest = ListAt(*shown, Keys::OBTAINABLES);
    ASSERT_EQ(rest.size(), 4U);
    EXPECT_EQ(At(**rest[0].GetMap(), Keys::INSTANCE)->GetObject<Core::Data::Obtainable>()->subType,
              Core::GetID("Gold"));
    EXPECT_EQ(At(**rest[3].GetMap(), Keys::INSTANCE)->GetObject<Core::Data::Obtainable>()->amount, 2);
    EXPECT_TRUE(ValueAt<bool>(*shown, Keys::CONDITION_PASSED));

    auto plain = world.entities.world.data.Add<Core::Data::RealMoneyDefinition>("Plain");
    const auto bare = world.Wait(ToModeContextConversions::ToModelContext(
        std::static_pointer_cast<const Core::Data::RealMoneyDefinition>(plain)));
    // An offer without goods, calendar or condition leaves these keys out altogether, so a reader
    // has to handle a missing key and not an empty value.
    for (const auto key : {Keys::OBTAINABLES, Keys::HIGHLIGHT_OBTAINABLE, Keys::TIMER, Keys::ACTIVE, Keys::CONDITION})
    {
        EXPECT_EQ(At(*bare, key), nullptr) << key;
    }
}

TEST_F(VillageConversionsTest, TheStoreListsTheProductsOfOffersOnSaleWithTheirPrices)
{
    auto window = world.entities.world.data.Add<Core::Data::CalendarData>("Window");
    window->StartTimeMillisecondsEpochUTC = Testing::FakeClock::DEFAULT_UTC_MILLISECONDS + 2500;
    window->DurationMilliseconds = 60'000;
    window->RepeatNumber = 1;
    // Open has no calendar and is on sale at once, while Later is tied to a window that has not
    // yet opened.
    world.entities.world.data.Add<Core::Data::RealMoneyDefinition>("Open")->obtainables = {Testing::Goods("Gems", 10)};
    world.Package("Gems", {{"aesthetic", "Hero"}});
    world.entities.world.data.Add<Core::Data::RealMoneyDefinition>("Later")->calendar = Core::RecordText("Window");
    Platform::MemoryPreferences preferences;
    Core::IAPManager::Services store;
    store.preferences = &preferences;
    // Capitalised here but lower case in the product ids below. The listing has to match the two
    // regardless of case, leaving Open and Later as the names of the offers.
    store.applicationId = "Com.Quarrin";
    world.registry->RegisterSystem<Core::IIAPManager>(std::make_shared<Core::IAPManager>(store), false);
    const auto product = [](const char* id, double price)
    {
        Core::IAPProductInfo info;
        info.product.id = id;
        info.isoCurrencyCode = "EUR";
        info.localizedPrice = price;
        info.localizedPriceString = "no charge";
        return info;
    };
    const std::vector<Core::IAPProductInfo> products{product("com.quarrin.Open", 1.5), product("com.quarrin.Later", 3)};
    auto& tuning = world.entities.world.tuning->globalVariables;
    tuning["RealMoneyDisplayAllConditions"] = "0";

    for (const auto& [showAll, listed] : {std::pair{"0", 1U}, std::pair{"1", 2U}})
    {
        SCOPED_TRACE(showAll);
        // The tuning changes between two conversions of the same products, so it must be read on
        // each conversion. At "0" Later is left out and one product remains; at "1" the calendar
        // is ignored and both are listed.
        tuning["RealMoneyDisplayAllCalendars"] = showAll;
        const auto shown = world.Wait(ToModeContextConversions::ToModelContext(products));
        ASSERT_EQ(shown->size(), listed);
        const auto& first = **(*shown)[0].GetMap();
        EXPECT_EQ(At(first, Keys::INSTANCE)->GetObject<Core::IAPProductInfo>()->product.id, "com.quarrin.Open");
        EXPECT_EQ(ValueAt<double>(first, Keys::LOC_PRICE), 1.5);
        EXPECT_EQ(TextAt(first, Keys::LOC_PRICE_STRING), "no charge");
        EXPECT_EQ(TextAt(first, Keys::CURRENCY_CODE), "EUR");
        EXPECT_EQ(ListAt(first, Keys::OBTAINABLES).size(), 1U);
        EXPECT_NE(At(first, Keys::TITLE), nullptr);
        // The description is put together from the offer's goods, and the 10 is the amount given
        // to Gems above.
        EXPECT_NE(TextAt(first, Keys::DESCRIPTION).find("x10)"), std::string::npos);
    }
    // The product of an offer the game does not know has nothing to show.
    const Testing::ExpectLog missing("Gone");
    // Passing `.product` selects the overload for a single product, which throws when no offer of
    // that name exists.
    EXPECT_THROW(world.Wait(ToModeContextConversions::ToModelContext(product("com.quarrin.Gone", 1).product)),
                 std::runtime_error);
}

// The null entry in the list is logged and skipped, leaving one player. That player's ranking is
// the position in the list plus one.
TEST_F(VillageConversionsTest, OtherPlayersShowOneBasedRanksAndALoadoutOnlyWhenTheyHaveOne)
{
    auto user = std::make_shared<Shared::DTO::UserDTO>();
    user->userId = 9;
    user->userName = Core::RecordText("Rook");
    auto opponent = std::make_shared<Shared::DTO::ChallengeableUserData>();
    opponent->userId = 9;
    opponent->user = user;
    opponent->rating = 1200;
    Testing::ExpectLog empty("A list of challengeable players holds an empty entry");
    const auto list = world.Wait(ToModeContextConversions::ToModelContext(
        std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>>{opponent, nullptr}));
    ASSERT_EQ(list->size(), 1U);
    const auto& shown = **list->at(0).GetMap();
    EXPECT_EQ(ValueAt<std::int32_t>(shown, Keys::RANKING), 1);
    EXPECT_EQ(TextAt(shown, Keys::USER_NAME), "Rook");
    EXPECT_EQ(ValueAt<std::int64_t>(shown, Keys::RATING), 1200);
    const auto profile = world.Wait(ToModeContextConversions::ToModelContext(user));
    // The user has no loadout, so the key is missing instead of holding an empty one.
    EXPECT_EQ(At(*profile, Keys::LOADOUT), nullptr);
}

TEST_F(VillageConversionsTest, AQuestObjectiveShowsItsProgressAndItsRewardsScaledNowOrUnscaledLater)
{
    auto& data = world.entities.world.data;
    data.Add<Core::Data::ObjectiveDefinition>("Gather")->targetNumber = 10;
    data.Add<Core::Data::ObjectiveDefinition>("Idle")->targetNumber = 0;
    world.Package("Gather", {{"locDescId", "GATHER"}});
    world.Package("Idle", {{"locDescId", "IDLE"}});
    auto quest = data.Add<Core::Data::QuestDefinition>("FirstQuest");
    quest->objective = Core::RecordText("Gather");
    quest->rewards = {Testing::Goods("Gold", 5)};
    // The row holds the progress in `value`, here 4. Its metadata names the quest whose rewards
    // are shown, since the objective's definition does not lead there by itself.
    const auto row = [&](const char* objective)
    {
        auto item = std::make_shared<Core::Storage::InventoryInstance>();
        item->type = Consts::Objective;
        item->subType = Core::GetID(objective);
        item->level = 1;
        item->value = 4;
        auto stored = std::make_shared<Core::Storage::ObjectiveStoredData>();
        stored->managerId = Consts::Quest;
        stored->id = Core::GetID("FirstQuest");
        item->SetMetaData(stored);
        return item;
    };

    const auto later = world.Wait(ToModeContextConversions::ToModelContext(row("Gather")));
    EXPECT_EQ(ValueAt<double>(*later, Keys::AMOUNT_TARGET), 10.0);
    // Progress is the row's value over the target: 4 / 10 = 0.4.
    EXPECT_FLOAT_EQ(ValueAt<float>(*later, Keys::PERCENT_COMPLETE), 0.4F);
    EXPECT_EQ(TextAt(*later, Keys::DESIRED_SCREEN), "ObjectiveCompletePopup");
    // As long as scaleRewards is not set, the dictionary holds a pending value in place of the
    // list, and its task has to be waited for separately.
    const auto pending = At(*later, Keys::REWARDS)->GetObject<EngineLib::PendingValue>();
    ASSERT_NE(pending, nullptr) << "unscaled rewards are converted for whoever waits for them";
    const Core::Value rewards = world.Wait(pending->GetTask());
    EXPECT_EQ((*rewards.GetList())->size(), 1U);

    // The same quest with scaling turned on. Now the rewards are already a plain list when the
    // conversion ends, so readers of this key meet two different kinds of value.
    quest->scaleRewards = true;
    const auto now = world.Wait(ToModeContextConversions::ToModelContext(row("Gather")));
    EXPECT_EQ(ListAt(*now, Keys::REWARDS).size(), 1U);

    // A target of 0 is logged and shown as no progress, which avoids dividing by it.
    Testing::ExpectLog zero("Objective [Idle] has a target of 0");
    const auto idle = world.Wait(ToModeContextConversions::ToModelContext(row("Idle")));
    EXPECT_EQ(ValueAt<float>(*idle, Keys::PERCENT_COMPLETE), 0.0F);

    auto bare = row("Gather");
    // The null pointer carries the stored type, so the row is left without the data that says
    // which quest it belongs to.
    bare->SetMetaData(std::shared_ptr<Core::Storage::ObjectiveStoredData>());
    EXPECT_THROW(world.Wait(ToModeContextConversions::ToModelContext(bare)), std::runtime_error)
        << "a row that names no quest or achievement has nothing to reward";
}

TEST_F(VillageConversionsTest, ChoiceBoxAndScrollRowsCountAndRateForThePlayerAndFailWithoutOne)
{
    auto& data = world.entities.world.data;
    data.Add<Core::Data::ChoiceBoxDefinition>("Crate")->numChoices = Core::Data::BoostableNumber(3.7);
    // The number of choices is left unset, which is a failure, unlike a fraction such as 3.7,
    // which is cut to 3.
    data.Add<Core::Data::ChoiceBoxDefinition>("Empty");
    auto easy = std::make_shared<Core::Data::DifficultyData>();
    easy->SetName("Easy");
    easy->multiplier = 0.5F;
    // This is the only difficulty in the tuning, so the multiplier of 0.5 expected for the scroll
    // can have come from no other entry.
    world.entities.world.tuning->difficulties = {easy};
    const auto row = [](std::int32_t type, const char* subType)
    {
        auto item = std::make_shared<Core::Storage::InventoryInstance>();
        item->type = type;
        item->subType = Core::GetID(subType);
        item->level = 3;
        item->value = 1;
        return item;
    };

    const auto crate = world.Wait(ToModeContextConversions::ToModelContext(row(Consts::ChoiceBox, "Crate")));
    EXPECT_EQ(ValueAt<std::int32_t>(*crate, Keys::TOTAL_NUM_CHOICES), 3) << "boosted, then cut towards zero";
    const auto scroll = world.Wait(ToModeContextConversions::ToModelContext(row(Consts::Scroll, "Cave")));
    EXPECT_EQ(ValueAt<float>(*scroll, "Difficulty/RewardMultiplier"), 0.5F);
    EXPECT_THROW(world.Wait(ToModeContextConversions::ToModelContext(row(Consts::ChoiceBox, "Empty"))),
                 std::runtime_error)
        << "a box without a number of choices has nothing to count";

    // Before the player's loadout exists neither row can be shown; neither hands out a dictionary that lacks it.
    world.session->playerLoadout.SetValue(nullptr);
    EXPECT_THROW(world.Wait(ToModeContextConversions::ToModelContext(row(Consts::ChoiceBox, "Crate"))),
                 std::runtime_error);
    EXPECT_THROW(world.Wait(ToModeContextConversions::ToModelContext(row(Consts::Scroll, "Cave"))), std::runtime_error);
}

} // namespace
