#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "Authoring/ContentCompiler.h"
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

std::string ReadAll(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class ContentCompilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root =
            fs::temp_directory_path() / ("quarrin-content-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_F(ContentCompilerTest, TheShippedContentCompilesToTheSameBytesAndLoadsCleanly)
{
    const ContentCompiler compiler(CONTENT);
    const auto first = compiler.Run(m_root / "a");
    ASSERT_TRUE(first.succeeded) << (first.errors.empty() ? "" : first.errors.front());
    ASSERT_TRUE(compiler.Run(m_root / "b").succeeded);
    for (const auto& file : first.files)
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadAll(m_root / "a" / file), ReadAll(m_root / "b" / file));
    }

    std::vector<std::string> dataFiles;
    for (const auto& file : first.files)
    {
        if (fs::path(file).extension() == ".bytes" && file.rfind("Text_", 0) != 0 && file != "LanguageData.bytes")
        {
            dataFiles.push_back((m_root / "a" / file).string());
        }
    }
    GameData data({}, dataFiles);
    data.LoadFromAllProtoFiles().Get();
    ASSERT_NE(data.GetGlobalTuning(), nullptr);
    EXPECT_EQ(data.GetGlobalTuning()->globalVariables.at("CombatTurnSpeedTarget"), "1000");
    const auto hollow = std::dynamic_pointer_cast<const DungeonDefinition>(
        data.FindById(DungeonDefinition::StaticType(), Core::GetID("MossyHollow")));
    ASSERT_NE(hollow, nullptr);
    EXPECT_EQ(hollow->visibleRadius, 3);
    EXPECT_NE(data.FindByName(ConditionData::StaticType(), "monsterHutUnlockedScreen"), nullptr);

    const auto objective = std::dynamic_pointer_cast<const ObjectiveDefinition>(
        data.FindByName(ObjectiveDefinition::StaticType(), "BuildHut"));
    ASSERT_NE(objective, nullptr);
    EXPECT_EQ(objective->targetScaleType.str(), "Linear");
    EXPECT_EQ(objective->subType, Core::GetID("MonsterHut"));
    const auto calendar =
        std::dynamic_pointer_cast<const CalendarData>(data.FindByName(CalendarData::StaticType(), "Weekly"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->StartTimeMillisecondsEpochUTC, 1767571200000);
    EXPECT_EQ(calendar->DurationMilliseconds, (6 * 86400 + 23 * 3600) * 1000LL);
    EXPECT_EQ(calendar->RepeatNumber, 2147483647);

    // Each language's text file carries its texts and its own entry.
    GameData french({}, {(m_root / "a" / "Text_FR.bytes").string()});
    french.LoadFromAllProtoFiles().Get();
    const auto intro =
        std::dynamic_pointer_cast<const TextData>(french.FindByName(TextData::StaticType(), "MonsterHutIntro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->Text.str(), "Ils mordent.\nDoucement.");
}

TEST_F(ContentCompilerTest, BrokenSourcesNameTheirPlaceAndLeaveThePreviousPackWhole)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* text;
        const char* message;
        const char* alsoLogged = nullptr;
    };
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
         "Duplicate Key Are Not Allowed! [A]",
         "Duplicate Key found! [A] please adjust. (Text_Localization.tsv line 3)"},
        {"a language without its text column", "Data/TSV/Localisation/Text_Localization.tsv", "Text_ID\tEN\nA\ta\n",
         "Text_Localization.tsv: expected a column headed FR"},
        {"success data for no condition", "Data/TSV/Global/Conditions_SuccessData.tsv",
         "Name\tSucceedOnAny\nGhost\ttrue\n", "not found there: Ghost",
         "Conditions_SuccessData is defined but not used: [Ghost]"},
        {"a date without its zone", "Data/TSV/Progression/Calendars.tsv",
         "Name\tStartDateTime\tDuration\tRepeatNumber\tRepeatCooldownDuration\nWeekly\t2026-01-05 00:00\t1d\t\t1h\n",
         "expected a date and time with its zone"},
        {"a duration read by position", "Data/TSV/Progression/Calendars.tsv",
         "Name\tStartDateTime\tDuration\tRepeatNumber\tRepeatCooldownDuration\nWeekly\t2026-01-05 00:00Z\t30 "
         "2h\t\t1h\n",
         "expected a duration such as 1d 2h 30m 15s"},
        {"an objective of an unknown condition", "Data/TSV/Progression/Objectives.tsv",
         "Name\tCondition\tType\tSubType\tTargetNumber\nBuildHut\tNoSuch\tBuildingLevel\t\t1\n",
         "Objective [BuildHut] has a condition that doesn't exist: [NoSuch]"},
        {"a quest reward list that does not exist", "Data/TSV/Progression/Quests.tsv",
         "Name\tObjective\tReward\tFollowUpQuest\tScaleRewards\nFirstHut\tBuildHut\tNothing\t\tfalse\n",
         "expected a list of obtainables named [Nothing]"},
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
        {"a malformed document", "Data/XML/Dungeons.xml", "<root>\n<dungeons>\n<dungeon name=\"A\">\n</root>",
         "Dungeons.xml"},
        {"a listed document that is missing", "Data/XML/files.xml",
         "<root><files><file name=\"Rooms.xml\"/></files></root>", "Rooms.xml: the document is missing"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        const fs::path source = m_root / "source";
        const fs::path pack = m_root / "pack";
        fs::remove_all(source);
        fs::copy(CONTENT, source, fs::copy_options::recursive);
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
        CompileResult result;
        {
            Testing::ExpectLog logged(c.alsoLogged != nullptr ? c.alsoLogged : c.message, 0);
            result = ContentCompiler(source).Run(pack);
        }
        EXPECT_FALSE(result.succeeded);
        std::string all;
        for (const auto& error : result.errors)
        {
            all += error + "\n";
        }
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_EQ(ReadAll(pack / "GlobalVariables.bytes"), before);
        EXPECT_FALSE(fs::exists(m_root / "pack.new") && fs::exists(m_root / "pack.old"));
    }
}

} // namespace
} // namespace Core::Data
