/*
 * These tests pin how a single entity instance answers stat and resource queries, walks its
 * equipment tree, writes itself out as a row or loadout, and shares context and boosts with its
 * statuses. Each test builds an EntityWorld from in-memory definitions and then checks entities
 * made from them by name. The tree tests share a fixture that equips a hero in a fixed slot order,
 * and their expected lists depend on that order. The last test watches its entities through weak
 * pointers once the world has left scope, so it covers ownership rather than values.
 */
#include <gtest/gtest.h>

#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Entities/EntityWorld.h"
#include "TypeModel/Economy/Boost.h"

namespace Core
{
namespace
{

using Testing::Entity;
using Testing::EntityWorld;
using Testing::GiveSlots;

TEST(EntityInstanceTest, StatsReadThroughBoostsAndTruncateTowardZero)
{
    EntityWorld world({Entity("Imp")});
    const EntityPtr imp = world.Make("Imp");
    imp->statByName.insert_or_assign("Up", Data::BoostableNumber(12.9));
    imp->statByName.insert_or_assign("Down", Data::BoostableNumber(-3.7));
    // The list after the value names the boosts this number takes part in. "Up" and "Down" name
    // none, so the boost added below leaves them alone: 12.9 raised by 19 % would read 15, not 12.
    imp->statByName.insert_or_assign("Boosted", Data::BoostableNumber(10.0, {GetID("Might")}));
    BoostParts might;
    might.boostId = GetID("Might");
    might.percent = 19.0F;
    imp->boostMap->Add(might);

    EXPECT_EQ(imp->GetStat("Up"), 12);
    // Dropping the fraction turns -3.7 into -3, where rounding down would give -4.
    EXPECT_EQ(imp->GetStat("Down"), -3);
    EXPECT_EQ(imp->GetStat("Boosted"), 11) << "10 raised by 19 % is 11.9";
    EXPECT_EQ(imp->GetStat("Absent"), 0);
    // Starts at a value no lookup here returns, so the 0 below proves that a failed lookup
    // overwrites the output instead of leaving it untouched.
    std::int64_t value = 99;
    EXPECT_FALSE(imp->TryGetStat("Absent", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(imp->TryGetStat("Down", value));
    EXPECT_EQ(value, -3);
}

TEST(EntityInstanceTest, ResourceChangesIgnoreTheAmountGiven)
{
    struct Case
    {
        const char* what;
        bool add;
        // An empty optional means the entry or the stat is not set at all, which is a different
        // case from holding 0.
        std::optional<double> stored;
        std::optional<double> cap;
        double expected;
    };
    const Case CASES[] = {
        {"add under the cap keeps the stored amount", true, 8.0, 10.0, 8.0},
        {"add over the cap clamps to it", true, 12.0, 10.0, 10.0},
        {"add without a cap stat stores 0", true, 8.0, std::nullopt, 0.0},
        {"remove from a positive amount stores 0", false, 3.0, 10.0, 0.0},
        {"remove from nothing stored stores 0", false, std::nullopt, 10.0, 0.0},
    };
    auto mana = Testing::MemoryGameData::Named<Data::EntityResourceDefinition>("Mana");
    mana->resourceName = RecordText("Mana");
    // The cap is found through this stat name, so it has to match the key inserted into statByName
    // below; with a mismatch every case would run without a cap.
    mana->maxAmountStat = RecordText("MaxMana");
    EntityWorld world({Entity("Imp")});
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(test.what);
        // A fresh imp for each case keeps a cap or stored amount from carrying over into the cases
        // that leave them out.
        const EntityPtr imp = world.Make("Imp");
        if (test.cap.has_value())
        {
            imp->statByName.insert_or_assign("MaxMana", Data::BoostableNumber(*test.cap));
        }
        if (test.stored.has_value())
        {
            imp->resourcesByName["Mana"] = *test.stored;
        }
        if (test.add)
        {
            imp->AddResourceAmount(*mana, 5.0);
        }
        else
        {
            imp->RemoveResourceAmount(*mana, 1.0);
        }
        ASSERT_TRUE(imp->resourcesByName.contains("Mana")) << "an entry is always stored";
        EXPECT_EQ(imp->GetResourceAmount("Mana"), test.expected);
    }
}

// Holds the tree used by the tests below: slot 0 has the sword (with the ruby inside it) and then
// the shield, slot 1 stays empty, and slot 2 has the cape. That gives one slot with two items, one
// with none and one nested item.
class EntityTreeTest : public ::testing::Test
{
protected:
    EntityTreeTest()
        : world(
              []
              {
                  // The definitions get their slots inside an immediately called lambda, because
                  // the world takes them in its constructor and the entities are made from them
                  // afterwards.
                  auto hero = Entity("Hero");
                  GiveSlots(*hero, {{"Hands", 10, ""}, {"Empty", 10, ""}, {"Back", 10, ""}});
                  auto sword = Entity("Sword", {"Blade"});
                  GiveSlots(*sword, {{"Gem", 10, ""}});
                  return std::vector<std::shared_ptr<Data::NamedResource>>{hero, sword, Entity("Shield"),
                                                                           Entity("Ruby", {"Blade"}), Entity("Cape")};
              }())
    {
        hero = world.Make("Hero");
        sword = world.Make("Sword");
        shield = world.Make("Shield");
        ruby = world.Make("Ruby");
        cape = world.Make("Cape");
        EXPECT_TRUE(world.manager->Equip(*sword, ruby));
        // The slot is named explicitly so that the sword and shield share slot 0 in this order and
        // slot 1 is left empty. Swapping these two calls would change every expected order below.
        EXPECT_TRUE(world.manager->Equip(*hero, sword, hero->equipmentSlots[0]));
        EXPECT_TRUE(world.manager->Equip(*hero, shield, hero->equipmentSlots[0]));
        EXPECT_TRUE(world.manager->Equip(*hero, cape, hero->equipmentSlots[2]));
    }

    // Lets expectations compare identity and order against a plain list. The raw pointers own
    // nothing, so they are good only while the entities live.
    static std::vector<EntityInstance*> Raw(const std::vector<EntityPtr>& entities)
    {
        std::vector<EntityInstance*> raw;
        for (const EntityPtr& entity : entities)
        {
            raw.push_back(entity.get());
        }
        return raw;
    }

    // Declared ahead of the entities because members are built in this order and destroyed in
    // reverse: the constructor body needs the world to make them, and it outlasts the fixture's
    // pointers to them.
    EntityWorld world;
    EntityPtr hero, sword, shield, ruby, cape;
};

TEST_F(EntityTreeTest, WalksGoSlotBySlotAndDepthFirst)
{
    using Raws = std::vector<EntityInstance*>;
    EXPECT_EQ(Raw(hero->AllEquipment()), (Raws{sword.get(), shield.get(), cape.get()})) << "one level only";
    std::vector<EntityPtr> all;
    hero->GetChildren(all);
    // The ruby comes straight after the sword that holds it and before the shield, the sword's
    // neighbour in the same slot. The hero itself is not part of the result.
    EXPECT_EQ(Raw(all), (Raws{sword.get(), ruby.get(), shield.get(), cape.get()}));
    std::vector<EntityPtr> blades;
    hero->GetChildren("Blade", blades);
    EXPECT_EQ(Raw(blades), (Raws{sword.get(), ruby.get()})) << "an untagged holder is still walked through";
    // The ruby sits two levels down, so looking at direct equipment alone would miss it. The next
    // check shows that the relation runs downward only.
    EXPECT_TRUE(hero->IsSelfOrDescendant(*ruby));
    EXPECT_FALSE(sword->IsSelfOrDescendant(*hero));
}

TEST_F(EntityTreeTest, ARowRecordsEachSlotAndOnlyDirectEquipment)
{
    hero->persententId = 700;
    hero->playerId = 7;
    hero->level = 4;
    // Only the shield gets a row id among the items, which makes slot 0 a mix of stored and
    // unstored equipment.
    shield->persententId = 701;

    const auto row = hero->ConvertToInventory();
    EXPECT_EQ(row->id, 700);
    EXPECT_EQ(row->playerId, 7);
    EXPECT_EQ(row->type, GetID("Entity"));
    EXPECT_EQ(row->subType, GetID("Hero"));
    EXPECT_EQ(row->level, 4);
    EXPECT_EQ(row->value, 1);
    const auto stored = row->GetMetaData<Storage::EntityStoredData>();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->equipment.size(), 3u) << "empty slots are written too";
    // Both items share slot 0 but land in different lists: the sword has no row id and is written
    // by definition id, while the shield is written by its id 701. The ruby inside the sword
    // appears in neither.
    EXPECT_EQ(stored->equipment[0]->equipIds, (std::vector<std::int64_t>{GetID("Sword")}));
    EXPECT_EQ(stored->equipment[0]->persistentIds, (std::vector<std::int64_t>{701}));
    EXPECT_TRUE(stored->equipment[1]->equipIds.empty());
    EXPECT_EQ(stored->equipment[2]->equipIds, (std::vector<std::int64_t>{GetID("Cape")}));
    EXPECT_FALSE(stored->equippedBy.has_value());

    const auto shieldStored = shield->ConvertToInventory()->GetMetaData<Storage::EntityStoredData>();
    EXPECT_EQ(shieldStored->equippedBy, std::optional<std::int64_t>(700));
    // The link is read from the holder when the row is made, so clearing the hero's id changes the
    // shield's next row. The hero's own conversion then throws, because a row cannot be made
    // without an id.
    hero->persententId.reset();
    EXPECT_FALSE(shield->ConvertToInventory()->GetMetaData<Storage::EntityStoredData>()->equippedBy.has_value())
        << "a holder without a row leaves the link empty";
    EXPECT_THROW(hero->ConvertToInventory(), std::logic_error);

    // The loadout needs no row id: this runs after the hero's id was cleared.
    const auto loadout = hero->ConvertToLoadoutDTO();
    EXPECT_EQ(loadout->playerId, 7);
    EXPECT_EQ(loadout->boostMap, hero->boostMap->parent) << "the boosts from above the entity, not its own";
    const auto dto = loadout->playerEntity;
    ASSERT_EQ(dto->equipped.size(), 3u);
    // The entries are items rather than slots. Entry 0 is the sword, and its one child is the
    // ruby; slot 0 would have counted two.
    EXPECT_EQ(dto->equipped[0]->equipped.size(), 1u) << "the loadout carries the whole tree";
}

TEST_F(EntityTreeTest, TextNamesTheHolderOnlyWhenThereIsOne)
{
    hero->persententId = 700;
    const std::string held = shield->ToString();
    EXPECT_NE(held.find("EntityInstance(Shield:):"), std::string::npos) << held;
    EXPECT_NE(held.find("equippedBy=700"), std::string::npos) << held;
    const std::string free = hero->ToString();
    EXPECT_NE(free.find("equippedBy=" + hero->boostMap->ToString()), std::string::npos) << free;
}

TEST(EntityInstanceTest, ImprintCopiesContextEntriesIntoEveryStatus)
{
    auto mark = Testing::MemoryGameData::Named<Data::StatusDefinition>("Mark");
    EntityWorld world({Entity("Imp"), mark});
    const EntityPtr imp = world.Make("Imp");
    ContextContainer given;
    given.Set("Team", std::uint32_t{2});
    for (int i = 0; i < 2; ++i)
    {
        ContextContainer added;
        // Each status holds "Round" from the start but neither "Team" nor "Wave", which is what
        // separates the two imprints below.
        added.Set("Round", std::int32_t{0});
        imp->statusContainer.AddStatus(*mark, added, *world.data.systems);
    }

    // Names and ids follow different rules. By name, "Team" is written although no status had it;
    // by id, "Round" goes from 0 to 4 while "Wave" is dropped.
    const std::string_view byName[] = {"Team"};
    imp->Imprint(given, byName);
    given.Set("Round", std::int32_t{4});
    given.Set("Wave", std::int32_t{9});
    const StringId byId[] = {GetID("Round"), GetID("Wave")};
    imp->Imprint(given, byId);
    for (const StatusPtr& status : imp->statusContainer.AllStatuses())
    {
        EXPECT_EQ(status->Context()->GetValueAs<std::uint32_t>("Team"), 2u);
        EXPECT_EQ(status->Context()->GetValueAs<std::int32_t>("Round"), 4);
        EXPECT_FALSE(status->Context()->Contains(GetID("Wave"))) << "by id, only keys a status already holds";
    }
}

/// Counts what a status tells the presentation.
class CountingAesthetic final : public ICombatAesthetic
{
public:
    void Play(std::string_view, std::string_view, ContextContainer&) override {}
    void OnStatusAdded(StatusInstance&) override { ++added; }
    void OnStatusDestroyed(StatusInstance&) override { ++destroyed; }
    void OnStatusChanged(StatusInstance&) override { ++changed; }

    int added = 0;
    int destroyed = 0;
    int changed = 0;
};

TEST(EntityInstanceTest, AStatusBoostsItsTargetWhileItLivesAndTellsThePresentation)
{
    auto might = std::make_shared<Data::Boost>();
    might->name = "Might";
    might->boostName = "Might";
    might->additive = 5;
    might->valueScale = 1.0;
    might->AfterRead();
    auto blessing = Testing::MemoryGameData::Named<Data::StatusDefinition>("Blessing");
    blessing->boosts.push_back(might);
    blessing->cooldownEvent = "OnTurn";
    blessing->cooldown = 2;
    EntityWorld world({Entity("Imp"), blessing});
    const EntityPtr target = world.Make("Imp");
    // The stat has to list the boost's id to be affected. With the status in place it reads 10 + 5
    // = 15.
    target->statByName.insert_or_assign("Power", Data::BoostableNumber(10.0, {GetID("Might")}));
    const auto aesthetic = std::make_shared<CountingAesthetic>();

    ContextContainer context;
    context.Set(Data::Consts::Target, target);
    // The context is the only way the aesthetic is handed over, so the counts below depend on this
    // entry.
    context.Set(Data::Consts::Aesthetic, aesthetic);
    const StatusPtr status = target->statusContainer.AddStatus(*blessing, context, *world.data.systems);
    EXPECT_EQ(target->GetStat("Power"), 15);
    EXPECT_EQ(aesthetic->added, 1);

    target->statusContainer.Event("OnTurn", context, *world.data.systems);
    EXPECT_EQ(aesthetic->changed, 1) << "a cooldown step is shown";

    target->statusContainer.Remove(*status, *world.data.systems);
    EXPECT_EQ(target->GetStat("Power"), 10) << "the boost leaves with the status";
    EXPECT_EQ(aesthetic->destroyed, 1);
}

TEST(EntityReleaseTest, ReleasingATreeFreesEntitiesThatHoldThemselves)
{
    auto curse = Testing::MemoryGameData::Named<Data::StatusDefinition>("Curse");
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Hands", 10, ""}});
    // Weak pointers observe without keeping anything alive, so expired() can only be true once the
    // last owner has let go.
    std::weak_ptr<EntityInstance> heroLeft;
    std::weak_ptr<EntityInstance> swordLeft;
    {
        EntityWorld world({hero, Entity("Sword"), curse});
        const EntityPtr holder = world.manager->CreateEntityInstance(GetID("Hero"), 0, 1, world.root, 1, nullptr);
        const EntityPtr sword = world.manager->CreateEntityInstance(GetID("Sword"), 0, 1, world.root, 1, nullptr);
        ASSERT_TRUE(world.manager->Equip(*holder, sword));
        // Passing the sword's own context ties the status back to the entity that holds it. Shared
        // pointers caught in such a loop do not reach a count of zero by themselves.
        sword->statusContainer.AddStatus(*curse, *sword->context, world.data.systems.operator*());
        heroLeft = holder;
        swordLeft = sword;
        // Called on the holder alone, yet the sword has to be freed as well, so the release must
        // reach down through the equipment.
        holder->ReleaseTree();
    }
    EXPECT_TRUE(heroLeft.expired());
    EXPECT_TRUE(swordLeft.expired());
}

} // namespace
} // namespace Core
