/*
 * Checks how a definition takes over what it lacks from the one it is copied from. Single values
 * are filled only where the child has none, while lists and string dictionaries follow their own
 * `operation` text. In each test the child is the object that changes, and the parent is only
 * read.
 */
#include <gtest/gtest.h>

#include "CoreLib/Fields/CopyFields.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Containers/StringValueDictionary.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core::Data
{
namespace
{

using Tags = std::vector<std::string>;

TEST(InheritanceTest, ListsFollowTheirOperation)
{
    // "Override" on a list lets the parent's entries replace the child's: own "c" is gone and "a",
    // "b" remain. "Append" puts the parent's entries in front of the child's.
    const struct
    {
        std::string operation;
        Tags own;
        Tags expected;
    } CASES[] = {
        {"Append", {"c"}, {"a", "b", "c"}},
        {"Override", {"c"}, {"a", "b"}},
        {"Append", {}, {"a", "b"}},
        {"Override", {}, {"a", "b"}},
    };
    RuleDefinition parent;
    parent.tags = {"a", "b"};
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.operation + " onto " + std::to_string(testCase.own.size()) + " own tags");
        // A new child for each case, because inheriting changes it; the parent is shared.
        RuleDefinition child;
        child.tags.assign(testCase.own.begin(), testCase.own.end());
        child.tags.operation = testCase.operation;

        Core::Fields::InheritFrom(child, parent);

        EXPECT_EQ(Tags(child.tags.begin(), child.tags.end()), testCase.expected);
    }
}

TEST(InheritanceTest, DefinitionKeepsItsOwnNameAndIdButTakesTheRest)
{
    RuleDefinition parent;
    parent.SetName("Base");
    parent.aesthetic = "Spark";
    parent.function = "Damage";
    parent.value = 4.0;
    RuleDefinition child;
    child.name = "Child";
    child.copyFrom = "Base";
    // Set to zero on purpose: only an unset value may be filled, so the parent's 4.0 must not
    // replace it.
    child.value = 0.0;

    Core::Fields::InheritFrom(child, parent);

    EXPECT_EQ(child.name, "Child");
    EXPECT_EQ(child.copyFrom, "Base");
    EXPECT_EQ(child.id, 0) << "the id stays the child's own";
    EXPECT_EQ(child.aesthetic, "Spark");
    EXPECT_EQ(child.function, "Damage");
    EXPECT_EQ(child.value, 0.0) << "a value that is set, even to zero, is kept";
}

TEST(InheritanceTest, UnknownListOperationIsLoggedAndChangesNothing)
{
    RuleDefinition parent;
    parent.tags = {"a"};
    RuleDefinition child;
    child.tags = {"c"};
    child.tags.operation = "Prepend";

    // Must exist before the call below, since an error logged outside such a scope fails the test.
    const Testing::ExpectLog expected("Prepend is not a valid list operation");
    Core::Fields::InheritFrom(child, parent);

    EXPECT_EQ(Tags(child.tags.begin(), child.tags.end()), Tags{"c"});
}

TEST(InheritanceTest, DictionariesPutTheParentsPairsFirstAndKeepTheirOwnValues)
{
    DisplayPackageData parent;
    parent.contents->Add("locNameId", "parent.name");
    parent.contents->Add("icon", "parent.png");
    DisplayPackageData child;
    child.contents->Add("locNameId", "child.name");

    Core::Fields::InheritFrom(child, parent);

    // Two pairs from the parent and one of the child's make three; the repeated key is not merged.
    // Because the last pair of a key wins, the child's name still hides the parent's.
    ASSERT_EQ(child.contents->pairs.size(), 3u);
    EXPECT_EQ(child.contents->pairs.front().key.str(), "locNameId");
    EXPECT_EQ(child.contents->At("locNameId"), "child.name");
    EXPECT_EQ(child.contents->At("icon"), "parent.png");
}

TEST(InheritanceTest, StringValueDictionaryOperations)
{
    // Reads the stored pairs instead of looking keys up, so that repeated keys and their order
    // stay visible.
    const auto pairsOf = [](const StringValueDictionary& dictionary)
    {
        std::vector<std::pair<std::string, std::string>> result;
        for (const auto& pair : dictionary.pairs)
        {
            result.emplace_back(pair.key.str(), pair.value.str());
        }
        return result;
    };
    StringValueDictionary parent;
    parent.Add("k1", "a");
    parent.Add("k2", "b");

    // The child holds k1=x and k3=z. "Append" keeps both k1 pairs, the parent's first. "Override"
    // here ignores the parent altogether, unlike the same word on a list. "SelectiveOverride"
    // takes only k2, the one parent key the child lacks.
    const struct
    {
        std::string operation;
        std::vector<std::pair<std::string, std::string>> expected;
    } CASES[] = {
        {"Append", {{"k1", "a"}, {"k2", "b"}, {"k1", "x"}, {"k3", "z"}}},
        {"Override", {{"k1", "x"}, {"k3", "z"}}},
        {"SelectiveOverride", {{"k2", "b"}, {"k1", "x"}, {"k3", "z"}}},
    };
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.operation);
        StringValueDictionary own;
        own.Add("k1", "x");
        own.Add("k3", "z");
        own.operation = testCase.operation;

        own.CustomCopyFrom(parent);

        EXPECT_EQ(pairsOf(own), testCase.expected);
        // Holds for all three operations, even where "Append" leaves the parent's k1=a in the
        // list, because the later pair wins.
        EXPECT_EQ(*own.Find("k1"), "x");
    }
}

} // namespace
} // namespace Core::Data
