/*
 * Runs the conversions of entities, user profiles and stores against a small made-up game,
 * together with the session that gathers converted objects into lists and passes them on to
 * scriptable variables. The fixture supplies one hero and a few display packages; tests add
 * definitions, stock and inventory rows before they wait for ToModelContext or
 * UpdateInventoryScriptables. Several tests also check that showing an object leaves the object
 * itself unchanged. A look that is not loaded yet keeps a conversion waiting over some frames, and
 * two tests use that gap to empty the data or to start a second rebuild while the first is
 * unfinished.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ClientLib/Offline/DebugOfflineConnectionManager.h"
#include "CoreLib/Context/Consts.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/States/DeltaTime.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace
{

using ModelBinding::DisplayDictionary;
using ModelBinding::ToModeContextConversions;
using Testing::At;
using Testing::ConversionWorld;
using Testing::TextAt;
namespace Keys = ModelBinding::DisplayKeys;
namespace Consts = Core::Data::Consts;

constexpr std::int32_t RESOURCE = Testing::InventoryWorld::RESOURCE;
constexpr std::int32_t GOLD = Testing::InventoryWorld::GOLD;

using Testing::Goods;
using Testing::ListAt;
using Testing::ValueAt;

class GameObjectConversionsTest : public ::testing::Test
{
protected:
    GameObjectConversionsTest()
    {
        // The package brings a `size` of its own, which lets a test see that a package's entry
        // wins over the aesthetic's.
        world.Package("Hero", {{"aesthetic", "Hero"}, {"locDescId", "HERO_TEXT"}, {"size", "huge"}});
        world.Package("Health", {{"aesthetic", "Stat"}, {"locDescId", "HEALTH_LINE"}});
        world.Package("Hands", {{"aesthetic", "Slot"}});
        world.entities.world.StartNewPlayer();
        hero = world.entities.Hero();
    }

    /// The grocer sells bread, cake behind a condition that fails, and milk; a refresh costs 20 gold.
    std::shared_ptr<Core::StoreInstance> Grocer()
    {
        // The cake's stock entry refers to this condition by name, so the two strings have to
        // match.
        world.entities.world.data.Put(std::make_shared<Core::Data::ConditionData>(
            "Never",
            std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{
                std::make_shared<Core::Data::Condition>("False", "", "Equal", 1)},
            false));
        auto grocer = world.entities.world.data.Add<Core::Data::StoreDefinition>("Grocer");
        // At 1 gold the cake is the cheapest item, so its price cannot be what keeps it out of the
        // list; only the condition can.
        grocer->staticInventory = {
            Core::Data::StoreStaticInventory(Goods("Bread", 1), {Goods("Gold", 10)}, {}, {}, {}),
            Core::Data::StoreStaticInventory(Goods("Cake", 1), {Goods("Gold", 1)}, {}, "Never", {}),
            Core::Data::StoreStaticInventory(Goods("Milk", 2), {Goods("Gold", 100)}, {}, {}, {}),
        };
        grocer->levels.emplace();
        grocer->levels->Add(1, Core::Data::StoreLevel());
        grocer->dynamicRefreshCost = {Goods("Gold", 20)};
        world.Package("Grocer", {{"aesthetic", "Coin"}});
        world.entities.world.GiveRows(Consts::Merchant, Core::GetID("Grocer"), {1});
        // The services are plain pointers into the fixture's world, so a store made here may not
        // be used once the fixture is gone.
        Core::StoreServices services;
        services.gameDataRef = world.entities.world.data.reference;
        services.inventory = &world.entities.world.inventory;
        services.conditions = world.entities.conditions.get();
        services.probability = &world.probability;
        services.calendar = &world.calendar;
        // The store stands on the inventory row given above. A test can take the grocer out of the
        // game again by removing that row.
        const auto row = world.entities.world.inventory.GetInstances(Consts::Merchant, Core::GetID("Grocer"))->at(0);
        return std::make_shared<Core::StoreInstance>(row, services, std::make_shared<Core::BoostMap>());
    }

    // Declared before `hero`, so on destruction the hero's pointer is dropped first and the world
    // it was made in goes last.
    ConversionWorld world;
    std::shared_ptr<Core::EntityInstance> hero;
};

TEST_F(GameObjectConversionsTest, AnEntityShowsItsHealthProgressEquipmentAndStatsAndIsLeftAsItWas)
{
    // Noted before the conversion and compared at the end: working out the next level's costs and
    // listing the equipment must neither level the hero, change its health nor take anything off
    // it.
    const std::int32_t level = hero->level;
    const double health = hero->health;
    const auto sword = hero->AllEquipment();

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(hero));

    EXPECT_EQ(*At(*shown, Keys::INSTANCE_ID)->Get<std::int64_t>(), hero->instanceId);
    EXPECT_TRUE(ValueAt<bool>(*shown, Keys::PLAYER_OWNED));
    EXPECT_EQ(*At(*shown, Keys::HEALTH_MAX)->Get<double>(), static_cast<double>(hero->GetStat("Health")));
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::IS_MAX_LEVEL));
    EXPECT_EQ(ListAt(*shown, Keys::NEXT_LEVEL_COSTS).size(), 2U);
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::CAN_AFFORD_NEXT_LEVEL)) << "the player has no gold";
    EXPECT_EQ(ValueAt<std::int32_t>(*shown, Keys::LEVEL), level);
    EXPECT_EQ(ListAt(*shown, "Equipment/Hands/Entities").size(), 1U);
    EXPECT_EQ(TextAt(*shown, "Equipment/Hands/Aesthetic/icon"), "slot");
    EXPECT_EQ(TextAt(*shown, "Aesthetic/size"), "huge") << "the package's entry over the aesthetic's";
    EXPECT_NE(TextAt(*shown, Keys::DESCRIPTION), "<absent>");
    ASSERT_EQ(ListAt(*shown, Keys::STATS).size(), 1U);
    const auto stat = *(*At(*shown, Keys::STATS)->GetList())->at(0).GetMap();
    EXPECT_EQ(TextAt(*stat, "Aesthetic/locDescId"), "HEALTH_LINE");
    const auto statLook = world.Wait(ToModeContextConversions::GetAestheticData("Stat"));
    EXPECT_FALSE(statLook->HasValue("locDescId")) << "a stat's package goes into a copy of the shared aesthetic";

    EXPECT_EQ(hero->level, level);
    EXPECT_EQ(hero->health, health);
    EXPECT_EQ(hero->AllEquipment(), sword);
}

// Another player's party is made from its transfer record for its display alone. Its entities' contexts hold the
// entities, so the party is released when the display goes, and only then.
TEST_F(GameObjectConversionsTest, AnotherPlayersPartyIsShownAndGoesWithItsDisplay)
{
    Quarrin::UtilityFunctions utility;
    // The registry only borrows this object, which stays owned by the test's own stack frame.
    world.registry->RegisterSystem<Quarrin::UtilityFunctions>(ConversionWorld::Borrow(&utility), false);
    auto user = std::make_shared<Shared::DTO::UserDTO>();
    user->userId = 9;
    // The other player's party is described by the hero's own loadout record, so it should come
    // out with the hero's definition and equipment but as different objects.
    user->loadout = hero->ConvertToLoadoutDTO();

    // A weak pointer watches the party without keeping it alive. The inner scope ends the profile,
    // the pending value and the display together, which are what should be holding it.
    std::weak_ptr<Core::EntityInstance> party;
    {
        const auto profile = world.Wait(ToModeContextConversions::ToModelContext(user));
        // The profile does not contain the party's display itself but a PendingValue, whose task
        // has to be awaited separately after the profile is complete.
        const auto pending = At(*profile, Keys::LOADOUT)->GetObject<EngineLib::PendingValue>();
        ASSERT_NE(pending, nullptr);
        const Core::Value shown = world.Wait(pending->GetTask());
        const auto& display = **shown.GetMap();
        party = At(display, Keys::INSTANCE)->GetObject<Core::EntityInstance>();
        ASSERT_FALSE(party.expired());
        EXPECT_NE(party.lock(), hero) << "a party of its own";
        EXPECT_EQ(party.lock()->DefinitionStringId(), Core::GetID("Hero"));
        EXPECT_EQ(ListAt(display, "Equipment/Hands/Entities").size(), 1U) << "with its equipment";
    }
    // Expired means that the contexts' own references were dropped as well; otherwise the party
    // would go on holding itself after the display had gone.
    EXPECT_TRUE(party.expired());
}

TEST_F(GameObjectConversionsTest, EquipmentShowsItsRunesAtTheirSlotsLevelsAndLeavesThemAtTheirOwn)
{
    auto& data = world.entities.world.data;
    // Registers a status tagged runeSlot. A level bonus with such a status stands for a rune slot
    // of the equipment.
    const auto rune = [&](const char* name)
    {
        auto status = data.Add<Core::Data::StatusDefinition>(name);
        status->tags = {"runeSlot"};
        return status;
    };
    auto amulet = data.Add<Core::Data::EntityDefinition>("Amulet");
    amulet->tags = {"Equipment"};
    amulet->slotData = world.entities.Slots("AmuletSlots", {{"Sockets", ""}});
    // Three rune slots and one charm are set up, but only two gems are equipped below, so the last
    // slot stays without a rune.
    Core::Data::EntityLevelBonus first;
    first.status = rune("RuneA");
    Core::Data::EntityLevelBonus second;
    second.relativeLevel = 1;
    second.status = rune("RuneB");
    Core::Data::EntityLevelBonus third;
    third.relativeLevel = 2;
    third.status = rune("RuneC");
    Core::Data::EntityLevelBonus charm;
    charm.relativeLevel = 5;
    charm.equipEntity = data.data->GetData<Core::Data::EntityDefinition>("Spark");
    amulet->levelBonuses = {first, second, third, charm};
    data.Add<Core::Data::EntityDefinition>("Gem")->tags = {"Dupes"};
    // Only RuneC needs a package among the three, because it is the one slot shown as its status;
    // the gems are shown in place of RuneA and RuneB.
    world.Package("RuneC", {{"locNameId", "RUNE_C"}});
    world.Package("Spark", {{"locNameId", "SPARK"}});
    Core::ContextContainer root;
    auto piece = world.entities.manager->CreateEntityInstance(amulet->id, 100, 1, root, 1, nullptr);
    std::vector<std::shared_ptr<Core::EntityInstance>> gems;
    // The gems are equipped in the order 101, 102 and are expected at the slots in that same
    // order, gems[0] first.
    for (std::int64_t id : {101, 102})
    {
        gems.push_back(world.entities.manager->CreateEntityInstance(Core::GetID("Gem"), id, 1, root, 1, nullptr));
        ASSERT_TRUE(world.entities.manager->Equip(*piece, gems.back()));
    }

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(piece));

    const auto& reached = ListAt(*shown, Keys::LEVEL_BONUSES);
    ASSERT_EQ(reached.size(), 3U);
    // The charm's level is its relativeLevel 5 + 1 = 6. It stands among the reached bonuses
    // although the amulet was made at level 1.
    EXPECT_EQ(ValueAt<std::int32_t>(**reached[0].GetMap(), Keys::LEVEL), 6) << "the charm goes to the front";
    EXPECT_EQ(At(**reached[1].GetMap(), Keys::INSTANCE)->GetObject<Core::EntityInstance>(), gems[0]);
    // The gems are shown at 2 and 3, the levels that go with their slots, although both were made
    // at level 1.
    EXPECT_EQ(ValueAt<std::int32_t>(**reached[1].GetMap(), Keys::LEVEL), 2);
    EXPECT_EQ(ValueAt<std::int32_t>(**reached[2].GetMap(), Keys::LEVEL), 3);
    const auto& ahead = ListAt(*shown, Keys::FUTURE_LEVEL_BONUSES);
    ASSERT_EQ(ahead.size(), 1U) << "the third rune slot has no rune and shows as its status";
    // RuneC is shown as a plain status bonus, so its level is relativeLevel 2 + 1 = 3.
    EXPECT_EQ(ValueAt<std::int32_t>(**ahead[0].GetMap(), Keys::LEVEL), 3);
    // The display gives the gems other levels, but the entities themselves must still be at the
    // level they were made with when the conversion is done.
    EXPECT_EQ(gems[0]->level, 1);
    EXPECT_EQ(gems[1]->level, 1);
    piece->ReleaseTree();
}

TEST_F(GameObjectConversionsTest, TheTeamBitsGiveTheSideColour)
{
    const std::uint32_t own = hero->team;
    // The lowest bit decides between the player's side and the enemy, and the second bit only
    // matters when the first is set: 1 is SelfTeam and 3 is FriendlyTeam, while 0 and 2 are both
    // EnemyTeam.
    for (const auto& [team, colour] : std::vector<std::pair<std::uint32_t, std::string>>{
             {1, "SelfTeam"}, {3, "FriendlyTeam"}, {0, "EnemyTeam"}, {2, "EnemyTeam"}})
    {
        hero->team = team;
        const auto shown = world.Wait(ToModeContextConversions::ToModelContext(hero));
        EXPECT_EQ(TextAt(*shown, Keys::TEAM_COLOR), colour) << team;
    }
    // The hero is shared by the whole fixture, so its team is put back after the loop has written
    // to it.
    hero->team = own;
}

TEST_F(GameObjectConversionsTest, AStoreListsItsShownItemsAtTheirPlaceInTheWholeList)
{
    world.session->playerLoadout.SetValue(hero);
    // 15 gold lies between the bread's price of 10 and the refresh's 20, with the milk at 100, so
    // one store shows both answers for its items and a refusal for the refresh.
    world.entities.world.GiveRows(RESOURCE, GOLD, {15});
    const auto store = Grocer();

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(store));

    EXPECT_EQ(TextAt(*shown, Keys::DATA_NAME), "Grocer");
    ASSERT_EQ(ListAt(*shown, Keys::STATIC_INVENTORY).size(), 2U);
    const auto& items = **At(*shown, Keys::STATIC_INVENTORY)->GetList();
    // The hidden cake still counts: the server is told the place in the whole list.
    EXPECT_EQ(ValueAt<std::int32_t>(**items[0].GetMap(), Keys::INDEX), 0);
    EXPECT_EQ(ValueAt<std::int32_t>(**items[1].GetMap(), Keys::INDEX), 2);
    EXPECT_TRUE(ValueAt<bool>(**items[0].GetMap(), Keys::CAN_AFFORD));
    EXPECT_FALSE(ValueAt<bool>(**items[1].GetMap(), Keys::CAN_AFFORD));
    EXPECT_TRUE(ValueAt<bool>(**items[1].GetMap(), Keys::CAN_PURCHASE)) << "a fixed item is always for sale";
    // Without drawn buckets there is no timer and the count is 0, and the list of drawn items is
    // missing altogether rather than empty.
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::HAS_REFRESH_TIMER));
    EXPECT_EQ(ValueAt<std::int32_t>(*shown, Keys::NUM_DYNAMIC_ITEMS), 0);
    EXPECT_EQ(At(*shown, Keys::DYNAMIC_INVENTORY), nullptr);
    EXPECT_EQ(ListAt(*shown, Keys::COSTS).size(), 1U);
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::CAN_AFFORD)) << "a refresh costs 20";
    EXPECT_FALSE(ValueAt<bool>(*shown, Keys::IS_SALVAGER));
}

TEST_F(GameObjectConversionsTest, DrawnStockShowsItsTruncatedLimitAndTheLastBucketsCountdown)
{
    world.session->playerLoadout.SetValue(hero);
    auto& data = world.entities.world.data;
    // The two calendars start 5000 ms and 1999 ms after the fake clock's time. The store shows one
    // countdown, that of the bucket added last: 1999 / 1000 is 1 whole second, shown as 1000.
    // Taking the first bucket would give 5000.
    for (const auto& [name, untilStart] :
         std::vector<std::pair<const char*, std::int64_t>>{{"Soon", 5000}, {"Later", 1999}})
    {
        auto calendar = data.Add<Core::Data::CalendarData>(name);
        calendar->StartTimeMillisecondsEpochUTC = Testing::FakeClock::DEFAULT_UTC_MILLISECONDS + untilStart;
        calendar->DurationMilliseconds = 60'000;
        calendar->RepeatNumber = 1;
    }
    auto apples = data.Add<Core::Data::DynamicInventoryDefinition>("Apples");
    apples->obtainable = Goods("Apple", 2);
    apples->costs = {Goods("Gold", 5)};
    // The limit of 2.9 is cut to 2, not rounded to 3. With 2 already bought the limit is therefore
    // reached and the item cannot be purchased; rounding would leave one more to buy.
    apples->limit = Core::Data::BoostableNumber(2.9);
    const auto store = Grocer();
    // Both buckets hold an item of the same definition and differ only in their calendar, so the
    // count must be 2 and the timer alone tells which bucket it came from.
    for (const char* calendar : {"Soon", "Later"})
    {
        auto bucket = std::make_shared<Core::StoreDynamicBucket>();
        bucket->data = Core::Data::StoreRandomInventory(Core::RecordText("Fruit"), Core::RecordText(calendar));
        auto item = std::make_shared<Core::StoreDynamicInstance>("Apples", world.entities.world.data.reference);
        item->amountPurchased = 2;
        item->bucket = bucket;
        bucket->inventory.push_back(item);
        store->dynamicInventory.push_back(bucket);
    }

    const auto shown = world.Wait(ToModeContextConversions::ToModelContext(store));

    EXPECT_TRUE(ValueAt<bool>(*shown, Keys::HAS_REFRESH_TIMER));
    EXPECT_EQ(ValueAt<std::int32_t>(*shown, Keys::NUM_DYNAMIC_ITEMS), 2);
    EXPECT_EQ(At(*shown, Keys::TIMER)->GetObject<ModelBinding::DeltaTime>()->TotalTime(), 1000)
        << "the last bucket's 1999 ms, in whole seconds";
    const auto& drawn = ListAt(*shown, Keys::DYNAMIC_INVENTORY);
    ASSERT_EQ(drawn.size(), 2U);
    const auto& first = **drawn[0].GetMap();
    EXPECT_EQ(ValueAt<std::int32_t>(first, Keys::AMOUNT_LIMIT), 2);
    EXPECT_FALSE(ValueAt<bool>(first, Keys::CAN_PURCHASE));
    // This 2 is the amount handed over per purchase, from Goods("Apple", 2), and has nothing to do
    // with the limit of 2 above.
    EXPECT_EQ(At(first, Keys::INSTANCE)->GetObject<Core::Data::Obtainable>()->amount, 2);
    // The display points at the store's own bucket object, not at a copy.
    EXPECT_EQ(At(first, Keys::BUCKET)->GetObject<ModelBinding::DisplayBucket>()->bucket, store->dynamicInventory[0]);
    EXPECT_EQ(ListAt(first, Keys::COST_OBTAINABLES).size(), 1U);
}

TEST_F(GameObjectConversionsTest, AStoreConversionStillRunningWhenASoftRestartEmptiesTheDataEndsCanceledAndLogsNothing)
{
    world.session->playerLoadout.SetValue(hero);
    auto calendar = world.entities.world.data.Add<Core::Data::CalendarData>("Weekly");
    calendar->DurationMilliseconds = 60'000;
    const auto store = Grocer();
    auto bucket = std::make_shared<Core::StoreDynamicBucket>();
    // The bucket names its calendar instead of holding it, so what the conversion can still find
    // after its wait depends on the data being there.
    bucket->data = Core::Data::StoreRandomInventory(Core::RecordText("Fruit"), Core::RecordText("Weekly"));
    store->dynamicInventory.push_back(bucket);

    // The grocer's look is not loaded yet, so the conversion waits for it while the restart empties the data.
    const auto shown = ToModeContextConversions::ToModelContext(store);
    // The rest only means something while the conversion is waiting, so the test stops here if it
    // has already finished.
    ASSERT_FALSE(shown.IsCompleted());
    world.entities.world.data.data->StopSystem(Core::ResetSettings::Default);
    // The frames are run by hand, because the outcome looked for is a canceled task rather than a
    // result. The limit of 50 ends the loop even if the task never completes, and each frame is
    // followed by the work queued for the main thread.
    for (int i = 0; i < 50 && !shown.IsCompleted(); ++i)
    {
        world.frames.Frame();
        Core::MainThreadContext::RunPending();
    }

    EXPECT_TRUE(shown.IsCanceled()) << "a conversion of a game that has gone shows nothing and reports nothing";
}

TEST_F(GameObjectConversionsTest, TheLastRebuildStartedLeavesTheStoreList)
{
    world.session->playerLoadout.SetValue(hero);
    // The returned store is not needed; what counts is that the grocer now has a definition, a
    // package and an inventory row.
    Grocer();
    auto smith = world.entities.world.data.Add<Core::Data::StoreDefinition>("Smith");
    smith->levels.emplace();
    smith->levels->Add(1, Core::Data::StoreLevel());
    world.Package("Smith", {{"aesthetic", "Hero"}});
    // Smith's look is loaded ahead of time so that it does not hold up the second rebuild, while
    // the grocer's look, Coin, still has to be loaded for the first.
    world.Wait(ToModeContextConversions::GetAestheticData("Hero"));

    // The grocer's look is not loaded yet, so this rebuild waits for it.
    auto first = world.session->UpdateInventoryScriptables();
    ASSERT_FALSE(first.IsCompleted());
    Core::ContextContainer context;
    // The rows are exchanged while the first rebuild is waiting, so that one is left working from
    // an inventory that no longer holds.
    world.entities.world.inventory.Remove(
        world.entities.world.inventory.GetInstances(Consts::Merchant, Core::GetID("Grocer"))->at(0), context);
    world.entities.world.GiveRows(Consts::Merchant, Core::GetID("Smith"), {1});
    auto second = world.session->UpdateInventoryScriptables();
    // The newer rebuild is awaited first and the older one after it, so that a late write by the
    // older one would still be in the list when it is checked.
    world.Wait(second);
    world.Wait(first);

    const auto stores = world.session->villageStores.Value();
    ASSERT_EQ(stores->size(), 1U);
    EXPECT_EQ(TextAt(**stores->at(0).GetMap(), Keys::DATA_NAME), "Smith") << "the older rebuild gave way";
}

TEST_F(GameObjectConversionsTest, AResetHandsOutFreshLists)
{
    // An entry is written straight into the list the session hands out. After the reset both the
    // pointer and the contents are compared: emptying the old list in place would give the right
    // contents, but also change the list for whoever still holds it.
    auto components = world.session->currentCraftingComponents.Value();
    components->push_back(std::make_shared<Core::Storage::InventoryInstance>());
    world.session->playerLoadout.SetValue(hero);
    world.session->playerLevel.SetValue(3);
    world.Wait(world.session->UpdateInventoryScriptables());
    EXPECT_EQ(world.session->units.Value()->size() + world.session->leaders.Value()->size() +
                  world.session->equipment.Value()->size(),
              0U)
        << "none of the test entities is tagged as a unit, leader or craft";
    // Shows that the rebuild did fill a list, so the zero above is not just the result of a
    // rebuild that did nothing.
    EXPECT_FALSE(world.session->playerOwnedEntities.Value()->empty());

    world.session->StopSystem(Core::ResetSettings::Default);

    EXPECT_NE(world.session->currentCraftingComponents.Value(), components);
    EXPECT_TRUE(world.session->currentCraftingComponents.Value()->empty());
    // The player's level starts at 1, not 0, while the loadout goes back to null.
    EXPECT_EQ(world.session->playerLevel.Value(), 1);
    EXPECT_EQ(world.session->playerLoadout.Value(), nullptr);
}

TEST_F(GameObjectConversionsTest, SessionValuesReachTheirVariablesOnTheMainThread)
{
    // The variables are tied to the session's values by name, so these strings have to match the
    // session's members.
    auto level = std::make_shared<EngineLib::IntScriptableVariable>("playerLevel");
    auto stores = std::make_shared<EngineLib::ObjectScriptableVariable>("villageStores");
    auto entities = std::make_shared<EngineLib::ObjectScriptableVariable>("playerOwnedEntities");
    // The database is one shared instance. It has to be loaded before OnPostInjection looks for
    // the variables, and it is set back to null at the end so that later tests do not find these.
    EngineLib::ScriptableVariableDatabase::LoadInstance(std::make_shared<EngineLib::ScriptableVariableDatabase>(
        EngineLib::ScriptableVariableDatabase::Variables{level, stores, entities}));
    world.session->OnPostInjection();
    // One frame and one run of the main thread's queue let anything put off by OnPostInjection
    // finish before the first value is written.
    world.frames.Frame();
    Core::MainThreadContext::RunPending();

    // On the main thread the write reaches the variable at once, without a RunPending in between.
    world.session->playerLevel.SetValue(4);
    EXPECT_EQ(level->value(), 4);
    std::thread worker([this] { world.session->playerLevel.SetValue(6); });
    // Joined before the check, so the write has certainly been made and only its delivery is still
    // outstanding.
    worker.join();
    EXPECT_EQ(level->value(), 4) << "a worker's write waits for the main thread";
    Core::MainThreadContext::RunPending();
    EXPECT_EQ(level->value(), 6);

    world.Wait(world.session->UpdateInventoryScriptables());
    // GetList gives a pointer into the value, so the value is kept in a local for as long as
    // `owned` is used.
    const Core::Value ownedValue = entities->value();
    const auto* owned = ownedValue.GetList();
    ASSERT_NE(owned, nullptr) << "an untyped variable takes a list of the entities themselves";
    EXPECT_EQ((*owned)->size(), world.session->playerOwnedEntities.Value()->size());
    EXPECT_EQ(stores->value().GetKind(), Core::Value::Kind::List);
    EngineLib::ScriptableVariableDatabase::LoadInstance(nullptr);
}

} // namespace

namespace
{
/// A leaderboard manager holding points that were earned but not handed over yet.
class PendingPoints final : public Core::ILeaderboardManager, public Core::Object
{
public:
    // Hands over the gathered points and forgets them in one step: std::exchange leaves null
    // behind, so a second call with no AddPoints in between sets `deltas` to null and returns
    // false.
    bool TryGetDeltas(std::shared_ptr<Core::LeaderboardPointDeltas>& deltas) override
    {
        deltas = std::exchange(m_pending, nullptr);
        return deltas != nullptr;
    }
    // Sums the points under one 64-bit key, with the board in the upper 32 bits and the
    // participant in the lower. Board 7 and participant 42 give 7 * 4294967296 + 42 = 30064771114.
    // The participant must not be negative, since widening it would fill the board's half with
    // ones.
    void AddPoints(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points) override
    {
        // The map is only made once points arrive, because TryGetDeltas takes a null map to mean
        // that nothing is pending.
        if (m_pending == nullptr)
        {
            m_pending = std::make_shared<Core::LeaderboardPointDeltas>();
        }
        (*m_pending)[(static_cast<std::int64_t>(leaderboardId) << 32) | participantId] += points;
    }
    std::optional<std::vector<Core::Data::Obtainable>> ClaimRewards(const Core::LeaderboardParticipant&,
                                                                    Core::ContextContainer&) override
    {
        return std::nullopt;
    }
    bool IsFinished(const Core::LeaderboardParticipant&) override { return false; }

private:
    std::shared_ptr<Core::LeaderboardPointDeltas> m_pending;
};
} // namespace

TEST_F(GameObjectConversionsTest, ARebuildHandsItsLeaderboardPointsToTheOfflineBoardsOnce)
{
    auto points = std::make_shared<PendingPoints>();
    world.registry->RegisterSystem<Core::ILeaderboardManager>(points, false);
    Core::DebugOfflineConnectionManager::Services services;
    services.gameData = world.entities.world.data.reference;
    services.calendars = &world.calendar;
    services.clock = &world.clock;
    const auto offline = Core::DebugOfflineConnectionManager::Register(*world.registry, services);
    // Injection comes after both registrations, so that the session can pick up the points manager
    // and the offline connection.
    Core::Systems::GameSystems::InjectDependenciesIntoTarget(*world.session);
    world.session->playerLoadout.SetValue(hero);

    points->AddPoints(7, 42, 15);
    // Two rebuilds run on a single batch of points. If the second one handed the batch over again,
    // the board would show 30 instead of 15.
    world.Wait(world.session->UpdateInventoryScriptables());
    world.Wait(world.session->UpdateInventoryScriptables());
    // Gives the offline side some frames to take the points in before the board is read.
    world.frames.Frames(60);
    const auto participant = offline->Leaderboards().GetParticipant(7, 42);
    ASSERT_NE(participant, nullptr);
    EXPECT_EQ(participant->points, 15);
}
