// The exact bytes of messages and records that the server and the stored data rely on, written
// and then read back through their roots.

#include <cctype>
#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "CoreLib/Fields/Wire.h"
#include "TypeModel/Authoring/BuildProfileDefinition.h"
#include "TypeModel/Authoring/RootData.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/RewardLevelPolicy.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Dungeons/Dungeon.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"
#include "TypeModel/Stored/PersistedRecords.h"
#include "TypeModel/Stored/StoredData.h"

namespace
{
using namespace Core::Fields;
using namespace Shared::NetMessages;
using namespace Core::Data;
using Bytes = std::vector<std::uint8_t>;
using RecordPtr = std::shared_ptr<Core::Record>;

/// Hex bytes with quoted text in between: "0A 03 'abc'".
Bytes Hex(std::string_view spec)
{
    // The example above gives five bytes: 0A 03 61 62 63. Outside quotes a byte must have two
    // digits, and a quote that is opened must be closed.
    Bytes bytes;
    for (std::size_t i = 0; i < spec.size();)
    {
        // Spaces only separate tokens here; within quotes they are copied like any other
        // character.
        if (spec[i] == ' ')
        {
            ++i;
        }
        else if (spec[i] == '\'')
        {
            // Finds the closing quote, copies what lies between the two and goes on after it.
            // There is no escape, so the text cannot contain a quote itself.
            const std::size_t end = spec.find('\'', i + 1);
            bytes.insert(bytes.end(), spec.begin() + std::ptrdiff_t(i) + 1, spec.begin() + std::ptrdiff_t(end));
            i = end + 1;
        }
        else
        {
            bytes.push_back(std::uint8_t(std::stoi(std::string(spec.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return bytes;
}

// Returns the base pointer, so every case has the same result type whatever record it builds. The
// caller names T, which lets the fill be a lambda taking auto&. Without a fill the record stays as
// its constructor made it.
template <typename T>
RecordPtr Make(std::function<void(T&)> fill = {})
{
    auto record = std::make_shared<T>();
    if (fill)
    {
        fill(*record);
    }
    return record;
}

// Field 2 with four bytes: inside, field 1 is 1 and field 2 is 15. The request cases all carry it
// although none of them sets a timestamp.
const char* const MIN_TIMESTAMP = "12 04 08 01 10 0F";

/// Field 1 of a root: the message type.
std::string Name(std::string_view type)
{
    // "Shared.NetMessages.SyncRequest" has 30 characters and gives 0A 1E and the quoted name. The
    // length is printed as one byte, which is right up to 127; a longer name would need a length
    // of two bytes.
    return fmt::format("0A {:02X} '{}'", type.size(), type);
}

// One worked example. The record is given as a function, so it is built when the test reaches the
// case and not while the table itself is initialised.
struct Case
{
    const char* what;
    std::function<RecordPtr()> make;
    std::string bytes;
};

// To read the bytes: a key is the field number times 8 plus the wire type, where 0 is a varint, 1
// eight bytes, 2 a length with content and 5 four bytes. So 08 is field 1 as a varint and 0A is
// field 1 with a length. Larger keys take several bytes, low seven bits first: AA 06 is 42 + 6 *
// 128 = 810, which is field 101 with a length. A subclass's own fields sit inside such an include,
// and those of its root follow it.
const Case CASES[] = {
    // Requests: the include first (empty or not), then the header; the minimum timestamp always.
    {"fresh ping request", [] { return Make<Core::PingRequest>(); },
     std::string("52 00 0A 10 'Core.PingRequest' ") + MIN_TIMESTAMP},
    {"finished dungeon run",
     []
     {
         // The include of 10 bytes holds the scroll as 08 05, the sequence as 10 03 10 04, the win
         // as 18 02 and the room result as 28 01. userId and gameBuildVersion belong to the
         // header, so they come after the name and the timestamp as 18 07 and 28 0C.
         return Make<ExecuteDungeonRequest>(
             [](ExecuteDungeonRequest& r)
             {
                 r.scrollId = 5;
                 // A list repeats its key for each element instead of being packed under one
                 // length.
                 r.sequence = {3, 4};
                 r.completion = ExecuteDungeonRequest::CompletionType::Win;
                 r.roomResults = {1};
                 r.userId = 7;
                 r.gameBuildVersion = 12;
             });
     },
     std::string("AA 06 0A 08 05 10 03 10 04 18 02 28 01 0A 28 'Shared.NetMessages.ExecuteDungeonRequest' ") +
         MIN_TIMESTAMP + " 18 07 28 0C"},
    {"blob ids do not travel", [] { return Make<FetchBlobDataRequest>([](auto& r) { r.blobIds = {1, 2}; }); },
     std::string("92 08 00 0A 27 'Shared.NetMessages.FetchBlobDataRequest' ") + MIN_TIMESTAMP},
    {"sync of everything",
     [] { return Make<SyncRequest>([](auto& r) { r.syncOptions = SyncRequest::SyncOptions(7); }); },
     "BA 08 02 08 07 " + Name("Shared.NetMessages.SyncRequest") + " " + MIN_TIMESTAMP},
    {"ordinary craft, negative room result",
     []
     {
         // The include is 11 in hex, 17 bytes: six for the paid target and eleven for the one
         // choice.
         return Make<CraftRequest>(
             [](auto& r)
             {
                 r.paidTarget = 2147483647;
                 // A negative 32-bit number is extended to 64 bits before it is written, so -1
                 // takes ten bytes after its key.
                 r.choices = {-1};
                 // Set but empty is not the same as unset: this writes 22 00, while requests that
                 // leave the token alone write nothing for it.
                 r.sessionToken = "";
             });
     },
     "E2 06 11 10 FF FF FF FF 07 20 FF FF FF FF FF FF FF FF FF 01 " + Name("Shared.NetMessages.CraftRequest") + " " +
         MIN_TIMESTAMP + " 22 00"},
    {"a run start at its defaults is an empty include", [] { return Make<StartDungeonRequest>(); },
     "EA 07 00 " + Name("Shared.NetMessages.StartDungeonRequest") + " " + MIN_TIMESTAMP},
    {"a guaranteed craft of the first result has no paid target",
     [] { return Make<CraftRequest>([](auto& r) { r.isPremium = true; }); },
     "E2 06 02 18 01 " + Name("Shared.NetMessages.CraftRequest") + " " + MIN_TIMESTAMP},
    {"a lost run ends with 4",
     []
     {
         // Only the completion is set, so the include holds just 18 04; the empty lists and the
         // zero scroll leave no bytes.
         return Make<ExecuteDungeonRequest>([](auto& r)
                                            { r.completion = ExecuteDungeonRequest::CompletionType::Lose; });
     },
     "AA 06 02 18 04 " + Name("Shared.NetMessages.ExecuteDungeonRequest") + " " + MIN_TIMESTAMP},
    {"a choice box keeps its choices in order",
     [] { return RecordPtr(std::make_shared<OpenChoiceBoxRequest>(2, std::vector<std::int32_t>{5, 1, 3})); },
     "DA 06 08 08 02 10 05 10 01 10 03 " + Name("Shared.NetMessages.OpenChoiceBoxRequest") + " " + MIN_TIMESTAMP},
    {"debug request tag", [] { return Make<DebugExecuteDungeonRequest>([](auto& r) { r.level = 1; }); },
     "8A EA 30 02 30 01 " + Name("Shared.NetMessages.DebugExecuteDungeonRequest") + " " + MIN_TIMESTAMP},
    // Responses.
    {"fresh ping response", [] { return Make<Core::PingResponse>(); }, "52 00 0A 11 'Core.PingResponse'"},
    {"collection times keep zeros",
     [] { return Make<BuildingCollectResponse>([](auto& r) { r.lastCollectedSeconds = {0, 5}; }); },
     "D2 06 04 08 00 08 05 " + Name("Shared.NetMessages.BuildingCollectResponse")},
    {"existing user login",
     []
     {
         // The include has four bytes: 10 01 for the account type and 30 0A for the social
         // accounts, 0A being 10. The name follows, and there is no timestamp as in a request.
         return Make<Core::LoginResponse>(
             [](auto& r)
             {
                 r.connectAccountType = Core::LoginResponse::ConnectAccountType::EXISTING_USER;
                 r.boundSocialAccounts = Core::SocialPlatform(10);
             });
     },
     "C2 02 04 10 01 30 0A " + Name("Core.LoginResponse")},
    {"server time at the epoch",
     [] { return Make<GetServerTimeResponse>([](auto& r) { r.time = Core::DateTime{Core::DateTime::EPOCH_TICKS}; }); },
     "A2 07 02 0A 00 " + Name("Shared.NetMessages.GetServerTimeResponse")},
    {"debug response tag", [] { return Make<DebugExecuteDungeonResponse>(); },
     "8A EA 30 00 " + Name("Shared.NetMessages.DebugExecuteDungeonResponse")},
    // Transfer and persisted records.
    {"entity without equipment", [] { return Make<Shared::DTO::EntityDTO>([](auto& e) { e.level = 3; }); }, "08 03"},
    {"boost map entry",
     []
     {
         // A map entry is a small message of its own: 08 05 is the key, and 12 02 introduces the
         // instance of two bytes, 08 0A, whose additive is 10.
         return Make<Core::BoostMap>(
             [](auto& m)
             {
                 m.map[5] = std::make_shared<Core::BoostMap::BoostInstance>();
                 m.map[5]->additive = 10;
             });
     },
     "0A 06 08 05 12 02 08 0A"},
    {"a boost chain of three nests its parents after its own entries",
     []
     {
         // The first eight bytes are the entry for key 1. Then 12 02 opens the parent, whose only
         // content is 12 00, its own parent with nothing in it.
         return Make<Core::BoostMap>(
             [](auto& m)
             {
                 m.map[1] = std::make_shared<Core::BoostMap::BoostInstance>();
                 m.map[1]->additive = 1;
                 m.parent = std::make_shared<Core::BoostMap>();
                 // The last map is empty but present, so it still writes 12 00; that keeps the
                 // length of the chain when it is read back.
                 m.parent->parent = std::make_shared<Core::BoostMap>();
             });
     },
     "0A 06 08 01 12 02 08 01 12 02 12 00"},
    {"a boost under id 0 has no key",
     []
     {
         // The entry has four bytes instead of six because a key of 0 is left out. The reader has
         // to take a missing key as 0, or the second encoding would differ.
         return Make<Core::BoostMap>(
             [](auto& m)
             {
                 m.map[0] = std::make_shared<Core::BoostMap::BoostInstance>();
                 m.map[0]->additive = 2;
             });
     },
     "0A 04 12 02 08 02"},
    {"a participant's zero rank fraction is left out",
     [] { return Make<Core::LeaderboardParticipant>([](auto& p) { p.points = 5; }); }, "10 05"},
    {"boost map entry without its instance", [] { return Make<Core::BoostMap>([](auto& m) { m.map[5] = nullptr; }); },
     "0A 02 08 05"},
    {"cached user without a profile",
     [] { return Make<Core::InternalUserManagerStorageData>([](auto& u) { u.users[7] = nullptr; }); }, "0A 02 08 07"},
    {"null equipment skipped",
     []
     {
         // Each empty entity gives 1A 00, and the null between them gives nothing. The list
         // therefore comes back with two items, and the position of the last one changes.
         return Make<Shared::DTO::EntityDTO>(
             [](auto& e)
             {
                 e.equipped = {std::make_shared<Shared::DTO::EntityDTO>(), nullptr,
                               std::make_shared<Shared::DTO::EntityDTO>()};
             });
     },
     "1A 00 1A 00"},
    {"inventory row with empty data",
     [] { return Make<Core::Storage::InventoryInstance>([](auto& r) { r.data.emplace(); }); }, "3A 00"},
    {"participant skips zero fraction and false", [] { return Make<Core::LeaderboardParticipant>(); }, ""},
    {"empty dungeon session", [] { return Make<Core::Storage::QuarrinDungeonSession>(); }, "52 00"},
    {"negative tile result",
     [] { return Make<Core::Storage::QuarrinDungeonSession>([](auto& s) { s.cachedTileResults = {-1}; }); },
     "52 0B 10 FF FF FF FF FF FF FF FF FF 01"},
    {"PvP state never filled", [] { return Make<Core::InternalPVPManagerStorageData>(); }, MIN_TIMESTAMP},
    {"user under id 0",
     []
     {
         // The key 0 is dropped, but the user is present and is written as 12 00. In the cached
         // user without a profile it is the other way round: the key is there and the value is
         // missing.
         return Make<Core::InternalUserManagerStorageData>([](auto& d)
                                                           { d.users[0] = std::make_shared<Shared::DTO::UserDTO>(); });
     },
     "0A 02 12 00"},
    {"largest seed", [] { return Make<Quarrin::Simulation::QuarrinCombatDTO>([](auto& c) { c.seed = 4294967295u; }); },
     "18 FF FF FF FF 0F"},
    {"integer draw log",
     []
     {
         return Make<Core::DebugRandomLog>(
             [](auto& l)
             {
                 l.numberType = "Integer";
                 // Written as a double: 19 is field 3 in eight bytes, lowest byte first, ending in
                 // 59 40 for 100.
                 l.endRange = 100;
             });
     },
     "0A 07 'Integer' 19 00 00 00 00 00 00 59 40"},
    // Stored data through its root.
    {"worn by entity 0", [] { return Make<Core::Storage::EntityStoredData>([](auto& d) { d.equippedBy = 0; }); },
     "C2 3E 02 20 00"},
    {"collection times in order",
     [] { return Make<Core::Storage::BuildingStoredData>([](auto& d) { d.lastCollectSeconds = {0, 5, 0}; }); },
     "CA 3E 06 08 00 08 05 08 00"},
    {"leaderboard objective", [] { return Make<Core::Storage::ObjectiveStoredData>([](auto& d) { d.managerId = 7; }); },
     "DA 3E 02 08 07"},
    {"choice box without multiplier", [] { return Make<Core::Storage::ChoiceBoxStoredData>(); }, "E2 3E 00"},
    // Definitions through their root.
    {"rule named gold",
     []
     {
         // The rule sets nothing of its own, so its include is empty, yet it must be there to name
         // the class. Name, tags and id belong to the root and follow in field order, whatever the
         // order of assignment here.
         return Make<Core::Data::RuleDefinition>(
             [](auto& r)
             {
                 r.name = "gold";
                 r.tags = {"a"};
                 r.id = 5;
             });
     },
     "AA 06 00 0A 04 'gold' 1A 01 'a' 28 05"},
    {"tuning lookup nested three deep",
     [] { return Make<Core::Data::GlobalData>([](auto& g) { g.valueLookup[1][2][3] = 4; }); },
     "F2 06 0E 12 0C 08 01 12 08 08 02 12 04 08 03 10 04"},
    {"major reward policy under its include",
     []
     {
         // The include of 14 bytes holds field 8, an entry of 12 bytes: 08 05 is the key, and 12
         // 08 opens the policy.
         return Make<Core::Data::GlobalData>(
             [](auto& g)
             {
                 // The map's value is itself a class under a base, so it starts with its own empty
                 // include, B2 07 00. levelModifier comes after that, which shows that it belongs
                 // to the base.
                 auto policy = std::make_shared<Core::Data::RewardLevelMajorPolicy>();
                 policy->levelModifier = "Add";
                 g.rewardPolicyByMajorId[5] = policy;
             });
     },
     "F2 06 0E 42 0C 08 05 12 08 B2 07 00 0A 03 'Add'"},
    // Definitions and dungeon maps: their kinds travel under the definition root (a dungeon map under its own).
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
         // Three items of five bytes each make up the 15 bytes, 0F. Each collection is 0A 03 and
         // each upgrade 12 03.
         return Make<BuildingDefinition>(
             [](BuildingDefinition& b)
             {
                 // The items are definitions themselves, so each begins with its own include, 8A
                 // 0A 00 for a collection and 9A 0A 00 for an upgrade, even when it is empty.
                 b.collections = {std::make_shared<BuildingCollectionDefinition>(),
                                  std::make_shared<BuildingCollectionDefinition>()};
                 b.upgrades = {std::make_shared<BuildingUpgradeDefinition>()};
             });
     },
     "82 0A 0F 0A 03 8A 0A 00 0A 03 8A 0A 00 12 03 9A 0A 00"},
    {"a map with an empty but present tile map, a room at tile 0 and a link per tile",
     []
     {
         // The pieces in order: the tile type, width 3, height 1, the tile map, the room entry, 50
         // 01, and three links. The 18 01 within the room and the 50 01 after it are not set here;
         // they come from members left as constructed.
         return Make<Dungeon>(
             [](Dungeon& d)
             {
                 // The tile type is a message of 8 bytes: its name of four letters and its bit as
                 // 10 08.
                 d.tileTypes = {TileType("Room", 8)};
                 d.width = 3;
                 d.height = 1;
                 // The emplaced map holds no bytes but is present, which gives 22 00.
                 d.map.emplace();
                 SavedRoomInstance room;
                 room.definitionName = "R";
                 // Key 0 is left out, so the entry of seven bytes starts directly with the room,
                 // 12 05.
                 d.dungeonRoomsByIndex.emplace(0, std::make_shared<decltype(room)>(room));
                 // A zero element of a list is still written: None gives 60 00, and without it the
                 // links would shift by one tile.
                 d.pathMap = {DungeonPath::None, DungeonPath::Up, DungeonPath::Right};
             });
     },
     "0A 08 0A 04 52 6F 6F 6D 10 08 10 03 18 01 22 00 42 07 12 05 0A 01 52 18 01 50 01 60 00 60 01 60 02"},
    {"a dungeon's optional members hold zero, false and a value outside the enumeration",
     []
     {
         // Optional members are written whenever they hold a value, so 0 and false appear as 60 00
         // and 68 00. That is how a reader can tell them from members that were never set.
         return Make<DungeonDefinition>(
             [](DungeonDefinition& d)
             {
                 // 7 is no named enumerator; the number travels as it is and is not checked
                 // against the list.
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
         // Ten bytes: 40 00 is the zero frame rate, 6D with four bytes is 1.5, and 88 01 00 is
         // false under field 17, whose key needs two bytes.
         return Make<DeviceScalerDataDefinition>(
             [](DeviceScalerDataDefinition& d)
             {
                 d.targetFPS = 0;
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
         // Two includes are nested here, B2 06 for the profile level and an empty A2 06 for the
         // platform kind, followed by the name from the root.
         return Make<AndroidBuildProfileDefinition>(
             [](AndroidBuildProfileDefinition& p)
             {
                 p.name = "a";
                 // keystorePass and companyName are filled in so that the expected bytes show them
                 // missing: neither is written, and neither comes back when the record is read.
                 p.keystorePass = "secret";
                 p.companyName = "Company";
             });
     },
     "B2 06 03 A2 06 00 0A 01 61"},
    {"an empty root document is no bytes at all", [] { return Make<RootData>([](RootData&) {}); }, ""},
    {"a root document writes its lists in number order, a nameless file as an empty message",
     []
     {
         // The dungeon is added first, but the file has field 1 and the dungeons field 50, so 0A
         // 00 comes before 92 03.
         return Make<RootData>(
             [](RootData& r)
             {
                 r.dungeons.push_back(std::make_shared<DungeonDefinition>());
                 // This element is a value and not a pointer, so it cannot be null; with nothing
                 // set it is an empty message.
                 r.files.emplace_back();
             });
     },
     "0A 00 92 03 03 A2 1F 00"},
    {"a platform profile in the list of all profiles",
     []
     {
         // 22 06 is the list item, and inside it are the same two includes as for the profile
         // written alone, so the list, which can hold any profile kind, gets this class back.
         return Make<RootData>([](RootData& r)
                               { r.buildProfiles.push_back(std::make_shared<AndroidBuildProfileDefinition>()); });
     },
     "22 06 B2 06 03 A2 06 00"},
};

// Runs every case in both directions: the encoder must give the listed bytes, and reading them
// must give the same class, which must encode to those bytes again.
TEST(WorkedBytesTest, EncodedExactlyAndDecodedBack)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        const RecordPtr record = c.make();
        const Bytes expected = Hex(c.bytes);
        const Bytes bytes = Wire::Encode(*record);
        EXPECT_EQ(bytes, expected);

        // Decoding starts from the root, as a receiver would that does not yet know the class; the
        // include in the bytes has to pick it.
        const RecordPtr back = Wire::Decode(Wire::RootOf(record->Type()), bytes);
        ASSERT_TRUE(back);
        // Checked apart from the bytes, since an object of the wrong class is easier to see here
        // than in a byte difference.
        EXPECT_EQ(&back->Type(), &record->Type());
        EXPECT_EQ(Wire::Encode(*back), expected);
    }
}

// Decodes from the root of T and casts the result. It gives null if the bytes make an object of
// another class, so callers compare with null or assert before they use it.
template <typename T>
std::shared_ptr<T> Read(std::string_view hex)
{
    return std::dynamic_pointer_cast<T>(Wire::Decode(Wire::RootOf(T::StaticType()), Hex(hex)));
}

TEST(WorkedBytesTest, RootReadersCarryTheHeaderOver)
{
    // Header before the include: the plain root's name is carried into the reply.
    auto carried = Read<SyncResponse>("28 03 F2 07 00");
    // F2 07 is field 126, the include of a sync reply; 28 03 before it is header field 5, the
    // required data version, which must outlast the change from root object to subtype.
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->messageType, "Core.BaseResponseMessage");
    EXPECT_EQ(carried->requiredGameDataVersion, 3);
    // Include first, no name: the class's own name stays.
    EXPECT_EQ(Read<SyncResponse>("F2 07 00")->messageType, "Shared.NetMessages.SyncResponse");
    // A name after the include is the one sent.
    EXPECT_EQ(Read<SyncResponse>("F2 07 00 0A 01 'X'")->messageType, "X");
    // An unknown include is skipped; no include is the root itself.
    EXPECT_EQ(&Wire::Decode(Core::BaseResponseMessage::StaticType(), Hex("EA 07 00 20 03"))->Type(),
              &Core::BaseResponseMessage::StaticType());
    EXPECT_EQ(Read<Core::BaseRequestMessage>("")->messageType, "Core.BaseRequestMessage");
    // A second include of another kind is refused.
    EXPECT_THROW(Wire::Decode(Core::BaseResponseMessage::StaticType(), Hex("A2 01 00 F2 01 00")), WireError);
    // A session with its own field first becomes the subtype with that field.
    auto session = Read<Core::Storage::QuarrinDungeonSession>("08 09 52 02 08 04");
    // 08 09 comes first and belongs to the base. Then 52 02 opens the include, in which 08 04 is
    // field 1 of the subtype. The same number 1 thus means another member at each level.
    ASSERT_TRUE(session);
    EXPECT_EQ(session->itemCreatedFromID, 9);
    EXPECT_EQ(session->tilesEntered, std::vector<std::int32_t>({4}));
    // Without the include nothing names the subtype, so the decoded object is not one and the cast
    // gives null.
    EXPECT_EQ(Read<Core::Storage::QuarrinDungeonSession>("08 09"), nullptr);
}

TEST(WorkedBytesTest, MembersTheReaderLeavesAsTheConstructorMadeThem)
{
    // The sync members of a dungeon reply do not travel.
    auto executed = Read<ExecuteDungeonResponse>("FA 07 08 0A 00 12 00 1A 00 22 00 0A 02 08 01");
    // The include carries fields 1 to 4, each empty. They are read past without an error, and the
    // two members checked below stay as constructed.
    ASSERT_TRUE(executed);
    EXPECT_EQ(executed->userDTO, nullptr);
    EXPECT_TRUE(executed->inventoryItems.empty());
    // Constructors that make members: the reader fills them, or leaves them.
    EXPECT_NE(Read<LoadTutorialProgressResponse>("C2 07 00")->tutorialProgressDTO, nullptr);
    // Both includes are empty, so this object can come only from the constructor.
    EXPECT_NE(Read<SaveTutorialProgressRequest>("8A 08 00")->tutorialProgressDTO, nullptr);
    const auto now = Read<GetServerTimeResponse>("A2 07 00")->time;
    // The time field is missing, so the constructor's value stays. It cannot be known exactly; a
    // bound of 18,250 days past the epoch is enough to tell it from a time reset to the epoch.
    EXPECT_GT(now.ticks, Core::DateTime::EPOCH_TICKS + 50 * 365 * Core::DateTime::TICKS_PER_DAY);
    // Lists come packed as well.
    EXPECT_EQ(Read<BuildingCollectResponse>("D2 06 04 0A 02 00 05")->lastCollectedSeconds,
              std::vector<std::int64_t>({0, 5}));
    // Requests nested in a collection come back as their own classes.
    Core::RequestCollectionRequest collection;
    // Two different classes go in as plain requests, so each must write its own include inside the
    // collection to come back as itself.
    collection.requests = {std::make_shared<Core::PingRequest>(), std::make_shared<SyncRequest>()};
    auto back = std::dynamic_pointer_cast<Core::RequestCollectionRequest>(
        Wire::Decode(Core::BaseRequestMessage::StaticType(), Wire::Encode(collection)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->requests.size(), 2u);
    // The second item is checked because it is not of the same class as the first, so a reader
    // that used one class for the whole list would fail.
    EXPECT_EQ(&back->requests[1]->Type(), &SyncRequest::StaticType());
    // The debug session can fill only a session it is given, and no session member carries it.
    EXPECT_THROW(Wire::Decode(Core::Storage::DebugDungeonSession::StaticType(), Bytes{}), WireError);
    // Encoding is allowed where decoding is refused: a fresh debug session gives no bytes and does
    // not throw.
    EXPECT_TRUE(Wire::Encode(Core::Storage::DebugDungeonSession()).empty());
}

} // namespace
