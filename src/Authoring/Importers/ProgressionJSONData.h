#pragma once
/// Importers of player progression: calendars, objectives and quests.
#include <string>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core::Data
{

/// "Calendars.tsv": start dates, durations and repeats of timed events.
class CalendarJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view CALENDAR_SOURCE = "Calendars.tsv";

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

/// "Quests.tsv": an objective, its rewards and the quest that follows.
class QuestJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view QUEST_SOURCE = "Quests.tsv";

    std::vector<std::string> RelevantImportedData() const override { return {std::string(QUEST_SOURCE)}; }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Quests.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Quests.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    tsl::ordered_map<std::string, std::shared_ptr<QuestDefinition>> quests;
};

} // namespace Core::Data
