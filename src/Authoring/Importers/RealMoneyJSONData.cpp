/*
 * Reads two sheets row by row into two name-keyed maps, one of offers and one of pushed offers,
 * and later flattens both maps into one record list. Populate has to run first, since the list is
 * built from whatever the maps hold at that moment. Neither map is cleared beforehand, so a name
 * stored by an earlier Populate counts as a duplicate.
 */
#include "Authoring/Importers/RealMoneyJSONData.h"

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"

namespace Core::Data
{

void RealMoneyJSONData::Populate(DataBag& bag)
{
    const TSVData& offers = bag.GetTSVData(OFFER_SOURCE);
    for (int y = 1; y < offers.Height(); ++y)
    {
        const std::string name = offers.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        auto offer = std::make_shared<RealMoneyDefinition>();
        offer->SetName(name);
        offer->condition = offers.GetCell("Condition", y);
        offer->calendar = offers.GetCell("Calendar", y);
        for (auto& item : ImportRules::ObtainableList(bag, offers, "Obtainables", y))
        {
            offer->obtainables.push_back(std::move(item));
        }
        // This column may be absent from the sheet, and then highlightObtainables stays empty;
        // Obtainables is read without such a check.
        if (offers.HasHeader("HighlightObtainables"))
        {
            for (auto& item : ImportRules::ObtainableList(bag, offers, "HighlightObtainables", y))
            {
                offer->highlightObtainables.push_back(std::move(item));
            }
        }
        // emplace leaves an existing entry alone and returns false in second, so a repeated name
        // is caught here instead of replacing the first offer.
        offers.StopIf(!realMonies.emplace(name, std::move(offer)).second,
                      fmt::format("line {}: the offer {} is defined twice", y + 1, name));
    }

    const TSVData& pushes = bag.GetTSVData(PUSH_SOURCE);
    for (int y = 1; y < pushes.Height(); ++y)
    {
        const std::string name = pushes.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        auto push = std::make_shared<RealMoneyPushDefinition>();
        push->SetName(name);
        push->condition = pushes.GetCell("Condition", y);
        push->objectiveType = pushes.GetCell("ObjectiveType", y);
        push->points = pushes.GetCellAsFloat("Points", y);
        push->pointsTarget = pushes.GetCellAsFloat("PointsTarget", y);
        push->pointsCategory = pushes.GetCell("PointsCategory", y);
        push->pointsMultiplier = pushes.GetCellAsFloat("ShownTargetMultiplier", y);
        push->purchaseName = pushes.GetCell("PurchaseName", y);
        push->templateName = pushes.GetCell("Template", y);
        pushes.StopIf(!realMoneyPushes.emplace(name, std::move(push)).second,
                      fmt::format("line {}: the pushed offer {} is defined twice", y + 1, name));
    }
}

std::vector<std::shared_ptr<NamedResource>> RealMoneyJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, realMonies);
    AppendRecords(records, realMoneyPushes);
    return records;
}

} // namespace Core::Data
