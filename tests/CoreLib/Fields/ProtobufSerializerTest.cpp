/*
 * Checks how the serializer reports failure: it logs the error and returns null or an empty
 * optional instead of throwing or handing out partial data. Node, a chain of records, gives the
 * nesting, and OtherNode is a subtype that Node's table does not list. NestedMessages builds the
 * deep input, and Errors counts log entries so that a test can compare before and after.
 */
#include "CoreLib/Fields/ProtobufSerializer.h"

#include "CoreLib/Fields/WireFormat.h"

#include <gtest/gtest.h>

#include "Support/LogExpectations.h"

namespace
{
using namespace Core::Fields;
using Bytes = std::vector<std::uint8_t>;

struct Node : Core::Record
{
    QUARRIN_RECORD(Node)
    std::int32_t value = 0;
    std::shared_ptr<Node> next;
};

struct OtherNode : Node
{
    QUARRIN_RECORD(OtherNode)
};

QUARRIN_DEFINE_RECORD(Node, "Test.Node", void, {Field<&Node::value>("value", 1), Field<&Node::next>("next", 2)})
QUARRIN_DEFINE_RECORD(OtherNode, "Test.OtherNode", Node, {})

/// `depth` length-delimited fields `number`, each the only content of the one around it.
Bytes NestedMessages(std::uint32_t number, int depth)
{
    // Lengths are worked out from the innermost message outwards, since each header includes the
    // size of what it encloses, then written in reverse. Field 2 at depth 3 gives lengths 0, 2, 4
    // and the bytes 12 04 12 02 12 00.
    std::vector<std::size_t> lengths{0};
    for (int i = 1; i < depth; ++i)
    {
        WireOutput prefix;
        prefix.Header(number, WireType::Length);
        prefix.Varint(lengths.back());
        lengths.push_back(prefix.Data().size() + lengths.back());
    }
    WireOutput out;
    for (auto length = lengths.rbegin(); length != lengths.rend(); ++length)
    {
        out.Header(number, WireType::Length);
        out.Varint(*length);
    }
    return out.Take();
}

int Errors()
{
    int count = 0;
    for (const auto& entry : Testing::LoggedEntries())
    {
        count += entry.severity >= Core::Debug::Severity::Error ? 1 : 0;
    }
    return count;
}

TEST(ProtobufSerializerTest, BadInputGivesOneLogEntryAndNothing)
{
    const Bytes deep = NestedMessages(2, 100'000);
    const std::pair<const char*, Bytes> cases[] = {
        {"cut inside a field", {0x08}},
        {"wrongly typed", {0x0A, 0x02, 0x10, 0x01}},
        {"huge length", {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"100,000 deep", deep},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        // Errors counts all logged entries, so only the difference belongs to this case.
        const int before = Errors();
        Testing::ExpectLog scope("");
        EXPECT_EQ(Core::ProtobufSerializer::Deserialize<Node>(bytes), nullptr);
        EXPECT_EQ(Errors() - before, 1);
    }
    Testing::ExpectLog scope("exceeds", 2);
    // The item claims two bytes and only one follows.
    EXPECT_FALSE(Core::ProtobufSerializer::DeserializeList<Node>(Bytes{0x0A, 0x02, 0x08}).has_value());
    EXPECT_FALSE(Core::ProtobufSerializer::DeserializeStrings(Bytes{0x0A, 0x02, 0x08}).has_value());
}

TEST(ProtobufSerializerTest, FailedEncodingYieldsNoBytes)
{
    Testing::ExpectLog scope("unexpected subtype", 2);
    auto node = std::make_shared<Node>();
    node->value = 3;
    // Node has no include for OtherNode, so the failure comes after value has been encoded; those
    // first bytes must not be returned.
    node->next = std::make_shared<OtherNode>();
    EXPECT_FALSE(Core::ProtobufSerializer::Serialize(*node).has_value());
    EXPECT_FALSE(Core::ProtobufSerializer::Serialize(std::shared_ptr<const Core::Record>(std::make_shared<OtherNode>()))
                     .has_value());

    node->next.reset();
    const auto bytes = Core::ProtobufSerializer::Serialize(*node);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, Bytes({0x08, 0x03}));
    EXPECT_EQ(Core::ProtobufSerializer::Deserialize<Node>(*bytes)->value, 3);
}

TEST(ProtobufSerializerTest, EmptyStreams)
{
    // Members at zero are not written, so no bytes at all is the valid form of a default Node and
    // must not be taken for a failure.
    EXPECT_NE(Core::ProtobufSerializer::Deserialize<Node>({}), nullptr);
    EXPECT_TRUE(Core::ProtobufSerializer::DeserializeList<Node>({})->empty());
    EXPECT_TRUE(Core::ProtobufSerializer::DeserializeStrings({})->empty());
    EXPECT_FALSE(Core::ProtobufSerializer::DeserializeBool({}));
}

} // namespace
