#include "TypeModel/Authoring/RootData.h"

#include <gtest/gtest.h>

#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace
{
using namespace Core::Data;

TEST(RootDataTest, NamedResourcesAreEveryDefinitionInFieldOrder)
{
    RootData root;
    root.files.emplace_back();
    const auto store = std::make_shared<StoreDefinition>();
    const auto dungeon = std::make_shared<DungeonDefinition>();
    const auto leaf = std::make_shared<ProbabilityLeaf>();
    const auto branch = std::make_shared<ProbabilityBranch>();
    root.stores.push_back(store);
    root.dungeons.push_back(dungeon);
    root.probabilityTreeData = {leaf, branch};

    const std::vector<std::shared_ptr<NamedResource>> expected = {leaf, branch, dungeon, store};
    EXPECT_EQ(root.GetNamedResources(), expected);
}

} // namespace
