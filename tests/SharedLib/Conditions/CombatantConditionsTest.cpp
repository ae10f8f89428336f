/*
 * Runs the condition kinds that look at two combatants, the Target and the Source in the context,
 * and checks the whole number each kind returns. The fixture builds a small world of two knights,
 * weapons, a pet and two statuses, and the tests change the knights or swap the context entries
 * before evaluating. Kinds are mostly called directly, without a library, so no operation or
 * comparison takes part. The last test also pins the list of kinds that the library reports.
 */
#include <gtest/gtest.h>

#include "SharedLib/Conditions/CombatantConditions.h"
#include "SharedLib/Entities/EntityWorld.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

using Testing::Entity;
using Testing::EntityWorld;
using Testing::GiveSlots;

// Builds a condition whose operation and value are only filler: the tests read the number a kind
// returns, and nothing compares it with the 0.
Data::Condition Asking(std::string kind, std::string subType = "")
{
    return Data::Condition(std::move(kind), std::move(subType), "Equal", 0);
}

class CombatantConditionsTest : public ::testing::Test
{
protected:
    // The definitions are assembled in a lambda called on the spot, because world needs the
    // finished list while the member initialisers run. The slot order matters to later tests:
    // Hands is index 0 and Pets is index 1. Poison alone carries the Harm tag and a duration, so a
    // tag filter can tell it from Haste.
    CombatantConditionsTest()
        : world(
              []
              {
                  auto knight = Entity("Knight");
                  GiveSlots(*knight, {{"Hands", 10, ""}, {"Pets", 10, ""}});
                  auto poison = Testing::MemoryGameData::Named<Data::StatusDefinition>("Poison");
                  poison->tags = {"Harm"};
                  poison->duration = 4;
                  poison->removeEvent = RecordText("EndTurn");
                  auto haste = Testing::MemoryGameData::Named<Data::StatusDefinition>("Haste");
                  return std::vector<std::shared_ptr<Data::NamedResource>>{
                      knight, Entity("Sword", {"Blade"}), Entity("Dagger", {"Blade"}), Entity("Wolf"), poison, haste};
              }())
    {
        target = world.Make("Knight");
        source = world.Make("Knight");
        // These entries are what the kinds read; a test that replaces one changes who is asked
        // about but leaves the fixture's own pointers as they were.
        context.Set(Data::Consts::Target, target);
        context.Set(Data::Consts::Source, source);
    }

    // Takes an rvalue so that a kind can be made in the call itself; the temporary lives until the
    // whole expression is done.
    std::int32_t Evaluate(ICondition&& kind, const Data::Condition& condition)
    {
        return kind.Evaluate(condition, context);
    }

    // Current health is a plain field while the maximum is a stat entry, so both must be written.
    // insert_or_assign replaces the maximum left by an earlier case, where a plain insert would
    // keep the old one.
    void SetHealth(EntityInstance& entity, double health, double maximum)
    {
        entity.health = health;
        entity.statByName.insert_or_assign("Health", Data::BoostableNumber(maximum));
    }

    // The name must be one of the statuses the fixture put in the world, since the definition
    // found is dereferenced unchecked.
    void AddStatus(EntityInstance& entity, const char* name)
    {
        const auto status = world.data.gameData->GetData<Data::StatusDefinition>(name);
        entity.statusContainer.AddStatus(*status, *entity.context, *world.data.systems);
    }

    // Declared first and so destroyed last, after the context and the entity pointers that came
    // from it.
    EntityWorld world;
    EntityPtr target;
    EntityPtr source;
    ContextContainer context;
};

TEST_F(CombatantConditionsTest, HealthIsReadAsAmountsOrShares)
{
    struct Case
    {
        const char* subType;
        double targetHealth, targetMaximum, sourceHealth, sourceMaximum;
        std::int32_t health, healthSelf;
    };
    // Fractions are cut toward zero, and Compare cuts each side before subtracting: 10.2 and 3.8
    // become 10 and 3, giving 7, where the plain difference of 6.4 would give 6. ComparePercent
    // subtracts shares: 25 of 50 is 50, less 10 of 40 which is 25, leaves 25. A maximum of 0
    // counts as a share of 0 instead of dividing by it. The self kind gives the same difference
    // with its sign turned.
    const Case CASES[] = {
        {"Percent", 37.5, 50, 10, 40, 75, 25},      {"Percent", 37.5, 0, 10, 40, 0, 25},
        {"Compare", 10.2, 50, 3.8, 40, 7, -7},      {"ComparePercent", 25, 50, 10, 40, 25, -25},
        {"ComparePercent", 25, 0, 10, 40, -25, 25}, {"", 10.9, 50, -3.9, 40, 10, -3},
    };
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(std::string(test.subType) + " " + std::to_string(test.targetMaximum));
        SetHealth(*target, test.targetHealth, test.targetMaximum);
        SetHealth(*source, test.sourceHealth, test.sourceMaximum);
        EXPECT_EQ(Evaluate(Conditions::Health(), Asking("Health", test.subType)), test.health);
        EXPECT_EQ(Evaluate(Conditions::HealthSelf(), Asking("HealthSelf", test.subType)), test.healthSelf);
    }
    // The entries go one at a time: without a Source only the comparison loses its answer, and
    // without a Target even the plain amount falls back to 0.
    context.Remove(Data::Consts::Source);
    EXPECT_EQ(Evaluate(Conditions::Health(), Asking("Health", "Compare")), 0) << "nothing to compare with";
    context.Remove(Data::Consts::Target);
    EXPECT_EQ(Evaluate(Conditions::Health(), Asking("Health")), 0);
}

TEST_F(CombatantConditionsTest, StatusesAreCountedOrTheirDurationsSummed)
{
    AddStatus(*target, "Poison");
    AddStatus(*target, "Poison");
    AddStatus(*target, "Haste");
    AddStatus(*source, "Haste");

    // Two Poisons and one Haste are three statuses, so repeated statuses count separately; the
    // Harm filter leaves the two Poisons.
    EXPECT_EQ(Evaluate(Conditions::Statuses(), Asking("Statuses")), 3);
    EXPECT_EQ(Evaluate(Conditions::Statuses(), Asking("Statuses", "Harm")), 2);
    EXPECT_EQ(Evaluate(Conditions::SourceStatuses(), Asking("SourceStatuses", "Harm")), 0);
    // A tag switches from counting to summing: two Poisons of duration 4 give 8. With no tag the
    // same kind returns the number of statuses.
    EXPECT_EQ(Evaluate(Conditions::StatusDuration(), Asking("StatusDuration", "Harm")), 8);
    EXPECT_EQ(Evaluate(Conditions::StatusDuration(), Asking("StatusDuration")), 3) << "a count, not a sum";
    EXPECT_EQ(Evaluate(Conditions::SourceStatusDuration(), Asking("SourceStatusDuration")), 1);
}

TEST_F(CombatantConditionsTest, EquipmentIsCountedByTagNameAndHolder)
{
    // Kept in a variable because the same sword later stands in as the Source.
    const EntityPtr sword = world.Make("Sword");
    ASSERT_TRUE(world.manager->Equip(*target, sword));
    ASSERT_TRUE(world.manager->Equip(*target, world.Make("Dagger")));
    ASSERT_TRUE(world.manager->Equip(*source, world.Make("Sword")));

    EXPECT_EQ(Evaluate(Conditions::EquipmentTags(), Asking("EquipmentTags", "Blade")), 2);
    EXPECT_EQ(Evaluate(Conditions::EquipmentTagsSource(), Asking("EquipmentTagsSource", "Blade")), 1);
    // Only the Target holds a Dagger while both knights hold a Sword, so the 0 here and the 1
    // below show whose equipment is searched.
    EXPECT_EQ(Evaluate(Conditions::HasEquipment(), Asking("HasEquipment", "Dagger")), 0) << "asks the Source";
    EXPECT_EQ(Evaluate(Conditions::HasEquipment(), Asking("HasEquipment", "Sword")), 1);
    // Two knights without a holder count as sharing one, so a missing parent equals another
    // missing parent.
    EXPECT_EQ(Evaluate(Conditions::ShareParent(), Asking("ShareParent")), 1) << "neither is held";
    // The sword is held by the target knight and that knight by no one, so the parents differ.
    context.Set(Data::Consts::Source, sword);
    EXPECT_EQ(Evaluate(Conditions::ShareParent(), Asking("ShareParent")), 0);
    // Sword and Dagger were equipped in that order, so index 1 is the Dagger, which has the same
    // holder as the sword now set as Source.
    context.Set(Data::Consts::Target, target->AllEquipment()[1]);
    EXPECT_EQ(Evaluate(Conditions::ShareParent(), Asking("ShareParent")), 1) << "both in the same holder";
}

TEST_F(CombatantConditionsTest, TheHealthOfASlotIsRoundedAsItIsSummed)
{
    for (int i = 0; i < 2; ++i)
    {
        const EntityPtr wolf = world.Make("Wolf");
        SetHealth(*wolf, 0.33333, 1);
        // The slot is passed explicitly so that the wolves land in Pets, the slot asked about
        // below. The share is taken over the two wolves and not over the slot's limit of 10, which
        // would give 6.
        ASSERT_TRUE(world.manager->Equip(*target, wolf, target->equipmentSlots[1]));
    }
    // 0.3333 after the first, 0.6666 after the second: 33.33 % of 2, truncated.
    EXPECT_EQ(Evaluate(Conditions::EquipmentWithHealthPercent(), Asking("EquipmentWithHealthPercent", "Pets")), 33);
    // An empty slot and a slot the knight does not have both give 0.
    EXPECT_EQ(Evaluate(Conditions::EquipmentWithHealthPercent(), Asking("EquipmentWithHealthPercent", "Hands")), 0);
    EXPECT_EQ(Evaluate(Conditions::EquipmentWithHealthPercent(), Asking("EquipmentWithHealthPercent", "Tail")), 0);
}

// The comparison covers order as well as content, so adding, removing or moving a kind in the
// library needs the same change in this list.
TEST_F(CombatantConditionsTest, TheLibraryKnowsEveryKindInItsOrder)
{
    const std::vector<std::string> expected{"True",
                                            "False",
                                            "Tag",
                                            "SourceTag",
                                            "PlayerVariable",
                                            "TargetType",
                                            "DungeonTag",
                                            "ConditionPassed",
                                            "EntityResources",
                                            "Health",
                                            "HealthSelf",
                                            "Statuses",
                                            "StatusDuration",
                                            "SourceStatusDuration",
                                            "SourceStatuses",
                                            "EquipmentWithHealthPercent",
                                            "EquipmentTags",
                                            "EquipmentTagsSource",
                                            "HasEquipment",
                                            "Level",
                                            "Value",
                                            "ValueCritical",
                                            "CraftTag",
                                            "CraftSubType",
                                            "NearEntry",
                                            "NearExit",
                                            "Success",
                                            "ContextFlag",
                                            "EntityOwned",
                                            "EntityTagOwned",
                                            "EntityIsEquipped",
                                            "TokenOwned",
                                            "ResourceOwned",
                                            "BuildingOwned",
                                            "ScrollOwned",
                                            "AdTicketOwned",
                                            "UpgradeLevel",
                                            "EntityHighestLevel",
                                            "RewardMultiplierPercent",
                                            "HasObjective",
                                            "HasObjectiveTag",
                                            "QuestInsecureAcquired",
                                            "IsType",
                                            "IsSubType",
                                            "SlotDataSize",
                                            "ShareParent",
                                            "CalendarActive"};
    EXPECT_EQ(world.conditions->KindNames(), expected);
    target->level = 6;
    EXPECT_EQ(Evaluate(Conditions::Level(), Asking("Level")), 6) << "the Target's level without a Level entry";
    // A Level entry in the context takes precedence over the Target's own level of 6, and its
    // fraction is cut: 2.9 reads as 2.
    context.Set(Data::Consts::Level, 2.9);
    EXPECT_EQ(Evaluate(Conditions::Level(), Asking("Level")), 2);
    EXPECT_EQ(Evaluate(Conditions::TargetType(), Asking("TargetType", "Knight")), 1);
}

} // namespace
} // namespace Core
