// What the codec entry gives for the inputs that carry nothing, or the wrong thing, for the types the client
// reads and writes through it: each failure is one logged error and an empty result.

#include <gtest/gtest.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Messages/BaseResponseMessage.h"
#include "TypeModel/Stored/PersistedRecords.h"

namespace
{
using Core::ProtobufSerializer;
using Bytes = std::vector<std::uint8_t>;

TEST(RecordBytesTest, AnEmptyInputIsADefaultObjectWhereTheTypeCanBeMade)
{
    EXPECT_NE(ProtobufSerializer::Deserialize<Core::BaseResponseMessage>({}), nullptr);
    EXPECT_NE(ProtobufSerializer::Deserialize<Quarrin::Simulation::QuarrinCombatDTO>({}), nullptr);
    EXPECT_TRUE(ProtobufSerializer::DeserializeList<Core::Data::NamedResource>({})->empty());
    EXPECT_FALSE(ProtobufSerializer::DeserializeBool({}));
    {
        // The tuning record's root is abstract: without its include there is nothing to make.
        Testing::ExpectLog expected("cannot create Core.Data.NamedResource");
        EXPECT_EQ(ProtobufSerializer::Deserialize<Core::Data::GlobalData>({}), nullptr);
    }
}

TEST(RecordBytesTest, WrongOrMissingObjectsFailWithOneLoggedError)
{
    {
        Testing::ExpectLog expected("null record");
        EXPECT_FALSE(ProtobufSerializer::Serialize(std::shared_ptr<const Core::Record>()).has_value());
    }
    // A file of tuning records that holds a boost: field 1 is a definition whose include is the boost's.
    auto boost = std::make_shared<Core::Data::Boost>();
    boost->name = Core::RecordText("Swift");
    const std::vector<std::shared_ptr<Core::Record>> items{boost};
    const std::optional<Bytes> file = ProtobufSerializer::SerializeList(items);
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(ProtobufSerializer::DeserializeList<Core::Data::NamedResource>(*file)->size(), 1U);
    Testing::ExpectLog expected("invalid cast: Core.Data.Boost where Core.Data.GlobalData is expected");
    EXPECT_FALSE(ProtobufSerializer::DeserializeList<Core::Data::GlobalData>(*file).has_value());
}

} // namespace
