#pragma once
/// Importers of player progression: calendars, objectives, quests with
/// achievements, and leaderboards.
#include <functional>
#include <string>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core::Data
{

/// "Calendars.tsv": start dates, durations and repeats of timed events.
class CalendarJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view CALENDAR_SOURCE = "Calendars.tsv";
    /// Named for the calendars' display packages, which this importer does not read.
    static constexpr std::string_view DISPLAY_PACKAGE_SOURCE = "Calendars_DisplayPackage.tsv";

    std::vector<std::string> RelevantImportedData() const override { return {std::string(CALENDAR_SOURCE)}; }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Calendar.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override
    {
        return {calendars.begin(), calendars.end()};
    }
    std::string JsonFileName() const override { return "Calendar.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    /// Milliseconds since 1970 of a date and time that names its zone: "2026-01-01 09:00Z",
    /// "2026-01-01T09:00:30+02:00". Nothing for any other text.
    static std::optional<std::int64_t> ParseZonedDate(std::string_view text);

    std::vector<std::shared_ptr<CalendarData>> calendars;
};

/// "Objectives.tsv": what the player is asked to do, and how many times.
class ObjectiveJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view OBJECTIVE_SOURCE = "Objectives.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(OBJECTIVE_SOURCE), "Conditions.tsv"};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Objectives.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Objectives.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    tsl::ordered_map<std::string, std::shared_ptr<ObjectiveDefinition>> objectives;
};

/// "Quests.tsv": an objective, its rewards and the quest that follows; "Achievements.tsv": the same for
/// achievements, chained by their child.
class QuestJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view QUEST_SOURCE = "Quests.tsv";
    static constexpr std::string_view ACHIEVEMENT_SOURCE = "Achievements.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(QUEST_SOURCE), std::string(ACHIEVEMENT_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Quests.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Quests.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    tsl::ordered_map<std::string, std::shared_ptr<QuestDefinition>> quests;
    tsl::ordered_map<std::string, std::shared_ptr<AchievementDefinition>> achievements;

private:
    void PopulateQuests(DataBag& bag);
    void PopulateAchievements(DataBag& bag);
};

/// "Leaderboards.tsv" with the objectives that score on each board and its ordered reward tiers. Every bad
/// reference is reported before the import stops.
class LeaderboardJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view LEADERBOARD_SOURCE = "Leaderboards.tsv";
    static constexpr std::string_view OBJECTIVES_SOURCE = "Leaderboards_Objectives.tsv";
    static constexpr std::string_view REWARDS_SOURCE = "Leaderboards_OrderedRewards.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(LEADERBOARD_SOURCE), std::string(OBJECTIVES_SOURCE), std::string(REWARDS_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    /// Populates and tells whether any problem was logged, instead of stopping.
    void PopulateStandalone(DataBag& bag, bool& anyErrors);
    std::string ProtobufFileName() const override { return "Leaderboard.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override
    {
        return {leaderboards.begin(), leaderboards.end()};
    }
    std::string JsonFileName() const override { return "Leaderboard.tsv"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    std::vector<std::shared_ptr<LeaderboardDefinition>> leaderboards;

private:
    using Problem = std::function<void(const std::string&)>;
    /// The objectives that score on each board, by board name.
    static tsl::ordered_map<std::string, std::vector<ObjectivePoints>> GenerateObjectiveData(DataBag& bag,
                                                                                             const Problem& problem);
    /// The ordered reward tiers, by reward list name.
    static tsl::ordered_map<std::string, std::vector<LeaderboardReward>> PopulateRewards(DataBag& bag,
                                                                                         const Problem& problem);
};

} // namespace Core::Data
