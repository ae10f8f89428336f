/*
 * Imports calendars, objectives, quests, achievements and leaderboards from their sheets. Each
 * importer walks its rows from 1, skips those without a name and adds records to its own
 * container. The first four stop at the first reference, date or repeated name they reject, while
 * leaderboards log such problems, carry on and throw once at the end. A leaderboard is joined from
 * three sheets: objectives and rewards are grouped by name first, then looked up for each board
 * row.
 */
#include "Authoring/Importers/ProgressionJSONData.h"

#include <charconv>
#include <climits>

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Data
{
namespace
{
// from_chars stops at the first character it can't use, so the end is compared as well: "1x"
// parses as 1 but ends one character short and fails. The length is tested first so that no read
// goes past the text.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out)
{
    if (at + count > text.size())
    {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, out);
    return error == std::errc() && end == text.data() + at + count;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, int m, int d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 is 719468, so the result is 0.
    y -= m <= 2 ? 1 : 0;
    // Integer division rounds towards zero, so a negative year is shifted first to round down: -1
    // gives era -1, not 0, and yoe stays between 0 and 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // The formula gives the days before a month, counted from 1 March: for April (153 * 1 + 2) / 5
    // = 31, for May (153 * 2 + 2) / 5 = 61.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}
} // namespace

// Returns the instant in milliseconds since 1970 in UTC, or nullopt when the text is rejected. For
// "2026-01-01 09:00+02:00" the offset is 120 minutes, so the instant is 07:00 UTC, 1767250800000.
std::optional<std::int64_t> CalendarJSONData::ParseZonedDate(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The tests run from left to right, so the size check guards text[4] and every later index; 16
    // is the length up to and including the minutes.
    if (!Digits(text, 0, 4, year) || text.size() < 16 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != ' ' && text[10] != 'T') ||
        !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute))
    {
        return std::nullopt;
    }
    // From here on `at` is the first character after the time: 16, or 19 once seconds are read.
    // Exactly the zone must remain.
    std::size_t at = 16;
    if (at < text.size() && text[at] == ':')
    {
        if (!Digits(text, at + 1, 2, second))
        {
            return std::nullopt;
        }
        at += 3;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    {
        return std::nullopt;
    }
    std::int64_t offsetMinutes = 0;
    if (at < text.size() && text[at] == 'Z' && at + 1 == text.size())
    {
        offsetMinutes = 0;
    }
    else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') && text[at + 3] == ':')
    {
        int oh = 0, om = 0;
        if (!Digits(text, at + 1, 2, oh) || !Digits(text, at + 4, 2, om) || oh > 14 || om > 59)
        {
            return std::nullopt;
        }
        // The sign covers hours and minutes together: -05:30 is -330 minutes.
        offsetMinutes = (text[at] == '+' ? 1 : -1) * (oh * 60 + om);
    }
    else
    {
        return std::nullopt;
    }
    // A zone ahead of UTC shows a later clock time for the same instant, so its offset is
    // subtracted. The day count is 64-bit, which keeps the multiplication from overflowing an int.
    const std::int64_t seconds =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return seconds * 1000;
}

void CalendarJSONData::Populate(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(CALENDAR_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        // A date without its zone would mean the local time of whichever machine builds the pack.
        const auto start = ParseZonedDate(sheet.GetCell("StartDateTime", y));
        // This has to come before the record is built, where the optional is dereferenced.
        sheet.StopIf(!start.has_value(),
                     "expected a date and time with its zone, such as 2026-01-01 09:00Z or 2026-01-01 09:00+02:00 " +
                         sheet.GetLocString(sheet.HeaderToXValue("StartDateTime"), y));
        // The duration and the cooldown are read in seconds, while the start is in milliseconds.
        const std::int64_t duration = sheet.GetCellAsTimeInSeconds("Duration", y);
        const std::int64_t repeats =
            sheet.IsCellEmpty("RepeatNumber", y) ? INT_MAX : sheet.GetCellAsInt("RepeatNumber", y);
        const std::int64_t cooldown = sheet.GetCellAsTimeInSeconds("RepeatCooldownDuration", y);
        calendars.push_back(std::make_shared<CalendarData>(name, *start, duration, repeats, cooldown));
    }
}

void ObjectiveJSONData::Populate(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(OBJECTIVE_SOURCE);
    const TSVData& conditions = bag.GetTSVData("Conditions.tsv");
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const std::string condition = sheet.GetCell("Condition", y);
        sheet.StopIf(!condition.empty() && !conditions.CellExistsUnderHeader("Name", condition),
                     fmt::format("Objective [{}] has a condition that doesn't exist: [{}]", name, condition));
        auto objective = std::make_shared<ObjectiveDefinition>();
        objective->SetName(name);
        objective->type = sheet.GetCell("Type", y);
        objective->targetNumber = sheet.GetCellAsLong("TargetNumber", y);
        if (!condition.empty())
        {
            objective->condition = condition;
        }
        if (const std::string subType = sheet.GetCell("SubType", y); !subType.empty())
        {
            objective->subType = Core::GetID(subType);
        }
        // The column may be absent, so HasHeader is asked first. A missing or empty cell leaves
        // the field at its default.
        if (sheet.HasHeader("TargetScaleValue") && !sheet.IsCellEmpty("TargetScaleValue", y))
        {
            objective->targetScaleValue = sheet.GetCellAsDouble("TargetScaleValue", y);
        }
        // The scale type goes with the scale value: the column is imported whenever the sheet has it.
        if (sheet.HasHeader("TargetScaleType") && !sheet.IsCellEmpty("TargetScaleType", y))
        {
            objective->targetScaleType = sheet.GetCell("TargetScaleType", y);
        }
        ImportRules::ReadTags(sheet, "Tag", y, *objective);
        // emplace doesn't replace an existing entry, so a second row of the same name shows up as
        // a false result. The record is moved in here and has to be complete by now. Quests and
        // achievements are added in the same way.
        sheet.StopIf(!objectives.emplace(name, std::move(objective)).second,
                     fmt::format("line {}: the objective {} is defined twice", y + 1, name));
    }
}

std::vector<std::shared_ptr<NamedResource>> ObjectiveJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, objectives);
    return records;
}

void QuestJSONData::Populate(DataBag& bag)
{
    PopulateQuests(bag);
    PopulateAchievements(bag);
}

void QuestJSONData::PopulateQuests(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(QUEST_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const std::string reward = sheet.GetCell("Reward", y);
        sheet.StopIf(reward.empty(), "expected the name of a list of obtainables " +
                                         sheet.GetLocString(sheet.HeaderToXValue("Reward"), y));
        auto quest = std::make_shared<QuestDefinition>();
        quest->SetName(name);
        quest->objective = sheet.GetCell("Objective", y);
        const auto rewards = bag.GetObtainablesFromName(reward);
        // The items go into the quest's own list, so the follow-up added below doesn't end up in
        // the shared definition.
        for (const auto& obtainable : rewards->obtainables)
        {
            quest->rewards.push_back(obtainable);
        }
        quest->scaleRewards = sheet.GetCellAsBool("ScaleRewards", y);
        // The follow-up quest is handed out as one more reward, with the value 1, behind the
        // listed ones: a list of two items then gives three rewards.
        if (const std::string next = sheet.GetCell("FollowUpQuest", y); !next.empty())
        {
            quest->rewards.push_back(DataBag::GenerateObtainable("Quest", next, BoostableNumber(1.0)));
        }
        sheet.StopIf(!quests.emplace(name, std::move(quest)).second,
                     fmt::format("line {}: the quest {} is defined twice", y + 1, name));
    }
}

void QuestJSONData::PopulateAchievements(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(ACHIEVEMENT_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        auto achievement = std::make_shared<AchievementDefinition>();
        achievement->SetName(name);
        achievement->objective = sheet.GetCell("Objective", y);
        // The list is required, so an empty cell stops the import, as does a name without a row in
        // the obtainables sheet.
        achievement->rewards = ImportRules::ObtainableList(bag, sheet, "Reward", y, true);
        achievement->childKeepProgress = sheet.GetCellAsBool("ChildKeepProgress", y);
        achievement->googleId = sheet.GetCell("GoogleId", y);
        // A child that is no achievement of the sheet ends the chain there.
        if (const std::string child = sheet.GetCell("Child", y);
            !child.empty() && sheet.CellExistsUnderHeader("Name", child))
        {
            achievement->child = child;
        }
        sheet.StopIf(!achievements.emplace(name, std::move(achievement)).second,
                     fmt::format("line {}: the achievement {} is defined twice", y + 1, name));
    }
}

std::vector<std::shared_ptr<NamedResource>> QuestJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, quests);
    AppendRecords(records, achievements);
    return records;
}

// Groups the rows by board name and keeps their order within a board. An unknown or empty
// objective goes to `problem`, yet its row is still added, so the remaining rows are checked in
// the same run.
tsl::ordered_map<std::string, std::vector<ObjectivePoints>>
LeaderboardJSONData::GenerateObjectiveData(DataBag& bag, const Problem& problem)
{
    tsl::ordered_map<std::string, std::vector<ObjectivePoints>> objectivesByBoard;
    const TSVData& sheet = bag.GetTSVData(OBJECTIVES_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const std::string objective = sheet.GetCell("Objective", y);
        if (!ImportRules::NamesRow(bag, ObjectiveJSONData::OBJECTIVE_SOURCE, objective))
        {
            problem(fmt::format("Leaderboard [{}] Error. Invalid <b>Objective</b> data: [{}] does not exist", name,
                                objective));
        }
        objectivesByBoard[name].emplace_back(
            objective,
            ImportRules::Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsLong("Points", y)), "PointsBoosts", y));
    }
    return objectivesByBoard;
}

// Groups rows by list name in the way GenerateObjectiveData does. A reward needs a rank threshold,
// a percent threshold or both.
tsl::ordered_map<std::string, std::vector<LeaderboardReward>>
LeaderboardJSONData::PopulateRewards(DataBag& bag, const Problem& problem)
{
    tsl::ordered_map<std::string, std::vector<LeaderboardReward>> rewardLists;
    const TSVData& sheet = bag.GetTSVData(REWARDS_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        LeaderboardReward reward;
        reward.rewardTree = sheet.GetCell("RewardTree", y);
        if (!ImportRules::NamesRow(bag, "Probability_Trees.tsv", reward.rewardTree))
        {
            problem(fmt::format("Bad Leaderboard <b>Reward Tree</b> reference: [{}]", reward.rewardTree.str()));
        }
        // An empty cell must leave the threshold without a value rather than make it 0, because
        // the test below relies on has_value.
        if (!sheet.IsCellEmpty("RankThreshold", y))
        {
            reward.rankThreshold = sheet.GetCellAsLong("RankThreshold", y);
        }
        if (!sheet.IsCellEmpty("RankPercentThreshold", y))
        {
            reward.rankPercentThreshold = sheet.GetCellAsPercent("RankPercentThreshold", y);
        }
        if (!reward.rankThreshold.has_value() && !reward.rankPercentThreshold.has_value())
        {
            problem(fmt::format("Bad Leaderboard {} reward rank data, no specific or percent threshold set, can't "
                                "give rewards",
                                name));
        }
        rewardLists[name].push_back(std::move(reward));
    }
    return rewardLists;
}

void LeaderboardJSONData::Populate(DataBag& bag)
{
    bool anyErrors = false;
    PopulateStandalone(bag, anyErrors);
    if (anyErrors)
    {
        throw ImportError("Leaderboards had bad data, please see above error logs and correct");
    }
}

// Fills leaderboards even when problems are found. It sets anyErrors but never clears it, so the
// caller has to start it at false and decide what an error leads to.
void LeaderboardJSONData::PopulateStandalone(DataBag& bag, bool& anyErrors)
{
    const auto problem = [&anyErrors](const std::string& message)
    {
        Core::Debug::LogError(message);
        anyErrors = true;
    };

    // Both groupings must be ready before the board rows are read: a board finds its objectives by
    // its own name and its rewards by the name in its LeaderboardRewards cell.
    const auto objectivesByBoard = GenerateObjectiveData(bag, problem);
    const auto rewardLists = PopulateRewards(bag, problem);

    const TSVData& sheet = bag.GetTSVData(LEADERBOARD_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const std::string calendar = sheet.GetCell("Calendar", y);
        // A calendar is mandatory, since NamesRow is false for an empty cell too.
        if (!ImportRules::NamesRow(bag, CalendarJSONData::CALENDAR_SOURCE, calendar))
        {
            problem(fmt::format("Leaderboard [{}] Error. Invalid <b>Calendar</b> data: [{}] does not exist", name,
                                calendar));
        }
        const std::string rewardsName = sheet.GetCell("LeaderboardRewards", y);
        const auto rewards = rewardLists.find(rewardsName);
        // An empty cell means no rewards. It finds no list either, because rows without a name
        // were skipped while grouping.
        if (!rewardsName.empty() && rewards == rewardLists.end())
        {
            problem(fmt::format("Leaderboard [{}] Error. [{}] does not exist", name, rewardsName));
        }
        const std::string condition = sheet.GetCell("Condition", y);
        if (!condition.empty() && !ImportRules::NamesRow(bag, "Conditions.tsv", condition))
        {
            problem(fmt::format("Leaderboard [{}] Error. Invalid <b>Condition</b> data: [{}] does not exist", name,
                                condition));
        }
        const auto objectives = objectivesByBoard.find(name);
        // A board for which a lookup found nothing gets an empty list there.
        leaderboards.push_back(std::make_shared<LeaderboardDefinition>(
            name, calendar, objectives == objectivesByBoard.end() ? std::vector<ObjectivePoints>() : objectives->second,
            rewards == rewardLists.end() ? std::vector<LeaderboardReward>() : rewards->second, condition));
    }
}

} // namespace Core::Data
