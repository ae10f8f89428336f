/*
 * Checks that a record can be filled knowing only its run-time description, and that the registry
 * resolves type names. The first test finds fields of a Tree by name or number, takes each
 * member's address and changes it through the untyped operations of its storage type, then looks
 * at the real member. The second adds two overlapping lists of types and asks for full and short
 * names.
 */
#include "CoreLib/Fields/FieldTable.h"

#include <array>

#include <gtest/gtest.h>

#include "CoreLib/Fields/TypeRegistry.h"

namespace
{
using namespace Core::Fields;

struct Leaf : Core::Record
{
    QUARRIN_RECORD(Leaf)
    std::int32_t weight = 0;
};

struct Tree : Core::Record
{
    QUARRIN_RECORD(Tree)
    Core::RecordText name;
    std::optional<std::int32_t> height;
    std::vector<std::shared_ptr<Leaf>> leaves;
    tsl::ordered_map<std::string, std::int64_t> counts;
};

QUARRIN_DEFINE_RECORD(Leaf, "Test.Leaf", void, {Field<&Leaf::weight>("weight", 1)})
QUARRIN_DEFINE_RECORD(Tree, "Test.Tree", void,
                      {Field<&Tree::name>("name", 1), Field<&Tree::height>("height", 2),
                       Field<&Tree::leaves>("leaves", 3), Field<&Tree::counts>("counts", 4)})

struct OtherLeaf : Core::Record
{
    QUARRIN_RECORD(OtherLeaf)
};

struct Seed : Core::Record
{
    QUARRIN_RECORD(Seed)
};

QUARRIN_DEFINE_RECORD(OtherLeaf, "Other.Leaf", void, {})
QUARRIN_DEFINE_RECORD(Seed, "Seed", void, {})

TEST(FieldTableTest, ReachesEveryMemberThroughItsStorageType)
{
    Tree tree;
    const TypeInfo& type = tree.Type();
    ASSERT_EQ(type.fields.size(), 4u);

    const FieldInfo* height = type.FindField("height");
    ASSERT_NE(height, nullptr);
    // emplace hands back an untyped pointer to the optional's value, so the cast below must name
    // exactly the type the optional holds.
    EXPECT_EQ(height->type->kind, StorageKind::Optional);
    *static_cast<std::int32_t*>(height->type->ops->emplace(height->address(tree))) = 12;
    EXPECT_EQ(tree.height, 12);

    const FieldInfo* leaves = type.FindField(3u);
    ASSERT_NE(leaves, nullptr);
    void* slot = leaves->type->ops->append(leaves->address(tree));
    const StorageType& element = *leaves->type->element;
    EXPECT_EQ(element.kind, StorageKind::Shared);
    // The slot is a shared_ptr to Leaf behind a void pointer, so setShared has to check the
    // record's run-time type: the Leaf goes in, the Tree is refused with false.
    EXPECT_TRUE(element.ops->setShared(slot, std::make_shared<Leaf>()));
    EXPECT_FALSE(element.ops->setShared(slot, std::make_shared<Tree>()));
    ASSERT_EQ(tree.leaves.size(), 1u);

    const FieldInfo* counts = type.FindField("counts");
    const std::string key = "a";
    *static_cast<std::int64_t*>(counts->type->ops->findOrInsert(counts->address(tree), &key)) = 5;
    EXPECT_EQ(tree.counts.at("a"), 5);
    EXPECT_TRUE(type.isInstance(tree));
    EXPECT_FALSE(Leaf::StaticType().isInstance(tree));
}

} // namespace

TEST(FieldTableTest, RegistryFindsFullNamesAndOnlyUnsharedShortNames)
{
    TypeRegistry registry;
    const std::array<TypeGetter, 3> first = {&Leaf::StaticType, &Tree::StaticType, &Seed::StaticType};
    // Tree is in both lists, so five getters must leave four types, and the repeat must not make
    // its short name count as shared.
    const std::array<TypeGetter, 2> second = {&OtherLeaf::StaticType, &Tree::StaticType};
    registry.Add(first);
    registry.Add(second);

    EXPECT_EQ(registry.All().size(), 4u);
    EXPECT_EQ(registry.Find("Test.Leaf"), &Leaf::StaticType());
    EXPECT_EQ(registry.Find("Other.Leaf"), &OtherLeaf::StaticType());
    EXPECT_EQ(registry.Find("Tree"), &Tree::StaticType());
    EXPECT_EQ(registry.Find("Seed"), &Seed::StaticType());
    EXPECT_EQ(registry.Find("Leaf"), nullptr) << "two types share the short name";
    EXPECT_EQ(registry.Find("Test"), nullptr);
    EXPECT_EQ(registry.Find(""), nullptr);
}
