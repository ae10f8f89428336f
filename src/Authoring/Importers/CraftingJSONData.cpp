/*
 * Turns the crafting sheet into recipe definitions, one per distinct recipe name, each gathering a
 * result from every row that names it. Populate reads the rows into the recipies map, and
 * GetProtobufSerializableObject hands that map out as the flat record list for export, so Populate
 * has to run first.
 */
#include "Authoring/Importers/CraftingJSONData.h"

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

void CraftingJSONData::Populate(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(CRAFTING_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Recipe", y);
        if (name.empty())
        {
            continue;
        }
        const std::string condition = sheet.GetCell("Condition", y);
        ImportRules::RequireRow(
            bag, sheet, "Condition", y, "Conditions.tsv",
            fmt::format("Crafting recipe [{}] has a condition that doesn't exist: [{}]", name, condition));
        // The look-up leaves a null entry for a name not met before, so the first row creates the
        // recipe and later rows append to the same one, even when rows of other recipes stand
        // between them.
        auto& recipe = recipies[name];
        if (recipe == nullptr)
        {
            recipe = std::make_shared<RecipeDefinition>();
            recipe->SetName(name);
        }
        RecipeResultData result;
        result.type = Core::GetID(sheet.GetCell("ResultType", y));
        result.subType = Core::GetID(sheet.GetCell("ResultSubType", y));
        result.condition = condition;
        result.costsGuarantee = ImportRules::Obtainables(bag, sheet, "GuaranteeCost", y);
        result.costsPremiumGuarantee = ImportRules::Obtainables(bag, sheet, "GuaranteePremiumCost", y);
        result.weight = ImportRules::Boosted(bag, sheet, sheet.GetCellAsInt("Weight", y), "WeightBoosts", y);
        result.amountType = sheet.GetCell("AmountType", y);
        // An empty cell leaves the limit as RecipeResultData sets it up, while a written 0 is read
        // as a limit of 0.
        if (!sheet.IsCellEmpty("AmountLimit", y))
        {
            result.amountLimit = ImportRules::Boosted(
                bag, sheet, static_cast<double>(sheet.GetCellAsLong("AmountLimit", y)), "AmountLimitBoosts", y);
        }
        recipe->results.push_back(std::move(result));
    }
}

std::vector<std::shared_ptr<NamedResource>> CraftingJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, recipies);
    return records;
}

} // namespace Core::Data
