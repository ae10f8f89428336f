#pragma once
/// Village buildings from "Buildings.tsv" (each row one timed collection of
/// the building it names) and their upgrade tracks from
/// "Buildings_Upgrades.tsv" (each row one boost of one level of a track).
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"

namespace Core::Data
{

class BuildingJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view BUILDING_SOURCE = "Buildings.tsv";
    static constexpr std::string_view UPGRADE_SOURCE = "Buildings_Upgrades.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(BUILDING_SOURCE), std::string(UPGRADE_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Buildings.bytes"; }
    /// The buildings, then the upgrade tracks.
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Buildings.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    tsl::ordered_map<std::string, std::shared_ptr<BuildingDefinition>> buildings;
    std::vector<std::shared_ptr<BuildingUpgradeDefinition>> buildingUpgrades;

private:
    struct UpgradeLevels
    {
        std::shared_ptr<BuildingUpgradeDefinition> upgrade;
        tsl::ordered_map<std::int32_t, BuildingUpgradeLevel> levels;
    };
    void GenerateUpgrades(DataBag& bag);

    tsl::ordered_map<std::string, DefinitionList<BuildingUpgradeDefinition>> m_upgradesByBuilding;
};

} // namespace Core::Data
