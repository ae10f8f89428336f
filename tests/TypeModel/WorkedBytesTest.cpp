// The worked bytes of the definition and dungeon-map formats: each record is
// encoded to exactly these bytes, and the bytes decode to a record that
// encodes to them again. Field numbers that a round trip alone cannot check
// are pinned here.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Text/StringId.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Authoring/BuildProfileDefinition.h"
#include "TypeModel/Authoring/RootData.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace
{
using namespace Core::Data;
using Core::ProtobufSerializer;
using Bytes = std::vector<std::uint8_t>;

// Accepts upper-case digits with spaces in any position. A lower-case letter would fall into the
// 'A' branch and give a digit above 15, and an odd digit left at the end is dropped without
// notice. An empty text gives an empty vector, which the empty root document relies on.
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
        // Each digit shifts the earlier one up by four bits, so "9A" gives 9, then 9 * 16 + 10 =
        // 154.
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

// Gives the spelling used in the case table, upper-case pairs with one space between them, so that
// a mismatch shows as readable text instead of as a vector of numbers.
std::string ToHex(const Bytes& bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
    {
        // Two digits, the space and the terminating null fill the four characters exactly.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    // pop_back on an empty string is undefined, and a record that encodes to no bytes does get
    // here.
    if (!text.empty())
    {
        text.pop_back();
    }
    return text;
}

// Fill receives the concrete T, so a case can set its members directly, while the result is held
// as the base Record that the serializer takes. T must therefore derive from Core::Record.
template <typename T, typename Fill>
std::shared_ptr<Core::Record> Make(Fill fill)
{
    auto record = std::make_shared<T>();
    fill(*record);
    return record;
}

// One row of the table. The bytes are compared as text with ToHex's output, so they need its exact
// spacing and case.
struct WorkedCase
{
    const char* what;
    std::function<std::shared_ptr<Core::Record>()> make;
    const char* bytes;
};

// The bytes are protobuf wire format: a tag is field number * 8 + wire type, written as a varint
// with the low seven bits first. For the boost, 9A 08 is 26 + 8 * 128 = 1050, which is field 131
// with wire type 2 (length-delimited). 05 is the length, 15 is field 2 as a fixed 32-bit value,
// and the four zero bytes are 0.0f.
const WorkedCase CASES[] = {
    {"a boost's percentage of zero is written, its missing parts are not",
     [] { return Make<Boost>([](Boost& b) { b.percent = 0.0f; }); }, "9A 08 05 15 00 00 00 00"},
    {"an objective target of zero is written",
     [] { return Make<ObjectiveDefinition>([](ObjectiveDefinition& o) { o.targetNumber = 0; }); }, "82 08 02 20 00"},
    {"a negative string id takes ten bytes",
     [] { return Make<ObjectiveDefinition>([](ObjectiveDefinition& o) { o.subType = -1; }); },
     "82 08 0B 10 FF FF FF FF FF FF FF FF FF 01"},
    {"a quest that scales its rewards",
     [] { return Make<QuestDefinition>([](QuestDefinition& q) { q.scaleRewards = true; }); }, "8A 08 02 18 01"},
    {"a difficulty band of difference zero writes no field",
     [] { return Make<DifficultyData>([](DifficultyData&) {}); }, "DA 08 00"},
    {"a reward tier bound by share only",
     [] { return Make<LeaderboardReward>([](LeaderboardReward& r) { r.rankPercentThreshold = 0.5f; }); },
     "15 00 00 00 3F"},
    {"a building's collections and upgrade tracks are whole definitions",
     []
     {
         return Make<BuildingDefinition>(
             [](BuildingDefinition& b)
             {
                 // Each element is a complete message with its own kind field inside: 0A 03 opens
                 // field 1 with three bytes, and 8A 0A 00 is an empty field 161. Two of these and
                 // one upgrade track, five bytes each, make the outer length 0F.
                 b.collections = {std::make_shared<BuildingCollectionDefinition>(),
                                  std::make_shared<BuildingCollectionDefinition>()};
                 b.upgrades = {std::make_shared<BuildingUpgradeDefinition>()};
             });
     },
     "82 0A 0F 0A 03 8A 0A 00 0A 03 8A 0A 00 12 03 9A 0A 00"},
    {"a map with an empty but present tile map, a room at tile 0 and a link per tile",
     []
     {
         return Make<Dungeon>(
             [](Dungeon& d)
             {
                 d.tileTypes = {TileType("Room", 8)};
                 d.width = 3;
                 d.height = 1;
                 // An engaged but empty map is written as 22 00. Without this line the field would
                 // be missing, which reads back as no map.
                 d.map.emplace();
                 SavedRoomInstance room;
                 room.definitionName = "R";
                 // Key 0 is left out of the entry, so 42 07 goes straight to the value in field 2.
                 // The 18 01 inside it is the room's starting level.
                 d.dungeonRoomsByIndex.emplace(0, room);
                 // Links are written unpacked, with the tag 60 repeated for each value. None is 0
                 // and still gets its 60 00, since dropping it would shift the later links onto
                 // other tiles.
                 d.pathMap = {DungeonPath::None, DungeonPath::Up, DungeonPath::Right};
             });
     },
     "0A 08 0A 04 52 6F 6F 6D 10 08 10 03 18 01 22 00 42 07 12 05 0A 01 52 18 01 50 01 60 00 60 01 60 02"},
    {"a dungeon's optional members hold zero, false and a value outside the enumeration",
     []
     {
         return Make<DungeonDefinition>(
             [](DungeonDefinition& d)
             {
                 // The number 7 must survive as 50 07 instead of being rejected or replaced by a
                 // known enumerator.
                 d.newStartOrigin = static_cast<DungeonDefinition::NewStartOrigin>(7);
                 d.visibleRadius = 0;
                 d.walkwaysCrossRooms = false;
             });
     },
     "A2 1F 06 50 07 60 00 68 00"},
    {"a tile type of bit zero still writes its bit", [] { return Make<TileType>([](TileType&) {}); }, "10 00"},
    {"a generated map with no masks carries an empty include",
     [] { return Make<ProceduralDungeon>([](ProceduralDungeon&) {}); }, "A2 06 00 50 01"},
    {"a branch with no children and no count", [] { return Make<ProbabilityBranch>([](ProbabilityBranch&) {}); },
     "C2 0C 03 C2 0C 00"},
    {"a leaf nests three levels, its name after its parts",
     [] { return Make<ProbabilityLeaf>([](ProbabilityLeaf& l) { l.name = "g"; }); }, "C2 0C 03 A2 06 00 0A 01 67"},
    {"a device level's zero, false and 1.5",
     []
     {
         return Make<DeviceScalerDataDefinition>(
             [](DeviceScalerDataDefinition& d)
             {
                 d.targetFPS = 0;
                 // 1.5f is 3FC00000, stored low byte first as 00 00 C0 3F after the tag 6D.
                 d.orthographicMod = 1.5f;
                 d.enablePostProcess = false;
             });
     },
     "BA 06 0A 40 00 6D 00 00 C0 3F 88 01 00"},
    {"a fallback language writes no language id",
     [] { return Make<LanguageData>([](LanguageData& l) { l.Symbol = "EN"; }); }, "E2 06 04 1A 02 45 4E"},
    {"a build profile carries its kind and base fields only",
     []
     {
         return Make<AndroidBuildProfileDefinition>(
             [](AndroidBuildProfileDefinition& p)
             {
                 p.name = "a";
                 // Neither this nor the company name appears in the bytes, which hold only the
                 // nested kind fields 102 and 100 and the name in field 1.
                 p.keystorePass = "secret";
                 p.companyName = "Company";
             });
     },
     "B2 06 03 A2 06 00 0A 01 61"},
    {"an empty root document is no bytes at all", [] { return Make<RootData>([](RootData&) {}); }, ""},
    {"a root document writes its lists in number order, a nameless file as an empty message",
     []
     {
         return Make<RootData>(
             [](RootData& r)
             {
                 // Dungeons are field 50 and files field 1, so the file comes out first although
                 // it is added second.
                 r.dungeons.push_back(std::make_shared<DungeonDefinition>());
                 r.files.emplace_back();
             });
     },
     "0A 00 92 03 03 A2 1F 00"},
    {"a platform profile in the list of all profiles",
     []
     {
         // Field 4 holds the Android profile with its full nesting, field 100 inside field 102,
         // and this is what tells the reader which profile type to create.
         return Make<RootData>([](RootData& r)
                               { r.buildProfiles.push_back(std::make_shared<AndroidBuildProfileDefinition>()); });
     },
     "22 06 B2 06 03 A2 06 00"},
};

TEST(WorkedBytesTest, RecordsEncodeToTheirBytesAndBack)
{
    for (const WorkedCase& worked : CASES)
    {
        // Adds the case's description to any failure below, as all rows share the same assertions.
        SCOPED_TRACE(worked.what);
        const auto record = worked.make();
        const auto encoded = ProtobufSerializer::Serialize(*record);
        // A failed ASSERT leaves the whole test, so later rows do not run, whereas a failed EXPECT
        // lets them continue.
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(ToHex(*encoded), worked.bytes);

        // Decodes from the expected bytes, not from the encoder's output, so reading is checked
        // even when writing has gone wrong.
        const auto decoded = ProtobufSerializer::Deserialize(record->Type(), Hex(worked.bytes));
        ASSERT_NE(decoded, nullptr);
        // Compares addresses, so both records must share the very same type object. Equal bytes
        // alone would not show that the concrete type was restored.
        EXPECT_EQ(&decoded->Type(), &record->Type());
        const auto again = ProtobufSerializer::Serialize(*decoded);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(ToHex(*again), worked.bytes);
    }
}

TEST(WorkedBytesTest, ReadingFillsWhatDoesNotTravel)
{
    // A boost is keyed by the id of its name, worked out as it is read.
    const auto boost = ProtobufSerializer::Deserialize<Boost>(Hex("9A 08 05 22 03 41 74 6B"));
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->boostId, Core::GetID("Atk"));
    EXPECT_FALSE(boost->percent.has_value());

    // Level 0 is not written, and a new map or room starts at level 1.
    const auto dungeon = ProtobufSerializer::Deserialize<Dungeon>(Hex("42 04 12 02 0A 00"));
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->level, 1);
    // The entry 42 04 12 02 0A 00 has a value but no key, and a missing key reads as tile 0.
    ASSERT_EQ(dungeon->dungeonRoomsByIndex.size(), 1u);
    EXPECT_EQ(dungeon->dungeonRoomsByIndex.at(0).level, 1);
    EXPECT_FALSE(dungeon->map.has_value());

    // A profile's settings stay as its constructor made them.
    const auto profile = std::dynamic_pointer_cast<AndroidBuildProfileDefinition>(
        ProtobufSerializer::Deserialize<NamedResource>(Hex("B2 06 03 A2 06 00 0A 01 61")));
    // The decode is asked only for a NamedResource, so this cast succeeds only if the nested kind
    // fields led to the Android type.
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->versionName.str(), "1.0.0");
    EXPECT_EQ(profile->warningAsErrors, true);
    EXPECT_EQ(profile->splitBinaries, false);
    // Absent and empty are different states of this string, and the constructor leaves it present
    // but empty.
    EXPECT_FALSE(profile->keystorePass.IsAbsent());
    EXPECT_TRUE(profile->keystorePass.empty());
}

TEST(WorkedBytesTest, StoreLevelBoostsSplitByAnotherFieldJoinInOrder)
{
    const auto level =
        ProtobufSerializer::Deserialize<StoreLevel>(Hex("12 06 9A 08 00 0A 01 61 08 05 12 06 9A 08 00 0A 01 62"));
    // The bytes hold field 2, then field 1 with the value 5, then field 2 again. The second run
    // must append to the boosts already read, not replace them.
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->experienceRequired, 5);
    ASSERT_EQ(level->boosts.size(), 2u);
    EXPECT_EQ(level->boosts[0]->name.str(), "a");
    EXPECT_EQ(level->boosts[1]->name.str(), "b");
}

TEST(WorkedBytesTest, PathLinksReadPackedAndRefuseValuesAboveAByte)
{
    const auto packed = ProtobufSerializer::Deserialize<Dungeon>(Hex("62 03 00 01 02"));
    ASSERT_NE(packed, nullptr);
    // Tag 62 is field 12 with wire type 2, so the three links share one length. The writer uses
    // the unpacked tag 60, but both forms must read alike.
    EXPECT_EQ(packed->pathMap, (std::vector{DungeonPath::None, DungeonPath::Up, DungeonPath::Right}));

    const auto highest = ProtobufSerializer::Deserialize<Dungeon>(Hex("60 FF 01"));
    ASSERT_NE(highest, nullptr);
    // FF 01 is 127 + 1 * 128 = 255, the largest value a byte holds.
    EXPECT_EQ(static_cast<int>(highest->pathMap.at(0)), 255);

    // Declared before the decode so that it is in place when the message is logged. 80 02 is 0 + 2
    // * 128 = 256, one too many, and the whole map is refused.
    Testing::ExpectLog expected("does not fit");
    EXPECT_EQ(ProtobufSerializer::Deserialize<Dungeon>(Hex("60 80 02")), nullptr);
}

TEST(WorkedBytesTest, EmbeddedDefinitionsOfAnotherKindFailTheDecode)
{
    // Each row is well-formed on the wire and names a real kind, but one that does not suit the
    // list or member holding it.
    struct WrongKind
    {
        const char* what;
        // The type to start decoding from, kept as a function and called when the row runs.
        // Definitions start at NamedResource, while root documents start at RootData.
        Core::Fields::TypeGetter root;
        const char* bytes;
    };
    // In the first row, field 1 of the building expects kind 161 but gets 9A 0A, which is 163, the
    // upgrade track. In the last, field 5 gets 102 without the nested 100 that a platform profile
    // carries.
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
        // Scoped to the loop body, so each row has its own expectation.
        Testing::ExpectLog expected("invalid cast");
        // One misplaced part fails the entire document; it is not skipped to return the rest.
        EXPECT_EQ(ProtobufSerializer::Deserialize(wrong.root(), Hex(wrong.bytes)), nullptr);
    }
}

} // namespace
