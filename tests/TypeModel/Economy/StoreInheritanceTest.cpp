#include <gtest/gtest.h>

#include "CoreLib/Fields/CopyFields.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"

namespace
{
using namespace Core::Data;

// Stock and price lists exist from construction, so a definition that names a
// parent keeps its own, even empty ones, and takes only what it left unset.
TEST(StoreInheritanceTest, OwnStockAndPricesAreNeverTakenFromTheParent)
{
    StoreDefinition parentStore;
    parentStore.condition = "IsOpen";
    parentStore.staticInventory.emplace_back();
    parentStore.randomInventory.emplace_back("Tree", "Daily");
    StoreDefinition store;
    Core::Fields::InheritFrom(store, parentStore);
    EXPECT_EQ(store.condition.str(), "IsOpen");
    EXPECT_TRUE(store.staticInventory.empty());
    EXPECT_TRUE(store.randomInventory.empty());

    DynamicInventoryDefinition parentItem;
    parentItem.costs.emplace_back();
    parentItem.limit = BoostableNumber(3.0);
    DynamicInventoryDefinition item;
    Core::Fields::InheritFrom(item, parentItem);
    EXPECT_TRUE(item.costs.empty());
    ASSERT_TRUE(item.limit.has_value());
    EXPECT_EQ(item.limit->value, 3.0);
}

} // namespace
