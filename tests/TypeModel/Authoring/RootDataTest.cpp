/*
 * Checks the root document from two sides: how it gathers its separate definition lists into one,
 * and how it is filled from authored XML. The first test builds the lists in code, the second
 * reads them from text.
 */
#include "TypeModel/Authoring/RootData.h"

#include <gtest/gtest.h>

#include "CoreLib/Fields/XmlReader.h"

#include "TypeModel/Definitions/Condition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace
{
using namespace Core::Data;

TEST(RootDataTest, NamedResourcesAreEveryDefinitionInFieldOrder)
{
    RootData root;
    // A file entry is not a definition, so it must be missing from the result.
    root.files.emplace_back();
    const auto store = std::make_shared<StoreDefinition>();
    const auto dungeon = std::make_shared<DungeonDefinition>();
    const auto leaf = std::make_shared<ProbabilityLeaf>();
    const auto branch = std::make_shared<ProbabilityBranch>();
    // Filled in an order other than the expected one: the store goes in first but must come out
    // last, so the order cannot stem from insertion.
    root.stores.push_back(store);
    root.dungeons.push_back(dungeon);
    root.probabilityTreeData = {leaf, branch};

    const std::vector<std::shared_ptr<NamedResource>> expected = {leaf, branch, dungeon, store};
    // Shared pointers compare by address, so the result must hold these very objects and not
    // copies.
    EXPECT_EQ(root.GetNamedResources(), expected);
}

TEST(RootDataTest, ReadsTheAuthoredDocumentForm)
{
    // Element names need not match the members: `conditions` fills `conditionList`. The `xsi:type`
    // attribute picks the derived class for an element of a list of base pointers.
    const char* const DOCUMENT = R"(<root>
  <files><file name="Dungeons.xml"/><file name="Stores.xml"/></files>
  <conditions><condition name="IsNight"/></conditions>
  <probabilityTreeData>
    <probability xsi:type="ProbabilityBranch" name="Chest"><Duplicates>true</Duplicates></probability>
  </probabilityTreeData>
  <dungeons>
    <dungeon name="Crypt" copyFrom="Cave"><visibleRadius>3</visibleRadius><walkwaysCrossRooms>false</walkwaysCrossRooms></dungeon>
  </dungeons>
</root>)";

    RootData root;
    Core::Fields::ReadXml(root, DOCUMENT, "files.xml", "root");

    ASSERT_EQ(root.files.size(), 2u);
    EXPECT_EQ(root.files[1].name.str(), "Stores.xml");
    ASSERT_EQ(root.conditionList.size(), 1u);
    EXPECT_EQ(root.conditionList[0]->name.str(), "IsNight");
    ASSERT_EQ(root.probabilityTreeData.size(), 1u);
    // The cast gives null if the reader made some other kind, and the assertion stops the test
    // before it is dereferenced.
    const auto branch = std::dynamic_pointer_cast<ProbabilityBranch>(root.probabilityTreeData[0]);
    ASSERT_NE(branch, nullptr);
    EXPECT_TRUE(branch->Duplicates);
    ASSERT_EQ(root.dungeons.size(), 1u);
    EXPECT_EQ(root.dungeons[0]->copyFrom.str(), "Cave");
    EXPECT_EQ(root.dungeons[0]->visibleRadius, 3);
    EXPECT_EQ(root.dungeons[0]->walkwaysCrossRooms, false);
}

} // namespace
