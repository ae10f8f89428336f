/*
 * Checks that Cast builds one record from another by matching field names. Monster is the source,
 * Summary shares two of its names, and Mismatch has a like-named field of another type.
 */
#include "CoreLib/Collections/ObjectExtensions.h"

#include <gtest/gtest.h>

#include "CoreLib/Fields/JsonWalker.h"

namespace
{
using namespace Core::Fields;

struct Monster : Core::Record
{
    QUARRIN_RECORD(Monster)
    Core::RecordText name;
    std::int32_t level = 0;
    std::vector<std::int32_t> stats;
};

struct Summary : Core::Record
{
    QUARRIN_RECORD(Summary)
    Core::RecordText name;
    std::vector<std::int32_t> stats;
    bool shown = false;
};

struct Mismatch : Core::Record
{
    QUARRIN_RECORD(Mismatch)
    Core::RecordText level;
};

QUARRIN_DEFINE_RECORD(Monster, "Test.Monster", void,
                      {Field<&Monster::name>("name", 1), Field<&Monster::level>("level", 2),
                       Field<&Monster::stats>("stats", 3)})
QUARRIN_DEFINE_RECORD(Summary, "Test.Summary", void,
                      {Field<&Summary::name>("name", 1), Field<&Summary::stats>("stats", 2),
                       Field<&Summary::shown>("shown", 3)})
QUARRIN_DEFINE_RECORD(Mismatch, "Test.Mismatch", void, {Field<&Mismatch::level>("level", 1)})

TEST(ObjectExtensionsTest, CastCopiesLikeNamedFieldsOnly)
{
    Monster monster;
    monster.name = "slime";
    monster.level = 4;
    monster.stats = {1, 2};

    // The field stats has number 3 in Monster but 2 in Summary, so the name, not the number, must
    // link them. Monster has no shown, which therefore keeps its default of false.
    const auto summary = Core::ObjectExtensions::Cast<Summary>(monster);
    EXPECT_EQ(summary->name.str(), "slime");
    EXPECT_EQ(summary->stats, monster.stats);
    EXPECT_FALSE(summary->shown);

    // The name level matches, but an integer cannot fill a text field, so the cast throws instead
    // of leaving it empty.
    EXPECT_THROW(Core::ObjectExtensions::Cast<Mismatch>(monster), JsonError);
}

} // namespace
