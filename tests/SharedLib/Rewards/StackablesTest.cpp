/*
 * Checks that collapsing a reward list adds up entries with the same type and subtype, in place.
 * Each case runs on a copy of its input and compares the whole list, so order counts as well as
 * amounts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Rewards/Stackables.h"
#include "SharedLib/Rules/TestGameData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Core::Rewards
{
namespace
{

using Data::Obtainable;

TEST(StackablesTest, LaterEntriesFoldIntoTheFirstOfTheirPair)
{
    Testing::TestGameData game;
    auto tuning = std::make_shared<Data::GlobalData>();
    tuning->SetName("Global");
    // Only entities get a policy here. It is what the "unique things" case depends on: two equal
    // imps remain two entries, while gold folds.
    tuning->itemPolicyByType[Data::Consts::Entity] =
        Data::InventoryItemPolicy(Data::BoostableNumber(1), Data::BoostableNumber(10));
    game.Put(tuning);
    game.Add<Data::EntityDefinition>("Imp");

    const Obtainable gold(Data::Consts::Resource, GetID("Gold"), 5);
    const Obtainable gem(Data::Consts::Resource, GetID("Gem"), 1);
    const Obtainable imp(Data::Consts::Entity, GetID("Imp"), 1);
    struct Case
    {
        const char* name;
        std::vector<Obtainable> given;
        std::vector<Obtainable> merged;
    };
    const std::vector<Case> cases = {
        {"two stacks become one",
         {gold, Obtainable(gold.type, gold.subType, 3)},
         {Obtainable(gold.type, gold.subType, 8)}},
        {"the survivor keeps its place among others",
         {gold, gem, gold, gold},
         {Obtainable(gold.type, gold.subType, 15), gem}},
        {"unique things stay apart", {imp, gem, imp}, {imp, gem, imp}},
        {"nothing to merge", {gem}, {gem}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<Obtainable> list = test.given;
        CollapseStackables(list, *game.data);
        EXPECT_EQ(list, test.merged);
    }
}

} // namespace
} // namespace Core::Rewards
