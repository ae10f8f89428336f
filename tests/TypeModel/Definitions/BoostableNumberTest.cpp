/*
 * Pins where a boostable number gets its boost ids: from ids it was given, else from its names.
 * GetBoostIds has to answer with or without an earlier AfterRead, while the public boostIds field
 * holds only ids that came with the data.
 */
#include <gtest/gtest.h>

#include "CoreLib/Text/StringId.h"
#include "TypeModel/Definitions/BoostableNumber.h"

namespace Core::Data
{
namespace
{

TEST(BoostableNumberTest, IdsComeFromTheNamesWhenNoneTravelled)
{
    BoostableNumber number(5);
    number.boostNames = {"Attack", "Speed"};
    number.AfterRead();

    EXPECT_EQ(number.GetBoostIds(), (std::vector<std::int32_t>{Core::GetID("Attack"), Core::GetID("Speed")}));
    EXPECT_TRUE(number.boostIds.empty()) << "resolved ids never travel";
}

TEST(BoostableNumberTest, IdsThatTravelledWinOverTheNames)
{
    // The repeated 7 comes back twice: given ids are neither deduplicated nor merged with those of
    // the names.
    BoostableNumber number(5, {7, 7});
    number.boostNames = {"Attack"};
    number.AfterRead();

    EXPECT_EQ(number.GetBoostIds(), (std::vector<std::int32_t>{7, 7}));
}

TEST(BoostableNumberTest, NamesFilledByHandStillAnswerTheirIds)
{
    BoostableNumber number(5);
    number.boostNames = {"Attack"};
    EXPECT_EQ(number.GetBoostIds(), std::vector<std::int32_t>{Core::GetID("Attack")});
    number.AfterRead();
    // A name added after AfterRead has to show up too, so ids resolved for one name must not be
    // reused for two.
    number.boostNames.push_back("Speed");
    EXPECT_EQ(number.GetBoostIds(), (std::vector<std::int32_t>{Core::GetID("Attack"), Core::GetID("Speed")}));
}

TEST(BoostableNumberTest, NamedNumberIsResolvedAtOnce)
{
    const auto number = BoostableNumber::Named(2.5, {"Gold"});
    EXPECT_EQ(number.GetBoostIds(), std::vector<std::int32_t>{Core::GetID("Gold")});
    EXPECT_TRUE(BoostableNumber().GetBoostIds().empty());
}

} // namespace
} // namespace Core::Data
