/*
 * Checks three ways of carrying field values from one record to another: Clone builds a deep copy,
 * CopyFrom overwrites fields of an existing record, and InheritFrom fills in what a child has left
 * unset. FullMachine supplies a source with many kinds of fields filled, and the field tables of
 * the sample records decide which fields take part and how. The failure cases cover types that do
 * not fit and records that refer back to themselves.
 */
#include "CoreLib/Fields/CopyFields.h"

#include <gtest/gtest.h>

#include "FieldFixtures.h"

namespace
{
using namespace FieldFixtures;
using Core::Fields::Clone;
using Core::Fields::CopyError;
using Core::Fields::CopyFrom;
using Core::Fields::InheritFrom;

Machine FullMachine()
{
    Machine machine;
    machine.name = "press";
    machine.enabled = true;
    machine.serial = -7;
    machine.speed = 1.5f;
    machine.colour = Colour::Blue;
    machine.limit = 0;
    machine.blob = std::vector<std::uint8_t>{1, 2};
    machine.built = Core::DateTime{1234, Core::DateTimeKind::Utc};
    machine.origin.x = 3;
    auto gear = std::make_shared<Gear>();
    gear->teeth = 12;
    // A Gear held through a pointer to its base type, so a copy has to look at the object's real
    // type.
    machine.core = gear;
    machine.parts.push_back(std::make_shared<Part>());
    machine.parts[0]->weight = 2.0;
    machine.codes = {4, 5};
    machine.counts["a"] = 1;
    machine.places[9].y = 8;
    machine.stops.resize(2);
    machine.tags.items = {"t"};
    machine.id = 77;
    return machine;
}

TEST(CopyFieldsTest, CloneCopiesEveryFieldDeeplyAndKeepsSubtypes)
{
    const Machine original = FullMachine();
    const std::shared_ptr<Machine> copy = Clone(original);

    EXPECT_EQ(copy->name.str(), "press");
    EXPECT_TRUE(copy->enabled);
    EXPECT_EQ(copy->serial, -7);
    EXPECT_EQ(copy->colour, Colour::Blue);
    EXPECT_EQ(copy->limit, 0);
    EXPECT_EQ(copy->blob, original.blob);
    EXPECT_EQ(copy->built.ticks, 1234);
    EXPECT_EQ(copy->origin.x, 3);
    EXPECT_EQ(copy->codes, original.codes);
    EXPECT_EQ(copy->counts.at("a"), 1);
    EXPECT_EQ(copy->places.at(9).y, 8);
    EXPECT_EQ(copy->stops.size(), 2u);
    EXPECT_EQ(copy->tags.items, original.tags.items);
    EXPECT_EQ(copy->id, 77u);

    // The cast succeeds only if the copy was made as a Gear; a copy by the pointer's declared type
    // would have lost teeth.
    auto copiedGear = std::dynamic_pointer_cast<Gear>(copy->core);
    ASSERT_NE(copiedGear, nullptr);
    EXPECT_EQ(copiedGear->teeth, 12u);
    EXPECT_NE(copy->core, original.core);
    ASSERT_EQ(copy->parts.size(), 1u);
    EXPECT_NE(copy->parts[0], original.parts[0]);
    // The original must keep its 2.0, which shows that the parts are separate objects and not
    // merely listed in separate vectors.
    copy->parts[0]->weight = 9.0;
    EXPECT_EQ(original.parts[0]->weight, 2.0);
}

TEST(CopyFieldsTest, CopyFromTakesTheSourceTypesFieldsIntoADerivedTarget)
{
    Part part;
    part.name = "base";
    part.weight = 4.0;
    Gear gear;
    gear.teeth = 3;
    // The fields that Part describes are overwritten, while teeth, which Part does not know, keeps
    // its 3.
    CopyFrom(gear, part);
    EXPECT_EQ(gear.name.str(), "base");
    EXPECT_EQ(gear.weight, 4.0);
    EXPECT_EQ(gear.teeth, 3u);

    Point point;
    // Both refusals concern the target's type: Point has nothing to do with Part, and a Part
    // cannot take in a Gear. The source has to be of the target's own type or of a base of it.
    EXPECT_THROW(CopyFrom(point, part), CopyError);
    EXPECT_THROW(CopyFrom(part, gear), CopyError);
}

TEST(CopyFieldsTest, InheritingFillsOnlyWhatTheChildLeftUnset)
{
    const Machine parent = FullMachine();
    Machine child;
    child.name = "child";
    child.copyFrom = "press";
    child.serial = 5;
    child.limit = 1;
    child.origin.y = 1;
    child.tags.items = {"own"};

    InheritFrom(child, parent);

    EXPECT_EQ(child.name.str(), "child");
    EXPECT_EQ(child.serial, 5);
    EXPECT_EQ(child.limit, 1);
    EXPECT_EQ(child.origin.x, 0) << "a set record is kept whole";
    // For a plain bool, false is the same as unset, so a child cannot hold on to false against a
    // parent's true.
    EXPECT_TRUE(child.enabled) << "false takes the parent's value";
    EXPECT_EQ(child.speed, 1.5f);
    EXPECT_EQ(child.colour, Colour::Blue);
    EXPECT_EQ(child.codes, parent.codes);
    EXPECT_EQ(child.places.at(9).y, 8);
    EXPECT_EQ(child.copyFrom.str(), "press") << "fields flagged not inherited stay";
    // The parent's 77 stays out because id carries the same NOT_INHERITED flag as copyFrom.
    EXPECT_EQ(child.id, 0u);
    // The parent's items come first and the child's own follow.
    EXPECT_EQ(child.tags.items, (std::vector<std::string>{"t", "own"})) << "merging containers merge";
    ASSERT_NE(child.core, nullptr);
    // An inherited record is copied and not shared, so a later change in the child does not reach
    // the parent.
    EXPECT_NE(child.core, parent.core);
}

TEST(CopyFieldsTest, InheritingFromABaseClassMatchesFieldsByName)
{
    Part parent;
    parent.name = "plate";
    parent.weight = 6.0;
    Gear child;
    child.teeth = 8;
    InheritFrom(child, parent);
    EXPECT_EQ(child.weight, 6.0);
    EXPECT_EQ(child.teeth, 8u);
    EXPECT_EQ(child.name.str(), "plate");

    Point unrelated;
    unrelated.x = 1;
    // Point and Gear have no field name in common, so nothing is filled in. Unlike CopyFrom, this
    // is no error.
    InheritFrom(child, unrelated);
    EXPECT_EQ(child.weight, 6.0);
}

TEST(CopyFieldsTest, ARingOfSharedRecordsIsRefusedInsteadOfCopiedForEver)
{
    auto ring = std::make_shared<Link>();
    ring->next = std::make_shared<Link>();
    // Two links in an open chain can be cloned; only the ring closed below is refused.
    EXPECT_NE(Clone(*ring)->next, nullptr);

    ring->next->next = ring;
    EXPECT_THROW(Clone(*ring), CopyError);
    // Breaks the ring, because two records that own each other through shared pointers would never
    // be freed.
    ring->next->next = nullptr;
}

} // namespace
