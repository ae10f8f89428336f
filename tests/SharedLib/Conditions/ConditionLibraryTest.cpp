/*
 * Covers the condition library from single comparisons up to named sets, together with the kinds
 * that read plain context entries, tags, obtainables and player variables. Small helpers build
 * conditions and sets, and the fixture evaluates them against one context and one set of game
 * data. Definitions that a test puts in the game data can then be reached by name or by id. Data
 * errors throw, while several softer failures are logged and still produce an answer, so those
 * tests announce the expected message before evaluating.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Conditions/ContextConditions.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{
namespace
{

using Data::Condition;
using Data::ConditionData;
using Data::DefinitionPtr;

// The value is optional because a condition without one is a case of its own. The name matters
// where a log message quotes the condition; elsewhere the default will do.
DefinitionPtr<Condition> Make(std::string kind, std::string subType, std::string operation,
                              std::optional<std::int32_t> value, std::string name = "Tested")
{
    auto condition = std::make_shared<Condition>(std::move(kind), std::move(subType), std::move(operation), value);
    condition->SetName(std::move(name));
    return condition;
}

// Equal to 1 suits the kinds that answer 0 or 1. For a kind that counts, it would hold at exactly
// one and fail at two.
DefinitionPtr<Condition> Passes(std::string kind, std::string subType = {})
{
    return Make(std::move(kind), std::move(subType), "Equal", 1);
}

// An unset succeedOnAny is passed on as it is, so that tests can build a set that does not say how
// to combine its conditions.
std::shared_ptr<ConditionData> Set(std::string name, std::vector<DefinitionPtr<Condition>> conditions,
                                   std::optional<bool> succeedOnAny)
{
    return std::make_shared<ConditionData>(std::move(name), std::move(conditions), succeedOnAny);
}

// Gives the tests a concrete holder of a status definition, created from a name and the game data
// reference, to stand as Target or Dungeon.
class StatusHolder : public NamedResourceInstance<Data::StatusDefinition>
{
public:
    using NamedResourceInstance::NamedResourceInstance;
};

class ConditionLibraryTest : public ::testing::Test
{
protected:
    // The library is built from a pointer into game, so game has to stay declared before it.
    ConditionLibraryTest() : library(ConditionLibrary::Services{game.reference.get(), nullptr}) {}

    bool Holds(const DefinitionPtr<Condition>& condition) { return library.Evaluate(*condition, context); }

    Testing::TestGameData game;
    ConditionLibrary library;
    ContextContainer context;
};

TEST_F(ConditionLibraryTest, SetsCombineTheirConditionsInOrderAndStopEarly)
{
    // The cast picks the overload that takes a set, since a bare nullptr could also match one that
    // takes a name. No set at all counts as nothing to fail.
    EXPECT_TRUE(library.Evaluate(static_cast<const ConditionData*>(nullptr), context));
    // The data cannot carry an empty list apart from a missing one, so both read as "no conditions".
    EXPECT_TRUE(library.Evaluate(Set("Empty", {}, true).get(), context));
    EXPECT_TRUE(library.Evaluate(Set("Empty", {}, false).get(), context));
    EXPECT_TRUE(library.Evaluate(Set("Any", {Passes("False"), Passes("True")}, true).get(), context));
    EXPECT_FALSE(library.Evaluate(Set("All", {Passes("True"), Passes("False")}, false).get(), context));

    // A later condition that would log is never reached once the answer is known.
    const auto logs = Passes("PlayerVariable", "Gold");
    // The player variable condition would log because this context has no BoostMap. False settles
    // an all-of set and True settles an any-of set, so neither reaches it.
    EXPECT_FALSE(library.Evaluate(Set("All", {Passes("False"), logs}, false).get(), context));
    EXPECT_TRUE(library.Evaluate(Set("Any", {Passes("True"), logs}, true).get(), context));
}

TEST_F(ConditionLibraryTest, DataErrorsReachTheCaller)
{
    // One condition that passes would satisfy either way of combining, yet the set still throws,
    // because the missing flag is an error in itself.
    EXPECT_THROW(library.Evaluate(Set("Unsaid", {Passes("True")}, std::nullopt).get(), context), ConditionDataError);
    // Kind names are case sensitive: "true" is not the kind "True" and throws instead of
    // evaluating to false.
    EXPECT_THROW(Holds(Passes("true")), UnknownConditionError);
    // A null entry in the list throws as well; it is not skipped.
    EXPECT_THROW(library.Evaluate(Set("Holed", {nullptr}, true).get(), context), ConditionDataError);
}

TEST_F(ConditionLibraryTest, ComparesTheKindsNumberByTheOperation)
{
    // The kind under test returns this 3, so it is the left side of each comparison: GreaterThan 2
    // asks whether 3 > 2. The rows with 3 show which operations include equality.
    context.Set(Data::Consts::Value, 3);
    const struct
    {
        const char* operation;
        std::optional<std::int32_t> value;
        bool holds;
    } cases[] = {
        {"Equal", 3, true},
        {"Equal", 2, false},
        {"GreaterThan", 2, true},
        {"GreaterThan", 3, false},
        {"GreaterThanOrEqual", 3, true},
        {"LessThan", 3, false},
        {"LessThan", 4, true},
        {"LessThanOrEqual", 3, true},
        {"Equal", std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " " + (c.value ? std::to_string(*c.value) : "unset"));
        EXPECT_EQ(Holds(Make("Value", "", c.operation, c.value)), c.holds);
    }
    // True gives 1, but with no value to compare against even a kind that passes does not hold.
    EXPECT_FALSE(Holds(Make("True", "", "Equal", std::nullopt)));
}

TEST_F(ConditionLibraryTest, AnUnknownOperationIsLoggedAndFails)
{
    // Operations are case sensitive too, but a wrong one is logged and fails where a wrong kind
    // throws. The message quotes both the operation and the condition's name.
    const Testing::ExpectLog expected("Could not evaluate equal as a condition value operation for Lowered");
    EXPECT_FALSE(Holds(Make("True", "", "equal", 1, "Lowered")));
}

// Calls a kind directly and returns its raw number, bypassing the library; the operation and value
// given to Make have no part in the result.
template <typename Kind>
std::int32_t NumberOf(ContextContainer& context, std::string subType = {})
{
    Kind kind;
    return kind.Evaluate(*Make("Kind", std::move(subType), "Equal", 0), context);
}

TEST(ContextConditionsTest, KindsReadTheirEntriesAndGiveZeroWithout)
{
    using namespace Conditions;
    ContextContainer context;
    EXPECT_EQ(NumberOf<True>(context), 1);
    EXPECT_EQ(NumberOf<False>(context), 0);
    // Qualified in full because the enclosing namespaces may offer another Value; the other kinds
    // are reached through the using directive.
    EXPECT_EQ(NumberOf<Conditions::Value>(context), 0);
    EXPECT_EQ(NumberOf<Success>(context), 0);
    EXPECT_EQ(NumberOf<ValueCritical>(context), 0);
    EXPECT_EQ(NumberOf<NearEntry>(context), 0);
    EXPECT_EQ(NumberOf<NearExit>(context), 0);
    EXPECT_EQ(NumberOf<ContextFlag>(context, "Lucky"), 0);
    EXPECT_EQ(NumberOf<CraftTag>(context, "Fire"), 0);
    EXPECT_EQ(NumberOf<CraftSubType>(context, "Ember"), 0);
    EXPECT_EQ(NumberOf<RewardMultiplierPercent>(context), 0);

    // The fraction is cut toward zero on both sides: 2.9 gives 2, and -2.9 gives -2 where rounding
    // down would give -3.
    context.Set(Data::Consts::Value, 2.9);
    EXPECT_EQ(NumberOf<Conditions::Value>(context), 2);
    context.Set(Data::Consts::Value, -2.9);
    EXPECT_EQ(NumberOf<Conditions::Value>(context), -2);
    // 1.15f * 100 is 115 in single precision and 114.99... in double precision.
    context.Set(Data::Consts::RewardMultiplier, 1.15F);
    EXPECT_EQ(NumberOf<RewardMultiplierPercent>(context), 115);
    context.Set(Data::Consts::Critical, true);
    context.Set(Data::Consts::NearExit, true);
    // The flag exists but is false, so this differs from the earlier check, where the entry was
    // missing; both give 0.
    context.Set("Lucky", false);
    EXPECT_EQ(NumberOf<ValueCritical>(context), 1);
    EXPECT_EQ(NumberOf<NearExit>(context), 1);
    EXPECT_EQ(NumberOf<NearEntry>(context), 0);
    EXPECT_EQ(NumberOf<ContextFlag>(context, "Lucky"), 0);
    // Success hands back the stored number itself, 7, and does not reduce it to 1.
    context.Set(Data::Consts::Success, 7);
    EXPECT_EQ(NumberOf<Success>(context), 7);

    auto tags = std::make_shared<ValueMap>();
    (*tags)["Fire"] = 3;
    context.Set("TagCounts", tags);
    // Tag counts are keyed by the tag's text, but sub type counts by the id of the name written as
    // decimal text, so a plain "Ember" key would not be found.
    auto subTypes = std::make_shared<ValueMap>();
    (*subTypes)[std::to_string(GetID("Ember"))] = 2;
    context.Set("SubTypeCounts", subTypes);
    EXPECT_EQ(NumberOf<CraftTag>(context, "Fire"), 3);
    EXPECT_EQ(NumberOf<CraftTag>(context, "Ice"), 0);
    EXPECT_EQ(NumberOf<CraftSubType>(context, "Ember"), 2);
}

TEST_F(ConditionLibraryTest, ConditionPassedRunsTheNamedSetAndRefusesACycle)
{
    game.Put(Set("Yes", {Passes("True")}, false));
    // The set's only condition names the set itself, the shortest possible cycle.
    game.Put(Set("Loop", {Passes("ConditionPassed", "Loop")}, false));

    EXPECT_TRUE(Holds(Passes("ConditionPassed", "Yes")));
    {
        // A set missing from the data is logged yet holds when reached through ConditionPassed,
        // while asking the library for a missing name directly fails. The block ends this
        // expectation before the next one begins.
        const Testing::ExpectLog missing("[Absent]");
        EXPECT_TRUE(Holds(Passes("ConditionPassed", "Absent")));
    }

    const Testing::ExpectLog expected("[Loop] reaches itself through ConditionPassed");
    // The first visit to Loop is allowed; the second, from inside it, is refused with the message
    // and counts as failed, which ends the recursion.
    EXPECT_FALSE(library.Evaluate("Loop", context));
}

TEST_F(ConditionLibraryTest, TheDummyLibraryLetsEverySetHold)
{
    const auto failing = Set("Never", {Passes("False")}, false);
    const auto unset = Set("Unset", {Passes("True")}, std::nullopt);
    // The dummy holds for a set that fails, for one that makes the real library throw, and for a
    // name with no set, with no log expected.
    DummyConditionLibrary dummy;
    EXPECT_FALSE(library.Evaluate(failing.get(), context));
    EXPECT_TRUE(dummy.Evaluate(failing.get(), context));
    EXPECT_TRUE(dummy.Evaluate(unset.get(), context));
    EXPECT_TRUE(dummy.Evaluate("Nowhere", context));
}

TEST_F(ConditionLibraryTest, ASetAskedForByAMissingNameFails)
{
    game.Put(Set("Yes", {Passes("True")}, false));
    EXPECT_TRUE(library.Evaluate("Yes", context));
    const Testing::ExpectLog expected("Nowhere");
    EXPECT_FALSE(library.Evaluate("Nowhere", context));
}

TEST_F(ConditionLibraryTest, TagsOfHoldersAndOfWhatObtainablesName)
{
    // The status and the entity share the tag Fire, so each kind of holder below can be asked the
    // same question.
    game.Add<Data::StatusDefinition>("Burn")->tags = {"Fire"};
    game.Add<Data::EntityDefinition>("Dragon")->tags = {"Fire"};

    context.Set(Data::Consts::Target, std::make_shared<StatusHolder>("Burn", game.reference));
    EXPECT_TRUE(Holds(Passes("Tag", "Fire")));
    EXPECT_FALSE(Holds(Passes("Tag", "fire")));
    // No Source has been set yet, so the tag on the Target must not answer for it.
    EXPECT_FALSE(Holds(Passes("SourceTag", "Fire")));

    // An obtainable has only a kind and an id; the Fire tag comes from the Dragon definition those
    // two lead to.
    context.Set(Data::Consts::Source,
                std::make_shared<Data::Obtainable>(Data::Consts::Entity, GetID("Dragon"), std::int64_t{1}));
    EXPECT_TRUE(Holds(Passes("SourceTag", "Fire")));

    // An inventory row names its definition through the same two fields, and replaces the status
    // as Target.
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->type = Data::Consts::Entity;
    row->subType = GetID("Dragon");
    context.Set(Data::Consts::Target, row);
    EXPECT_TRUE(Holds(Passes("Tag", "Fire")));
    EXPECT_FALSE(Holds(Passes("Tag", "Ice")));

    context.Set(Data::Consts::Dungeon, std::make_shared<StatusHolder>("Burn", game.reference));
    EXPECT_TRUE(Holds(Passes("DungeonTag", "Fire")));
    EXPECT_FALSE(Holds(Passes("DungeonTag", "Ice")));
}

TEST_F(ConditionLibraryTest, WhatAnObtainableTargetIsAndItsSlotSize)
{
    auto slots = std::make_shared<Data::SlotsDefinition>();
    Data::SlotData weapon;
    weapon.slotName.Set("Weapon");
    // A fractional limit shows the cut: 2.7 is read as a slot size of 2.
    weapon.limit = Data::BoostableNumber(2.7);
    slots->slots.push_back(weapon);
    game.Add<Data::EntityDefinition>("Knight")->slotData = slots;

    auto row = std::make_shared<Storage::InventoryInstance>();
    row->type = Data::Consts::Entity;
    row->subType = GetID("Knight");
    // An obtainable and an inventory row of the same kind and definition answer alike.
    const std::vector<std::shared_ptr<Core::Object>> targets = {
        std::make_shared<Data::Obtainable>(Data::Consts::Entity, GetID("Knight"), std::int64_t{1}), row};
    for (const auto& target : targets)
    {
        context.Set(Data::Consts::Target, target);
        EXPECT_TRUE(Holds(Passes("IsType", "Entity")));
        EXPECT_FALSE(Holds(Passes("IsType", "Token")));
        EXPECT_TRUE(Holds(Passes("IsSubType", "Knight")));
        EXPECT_FALSE(Holds(Passes("IsSubType", "Entity")));
        EXPECT_TRUE(Holds(Make("SlotDataSize", "Weapon", "Equal", 2)));
        // A slot the definition does not have gives size 0 and logs nothing.
        EXPECT_TRUE(Holds(Make("SlotDataSize", "Shield", "Equal", 0)));
    }
    // A status holder is neither an obtainable nor a row, so it has no type to match and the
    // answer is 0.
    context.Set(Data::Consts::Target, std::make_shared<StatusHolder>("Burn", game.reference));
    EXPECT_FALSE(Holds(Passes("IsType", "Entity")));
}

TEST_F(ConditionLibraryTest, PlayerVariablesAreBoostedAndNeedABoostMap)
{
    auto gold = std::make_shared<Data::PlayerVariable>("MaxGold", std::optional(Data::BoostableNumber(40.9)));
    game.Put(gold);
    {
        // Without a BoostMap the problem is logged and the number becomes 0. Comparing with 0
        // shows that the condition is still evaluated, not failed outright.
        const Testing::ExpectLog expected("PlayerVariable Condition attempted to be checked without a BoostMap set");
        EXPECT_TRUE(Holds(Make("PlayerVariable", "MaxGold", "Equal", 0)));
    }
    // An empty map is enough: nothing is boosted, and 40.9 is cut to 40.
    context.Set(Data::Consts::BoostMap, std::make_shared<BoostMap>());
    EXPECT_TRUE(Holds(Make("PlayerVariable", "MaxGold", "Equal", 40)));
}

} // namespace
} // namespace Core
