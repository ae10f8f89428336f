/*
 * Pins the exact bytes that definition records encode to, and checks that decoding and encoding
 * again reproduces them. Each table case pairs a factory with a hex string, so one loop covers
 * many record types. The cases centre on values that a skip-the-default rule could lose: zeros,
 * false, negative zero, NaN and empty members. Two further tests decode handwritten bytes, one for
 * the accepted forms of boost ids and one for a member of the wrong class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "CoreLib/Fields/Wire.h"
#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StackDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"

namespace Core::Data
{
namespace
{

using Bytes = std::vector<std::uint8_t>;
// A varint carries seven bits per byte, so the 64 one bits of a sign-extended -1 need nine full
// bytes (63 bits) and a last 01. Negative 32-bit values take this ten-byte form too.
constexpr const char* MINUS_ONE = "ff ff ff ff ff ff ff ff ff 01";

std::string Hex(std::span<const std::uint8_t> bytes)
{
    return fmt::format("{:02x}", fmt::join(bytes, " "));
}

// Returns a factory rather than a record, so the table can hold different types behind one
// signature and each call builds a fresh object. The fill function is captured by value because it
// must outlive this call, and it is tested first because calling an empty std::function throws.
template <typename T>
std::function<std::shared_ptr<Core::Record>()> Make(std::function<void(T&)> fill = {})
{
    return [fill]
    {
        auto record = std::make_shared<T>();
        if (fill)
        {
            fill(*record);
        }
        return record;
    };
}

TEST(DefinitionBytesTest, EdgeCasesEncodeExactlyAndComeBack)
{
    const struct
    {
        const char* what;
        std::function<std::shared_ptr<Core::Record>()> make;
        // Most strings open with an include header, a field number for the derived class followed
        // by the body length. For the player variable, ea 06 is field 109 with length-delimited
        // data, 0b says 11 bytes follow, and those are the tag 08 plus the ten bytes of -1.
        std::string bytes;
    } CASES[] = {
        {"entity with nothing set", Make<EntityDefinition>(), "ca 07 00"},
        {"negative relative level", Make<EntityLevelBonus>([](auto& b) { b.relativeLevel = -1; }),
         fmt::format("08 {}", MINUS_ONE)},
        {"global limit of zero travels", Make<StackDefinition>([](auto& s) { s.globalLimit = 0; }), "ea 08 02 18 00"},
        {"empty display contents travel", Make<DisplayPackageData>(), "f2 07 02 0a 00"},
        {"succeed on any false travels", Make<ConditionData>([](auto& c) { c.SucceedOnAny = false; }),
         "ca 06 02 10 00"},
        {"rule value of zero travels", Make<RuleDefinition>([](auto& r) { r.value = 0.0; }),
         "aa 06 09 21 00 00 00 00 00 00 00 00"},
        {"repeat number without cooldown", Make<CalendarData>([](auto& c) { c.RepeatNumber = 5; }), "c2 06 02 18 05"},
        {"cooldown of a day without repeat number",
         Make<CalendarData>([](auto& c) { c.RepeatCooldownMilliseconds = 86'400'000; }), "c2 06 05 20 80 b8 99 29"},
        {"negative player variable id", Make<PlayerVariable>([](auto& v) { v.Id = -1; }),
         fmt::format("ea 06 0b 08 {}", MINUS_ONE)},
        {"zero weight travels", Make<AbilityAutoChoiceDefinition>([](auto& a) { a.weight = 0; }), "fa 08 02 08 00"},
        {"negative duration", Make<StatusDefinition>([](auto& s) { s.duration = -1; }),
         fmt::format("e2 12 0b 40 {}", MINUS_ONE)},
        {"negative zero weight skipped", Make<TargetWeightPolicy>([](auto& p) { p.weight = -0.0; }), ""},
        {"negative zero number skipped", Make<BoostableNumber>([](auto& n) { n.value = -0.0; }), ""},
        {"not a number travels",
         Make<BoostableNumber>([](auto& n) { n.value = std::numeric_limits<double>::quiet_NaN(); }),
         "09 00 00 00 00 00 00 f8 7f"},
        {"negative amount", Make<Obtainable>([](auto& o) { o.amount = -5; }), "18 fb ff ff ff ff ff ff ff ff 01"},
        {"names without ids", Make<BoostableNumber>([](auto& n) { n.boostNames = {"a", "b"}; }), "1a 01 61 1a 01 62"},
    };
    // Negative zero is skipped because it compares equal to zero, whereas NaN compares equal to
    // nothing and is written.
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.what);
        const auto record = testCase.make();
        const Bytes encoded = Core::Fields::Wire::Encode(*record);
        EXPECT_EQ(Hex(encoded), testCase.bytes);

        const auto decoded = Core::Fields::Wire::Decode(record->Type(), encoded);
        ASSERT_NE(decoded, nullptr);
        // Types are compared by address, so decoding must yield the very same class descriptor,
        // not just an equal one.
        EXPECT_EQ(&decoded->Type(), &record->Type());
        // Comparing bytes instead of members also works for the NaN case, where a comparison of
        // values would fail.
        EXPECT_EQ(Hex(Core::Fields::Wire::Encode(*decoded)), testCase.bytes);
    }
}

TEST(DefinitionBytesTest, BoostIdsArePackedOrNotAndResolvedFromNamesOnlyWhenAbsent)
{
    // Tag 12 is field 2 as one packed block of two bytes, 5 and 7; tag 1a is field 3, the name
    // "a".
    const auto packed =
        Core::Fields::Wire::Decode(BoostableNumber::StaticType(), Bytes{0x12, 0x02, 0x05, 0x07, 0x1a, 0x01, 0x61});
    // Here field 2 comes as two separate varints, each with its own tag 10.
    const auto single = Core::Fields::Wire::Decode(BoostableNumber::StaticType(), Bytes{0x10, 0x05, 0x10, 0x07});
    const auto named = Core::Fields::Wire::Decode(BoostableNumber::StaticType(), Bytes{0x1a, 0x01, 0x61});
    const auto ids = [](const std::shared_ptr<Core::Record>& record)
    { return std::static_pointer_cast<BoostableNumber>(record)->GetBoostIds(); };

    EXPECT_EQ(ids(packed), (std::vector<std::int32_t>{5, 7})) << "ids that travelled win over the name";
    EXPECT_EQ(ids(single), ids(packed));
    EXPECT_EQ(ids(named), std::vector<std::int32_t>{Core::GetID("a")});
    EXPECT_TRUE(std::static_pointer_cast<BoostableNumber>(named)->boostIds.empty());
}

TEST(DefinitionBytesTest, MemberOfAnotherKindFailsTheDecode)
{
    // An ability whose target (field 2) carries a Condition (include 106) instead of a TargetDefinition.
    const Bytes ability = {0x92, 0x08, 0x04, 0x12, 0x02, 0xd2, 0x06, 0x00};
    // The outer header 92 08 is field 130, and its four bytes hold field 2 with the nested header
    // d2 06 00. Any exception derived from std::exception satisfies the check.
    EXPECT_THROW(Core::Fields::Wire::Decode(NamedResource::StaticType(), ability), std::exception);
}

} // namespace
} // namespace Core::Data
