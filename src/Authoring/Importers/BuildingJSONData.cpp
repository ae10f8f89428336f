/*
 * Builds buildings and upgrade tracks from two sheets in which several rows can describe one
 * definition. The upgrade sheet is read first and leaves its tracks grouped by building name; the
 * building sheet then picks up each group when it meets that building. Both passes skip rows
 * without a name, and start at row 1 because row 0 holds the column headers. Rows are merged by
 * name, so the first row of a building, track or level sets its shared values and later rows add
 * to its lists.
 */
#include "Authoring/Importers/BuildingJSONData.h"

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "Authoring/Sheets/ImportError.h"

namespace Core::Data
{
namespace
{
using ImportRules::Boosted;

// Reads the boost columns of one row. The row number makes the name distinct within a track:
// upgrade "Farm" on row 7 gives "Farm7". An amount of zero is not assigned, so that field keeps
// the value a new Boost starts with.
std::shared_ptr<Boost> UpgradeBoost(const TSVData& sheet, const std::string& upgrade, int y)
{
    auto boost = std::make_shared<Boost>();
    boost->SetName(upgrade + std::to_string(y));
    boost->boostName = sheet.GetCell("BoostName", y);
    if (const std::int64_t add = sheet.GetCellAsLong("BoostAdd", y); add != 0)
    {
        boost->additive = add;
    }
    if (const float percent = sheet.GetCellAsPercent("BoostPercent", y); percent != 0)
    {
        boost->percent = percent;
    }
    if (const float reduce = sheet.GetCellAsPercent("BoostReduce", y); reduce != 0)
    {
        boost->reduction = reduce;
    }
    boost->AfterRead();
    return boost;
}
} // namespace

void BuildingJSONData::Populate(DataBag& bag)
{
    // Must come first: the loop below looks up m_upgradesByBuilding, which this call fills, and a
    // building made earlier would get no upgrades.
    GenerateUpgrades(bag);
    const TSVData& sheet = bag.GetTSVData(BUILDING_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        auto& building = buildings[name];
        // The look and the upgrades are taken once, from the building's first row. On later rows
        // the Aesthetic cell is not read and the row only adds a collection.
        if (building == nullptr)
        {
            building = std::make_shared<BuildingDefinition>();
            building->SetName(name);
            building->aesthetic = sheet.GetCell("Aesthetic", y);
            if (const auto upgrades = m_upgradesByBuilding.find(name); upgrades != m_upgradesByBuilding.end())
            {
                building->upgrades = upgrades->second;
            }
        }
        auto collection = std::make_shared<BuildingCollectionDefinition>();
        // The first collection has the building's own name and later ones add the count so far:
        // three rows of "Farm" give "Farm", "Farm1" and "Farm2". The name must be set before the
        // push below, which changes that count.
        collection->SetName(building->collections.empty() ? name : name + std::to_string(building->collections.size()));
        collection->condition = sheet.GetCell("CollectCondition", y);
        collection->aesthetic = sheet.GetCell("CollectAesthetic", y);
        ImportRules::RequireRow(
            bag, sheet, "CollectCondition", y, "Conditions.tsv",
            fmt::format("Building [{}] has a condition that doesn't exist: [{}]", name, collection->condition.str()));
        collection->cooldownSeconds = Boosted(
            bag, sheet, static_cast<double>(sheet.GetCellAsTimeInSeconds("CollectCooldown", y)), "CooldownBoosts", y);
        collection->limit = Boosted(bag, sheet, sheet.GetCellAsInt("CollectLimit", y), "LimitBoosts", y);
        collection->level = Boosted(bag, sheet, sheet.GetCellAsInt("CollectLevel", y), "CollectLevelBoosts", y);
        collection->rewards = ImportRules::Obtainables(bag, sheet, "CollectObtainables", y);
        collection->adViewCost = ImportRules::ObtainableList(bag, sheet, "CollectAdCost", y);
        const std::string tree = sheet.GetCell("CollectTree", y);
        ImportRules::RequireRow(
            bag, sheet, "CollectTree", y, "Probability_Trees.tsv",
            fmt::format("Building [{}] has a probability tree that doesn't exist: [{}]", name, tree));
        collection->rewardTree = tree;
        collection->adViewRewards = ImportRules::ObtainableList(bag, sheet, "CollectAdObtainables", y);
        building->collections.push_back(std::move(collection));
    }
}

void BuildingJSONData::GenerateUpgrades(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(UPGRADE_SOURCE);
    // Levels are gathered here by track name and number, in order of first appearance, and handed
    // to the definitions once the whole sheet has been read.
    tsl::ordered_map<std::string, UpgradeLevels> tracks;
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const std::string building = sheet.GetCell("Building", y);
        auto& track = tracks[name];
        // The first row of a track creates it and files it under that row's building. The same
        // object goes into both lists, so the levels set at the end show up in each.
        if (track.upgrade == nullptr)
        {
            track.upgrade = std::make_shared<BuildingUpgradeDefinition>();
            track.upgrade->SetName(name);
            buildingUpgrades.push_back(track.upgrade);
            m_upgradesByBuilding[building].push_back(track.upgrade);
        }
        const auto costs = ImportRules::Obtainables(bag, sheet, "Cost", y);
        const auto premium = ImportRules::Obtainables(bag, sheet, "CostPremium", y);
        const std::int32_t number = sheet.GetCellAsInt("Level", y);
        auto level = track.levels.find(number);
        // Costs and condition come from the first row of a level. Further rows with that number
        // add only their boost, though their cost cells are still parsed.
        if (level == track.levels.end())
        {
            BuildingUpgradeLevel fresh;
            fresh.costs = costs;
            fresh.costsPremium = premium;
            fresh.condition = sheet.GetCell("Condition", y);
            level = track.levels.emplace(number, std::move(fresh)).first;
        }
        auto boost = UpgradeBoost(sheet, name, y);
        const std::string application = sheet.GetCell("BoostApplication", y);
        if (application == "Building")
        {
            // The ordered map's iterator gives read-only access through its arrow, so value() is
            // needed to change the level. Two rows for level 2, one "Building" and one "Account",
            // give one level with one boost in each list.
            level.value().buildingBoosts.push_back(std::move(boost));
        }
        else if (application == "Account")
        {
            level.value().globalBoosts.push_back(std::move(boost));
        }
        else
        {
            // Any other word, an empty cell included, stops the import, so a boost is never
            // dropped for lack of a target.
            throw ImportError(fmt::format("Bad building upgrade data: {}:{}", building, name));
        }
    }
    // Levels are whole before the track takes them: the track is shared read-only by every building it names.
    for (auto& [name, track] : tracks)
    {
        NumberedDictionary<BuildingUpgradeLevel> levels;
        for (const auto& [number, level] : track.levels)
        {
            levels.Add(number, level);
        }
        track.upgrade->levels = std::move(levels);
    }
}

std::vector<std::shared_ptr<NamedResource>> BuildingJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, buildings);
    // Tracks are listed in their own right as well as inside their buildings, which makes them
    // top-level definitions. A track whose building has no row in the building sheet is still
    // written.
    records.insert(records.end(), buildingUpgrades.begin(), buildingUpgrades.end());
    return records;
}

} // namespace Core::Data
