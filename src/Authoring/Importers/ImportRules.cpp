/*
 * Resolves what a sheet cell refers to, and turns a name that has no row into an ImportError
 * giving the file and the cell. NamesRow is the shared test: RequireRow and Obtainables read a
 * cell and ask it whether the name exists, and ObtainableList builds on Obtainables. The helpers
 * keep no state of their own; sheets and obtainables come from the DataBag passed in.
 */
#include "Authoring/Importers/ImportRules.h"

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"

namespace Core::Data::ImportRules
{

BoostableNumber Boosted(DataBag& bag, const TSVData& sheet, double value, std::string_view boostsHeader, int y)
{
    return BoostableNumber(value, bag.BoostIdsOfCell(sheet, boostsHeader, y));
}

// Tags are appended, so those the record already has stay in front.
void ReadTags(const TSVData& sheet, std::string_view header, int y, NamedResource& record)
{
    if (!sheet.HasHeader(header))
    {
        return;
    }
    for (auto& tag : sheet.GetAllCells(header, y))
    {
        record.tags.push_back(std::move(tag));
    }
}

// The order of the tests matters: the sheet is fetched only after HasSheet has confirmed it, so a
// missing sheet reads as an unknown name.
bool NamesRow(DataBag& bag, std::string_view sheetName, std::string_view name, std::string_view header)
{
    // The empty text names nothing, even where a sheet has a row with an empty key.
    return !name.empty() && bag.HasSheet(sheetName) && bag.GetTSVData(sheetName).CellExistsUnderHeader(header, name);
}

std::string At(const TSVData& sheet, std::string_view column, int y)
{
    return sheet.GetLocString(sheet.HeaderToXValue(column), y);
}

void RequireRow(DataBag& bag, const TSVData& sheet, std::string_view column, int y, std::string_view sheetName,
                const std::string& message, bool allowEmpty)
{
    const std::string name = sheet.GetCell(column, y);
    if (name.empty() && allowEmpty)
    {
        return;
    }
    // An empty cell that isn't allowed also ends here, since NamesRow is false for empty text.
    if (!NamesRow(bag, sheetName, name))
    {
        throw ImportError(fmt::format("{}: {}; expected a name of {} {}", sheet.FileName(), message, sheetName,
                                      At(sheet, column, y)));
    }
}

std::shared_ptr<ObtainablesDefinition> Obtainables(DataBag& bag, const TSVData& sheet, std::string_view column, int y,
                                                   bool required)
{
    const std::string name = sheet.GetCell(column, y);
    if (name.empty())
    {
        sheet.StopIf(required, "expected the name of a list of obtainables " + At(sheet, column, y));
        return nullptr;
    }
    if (!NamesRow(bag, "Global_Obtainables.tsv", name))
    {
        throw ImportError(fmt::format("{}: expected a list of obtainables named [{}] in Global_Obtainables.tsv {}",
                                      sheet.FileName(), name, At(sheet, column, y)));
    }
    return bag.GetObtainablesFromName(name);
}

std::vector<BoostableObtainable> ObtainableList(DataBag& bag, const TSVData& sheet, std::string_view column, int y,
                                                bool required)
{
    const auto list = Obtainables(bag, sheet, column, y, required);
    if (list == nullptr)
    {
        return {};
    }
    // The vector is the caller's own, so adding to it leaves the shared definition's list as it
    // was.
    return {list->obtainables.begin(), list->obtainables.end()};
}

} // namespace Core::Data::ImportRules
