// How definitions and dungeon maps read from their bytes: what the reader fills
// beyond the wire, and what it refuses. Their worked bytes stand in the one
// table of Wire/WorkedBytesTest.cpp.

#include <gtest/gtest.h>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Authoring/BuildProfileDefinition.h"
#include "TypeModel/Authoring/RootData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace
{
using namespace Core::Data;
using Core::ProtobufSerializer;
using Bytes = std::vector<std::uint8_t>;

// Turns text such as "9A 08" into bytes. It accepts only digits, capital A to F and spaces, and
// does not check for anything else; a single digit left over at the end is dropped.
Bytes Hex(std::string_view text)
{
    Bytes bytes;
    unsigned value = 0;
    int digits = 0;
    for (const char c : text)
    {
        if (c == ' ')
        {
            continue;
        }
        // Digits come before the letters in the character set, so one comparison tells them apart.
        // For "9A" the value goes from 9 to 9 * 16 + 10 = 154.
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
        if (++digits == 2)
        {
            bytes.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return bytes;
}

TEST(DefinitionBytesTest, ReadingFillsWhatDoesNotTravel)
{
    // A boost is keyed by the id of its name, worked out as it is read.
    const auto boost = ProtobufSerializer::Deserialize<Boost>(Hex("9A 08 05 22 03 41 74 6B"));
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->boostId, Core::GetID("Atk"));
    // A field missing from the bytes stays unset, which callers can tell from false.
    EXPECT_FALSE(boost->percent.has_value());

    // Level 0 is not written, and a new map or room starts at level 1.
    const auto dungeon = ProtobufSerializer::Deserialize<Dungeon>(Hex("42 04 12 02 0A 00"));
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->level, 1);
    ASSERT_EQ(dungeon->dungeonRoomsByIndex.size(), 1u);
    EXPECT_EQ(dungeon->dungeonRoomsByIndex.at(0)->level, 1);
    EXPECT_FALSE(dungeon->map.has_value());

    // A room entry without its room keeps the key with no room, and is written back as the key alone.
    const auto roomless = ProtobufSerializer::Deserialize<Dungeon>(Hex("42 02 08 05"));
    ASSERT_NE(roomless, nullptr);
    ASSERT_EQ(roomless->dungeonRoomsByIndex.size(), 1u);
    EXPECT_EQ(roomless->dungeonRoomsByIndex.at(5), nullptr);
    // The entry's own bytes come back unchanged, but two more follow that the input did not have,
    // so reading and writing again need not reproduce the input.
    EXPECT_EQ(ProtobufSerializer::Serialize(*roomless), Hex("42 02 08 05 50 01"));

    // A profile's settings stay as its constructor made them.
    const auto profile = std::dynamic_pointer_cast<AndroidBuildProfileDefinition>(
        ProtobufSerializer::Deserialize<NamedResource>(Hex("B2 06 03 A2 06 00 0A 01 61")));
    // Catches both a failed decode and a profile of another kind, since the cast gives null for
    // either.
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->versionName.str(), "1.0.0");
    EXPECT_EQ(profile->warningAsErrors, true);
    EXPECT_EQ(profile->splitBinaries, false);
    // Present but empty is a state of its own, apart from absent, and the constructor's choice
    // must survive reading.
    EXPECT_FALSE(profile->keystorePass.IsAbsent());
    EXPECT_TRUE(profile->keystorePass.empty());
}

TEST(DefinitionBytesTest, EachKindOpensWithTheHeaderOfItsInclude)
{
    // Each row pairs a default-made definition with the two bytes its encoding must open with.
    // Changing one of these headers would make data already written with it unreadable.
    const struct
    {
        const char* kind;
        std::shared_ptr<NamedResource> definition;
        const char* header;
    } KINDS[] = {
        {"rule", std::make_shared<RuleDefinition>(), "AA 06"},
        {"text", std::make_shared<TextData>(), "DA 06"},
        {"language", std::make_shared<LanguageData>(), "E2 06"},
        {"tuning", std::make_shared<GlobalData>(), "F2 06"},
        {"entity", std::make_shared<EntityDefinition>(), "CA 07"},
        {"probability leaf", std::make_shared<ProbabilityLeaf>(), "C2 0C"},
        {"status", std::make_shared<StatusDefinition>(), "E2 12"},
        {"target", std::make_shared<TargetDefinition>(), "EA 14"},
        {"dungeon", std::make_shared<DungeonDefinition>(), "A2 1F"},
        {"room", std::make_shared<RoomDefinition>(), "AA 1F"},
        {"store", std::make_shared<StoreDefinition>(), "E2 2B"},
        {"dynamic inventory", std::make_shared<DynamicInventoryDefinition>(), "EA 2B"},
    };
    for (const auto& kind : KINDS)
    {
        SCOPED_TRACE(kind.kind);
        // The definitions have nothing set by the test, so the header must be written even when
        // there is little or nothing to follow it.
        const std::optional<Bytes> bytes = ProtobufSerializer::Serialize(*kind.definition);
        ASSERT_TRUE(bytes.has_value());
        // Without this check, a shorter result would make the range below run past its end.
        ASSERT_GE(bytes->size(), 2u);
        EXPECT_EQ(Bytes(bytes->begin(), bytes->begin() + 2), Hex(kind.header));

        // Only the base class is named here, so the reader has to find the derived kind from the
        // header alone.
        const auto back = ProtobufSerializer::Deserialize<NamedResource>(*bytes);
        ASSERT_NE(back, nullptr);
        // Compares the address of the type descriptor, so a base object or a sibling kind does not
        // pass.
        EXPECT_EQ(&back->Type(), &kind.definition->Type());
    }
}

TEST(DefinitionBytesTest, StoreLevelBoostsSplitByAnotherFieldJoinInOrder)
{
    // The boosts arrive in two runs with the experience value between them. The second run must
    // add to the list, not replace it, giving "a" and then "b".
    const auto level =
        ProtobufSerializer::Deserialize<StoreLevel>(Hex("12 06 9A 08 00 0A 01 61 08 05 12 06 9A 08 00 0A 01 62"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->experienceRequired, 5);
    ASSERT_EQ(level->boosts.size(), 2u);
    EXPECT_EQ(level->boosts[0]->name.str(), "a");
    EXPECT_EQ(level->boosts[1]->name.str(), "b");
}

TEST(DefinitionBytesTest, PathLinksReadPackedAndRefuseValuesAboveAByte)
{
    // Here the three links share one header, while the inputs below give a single link without
    // packing; the reader must take both forms.
    const auto packed = ProtobufSerializer::Deserialize<Dungeon>(Hex("62 03 00 01 02"));
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->pathMap, (std::vector{DungeonPath::None, DungeonPath::Up, DungeonPath::Right}));

    // 255 is the largest value a byte holds. It must be kept although the test has no name for it,
    // hence the comparison as a number.
    const auto highest = ProtobufSerializer::Deserialize<Dungeon>(Hex("60 FF 01"));
    ASSERT_NE(highest, nullptr);
    EXPECT_EQ(static_cast<int>(highest->pathMap.at(0)), 255);

    // A negative value is no overflow: its low byte is kept.
    const auto negative = ProtobufSerializer::Deserialize<Dungeon>(Hex("60 FE FF FF FF FF FF FF FF FF 01"));
    ASSERT_NE(negative, nullptr);
    // For example, -2 kept to its low byte is 256 - 2 = 254.
    EXPECT_EQ(static_cast<int>(negative->pathMap.at(0)), 254);

    // Declared only now, so that an error logged by any of the reads above would still fail the
    // test.
    Testing::ExpectLog expected("does not fit");
    // One value that is too large makes the whole map fail to decode; the link is not merely
    // skipped or cut down.
    EXPECT_EQ(ProtobufSerializer::Deserialize<Dungeon>(Hex("60 80 02")), nullptr);
}

TEST(DefinitionBytesTest, AnEnumerationOnItsOwnIsFieldOneEvenAtZero)
{
    using Origin = DungeonDefinition::NewStartOrigin;
    using Shared::NetMessages::SyncRequest;
    EXPECT_EQ(ProtobufSerializer::SerializeEnum(Origin::Beginning), Hex("08 00"));
    EXPECT_EQ(ProtobufSerializer::SerializeEnum(DungeonPath::Right), Hex("08 02"));
    // The number is written as it stands, whether or not an enumerator has that value.
    EXPECT_EQ(ProtobufSerializer::SerializeEnum(SyncRequest::SyncOptions(7)), Hex("08 07"));

    // Read back as it comes, the last field 1 winning; without one, the value given.
    EXPECT_EQ(ProtobufSerializer::DeserializeEnum<Origin>(Hex("08 01 10 05 08 07")), Origin(7));
    // Empty input is not an error: the fallback passed in is returned.
    EXPECT_EQ(ProtobufSerializer::DeserializeEnum(Bytes{}, Origin::Random), Origin::Random);
    // The largest value that fits is accepted, again without needing a named enumerator.
    EXPECT_EQ(ProtobufSerializer::DeserializeEnum<DungeonPath>(Hex("08 FF 01")), DungeonPath(255));
    Testing::ExpectLog expected("does not fit");
    // A value that does not fit gives no result at all, so a caller can tell it from a value that
    // was read.
    EXPECT_FALSE(ProtobufSerializer::DeserializeEnum<DungeonPath>(Hex("08 80 02")).has_value());
}

TEST(DefinitionBytesTest, EmbeddedDefinitionsOfAnotherKindFailTheDecode)
{
    // One case: a label for the failure message, the type to read the bytes as, and the bytes with
    // a definition in a place that takes another kind.
    struct WrongKind
    {
        const char* what;
        // Holds the getter and not the descriptor itself; the loop calls it when the case runs.
        Core::Fields::TypeGetter root;
        const char* bytes;
    };
    // Most cases are read as a definition. The last two concern lists of the root document and are
    // therefore read as `RootData`.
    const WrongKind WRONG_KINDS[] = {
        {"an upgrade track among a building's collections", &NamedResource::StaticType, "82 0A 05 0A 03 9A 0A 00"},
        {"a boost as a salvager's pricing policy", &NamedResource::StaticType, "D2 08 05 0A 03 9A 08 00"},
        {"a boost among a branch's children", &NamedResource::StaticType, "C2 0C 08 C2 0C 05 0A 03 9A 08 00"},
        {"a status among a dungeon's start rules", &NamedResource::StaticType, "A2 1F 05 1A 03 E2 12 00"},
        {"a status among the root document's rules", &RootData::StaticType, "1A 03 E2 12 00"},
        {"a plain profile among the platform profiles", &RootData::StaticType, "2A 03 B2 06 00"},
    };
    for (const WrongKind& wrong : WRONG_KINDS)
    {
        SCOPED_TRACE(wrong.what);
        // Created anew for each case, so each must log its own error; one scope around the loop
        // would be satisfied by a single message.
        Testing::ExpectLog expected("invalid cast");
        // The type is chosen at run time here, not by a template argument. A wrong kind deep
        // inside must fail the outermost object too, instead of leaving a gap in it.
        EXPECT_EQ(ProtobufSerializer::Deserialize(wrong.root(), Hex(wrong.bytes)), nullptr);
    }
}

} // namespace
