/*
 * Makes one choice box from each named row, checking its probability tree against the tree sheet
 * before the box is built.
 */
#include "Authoring/Importers/ChoiceBoxJSONData.h"

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"

namespace Core::Data
{

void ChoiceBoxJSONData::Populate(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(CHOICE_BOX_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        const std::string tree = sheet.GetCell("Probability", y);
        // A box without a tree would open to nothing, so the tree is required.
        ImportRules::RequireRow(
            bag, sheet, "Probability", y, "Probability_Trees.tsv",
            fmt::format("ChoiceBox [{}] has a probability tree that doesn't exist: [{}]", name, tree), false);
        auto box = std::make_shared<ChoiceBoxDefinition>();
        box->SetName(name);
        box->probability = tree;
        box->numChoices = ImportRules::Boosted(bag, sheet, sheet.GetCellAsInt("NumChoices", y), "NumChoicesBoosts", y);
        ImportRules::ReadTags(sheet, "Tag", y, *box);
        // Rows with the same name are not merged as buildings are; each becomes its own box, and
        // the pack-wide duplicate check then reports the repeat.
        choiceBoxes.push_back(std::move(box));
    }
}

} // namespace Core::Data
