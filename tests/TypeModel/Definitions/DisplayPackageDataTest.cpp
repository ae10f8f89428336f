/*
 * Checks lookups in a display package, whose contents are a list of pairs that may repeat a key.
 * The last pair wins, and HasKey, Get, TryGet and the index operator must agree on what is
 * missing.
 */
#include <gtest/gtest.h>

#include "TypeModel/Definitions/DisplayPackageData.h"

namespace
{
using Core::Data::DisplayPackageData;

TEST(DisplayPackageDataTest, ReadsAnswerTheLastPairOfAKeyAndNoneWhenMissing)
{
    DisplayPackageData package;
    package.contents->Add("locNameId", "NAME_OLD");
    package.contents->Add("icon", "Goblin");
    package.contents->Add("locNameId", "NAME_GOBLIN");

    EXPECT_TRUE(package.HasKey("icon"));
    EXPECT_FALSE(package.HasKey("missing"));
    EXPECT_EQ(package["locNameId"], "NAME_GOBLIN");
    EXPECT_EQ(package["missing"], std::nullopt);
    EXPECT_EQ(package.Get("missing", "fallback"), "fallback");
    EXPECT_EQ(package.Get("icon", "fallback"), "Goblin");

    // Starting from a stale value shows that TryGet overwrites its output on success and clears it
    // on failure.
    std::string output = "stale";
    EXPECT_TRUE(package.TryGet("icon", output));
    EXPECT_EQ(output, "Goblin");
    EXPECT_FALSE(package.TryGet("missing", output));
    EXPECT_EQ(output, "");

    // A package whose contents did not come reads as empty, never as a failure.
    package.contents.reset();
    EXPECT_FALSE(package.HasKey("icon"));
    EXPECT_EQ(package.Get("icon"), std::nullopt);
}

} // namespace
