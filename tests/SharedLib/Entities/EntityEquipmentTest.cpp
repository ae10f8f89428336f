/*
 * Checks how the entity manager puts pieces into a holder's slots, takes them out again and asks
 * the player when there is a choice. Each test defines its entities and slots in memory, builds an
 * EntityWorld from them and makes live instances by name, so definitions must be complete before
 * the world is built. Rules run as scripts registered on the world, which record what they saw,
 * and player choices come from prepared answers, so the asynchronous calls finish at once. Results
 * are read from the holder's slots, statuses and boost maps.
 */
#include <gtest/gtest.h>

#include "SharedLib/Choices/RecordedChoices.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Entities/EntityWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::Entity;
using Testing::EntityWorld;
using Testing::GiveSlots;
using Testing::MemoryGameData;

/// Remembers each effect played, as "aesthetic:event".
class RecordingAesthetic final : public ICombatAesthetic
{
public:
    void Play(std::string_view aestheticName, std::string_view eventName, ContextContainer&) override
    {
        played.push_back(std::string(aestheticName) + ":" + std::string(eventName));
    }
    void OnStatusAdded(StatusInstance&) override {}
    void OnStatusDestroyed(StatusInstance&) override {}
    void OnStatusChanged(StatusInstance&) override {}

    std::vector<std::string> played;
};

// Builds a slot condition that holds when the given kind yields 1. With kind False it yields 0, so
// a slot gated this way accepts nothing.
std::shared_ptr<Data::ConditionData> Gate(std::string name, std::string kind)
{
    auto condition = std::make_shared<Data::Condition>(std::move(kind), "", "Equal", 1);
    return std::make_shared<Data::ConditionData>(std::move(name),
                                                 std::vector<Data::DefinitionPtr<Data::Condition>>{condition}, false);
}

std::vector<std::string> Names(const std::vector<EntityPtr>& entities)
{
    std::vector<std::string> names;
    for (const EntityPtr& entity : entities)
    {
        names.push_back(entity->GetDataName().value_or("?"));
    }
    return names;
}

TEST(EntityEquipmentTest, SizesAndLimitsAreTruncatedBeforeTheyAreCompared)
{
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Hands", 3, ""}});
    auto grown = Entity("Grown");
    // The size is 1.0 and can be raised by any boost under the id Growth; the holder's 90 percent
    // makes it 1.9.
    grown->sizeInSlot = Data::BoostableNumber(1.0, {GetID("Growth")});
    EntityWorld world({hero, Entity("Big", {}, 2), Entity("Small", {}, 1), grown});
    const EntityPtr holder = world.Make("Hero");
    BoostParts growth;
    growth.boostId = GetID("Growth");
    growth.percent = 90.0F;
    holder->boostMap->Add(growth);
    // Big takes 2 of the 3 units in Hands, leaving 1. A further piece of size 1 fits, a second Big
    // does not, and 1.9 fits only because it is cut to 1 before the comparison.
    ASSERT_TRUE(world.manager->Equip(*holder, world.Make("Big")));

    SlotInstance& hands = holder->equipmentSlots[0];
    EXPECT_TRUE(world.manager->CanEquip(*holder, *world.Make("Small"), hands));
    EXPECT_FALSE(world.manager->CanEquip(*holder, *world.Make("Big"), hands));
    EXPECT_TRUE(world.manager->CanEquip(*holder, *world.Make("Grown"), hands)) << "1.9 counts as 1";
    EXPECT_TRUE(world.manager->Equip(*holder, world.Make("Grown")));
    EXPECT_EQ(hands.GetConsumed(), 3) << "each size is read through the holder's boosts, then truncated";
    EXPECT_FALSE(world.manager->Equip(*holder, world.Make("Small")));
}

TEST(EntityEquipmentTest, TheFirstAcceptingSlotIsChosenEvenWhenItIsFull)
{
    auto hero = Entity("Hero");
    // Each entry is a slot's name, its limit and its condition. Locked has room but refuses by
    // condition, Full accepts by condition but has no room, and Roomy passes both.
    GiveSlots(*hero, {{"Locked", 10, "Never"}, {"Full", 0, ""}, {"Roomy", 10, ""}});
    EntityWorld world({hero, Entity("Sword", {}, 1), Gate("Never", "False")});
    const EntityPtr holder = world.Make("Hero");
    const EntityPtr sword = world.Make("Sword");

    EXPECT_EQ(world.manager->GetEquipmentSlot(*holder, sword), &holder->equipmentSlots[1]);
    EXPECT_EQ(world.manager->GetEquipmentSlot(*holder, "Roomy"), &holder->equipmentSlots[2]);
    // Equipping without naming a slot goes to the chosen one, Full, and fails there; it does not
    // move on to Roomy. Callers who want Roomy must pass it, as the next call does.
    EXPECT_FALSE(world.manager->Equip(*holder, sword));
    EXPECT_TRUE(world.manager->Equip(*holder, sword, holder->equipmentSlots[2]));
    EXPECT_FALSE(world.manager->Equip(*holder, sword, holder->equipmentSlots[2])) << "already there";
    EXPECT_EQ(holder->equipmentSlots[2].entities.size(), 1u);
}

TEST(EntityEquipmentTest, AnEntityNeverGoesIntoItsOwnTree)
{
    auto bag = Entity("Bag");
    GiveSlots(*bag, {{"Inside", 10, ""}});
    EntityWorld world({bag});
    const EntityPtr outer = world.Make("Bag");
    const EntityPtr inner = world.Make("Bag");
    ASSERT_TRUE(world.manager->Equip(*outer, inner));

    // One refusal is expected for each of the two calls below: a piece into itself, and the outer
    // bag into the bag it holds. Either would make a cycle that a walk over nested equipment could
    // not leave.
    const Testing::ExpectLog refused("cannot be equipped into", 2);
    EXPECT_FALSE(world.manager->Equip(*outer, outer)) << "itself";
    EXPECT_FALSE(world.manager->Equip(*inner, outer)) << "a piece of its own equipment";
    EXPECT_TRUE(inner->AllEquipment().empty());
    EXPECT_EQ(outer->AllEquipment().size(), 1u);
}

TEST(EntityEquipmentTest, EquippingLinksAndRunsTheRulesAndUnequippingTakesItAllBack)
{
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Hands", 10, ""}});
    auto blessing = MemoryGameData::Named<Data::StatusDefinition>("Blessing");
    auto glow = MemoryGameData::Named<Data::StatusDefinition>("Glow");
    // This status sits on the relic itself and runs its rule on the OnEquipped event, while Bless
    // below is one of the relic definition's own rules. Having both lets the test fix their order.
    glow->ruleEvent = RecordText("OnEquipped");
    glow->rules.push_back(Testing::StatusWorld::Rule("Glowed"));
    auto relic = Entity("Relic");
    relic->onEquippedRules.push_back(Testing::StatusWorld::Rule("Bless"));
    EntityWorld world({hero, relic, blessing, glow});
    const EntityPtr holder = world.Make("Hero");
    // Zone is set on the holder alone, so reading 9 in the script shows that the rules get the
    // holder's values and not just those of the piece.
    holder->context->Set("Zone", std::int32_t{9});
    const EntityPtr piece = world.Make("Relic");
    // The status has to be on the piece before it is equipped, or it would miss the event that it
    // listens for.
    piece->statusContainer.AddStatus(*glow, *piece->context, *world.data.systems);

    std::vector<std::string> seen;
    world.actions.scripts["Bless"] = [&](const auto&, ContextContainer& context)
    {
        const auto target = context.GetValueAs<EntityInstance>(Data::Consts::Target);
        const auto source = context.GetValueAs<EntityInstance>(Data::Consts::Source);
        EXPECT_EQ(target, holder);
        EXPECT_EQ(source, piece);
        EXPECT_EQ(context.GetValueAs<std::int32_t>("Zone"), 9) << "a copy of the holder's own context";
        for (int i = 0; i < 2; ++i)
        {
            const StatusPtr given = target->statusContainer.AddStatus(*blessing, context, *world.data.systems);
            // The piece keeps a record of each status it gave together with the entity that
            // received it. Two are given here so that unequipping has to take back the whole list,
            // not just the first entry.
            source->equippedStatusInstances.push_back({given, target});
        }
        seen.emplace_back("Bless");
    };
    world.actions.scripts["Glowed"] = [&](const auto&, ContextContainer&) { seen.emplace_back("OnEquipped"); };

    ASSERT_TRUE(world.manager->Equip(*holder, piece));
    // The rules of the definition run before the piece's own statuses hear of the event, so a
    // status reacting to OnEquipped finds the effects of those rules already in place.
    EXPECT_EQ(seen, (std::vector<std::string>{"Bless", "OnEquipped"}));
    EXPECT_EQ(piece->EquippedBy(), holder);
    // While equipped, the piece's boost map has the holder's as its parent; unequipping must cut
    // this link, or the piece would stay tied to a holder it has left.
    EXPECT_EQ(piece->boostMap->parent, holder->boostMap);
    EXPECT_EQ(holder->statusContainer.AllStatuses().size(), 2u);

    world.manager->UnEquip(*holder, *piece);
    EXPECT_TRUE(holder->AllEquipment().empty());
    EXPECT_TRUE(holder->statusContainer.AllStatuses().empty()) << "both statuses it gave are taken back";
    EXPECT_TRUE(piece->equippedStatusInstances.empty());
    EXPECT_EQ(piece->boostMap->parent, nullptr) << "no parent at all, not the map it was made with";
    EXPECT_EQ(piece->EquippedBy(), nullptr);

    world.manager->UnEquip(*holder, *piece);
    EXPECT_TRUE(holder->AllEquipment().empty()) << "unequipping what no slot holds changes nothing";
}

TEST(EntityEquipmentTest, ADuplicateIsAnotherPieceWithTheSameInstanceId)
{
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Hands", 10, ""}});
    EntityWorld world({hero, Entity("Sword", {}, 1)});
    const EntityPtr holder = world.Make("Hero");
    const EntityPtr held = world.Make("Sword");
    // Both swords get the id 5 by hand, so they differ only as objects. Duplicate detection looks
    // for the same id on a different object, and hands back the piece already held.
    held->instanceId = 5;
    ASSERT_TRUE(world.manager->Equip(*holder, held));
    const EntityPtr twin = world.Make("Sword");
    twin->instanceId = 5;

    EntityPtr dupe;
    EXPECT_FALSE(world.manager->DuplicateInstanceDetected(*holder, held, dupe)) << "the very piece is no duplicate";
    EXPECT_TRUE(world.manager->DuplicateInstanceDetected(*holder, twin, dupe));
    EXPECT_EQ(dupe, held);
    EXPECT_TRUE(world.manager->IsEquipped(*holder, held));
    // IsEquipped goes by the object and not by the id: the twin shares the id 5 with an equipped
    // piece and still does not count.
    EXPECT_FALSE(world.manager->IsEquipped(*holder, twin));
}

TEST(EntityEquipmentTest, AFullSlotAsksThePlayerWhatToReplace)
{
    struct Case
    {
        const char* what;
        std::int32_t answer;
        std::vector<std::string> after;
    };
    // Hands holds 2 units and each piece takes 1, so the wand fits only if something leaves.
    // Answering with the shield's id removes it and puts the wand at the end, giving Sword, Wand;
    // an id that matches no held piece leaves both in place and the wand out.
    const Case CASES[] = {
        {"the answer names the second piece", GetID("Shield"), {"Sword", "Wand"}},
        {"an answer naming nothing replaces nothing", GetID("Nothing"), {"Sword", "Shield"}},
    };
    auto hero = Entity("Hero");
    hero->aesthetic = RecordText("HeroFx");
    GiveSlots(*hero, {{"Hands", 2, ""}});
    EntityWorld world({hero, Entity("Sword", {}, 1), Entity("Shield", {}, 1), Entity("Wand", {}, 1)});
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(test.what);
        // A new holder is made for each case, because the replacement in the first would otherwise
        // change what the second starts with.
        const EntityPtr holder = world.Make("Hero");
        ASSERT_TRUE(world.manager->Equip(*holder, world.Make("Sword")));
        ASSERT_TRUE(world.manager->Equip(*holder, world.Make("Shield")));
        auto aesthetic = std::make_shared<RecordingAesthetic>();
        ContextContainer context;
        context.Set(Data::Consts::Aesthetic, aesthetic);
        context.Set(Data::Consts::Choices, std::make_shared<RecordedChoices>(std::vector<std::int32_t>{test.answer}));

        const Task<> done = world.manager->EquipWithChoice(holder, world.Make("Wand"), context);
        // The recorded answer is ready at once, so the task must be complete on return; the checks
        // below would otherwise read the slots in the middle of the exchange.
        ASSERT_TRUE(done.IsCompleted());
        EXPECT_EQ(Names(holder->AllEquipment()), test.after);
        // The effect is named by the holder's definition, not the wand's, and plays in both cases,
        // even when the answer leads to no replacement.
        EXPECT_EQ(aesthetic->played, (std::vector<std::string>{"HeroFx:NewEquipment"}));
    }
}

TEST(EntityEquipmentTest, ThePlayerPicksWhichCandidatesToEquip)
{
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Abilities", 10, ""}});
    EntityWorld world({hero, Entity("Fire", {}, 1), Entity("Ice", {}, 1), Entity("Wind", {}, 1)});
    const EntityPtr holder = world.Make("Hero");
    ContextContainer context;
    // One answer is used up for each candidate in the order given, 1 to take it and 0 to pass:
    // Fire is equipped, Ice is left, Wind is equipped.
    context.Set(Data::Consts::Choices, std::make_shared<RecordedChoices>(std::vector<std::int32_t>{1, 0, 1}));

    const Task<> done = world.manager->EquipMultipleWithChoice(
        holder, {world.Make("Fire"), world.Make("Ice"), world.Make("Wind")}, context);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_EQ(Names(holder->AllEquipment()), (std::vector<std::string>{"Fire", "Wind"}));
}

TEST(EntityEquipmentTest, LevelBonusesGrantEveryPieceReachedSoFar)
{
    auto hero = Entity("Hero");
    GiveSlots(*hero, {{"Abilities", 10, ""}});
    for (const auto& [relativeLevel, piece] : {std::pair{2, "Spark"}, {4, "Bolt"}, {6, "Storm"}})
    {
        Data::EntityLevelBonus bonus;
        bonus.relativeLevel = relativeLevel;
        bonus.equipEntity = Entity(piece);
        hero->levelBonuses.push_back(bonus);
    }
    EntityWorld world({hero, Entity("Spark", {}, 1), Entity("Bolt", {}, 1), Entity("Storm", {}, 1)});
    const EntityPtr holder = world.Make("Hero", 5, 1);

    world.manager->EquipEntityLevelBonuses(*holder, world.root, true);
    const std::vector<EntityPtr> granted = holder->AllEquipment();
    // At level 5 the bonuses at 2 and 4 are both granted and the one at 6 is not. A higher bonus
    // adds to the lower ones and does not replace them, and the order of the definition is kept.
    ASSERT_EQ(Names(granted), (std::vector<std::string>{"Spark", "Bolt"}));
    for (const EntityPtr& piece : granted)
    {
        // Granted pieces take the holder's level, 5, and not the relative level of 2 or 4 at which
        // their bonus is set.
        EXPECT_EQ(piece->level, 5);
        EXPECT_EQ(piece->instanceId, GetID(*piece->GetDataName())) << "row-built pieces are named by definition";
    }
}

} // namespace
} // namespace Core
