#pragma once
/// Entity kinds from "Entity.tsv" and its companions: the stat sets they
/// start with, their level tables (experience, cost and stats per level) and
/// their equipment slots.
///
/// Stat names and their values are paired by position among the cells that
/// are filled; a value keeps the boost group written beside it, whichever
/// stat cells are left empty.
#include <string>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"

namespace Core::Data
{

class EntityJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view DEFINITION_SOURCE = "Entity.tsv";
    static constexpr std::string_view DEFAULT_STATS_SOURCE = "Entity_DefaultStats.tsv";
    static constexpr std::string_view EQUIP_SLOTS_SOURCE = "Entity_EquipSlots.tsv";
    static constexpr std::string_view LEVEL_REQUIREMENTS_SOURCE = "Entity_LevelRequirements.tsv";
    static constexpr std::string_view LEVEL_STATS_SOURCE = "Entity_LevelStats.tsv";
    /// Named for the entities' display packages, which this importer does not read.
    static constexpr std::string_view DISPLAY_PACKAGE_SOURCE = "Entity_DisplayPackage.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(DEFINITION_SOURCE), std::string(DEFAULT_STATS_SOURCE), std::string(EQUIP_SLOTS_SOURCE),
                std::string(LEVEL_REQUIREMENTS_SOURCE), std::string(LEVEL_STATS_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Entities.bytes"; }
    /// The entities, then the level tables, then the slot sets.
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Entities.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    tsl::ordered_map<std::string, std::shared_ptr<EntityDefinition>> entities;
    tsl::ordered_map<std::string, std::shared_ptr<SlotsDefinition>> slotDefinitions;
    tsl::ordered_map<std::string, std::shared_ptr<EntityLevelDefinition>> levelData;

private:
    using StatSets = tsl::ordered_map<std::string, DataDictionary<BoostableNumber>>;
    StatSets PopulateDefaultStats(DataBag& bag) const;
    void PopulateLevelRequirements(DataBag& bag);
    void PopulateLevelStats(DataBag& bag);
    void PopulateEntities(DataBag& bag, const StatSets& stats);
    void PopulateSlots(DataBag& bag);
};

} // namespace Core::Data
