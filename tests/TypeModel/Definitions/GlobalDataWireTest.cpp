/*
 * Pins the wire form of GlobalData and its nested maps, down to the byte. Two map styles exist
 * side by side: pair records write zero keys and values and refuse repeated or missing keys, while
 * plain maps skip zeros and let the last entry win. BodyOf and FromBody strip and add the include
 * header, so most cases deal only with the body. Other tests encode the inner maps and single
 * entries on their own to show that they follow the same rules.
 */
#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "CoreLib/Fields/Wire.h"
#include "CoreLib/Fields/WireFormat.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/RewardLevelPolicy.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/TuningMap.h"

namespace Core::Data
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

std::string Hex(std::span<const std::uint8_t> bytes)
{
    return fmt::format("{:02x}", fmt::join(bytes, " "));
}

// The body of a GlobalData message: what follows the include header F2 06 and its one-byte length.
std::string BodyOf(const GlobalData& data)
{
    // The checks below hold only for bodies of at most 127 bytes, because a longer one needs a
    // length of more than one byte. They are EXPECT checks because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    const Bytes message = Core::Fields::Wire::Encode(data);
    EXPECT_GE(message.size(), 3u);
    EXPECT_EQ(message[0], 0xF2);
    EXPECT_EQ(message[1], 0x06);
    EXPECT_EQ(message[2], message.size() - 3);
    return Hex(std::span(message).subspan(3));
}

// Wraps a body in the include header and decodes it from the NamedResource root. The body must
// stay below 128 bytes for its length to fit the single byte written here. The result is null if
// decoding yields another class, so callers check it before use.
std::shared_ptr<GlobalData> FromBody(const Bytes& body)
{
    Bytes message = {0xF2, 0x06, static_cast<std::uint8_t>(body.size())};
    message.insert(message.end(), body.begin(), body.end());
    return std::dynamic_pointer_cast<GlobalData>(Core::Fields::Wire::Decode(NamedResource::StaticType(), message));
}

std::shared_ptr<RewardLevelMajorPolicy> MajorPolicy(std::string modifier)
{
    auto policy = std::make_shared<RewardLevelMajorPolicy>();
    policy->levelModifier = std::move(modifier);
    return policy;
}

TEST(GlobalDataWireTest, MapStylesEncodeAsTheDataHasThem)
{
    const struct
    {
        const char* what;
        std::function<void(GlobalData&)> fill;
        // For the first case, 12 0c opens a 12-byte entry with key 1 (08 01). Its value, 12 08,
        // holds key 2, and that value, 12 04, holds key 3 and value 4. In the policy case, b2 07
        // 00 is the empty include of the major policy, placed before the inherited field that
        // holds "Add".
        std::string body;
    } CASES[] = {
        {"three levels", [](GlobalData& d) { d.valueLookup[1][2][3] = 4; },
         "12 0c 08 01 12 08 08 02 12 04 08 03 10 04"},
        {"three levels of zeros", [](GlobalData& d) { d.valueLookup[0][0][0] = 0; },
         "12 0c 08 00 12 08 08 00 12 04 08 00 10 00"},
        {"an empty inner map", [](GlobalData& d) { d.valueLookup[5]; }, "12 02 08 05"},
        {"zero value skipped", [](GlobalData& d) { d.mistrustByType[7] = 0; }, "52 02 08 07"},
        {"zero key skipped", [](GlobalData& d) { d.mistrustByType[0] = 5; }, "52 02 10 05"},
        {"both skipped", [](GlobalData& d) { d.mistrustByType[0] = 0; }, "52 00"},
        {"empty variable", [](GlobalData& d) { d.globalVariables["A"] = ""; }, "0a 03 0a 01 41"},
        {"ordered names", [](GlobalData& d) { d.orderedNames["R"] = {"a", "b"}; }, "4a 09 0a 01 52 12 01 61 12 01 62"},
        {"major policy", [](GlobalData& d) { d.rewardPolicyByMajorId[5] = MajorPolicy("Add"); },
         "42 0c 08 05 12 08 b2 07 00 0a 03 41 64 64"},
    };
    // The case with an empty inner map relies on operator[] inserting key 5 as a side effect; the
    // entry survives as its key alone. An entry of a plain map whose key and value are both zero
    // still leaves its own header, 52 00.
    for (const auto& testCase : CASES)
    {
        SCOPED_TRACE(testCase.what);
        GlobalData data;
        testCase.fill(data);
        const std::string body = BodyOf(data);
        EXPECT_EQ(body, testCase.body);

        const Bytes message = Core::Fields::Wire::Encode(data);
        const auto decoded = Core::Fields::Wire::Decode(NamedResource::StaticType(), message);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(Hex(Core::Fields::Wire::Encode(*decoded)), Hex(message));
    }
}

TEST(GlobalDataWireTest, PairRecordsRefuseARepeatedKeyWhileOtherMapsTakeTheLast)
{
    // Two valueLookup entries with key 1: refused.
    EXPECT_THROW(FromBody({0x12, 0x02, 0x08, 0x01, 0x12, 0x02, 0x08, 0x01}), Core::Fields::WireError);
    // A major policy entry without its include: refused.
    EXPECT_THROW(FromBody({0x42, 0x09, 0x08, 0x05, 0x12, 0x05, 0x0a, 0x03, 0x41, 0x64, 0x64}), Core::Fields::WireError);

    // A textByLanguageThenId entry without its language: refused.
    EXPECT_THROW(FromBody({0x3a, 0x08, 0x12, 0x06, 0x0a, 0x01, 0x61, 0x12, 0x01, 0x62}), Core::Fields::WireError);

    // Two entries of mistrustByType share key 7, with values 1 and 2; the later one replaces the
    // earlier without an error.
    const auto data = FromBody({0x52, 0x04, 0x08, 0x07, 0x10, 0x01, 0x52, 0x04, 0x08, 0x07, 0x10, 0x02});
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mistrustByType.at(7), 2);
}

TEST(GlobalDataWireTest, ValuelessEntriesKeepTheirKey)
{
    // itemPolicyByType {9: no policy} and globalVariables {"A": no value}.
    const auto data = FromBody({0x1a, 0x02, 0x08, 0x09, 0x0a, 0x03, 0x0a, 0x01, 0x41});
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->itemPolicyByType.contains(9));
    EXPECT_EQ(data->globalVariables.at("A"), "");
    // Reading entries that have no policy must leave the default policy from construction intact.
    EXPECT_EQ(data->defaultItemPolicy.valueLimit->value, GlobalData::DEFAULT_VALUE_LIMIT);
}

TEST(GlobalDataWireTest, PolicyEntriesWithoutAPolicyStayAbsentAndAreWrittenBackAsTheyCame)
{
    GlobalData data;
    auto major = std::make_shared<RewardLevelMajorPolicy>();
    // Null policies are placed at both levels, since major and minor entries are read separately
    // and each must keep its key without inventing a policy.
    major->minorPolicies[3] = nullptr;
    data.rewardPolicyByMajorId[5] = major;
    data.rewardPolicyByMajorId[6] = nullptr;
    const std::string body = BodyOf(data);

    // FromBody adds the three header bytes itself, so they are cut from the encoded message first.
    const auto back = FromBody(
        [&]
        {
            const Bytes message = Core::Fields::Wire::Encode(data);
            return Bytes(message.begin() + 3, message.end());
        }());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->rewardPolicyByMajorId.contains(6));
    EXPECT_EQ(back->rewardPolicyByMajorId.at(6), nullptr);
    // This raw pointer is valid only while back keeps the policy alive.
    const auto* readMajor = back->rewardPolicyByMajorId.at(5).get();
    ASSERT_NE(readMajor, nullptr);
    ASSERT_TRUE(readMajor->minorPolicies.contains(3));
    EXPECT_EQ(readMajor->minorPolicies.at(3), nullptr);
    EXPECT_EQ(BodyOf(*back), body);
}

TEST(GlobalDataWireTest, InnerMapsStandAloneAsMessagesOfPairRecords)
{
    MistrustBySubType zeros;
    // Unlike the mistrustByType map, this inner map writes zeros explicitly: 08 00 for the key and
    // 10 00 for the value.
    zeros.pairs[0] = 0;
    const Bytes written = Core::Fields::Wire::Encode(zeros);
    EXPECT_EQ(Hex(written), "0a 04 08 00 10 00");
    const auto back = std::dynamic_pointer_cast<MistrustBySubType>(
        Core::Fields::Wire::Decode(MistrustBySubType::StaticType(), written));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pairs.at(0), 0);

    // Zero bytes of input are a valid message and give an empty record, not null.
    const auto empty = std::dynamic_pointer_cast<TextById>(Core::Fields::Wire::Decode(TextById::StaticType(), {}));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->pairs.empty());

    // On its own, the map carries its pairs in field 1, so each entry starts with 0a. Key 1
    // appears twice and is refused just as it is inside a GlobalData body.
    const Bytes repeated = {0x0a, 0x02, 0x08, 0x01, 0x0a, 0x02, 0x08, 0x01};
    EXPECT_THROW(Core::Fields::Wire::Decode(ValueLookupLevel::StaticType(), repeated), Core::Fields::WireError);
    // The only entry holds field 2, the text "b", but no field 1, so there is no key to store it
    // under.
    const Bytes keyless = {0x0a, 0x03, 0x12, 0x01, 0x62};
    EXPECT_THROW(Core::Fields::Wire::Decode(TextById::StaticType(), keyless), Core::Fields::WireError);
}

TEST(GlobalDataWireTest, EntriesStandAloneAsTheyStandInTheBody)
{
    ValueLookupPair lookup;
    lookup.key = 1;
    lookup.value[2][3] = 4;
    // These are the same twelve bytes that follow 12 0c in the three-level case of the map styles
    // test.
    EXPECT_EQ(Hex(Core::Fields::Wire::Encode(lookup)), "08 01 12 08 08 02 12 04 08 03 10 04");

    OrderedNamesPair names;
    names.key = "R";
    names.value = {"a", "b"};
    const Bytes written = Core::Fields::Wire::Encode(names);
    EXPECT_EQ(Hex(written), "0a 01 52 12 01 61 12 01 62");
    const auto back = std::dynamic_pointer_cast<OrderedNamesPair>(
        Core::Fields::Wire::Decode(OrderedNamesPair::StaticType(), written));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, names.value);

    // With no policy set, only the key is written, and nothing marks the missing value.
    ItemPolicyByTagPair policy;
    policy.key = "t";
    EXPECT_EQ(Hex(Core::Fields::Wire::Encode(policy)), "0a 01 74");

    // A pair on its own keeps a missing text key absent and a zero key and value present.
    const auto keyless =
        std::dynamic_pointer_cast<TextByIdPair>(Core::Fields::Wire::Decode(TextByIdPair::StaticType(), {}));
    ASSERT_NE(keyless, nullptr);
    EXPECT_TRUE(keyless->key.IsAbsent());
    EXPECT_EQ(Hex(Core::Fields::Wire::Encode(MistrustBySubTypePair())), "08 00 10 00");

    // Key 1 is followed by two inner entries that both have key 2, so the check for repeats also
    // applies one level down.
    const Bytes repeated = {0x08, 0x01, 0x12, 0x02, 0x08, 0x02, 0x12, 0x02, 0x08, 0x02};
    EXPECT_THROW(Core::Fields::Wire::Decode(ValueLookupPair::StaticType(), repeated), Core::Fields::WireError);
}

TEST(GlobalDataWireTest, DefinitionRootCarriesTheIncludeFirst)
{
    RuleDefinition rule;
    rule.name = "gold";
    rule.tags = {"a"};
    rule.id = 5;
    // The include for field 101 is empty because none of the members set here belong inside it.
    // Name, tags and id follow it as fields 1, 3 and 5.
    EXPECT_EQ(Hex(Core::Fields::Wire::Encode(rule)), "aa 06 00 0a 04 67 6f 6c 64 1a 01 61 28 05");
}

} // namespace
} // namespace Core::Data
