/*
 * Runs the content compiler over real folders and reads back what it wrote. One test compiles the
 * shipped content twice, compares the packs byte by byte, then loads the first through GameData to
 * check chosen definitions and the ids of nested ones. Another compiles the samples with and
 * without a colour table. The last breaks one sample file at a time and expects a telling error, a
 * log line and an unchanged file from the earlier pack. Samples are copied into the test's own
 * folder before they are changed, so the originals stay as they are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include "Authoring/ContentCompiler.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Data/GameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Localisation/TextData.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace Core::Data
{
namespace
{
namespace fs = std::filesystem;

const fs::path CONTENT = QUARRIN_CONTENT_DIR;
// A small content folder with one sample row of every sheet, kept beside the tests so that broken variants of
// it do not follow the shipped game's content.
const fs::path SAMPLES = QUARRIN_SAMPLES_DIR;

// Reads in binary, so that comparisons are of the exact bytes. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Replaces the whole file and makes its folders when they are missing, as for the art folder. The
// temporary stream closes before the function returns, so a compile that follows sees all of the
// text.
void WriteAll(const fs::path& path, std::string_view text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// Every named definition held anywhere inside `record`, with the path that leads to it.
void CollectNested(Core::Record& record, const std::string& path,
                   std::vector<std::pair<std::string, const NamedResource*>>& found)
{
    using Core::Fields::StorageKind;
    // Declared before it is assigned because the lambda calls itself for the contents of
    // optionals, lists and maps. The two work in turns: CollectNested goes through a record's
    // fields, walk through the storage of one field, calling CollectNested again at each record it
    // meets. Nothing notes what was visited, so the definitions must not hold each other in a
    // circle, and one held in two places is listed twice.
    std::function<void(const Core::Fields::StorageType&, void*, const std::string&)> walk;
    walk = [&](const Core::Fields::StorageType& type, void* storage, const std::string& at)
    {
        switch (type.kind)
        {
        case StorageKind::Record:
            // A record held by value is searched but not listed itself; only shared records are
            // candidates.
            CollectNested(*type.ops->record(storage), at, found);
            break;
        case StorageKind::Shared:
            if (type.ops->has(storage))
            {
                const std::shared_ptr<Core::Record> held = type.ops->getShared(storage);
                // The cast leaves out records that are no named resource. The raw pointer outlives
                // held because the field still owns the definition, so the list is good only while
                // the root record lives.
                if (const auto* named = dynamic_cast<const NamedResource*>(held.get()); named != nullptr)
                {
                    found.emplace_back(at, named);
                }
                // Done for records of other kinds too, since a named definition may sit further
                // down.
                CollectNested(*held, at, found);
            }
            break;
        case StorageKind::Optional:
            if (type.ops->has(storage))
            {
                walk(*type.element, type.ops->get(storage), at);
            }
            break;
        case StorageKind::List:
        case StorageKind::Map:
            for (std::size_t i = 0; i < type.ops->size(storage); ++i)
            {
                // Elements share the field's path without their position, so a failure names the
                // field but not the index.
                walk(*type.element, type.ops->at(storage, i), at);
            }
            break;
        default:
            break;
        }
    };
    // The type's own table is followed by those of its bases, so that inherited fields are
    // searched as well.
    for (const Core::Fields::TypeInfo* type = &record.Type(); type != nullptr; type = type->Base())
    {
        for (const Core::Fields::FieldInfo& field : type->fields)
        {
            walk(*field.type, field.address(record), path + "." + std::string(field.name));
        }
    }
}

// Gives each test an empty folder under the system's temporary one. The process id and the test's
// name keep tests in parallel processes apart; copied sources and packs all go below it.
class ContentCompilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root =
            fs::temp_directory_path() / ("quarrin-content-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run with the same process id may have left, so that no old
        // pack is taken for a new one.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_F(ContentCompilerTest, TheShippedContentCompilesToTheSameBytesAndLoadsCleanly)
{
    // Two runs of one compiler into separate folders must give equal bytes, so the output may not
    // depend on the clock, on memory addresses or on state left by the first run.
    const ContentCompiler compiler(CONTENT);
    const auto first = compiler.Run(m_root / "a");
    ASSERT_TRUE(first.succeeded) << (first.errors.empty() ? "" : first.errors.front());
    ASSERT_TRUE(compiler.Run(m_root / "b").succeeded);
    for (const auto& file : first.files)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadAll(m_root / "a" / file), ReadAll(m_root / "b" / file));
    }

    // GameData gets only the files of definitions here. The Text_ files, LanguageData, the dungeon
    // manifest and everything under Levels share the extension but are left out; the French texts
    // are loaded on their own further down.
    std::vector<std::string> dataFiles;
    for (const auto& file : first.files)
    {
        if (fs::path(file).extension() == ".bytes" && file.rfind("Text_", 0) != 0 && file != "LanguageData.bytes" &&
            file != "DungeonManifest.bytes" && file.rfind("Levels/", 0) != 0)
        {
            dataFiles.push_back((m_root / "a" / file).string());
        }
    }
    GameData data({}, dataFiles);
    data.LoadFromAllProtoFiles().Get();
    ASSERT_NE(data.GetGlobalTuning(), nullptr);
    EXPECT_EQ(data.GetGlobalTuning()->globalVariables.at("CombatTurnSpeedTarget"), "1000");
    // Found by the id computed from the name, whereas the lookups below go by the name itself, so
    // both ways in are tried. The cast gives null for a definition of another type, so the null
    // check covers a wrong type as well as a missing one.
    const auto hollow = std::dynamic_pointer_cast<const DungeonDefinition>(
        data.FindById(DungeonDefinition::StaticType(), Core::GetID("MossyHollow")));
    ASSERT_NE(hollow, nullptr);
    EXPECT_EQ(hollow->visibleRadius, 3);
    EXPECT_NE(data.FindByName(ConditionData::StaticType(), "monsterHutUnlockedScreen"), nullptr);

    const auto objective = std::dynamic_pointer_cast<const ObjectiveDefinition>(
        data.FindByName(ObjectiveDefinition::StaticType(), "BuildHut"));
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->targetScaleType.str(), "Linear");
    // Upgrades count by their track, so the first quest names the hut's track.
    EXPECT_EQ(objective->subType, Core::GetID("MonsterHutCombineLevel"));
    const auto calendar =
        std::dynamic_pointer_cast<const CalendarData>(data.FindByName(CalendarData::StaticType(), "Weekly"));
    ASSERT_NE(calendar, nullptr);
    // Midnight UTC on 5 January 2026.
    EXPECT_EQ(calendar->StartTimeMillisecondsEpochUTC, 1767571200000);
    // Six days and 23 hours are 518400 + 82800 = 601200 seconds, or 601200000 milliseconds. The
    // suffix keeps the product 64 bits wide.
    EXPECT_EQ(calendar->DurationMilliseconds, (6 * 86400 + 23 * 3600) * 1000LL);
    EXPECT_EQ(calendar->RepeatNumber, 2147483647);

    // A definition written inside another carries the id of its name, whether a sheet or a document made it.
    std::vector<std::pair<std::string, const NamedResource*>> nested;
    for (const auto& definition : data.GetAll())
    {
        // The walk takes a record that is not const because it asks the field table for addresses;
        // it only reads through them, hence the cast.
        CollectNested(const_cast<NamedResource&>(*definition), definition->name.str(), nested);
    }
    // Without a nested definition the loop below would pass with nothing checked.
    ASSERT_FALSE(nested.empty());
    for (const auto& [path, definition] : nested)
    {
        // A definition written inside another may have no name, and then there is nothing to
        // compute an id from.
        if (!definition->name.empty())
        {
            EXPECT_EQ(definition->id, Core::GetID(definition->name.str())) << path << " " << definition->name.str();
        }
    }

    // Each language's text file carries its texts and its own entry.
    GameData french({}, {(m_root / "a" / "Text_FR.bytes").string()});
    french.LoadFromAllProtoFiles().Get();
    const auto intro =
        std::dynamic_pointer_cast<const TextData>(french.FindByName(TextData::StaticType(), "MonsterHutIntro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->Text.str(), "Ils mordent.\nDoucement.");
}

TEST_F(ContentCompilerTest, TextsCarryTheColoursTheirCodesNameWhenTheContentHasAColourTable)
{
    const fs::path source = m_root / "source";
    fs::copy(SAMPLES, source, fs::copy_options::recursive);
    WriteAll(source / "Data/TSV/Localisation/Text_Localization.tsv",
             "Text_ID\tEN\tFR\nGoldWord\t[color={Gold}]gold[-], {Nope}\t[color={Gold}]or[-]\n");
    // With the table, Gold's 1, 0.5 and 0 become FF, 80 and 00: 0.5 * 255 = 127.5, rounded up to
    // 128. The second Gold row, which also lacks the last column, does not replace the first, and
    // {Nope} stays as written because no colour has that name. With no table the codes are left
    // alone and the compile still succeeds.
    const struct
    {
        const char* what;
        // Null means that the content has no colour table at all.
        const char* colours;
        const char* english;
    } CASES[] = {
        {"with a table", "# id, red, green, blue\nGold\t1\t0.5\t0\t1\nGold\t0\t0\t0\n", "[FF8000]gold[-], {Nope}"},
        {"without one", nullptr, "[color={Gold}]gold[-], {Nope}"},
    };
    for (const auto& [what, colours, english] : CASES)
    {
        SCOPED_TRACE(what);
        // Starts each case without an art folder, so the second one does not see the table of the
        // first.
        fs::remove_all(source / "art");
        if (colours != nullptr)
        {
            WriteAll(source / "art" / "colours.tsv", colours);
        }
        const fs::path pack = m_root / "pack";
        // Both cases write to one pack folder, so the second compile has to replace the text file
        // of the first.
        const auto result = ContentCompiler(source).Run(pack);
        ASSERT_TRUE(result.succeeded) << (result.errors.empty() ? "" : result.errors.front());
        GameData texts({}, {(pack / "Text_EN.bytes").string()});
        texts.LoadFromAllProtoFiles().Get();
        const auto text =
            std::dynamic_pointer_cast<const TextData>(texts.FindByName(TextData::StaticType(), "GoldWord"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text.str(), english);
    }
}

// Some faults lie in one cell; others show only when sheets and documents are put together. When A
// copies from B and B from A, the cycle is expected to be reported for B. An entity X whose
// equipment copies X would unfold without end, so it is refused. HutHarvest and Hatchery name each
// other as children, and the log shows the way round. The Pit map claims 3 by 1 tiles but brings
// only two, and EmberBox counts as defined twice when a sheet and a document both hold it.
TEST_F(ContentCompilerTest, BrokenSourcesNameTheirPlaceAndLeaveThePreviousPackWhole)
{
    // One way to break the samples and the signs it must leave. Just one file differs from a set
    // that has compiled, so the failure can be put down to that file.
    struct Case
    {
        const char* what;
        // Relative to the content folder. Writing a file that the samples do not have adds it.
        const char* file;
        // The whole new content of the file, header included; null deletes the file instead.
        const char* text;
        // A part of the joined errors. It is looked for in the log as well when alsoLogged is
        // null.
        const char* message;
        // The text expected in the log where its wording differs from that of the error.
        const char* alsoLogged = nullptr;
        /// Whether `alsoLogged` is the whole text of a logged line rather than a part of it.
        bool exact = false;
    };
    // Each text replaces one file only, so the other sample files supply what its rows refer to:
    // the case without store levels still knows PortalShop from elsewhere. Rows are counted with
    // the header as 1, so the x under Difference, in the first data row, is reported at row 2. A
    // line is measured against the columns that are needed: Gold and 5 make two cells where Boosts
    // is the third. Where definitions come from a group of sheets, the message names the whole
    // group, as for the obtainable Gift.
    const Case CASES[] = {
        {"a float that is no number", "Data/TSV/Global/Global_Difficulty.tsv",
         "Name\tDifference\tMultiplier\tExperience\tExperienceBoosts\nEasy\tx\t1\t1\t\n",
         "failed to be parsed as Float!(@file:[Global_Difficulty.tsv]contents:[x]SpreadSheetCell:[row : 2 of : "
         "Difference])"},
        {"an integer that is no number", "Data/TSV/Global/PlayerVariables.tsv",
         "Variable\tValue\tBoosts\nGold\tlots\t\n", "failed to be parsed as LONG! value = lots"},
        {"a line shorter than its header", "Data/TSV/Global/PlayerVariables.tsv", "Variable\tValue\tBoosts\nGold\t5\n",
         "PlayerVariables.tsv: line 2 has 2 cells, and column \"Boosts\" needs 3", "Error occured at 2,1"},
        {"an unknown boost group", "Data/TSV/Global/PlayerVariables.tsv", "Variable\tValue\tBoosts\nGold\t5\tNope\n",
         "expected a boost group of BoostGroup.tsv (@file:[PlayerVariables.tsv]contents:[Nope]"},
        {"a duplicate text id", "Data/TSV/Localisation/Text_Localization.tsv", "Text_ID\tEN\tFR\nA\ta\ta\nA\tb\tb\n",
         "Duplicate Key Are Not Allowed! [A]", "Duplicate Key found! [A] please adjust.", true},
        {"a language without its text column", "Data/TSV/Localisation/Text_Localization.tsv", "Text_ID\tEN\nA\ta\n",
         "Text_Localization.tsv: expected a column headed FR"},
        {"success data for no condition", "Data/TSV/Global/Conditions_SuccessData.tsv",
         "Name\tSucceedOnAny\nGhost\ttrue\n",
         "Condition JSON Data had bad data, please see above error logs and correct",
         "Conditions_SuccessData is defined but not used: [Ghost]", true},
        {"a date without its zone", "Data/TSV/Progression/Calendars.tsv",
         "Name\tStartDateTime\tDuration\tRepeatNumber\tRepeatCooldownDuration\nWeekly\t2026-01-05 00:00\t1d\t\t1h\n",
         "expected a date and time with its zone"},
        {"a duration with a number that lacks its unit", "Data/TSV/Progression/Calendars.tsv",
         "Name\tStartDateTime\tDuration\tRepeatNumber\tRepeatCooldownDuration\nWeekly\t2026-01-05 00:00Z\t30 "
         "2h\t\t1h\n",
         "misMatch in Parsing Time to Seconds, amounts != conversion values !!!(@file:[Calendars.tsv]"},
        {"an objective of an unknown condition", "Data/TSV/Progression/Objectives.tsv",
         "Name\tCondition\tType\tSubType\tTargetNumber\nBuildHut\tNoSuch\tBuildingLevel\t\t1\n",
         "Objective [BuildHut] has a condition that doesn't exist: [NoSuch]"},
        {"a quest reward list that does not exist", "Data/TSV/Progression/Quests.tsv",
         "Name\tObjective\tReward\tFollowUpQuest\tScaleRewards\nFirstHut\tBuildHut\tNothing\t\tfalse\n",
         "Asked for a Cell that didn't exist in file: [Global_Obtainables.tsv] name: [Nothing], column: [Name]"},
        {"a missing sheet", "Data/TSV/Global/GlobalVariables.tsv", nullptr,
         "GlobalVariables.tsv: the sheet is missing"},
        {"a copy of nothing", "Data/XML/Dungeons.xml",
         "<root><dungeons><dungeon name=\"A\" copyFrom=\"Nowhere\"/></dungeons></root>",
         "Dungeons.xml: DungeonDefinition \"A\" copies from \"Nowhere\""},
        {"a copy of itself", "Data/XML/Dungeons.xml",
         "<root><dungeons><dungeon name=\"A\" copyFrom=\"A\"/></dungeons></root>",
         "DungeonDefinition \"A\" copies from itself"},
        {"a copy cycle", "Data/XML/Dungeons.xml",
         "<root><dungeons><dungeon name=\"A\" copyFrom=\"B\"/><dungeon name=\"B\" copyFrom=\"A\"/></dungeons></root>",
         "DungeonDefinition \"B\" is part of a copyFrom cycle"},
        {"a copy of nothing inside a definition", "Data/XML/Dungeons.xml",
         "<root><dungeons><dungeon name=\"A\"><entity copyFrom=\"Nobody\"/></dungeon></dungeons></root>",
         "Dungeons.xml: DungeonDefinition \"A\": the EntityDefinition inside it copies from \"Nobody\""},
        {"a definition holding a copy of itself", "Data/XML/Dungeons.xml",
         "<root><entities><entity name=\"X\"><levelBonuses><bonus><equipEntity "
         "copyFrom=\"X\"/></bonus></levelBonuses></entity></entities></root>",
         "EntityDefinition \"X\": the EntityDefinition copying from \"X\" holds a copy of itself"},
        {"a pre-made map with a room of no definition", "Levels/Pit.xml",
         "<Dungeon width=\"2\" height=\"1\" entranceTileMask=\"1\" exitTileMask=\"2\"><map>AQI=</map>"
         "<dungeonRoomsByIndex><room key=\"1\" definitionName=\"Nowhere\"/></dungeonRoomsByIndex>"
         "<pathMap><link>2</link><link>8</link></pathMap></Dungeon>",
         "Pit.xml: the room on tile 1 is \"Nowhere\"; expected the name of a room"},
        {"a pre-made map of another size than its tiles", "Levels/Pit.xml",
         "<Dungeon width=\"3\" height=\"1\"><map>AQI=</map><pathMap><link>2</link><link>8</link></pathMap></Dungeon>",
         "Pit.xml: the map is 3 by 1 tiles but holds 2 tiles and 2 links; expected a map a walk can use"},
        {"a malformed document", "Data/XML/Dungeons.xml", "<root>\n<dungeons>\n<dungeon name=\"A\">\n</root>",
         "Dungeons.xml"},
        {"a listed document that is missing", "Data/XML/files.xml",
         "<root><files><file name=\"Rooms.xml\"/></files></root>", "Rooms.xml: the document is missing"},
        {"a boost listed twice in its group", "Data/TSV/Global/BoostGroup.tsv", "Name\tBoost\nG\tB\nG\tB\n",
         "Boosts Groups contain duplicate data!", "Duplicate Boost Data found, Reference: G, Boost: B", true},
        {"an entity of a level table that does not exist", "Data/TSV/Entities/Entity.tsv",
         "Name\tDefaultStats\tLevelModifier\tLevelModifierBoosts\tSlotSize\tSlotSizeBoosts\tAesthetic\tLevelData\n"
         "Emberling\t\t0\t\t1\t\t\tNope\n",
         "Entity [Emberling] references a LevelData that doesn't exist: [Nope]"},
        {"a slot of an unknown condition", "Data/TSV/Entities/Entity_EquipSlots.tsv",
         "Name\tSlot\tCondition\tLimit\tLimitBoosts\nEmberling\tRune\tNope\t1\t\n",
         "Slot [Rune] on [Emberling] has a condition that doesn't exist: [Nope]; expected a name of Conditions.tsv "
         "(@file:[Entity_EquipSlots.tsv]contents:[Nope]SpreadSheetCell:[row : 2 of : Condition])"},
        {"a tree item that names nothing", "Data/TSV/Rewards/Probability_Items.tsv",
         "Name\tType\tTypeItemReference\tValue\tValueBoosts\nCoinPile\tObtainables\tNope\t1\t\n"
         "Ember\tEntity\tEmberling\t1\t\n",
         "Probability.json had Data Errors",
         "Bad Probability Item Reference! Item Reference: [CoinPile], type: [Obtainables], bad reference: [Nope]",
         true},
        {"a tree that contains itself", "Data/TSV/Rewards/Probability_Trees.tsv",
         "Name\tChild\tCount\tCountBoosts\tWeight\tWeightBoosts\tDuplicates\tCondition\n"
         "HutHarvest\tHatchery\t1\t\t1\t\ttrue\t\nHatchery\tHutHarvest\t1\t\t1\t\ttrue\t\n",
         "Probability.json had Data Errors", "HutHarvest -> Hatchery"},
        {"a building of an unknown tree", "Data/TSV/Economy/Buildings.tsv",
         "Name\tAesthetic\tCollectAesthetic\tCollectCondition\tCollectCooldown\tCooldownBoosts\tCollectLimit"
         "\tLimitBoosts\tCollectObtainables\tCollectTree\tCollectAdCost\tCollectAdObtainables\tCollectLevel"
         "\tCollectLevelBoosts\nMonsterHut\t\t\t\t30m\t\t3\t\t\tNope\t\t\t1\t\n",
         "Building [MonsterHut] has a probability tree that doesn't exist: [Nope]"},
        {"an upgrade boost applied to nothing", "Data/TSV/Economy/Buildings_Upgrades.tsv",
         "Name\tBuilding\tCondition\tLevel\tCost\tCostPremium\tBoostApplication\tBoostName\tBoostAdd\tBoostPercent"
         "\tBoostReduce\nHutUpgrade\tMonsterHut\t\t1\t\t\tPlayer\tHutLevel\t1\t0\t0\n",
         "Bad building upgrade data: MonsterHut:HutUpgrade"},
        {"a store without levels", "Data/TSV/Economy/Stores_Progression.tsv",
         "storeReference\tlevel\texperienceRequired\tBoostName\tBoostAdd\tBoostPercent\tBoostReduce\n",
         "the store PortalShop has no levels"},
        {"stock of an unknown condition", "Data/TSV/Economy/Stores_StaticInventory.tsv",
         "storeReference\tobtainableReference\tcostReference\tpremiumCost\tcondition\texperience\texperienceBoosts\n"
         "PortalShop\tStarterPurse\tStarterPurse\tStarterPurse\tNope\t1\t\n",
         "StoreGeneric.json had Data Errors",
         "StoreGeneric_StaticInventory [PortalShop] Error. Invalid <b>Condition</b>"},
        {"stock without a price", "Data/TSV/Economy/Stores_StaticInventory.tsv",
         "storeReference\tobtainableReference\tcostReference\tpremiumCost\tcondition\texperience\texperienceBoosts\n"
         "PortalShop\tStarterPurse\t\tStarterPurse\t\t1\t\n",
         "expected the name of a list of obtainables (@file:[Stores_StaticInventory.tsv]"},
        {"a recipe of an unknown condition", "Data/TSV/Economy/Crafting.tsv",
         "Recipe\tCondition\tWeight\tWeightBoosts\tResultType\tResultSubType\tGuaranteeCost\tGuaranteePremiumCost"
         "\tAmountType\tAmountLimit\tAmountLimitBoosts\nMergeEmber\tNope\t1\t\tEntity\tEmberling\t\t\tTotal\t\t\n",
         "Crafting recipe [MergeEmber] has a condition that doesn't exist: [Nope]"},
        {"a choice box without a tree", "Data/TSV/Economy/ChoiceBoxes.tsv",
         "Name\tProbability\tNumChoices\tNumChoicesBoosts\nEmberBox\t\t1\t\n",
         "ChoiceBox [EmberBox] has a probability tree that doesn't exist: []"},
        {"a quest of an unknown objective", "Data/TSV/Progression/Quests.tsv",
         "Name\tObjective\tReward\tFollowUpQuest\tScaleRewards\nFirstHut\tNope\tStarterPurse\t\tfalse\n",
         "QuestDefinition \"FirstHut\": its objective names ObjectiveDefinition \"Nope\", which does not exist"},
        {"a follow-up quest that does not exist", "Data/TSV/Progression/Quests.tsv",
         "Name\tObjective\tReward\tFollowUpQuest\tScaleRewards\nFirstHut\tBuildHut\tStarterPurse\tNope\tfalse\n",
         "QuestDefinition \"FirstHut\": an obtainable of type Quest names QuestDefinition \"Nope\", which does not "
         "exist"},
        {"a leaderboard of an unknown calendar", "Data/TSV/Progression/Leaderboards.tsv",
         "Name\tCalendar\tLeaderboardRewards\tCondition\nPvP\tNope\tPvPRewards\t\n", "Leaderboards had bad data",
         "Leaderboard [PvP] Error. Invalid <b>Calendar</b> data: [Nope] does not exist"},
        {"a reward tier without a bound", "Data/TSV/Progression/Leaderboards_OrderedRewards.tsv",
         "Name\tRewardTree\tRankThreshold\tRankPercentThreshold\nPvPRewards\tHatchery\t\t\n",
         "Leaderboards had bad data", "no specific or percent threshold set"},
        {"a document's loadout of an entity that does not exist", "Data/XML/Dungeons.xml",
         "<root><entityLoadouts><entityLoadout name=\"Party\" entity=\"Emberling\"><equipment><entityLoadout "
         "entity=\"Nobody\"/></equipment></entityLoadout></entityLoadouts></root>",
         "Dungeons.xml: EntityLoadoutDefinition \"Party\": its entity names EntityDefinition \"Nobody\", which does "
         "not "
         "exist"},
        {"a definition in a sheet and again in a document", "Data/XML/Dungeons.xml",
         "<root><choiceBoxes><choiceBox name=\"EmberBox\"/></choiceBoxes></root>",
         "ChoiceBoxDefinition \"EmberBox\" is defined 2 times, in ChoiceBoxes.tsv and "},
        {"a combat room of a loadout that does not exist", "Data/XML/Dungeons.xml",
         "<root><rooms><room name=\"Ambush\" type=\"Combat\" content=\"Nobody\"/></rooms></root>",
         "Dungeons.xml: RoomDefinition \"Ambush\": the content of a room of type Combat names EntityLoadoutDefinition "
         "\"Nobody\", which does not exist"},
        {"an obtainable of an entity that does not exist", "Data/TSV/Global/Global_Obtainables.tsv",
         "Name\tType\tSubType\tAmount\tAmountBoosts\nStarterPurse\tCurrency\tCoins\t1\t\nGift\tEntity\tNobody\t1\t\n",
         "Global_Obtainables.tsv, Global_InventoryPolicies.tsv, Global_Difficulty.tsv, Global_OrderedNames.tsv, "
         "Global_TrustRatings.tsv, Global_RewardLevelPolicies.tsv, Global_DisplayPackages.tsv, "
         "Global_PricingPolicies.tsv: ObtainablesDefinition \"Gift\": an obtainable of type Entity names "
         "EntityDefinition \"Nobody\", which does not exist"},
        {"a pricing policy of an unknown bucket", "Data/TSV/Global/Global_PricingPolicies.tsv",
         "Name\tConditionBucket\tCondition\tType\tSubType\tValueType\tValueMin\tValueMinBoosts\tValueMax"
         "\tValueMaxBoosts\nSalvage\tNope\t\tCurrency\tCoins\tAbsolute\t1\t\t1\t\n",
         "Pricing Policy [Salvage] has a bad ConditionBucket [Nope]"},
        {"a pushed offer of an offer that does not exist", "Data/TSV/Economy/RealMoney_PushSpecial.tsv",
         "Name\tPurchaseName\tCondition\tObjectiveType\tPoints\tPointsTarget\tShownTargetMultiplier"
         "\tPointsCategory\tTemplate\nChestPush\tNope\t\tDungeonComplete\t1\t5\t2\tDungeons\tOfferScreen\n",
         "RealMoneyPushDefinition \"ChestPush\": its purchaseName names RealMoneyDefinition \"Nope\", which does "
         "not exist"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        const fs::path source = m_root / "source";
        const fs::path pack = m_root / "pack";
        // Every case starts from fresh samples, so the damage of one does not reach the next.
        fs::remove_all(source);
        fs::copy(SAMPLES, source, fs::copy_options::recursive);
        // The good compile comes first for two reasons: it shows that the samples themselves are
        // in order, and it leaves the pack that the failed compile must not change. If it fails,
        // the whole test stops, since the cases after it rest on the same samples.
        ASSERT_TRUE(ContentCompiler(source).Run(pack).succeeded);
        const std::string before = ReadAll(pack / "GlobalVariables.bytes");

        if (c.text == nullptr)
        {
            fs::remove(source / c.file);
        }
        else
        {
            WriteAll(source / c.file, c.text);
        }
        // Declared outside the block so that it outlives the log expectation, which ends before
        // the results are checked.
        CompileResult result;
        {
            // Covers the second compile alone; the good one before it runs outside this
            // expectation.
            Testing::ExpectLog logged(c.alsoLogged != nullptr ? c.alsoLogged : c.message, 0);
            result = ContentCompiler(source).Run(pack);
        }
        EXPECT_FALSE(result.succeeded);
        // A match on part of a line is not enough for these cases: some entry must equal the text,
        // with nothing before or after it.
        if (c.exact)
        {
            const auto entries = Testing::LoggedEntries();
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                    [&c](const Debug::LogEntry& entry) { return entry.text == c.alsoLogged; }));
        }
        // The errors are joined because the expected one need not come first or stand alone.
        std::string all;
        for (const auto& error : result.errors)
        {
            all += error + "\n";
        }
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        // One file speaks for the earlier pack here. It must keep its bytes even in the case that
        // deletes GlobalVariables.tsv itself.
        EXPECT_EQ(ReadAll(pack / "GlobalVariables.bytes"), before);
        EXPECT_FALSE(fs::exists(m_root / "pack.new") && fs::exists(m_root / "pack.old"));
    }
}

} // namespace
} // namespace Core::Data
