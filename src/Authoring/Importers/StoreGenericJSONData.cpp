/*
 * Builds store records by first gathering stock and levels per store name, then joining them to
 * the rows of the store sheet. The static, random and level steps fill maps keyed by store name,
 * and GenerateStores looks each store up in them, so it has to run last. Dynamic items are not
 * tied to a store and go straight to their own list. Unknown conditions and reward trees are
 * logged and flagged while reading goes on, and Populate throws at the end if the flag is set.
 */
#include "Authoring/Importers/StoreGenericJSONData.h"

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{
namespace
{
using ImportRules::Boosted;

// Keeps the first entry of the column's list and ignores the rest. An empty list goes to Stop,
// which must not return, because front() on an empty vector is undefined.
std::optional<BoostableObtainable> FirstOf(DataBag& bag, const TSVData& sheet, std::string_view column, int y)
{
    const auto list = ImportRules::ObtainableList(bag, sheet, column, y, true);
    if (list.empty())
    {
        sheet.Stop("expected a list of at least one obtainable " + ImportRules::At(sheet, column, y));
    }
    return list.front();
}
} // namespace

void StoreGenericJSONData::Populate(DataBag& bag)
{
    GenerateDynamicInventory(bag);
    GenerateStaticInventory(bag);
    GenerateRandomInventory(bag);
    GenerateLevels(bag);
    GenerateStores(bag);
    // Checked after all five steps, so a single run logs the bad references of every sheet.
    // Failures raised through Stop or StopIf do not wait for this point. The flag and the maps are
    // not reset here, so another Populate on the same object adds to what the first one left.
    if (m_anyErrors)
    {
        throw ImportError(
            "StoreGeneric.json had Data Errors - Invalid JSON. Please see above errors and fix any found");
    }
}

void StoreGenericJSONData::GenerateDynamicInventory(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(DYNAMIC_SOURCE);
    // Each inventory step loads the calendars, so stores cannot be imported without that sheet.
    static_cast<void>(bag.GetTSVData(CALENDAR_SOURCE));
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("reference", y);
        if (name.empty())
        {
            continue;
        }
        // The limit is read as a whole number and widened to double, the type in which the
        // experience is also passed to Boosted.
        dynamicInventories.push_back(std::make_shared<DynamicInventoryDefinition>(
            name, FirstOf(bag, sheet, "obtainableReference", y),
            ImportRules::ObtainableList(bag, sheet, "costReference", y, true),
            ImportRules::ObtainableList(bag, sheet, "premiumCost", y, true),
            Boosted(bag, sheet, static_cast<double>(sheet.GetCellAsLong("limit", y)), "limitBoosts", y),
            Boosted(bag, sheet, sheet.GetCellAsDouble("experience", y), "experienceBoosts", y)));
    }
}

void StoreGenericJSONData::GenerateStaticInventory(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(STATIC_SOURCE);
    // Each inventory step loads the calendars, so stores cannot be imported without that sheet.
    static_cast<void>(bag.GetTSVData(CALENDAR_SOURCE));
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string store = sheet.GetCell("storeReference", y);
        if (store.empty())
        {
            continue;
        }
        const std::string condition = sheet.GetCell("condition", y);
        // An empty condition is allowed and means no lookup; any other text has to name a row of
        // Conditions.tsv.
        if (!condition.empty() && !ImportRules::NamesRow(bag, "Conditions.tsv", condition))
        {
            Core::Debug::LogError(fmt::format(
                "StoreGeneric_StaticInventory [{}] Error. Invalid <b>Condition</b> data: [{}] does not exist", store,
                condition));
            m_anyErrors = true;
        }
        // The row is stored even after a bad condition, which is harmless because Populate throws
        // before finishing. The index operator creates the store's list on first use, so several
        // rows of one store collect in sheet order.
        m_static[store].emplace_back(
            FirstOf(bag, sheet, "obtainableReference", y),
            ImportRules::ObtainableList(bag, sheet, "costReference", y, true),
            ImportRules::ObtainableList(bag, sheet, "premiumCost", y, true), condition,
            Boosted(bag, sheet, sheet.GetCellAsDouble("experience", y), "experienceBoosts", y));
    }
}

void StoreGenericJSONData::GenerateRandomInventory(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(RANDOM_SOURCE);
    // Each inventory step loads the calendars, so stores cannot be imported without that sheet.
    static_cast<void>(bag.GetTSVData(CALENDAR_SOURCE));
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string store = sheet.GetCell("storeReference", y);
        if (store.empty())
        {
            continue;
        }
        const std::string tree = sheet.GetCell("randomizedInventoryTree", y);
        // Unlike a condition, an empty tree name gets no exemption and is looked up like any
        // other. The calendar below is stored as read, without a lookup in this step.
        if (!ImportRules::NamesRow(bag, "Probability_Trees.tsv", tree))
        {
            Core::Debug::LogError(
                fmt::format("Bad StoreGeneric_RandomizedInventory <b>Reward Tree</b> reference: [{}]", tree));
            m_anyErrors = true;
        }
        m_random[store].emplace_back(tree, sheet.GetCell("calendar", y));
    }
}

void StoreGenericJSONData::GenerateLevels(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(PROGRESSION_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string store = sheet.GetCell("storeReference", y);
        if (store.empty())
        {
            continue;
        }
        const std::vector<std::string> names = sheet.GetAllCells("BoostName", y);
        const std::vector<std::int64_t> adds = sheet.GetAllCellsAsLong("BoostAdd", y);
        const std::vector<float> percents = sheet.GetAllCellsAsPercent("BoostPercent", y);
        const std::vector<float> reduces = sheet.GetAllCellsAsPercent("BoostReduce", y);
        // The four columns are parallel lists matched by index, so each must reach at least as far
        // as the names. With 3 names, 2 adds stop the import, while 4 adds pass and the fourth is
        // not read. Without this check the loop below could index past the end of a list.
        sheet.StopIf(adds.size() < names.size() || percents.size() < names.size() || reduces.size() < names.size(),
                     fmt::format("line {}: expected an add, a percent and a reduction for each of the {} boost names",
                                 y + 1, names.size()));
        StoreLevel level;
        level.experienceRequired = sheet.GetCellAsLong("experienceRequired", y);
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            auto boost = std::make_shared<Boost>();
            boost->boostName = names[i];
            boost->additive = adds[i];
            boost->percent = percents[i];
            boost->reduction = reduces[i];
            // Called once all four fields are filled in, and before the boost is handed to the
            // level.
            boost->AfterRead();
            level.boosts.push_back(std::move(boost));
        }
        // A level is filed under the number in its own cell, not under its position in the sheet.
        m_levels[store].Add(sheet.GetCellAsInt("level", y), std::move(level));
    }
}

void StoreGenericJSONData::GenerateStores(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(STORE_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("reference", y);
        if (name.empty())
        {
            continue;
        }
        const auto levels = m_levels.find(name);
        // This check has to come before levels->second is used below. Using find also keeps a
        // store without levels from gaining an empty entry in m_levels.
        sheet.StopIf(levels == m_levels.end(),
                     fmt::format("line {}: the store {} has no levels; expected rows of it in {}", y + 1, name,
                                 PROGRESSION_SOURCE));
        const std::string condition = sheet.GetCell("condition", y);
        if (!condition.empty() && !ImportRules::NamesRow(bag, "Conditions.tsv", condition))
        {
            Core::Debug::LogError(fmt::format(
                "StoreGeneric [{}] Error. Invalid <b>Condition</b> data: [{}] does not exist", name, condition));
            m_anyErrors = true;
        }
        const auto staticItems = m_static.find(name);
        const auto randomItems = m_random.find(name);
        // Stock is optional where levels are not: a store absent from m_static or m_random gets an
        // empty list. The lists are copied out, so the maps keep their contents.
        stores.push_back(std::make_shared<StoreDefinition>(
            name, condition, staticItems == m_static.end() ? std::vector<StoreStaticInventory>() : staticItems->second,
            randomItems == m_random.end() ? std::vector<StoreRandomInventory>() : randomItems->second, levels->second,
            sheet.GetAllCells("tag", y), ImportRules::ObtainableList(bag, sheet, "dynamicRefreshCost", y)));
    }
}

std::vector<std::shared_ptr<NamedResource>> StoreGenericJSONData::GetProtobufSerializableObject() const
{
    // The records share ownership with the two member lists, so a change made through a record
    // shows in those lists too.
    std::vector<std::shared_ptr<NamedResource>> records(stores.begin(), stores.end());
    records.insert(records.end(), dynamicInventories.begin(), dynamicInventories.end());
    return records;
}

} // namespace Core::Data
