/*
 * Builds a leaf and a branch of a probability tree through their constructors, checks that the
 * arguments land in the right members, then checks the include tags under which both kinds travel
 * from their common base.
 */
#include "TypeModel/Probability/ProbabilityTreeData.h"

#include <gtest/gtest.h>

#include "CoreLib/Text/StringId.h"

namespace
{
using namespace Core::Data;

TEST(ProbabilityTreeDataTest, ConstructorsNameTheNodeAndFillItsParts)
{
    auto leaf =
        std::make_shared<ProbabilityLeaf>("Gold", BoostableNumber(3.0), "HasKey", "Resource", BoostableNumber(25.0));
    EXPECT_EQ(leaf->name.str(), "Gold");
    // The id is not an argument: it is derived from the name, so it must equal GetID of the same
    // text.
    EXPECT_EQ(leaf->id, Core::GetID("Gold"));
    EXPECT_EQ(leaf->condition.str(), "HasKey");
    EXPECT_EQ(leaf->type.str(), "Resource");
    ASSERT_TRUE(leaf->Weight.has_value());
    EXPECT_EQ(leaf->Weight->value, 3.0);

    const ProbabilityBranch branch("Chest", std::nullopt, Core::RecordText(), BoostableNumber(2.0), true, {leaf},
                                   {"Loot"});
    EXPECT_EQ(branch.id, Core::GetID("Chest"));
    // A default RecordText counts as absent, which is how a branch without a condition is told
    // apart.
    EXPECT_TRUE(branch.condition.IsAbsent());
    EXPECT_TRUE(branch.Duplicates);
    ASSERT_EQ(branch.children.size(), 1u);
    EXPECT_EQ(branch.children[0], leaf);
    ASSERT_EQ(branch.tags.size(), 1u);
    EXPECT_EQ(branch.tags[0], "Loot");
}

TEST(ProbabilityTreeDataTest, NodesAreCarriedUnderTheirIncludes)
{
    // The tags are wire field numbers, so changing one makes stored trees unreadable.
    const auto& includes = ProbabilityTreeData::StaticType().includes;
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0].tag, 100u);
    EXPECT_EQ(&includes[0].type(), &ProbabilityLeaf::StaticType());
    EXPECT_EQ(includes[1].tag, 200u);
    EXPECT_EQ(&includes[1].type(), &ProbabilityBranch::StaticType());
}

} // namespace
