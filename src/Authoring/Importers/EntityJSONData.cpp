/*
 * Builds entity definitions, level tables and slot sets from five sheets and links them by name.
 * Populate runs its steps in a fixed order because later ones lean on earlier ones: level stats go
 * into progressions that the requirements created, entities check their level table's name and
 * copy a default stat set, and slot sets are attached to entities that already exist. The three
 * member maps hold the results until GetProtobufSerializableObject lists them for export, while
 * the default stat sets live only as long as Populate runs.
 */
#include "Authoring/Importers/EntityJSONData.h"

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{
namespace
{
using ImportRules::Boosted;

// Progressions are filled in place while the level stats are read; the table's look-up is built afterwards.
EntityProgression* ProgressionOf(EntityLevelDefinition& table, std::int32_t level)
{
    // The returned pointer reaches into the table's own pairs, so it holds only while no level is
    // being added; the requirements pass has finished by the time this is called. Null means the
    // table has no such level.
    for (auto& pair : table.levels->pairs)
    {
        if (pair.key == level && pair.value.has_value())
        {
            return &*pair.value;
        }
    }
    return nullptr;
}
} // namespace

void EntityJSONData::Populate(DataBag& bag)
{
    const StatSets stats = PopulateDefaultStats(bag);
    PopulateLevelRequirements(bag);
    PopulateLevelStats(bag);
    PopulateEntities(bag, stats);
    PopulateSlots(bag);
}

// Rows that share a name build up one set. The sets are returned instead of stored in a member,
// since they reach the export only as the copies PopulateEntities puts into entities.
EntityJSONData::StatSets EntityJSONData::PopulateDefaultStats(DataBag& bag) const
{
    StatSets sets;
    const TSVData& sheet = bag.GetTSVData(DEFAULT_STATS_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        sets[name].Add(
            sheet.GetCell("Stat", y),
            Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsLong("StatValue", y)), "StatValueBoosts", y));
    }
    return sets;
}

void EntityJSONData::PopulateLevelRequirements(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(LEVEL_REQUIREMENTS_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        auto& table = levelData[name];
        if (table == nullptr)
        {
            table = std::make_shared<EntityLevelDefinition>();
            table->SetName(name);
            // The levels are optional on the definition. They are created here because the size
            // check below and the level stats pass both dereference them without testing.
            table->levels.emplace();
        }
        const std::int32_t level = sheet.GetCellAsInt("Level", y);
        // Levels must come in order from 1 without gaps. With two levels stored only 3 is
        // accepted: a row for 5 is logged and dropped, and so is a 6 after it, because the count
        // is still 2.
        if (level != static_cast<std::int32_t>(table->levels->pairs.size()) + 1)
        {
            Core::Debug::LogError(fmt::format(
                "Level Requirement data for entity: [{}] is malformed, investigate level [{}]", name, level));
            continue;
        }
        EntityProgression progression;
        // PopulateLevelStats adds through this optional without testing it, so it has to exist
        // even for a level that gets no stats.
        progression.stats.emplace();
        progression.experienceRequired =
            Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsLong("Experience", y)), "ExperienceBoosts", y);
        progression.condition = sheet.GetCell("Condition", y);
        progression.cost = ImportRules::Obtainables(bag, sheet, "Cost", y);
        table->levels->Add(level, std::move(progression));
    }
}

void EntityJSONData::PopulateLevelStats(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(LEVEL_STATS_SOURCE);
    // These headers may repeat across the sheet. The first value column goes with the first boost
    // column, the second with the second, and so on.
    const std::vector<int> valueColumns = sheet.HeaderToXValues("StatValue");
    const std::vector<int> boostColumns = sheet.HeaderToXValues("StatValueBoosts");
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const auto table = levelData.find(name);
        if (table == levelData.end())
        {
            Core::Debug::LogError(fmt::format(
                "EntityJSON Parsing error! Level Stats Data for Level Data with no Requirements![{}]", name));
            continue;
        }
        const std::vector<std::string> stats = sheet.GetAllCells("Stat", y);
        // Each value takes the boost group of its own column, so a stat cell left empty shifts nothing.
        std::vector<BoostableNumber> values;
        for (std::size_t i = 0; i < valueColumns.size(); ++i)
        {
            const int x = valueColumns[i];
            if (sheet.IsCellEmpty(x, y))
            {
                continue;
            }
            std::vector<std::int32_t> boosts;
            // A value column with no boost column at its position keeps an empty boost list.
            if (i < boostColumns.size())
            {
                boosts = bag.BoostIdsOfCell(sheet, boostColumns[i], y);
            }
            values.emplace_back(static_cast<double>(sheet.GetCellAsLong(x, y)), std::move(boosts));
        }
        // The pairing loop below walks the stats and indexes the values with the same counter, so
        // the counts have to agree. Two filled stat cells with values in the first and third value
        // columns do pair up, the second stat taking the third column's value and boosts.
        sheet.StopIf(
            stats.size() != values.size(),
            fmt::format("Entity Level Data is missing either the Stat Name or Stat Value, Entity: [{}]", name));
        // A level missing from the table, such as one the requirements pass refused, is skipped
        // here without a log entry.
        EntityProgression* progression = ProgressionOf(*table->second, sheet.GetCellAsInt("Level", y));
        if (progression == nullptr)
        {
            continue;
        }
        for (std::size_t i = 0; i < stats.size(); ++i)
        {
            progression->stats->Add(stats[i], std::move(values[i]));
        }
    }
    // This waits until all rows are in and covers every table, including those that have
    // requirements but no stats rows.
    for (auto& [name, table] : levelData)
    {
        table->levels->AfterRead();
    }
}

void EntityJSONData::PopulateEntities(DataBag& bag, const StatSets& stats)
{
    const TSVData& sheet = bag.GetTSVData(DEFINITION_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        auto entity = std::make_shared<EntityDefinition>();
        entity->SetName(name);
        if (const std::string levels = sheet.GetCell("LevelData", y); !levels.empty())
        {
            // Only the table's name is stored on the entity, so this is the place where a misspelt
            // reference shows up. It relies on levelData being filled already.
            sheet.StopIf(levelData.find(levels) == levelData.end(),
                         fmt::format("Entity [{}] references a LevelData that doesn't exist: [{}]", name, levels));
            entity->levelDataName = levels;
        }
        if (const std::string aesthetic = sheet.GetCell("Aesthetic", y); !aesthetic.empty())
        {
            entity->aesthetic = aesthetic;
        }
        // A stat set that does not exist leaves the entity without default stats: sets are optional by design.
        if (const auto set = stats.find(sheet.GetCell("DefaultStats", y)); set != stats.end())
        {
            entity->defaultStats = set->second;
        }
        entity->levelModifier =
            Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsInt("LevelModifier", y)), "LevelModifierBoosts", y);
        entity->sizeInSlot =
            Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsLong("SlotSize", y)), "SlotSizeBoosts", y);
        ImportRules::ReadTags(sheet, "Tag", y, *entity);
        sheet.StopIf(!entities.emplace(name, std::move(entity)).second,
                     fmt::format("line {}: the entity {} is defined twice", y + 1, name));
    }
}

void EntityJSONData::PopulateSlots(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(EQUIP_SLOTS_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        // Rows of one name extend the same set, in sheet order; the first of them creates it.
        auto& slots = slotDefinitions[name];
        if (slots == nullptr)
        {
            slots = std::make_shared<SlotsDefinition>();
            slots->SetName(name);
            slots->slots.operation = "Override";
        }
        const std::string slot = sheet.GetCell("Slot", y);
        ImportRules::RequireRow(bag, sheet, "Condition", y, "Conditions.tsv",
                                fmt::format("Slot [{}] on [{}] has a condition that doesn't exist: [{}]", slot, name,
                                            sheet.GetCell("Condition", y)));
        SlotData data;
        data.condition = sheet.GetCell("Condition", y);
        data.limit = Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsLong("Limit", y)), "LimitBoosts", y);
        data.slotName = slot;
        slots->slots.push_back(std::move(data));
    }
    // The entities take their slot sets once the sets are whole: an entity's definition is shared read-only.
    for (auto& [name, slots] : slotDefinitions)
    {
        // A set whose name matches no entity is not an error: it stays in slotDefinitions and is
        // exported on its own. A matching entity gets the same object that the map holds, not a
        // second set.
        if (const auto entity = entities.find(name); entity != entities.end())
        {
            entity->second->slotData = slots;
        }
    }
}

std::vector<std::shared_ptr<NamedResource>> EntityJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, entities);
    AppendRecords(records, levelData);
    AppendRecords(records, slotDefinitions);
    return records;
}

} // namespace Core::Data
