#pragma once
/// What every sheet importer does the same way: boosted numbers read beside
/// their boost-group cell, tag lists, lists of obtainables named by a cell,
/// and references from a cell to a row of another sheet.
///
/// A reference that an importer checks and that names no row is an
/// ImportError naming the cell.
#include <memory>
#include <string>
#include <string_view>

#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/TSVData.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data::ImportRules
{

/// `value` with the boosts of the group named in the row's `boostsHeader` cell (none when it is empty).
BoostableNumber Boosted(DataBag& bag, const TSVData& sheet, double value, std::string_view boostsHeader, int y);

/// The non-empty cells under every `header` column become the record's tags; none leaves them unset.
void ReadTags(const TSVData& sheet, std::string_view header, int y, NamedResource& record);

/// Whether `name` is a (non-empty) cell under `header` of the sheet `sheetName`.
bool NamesRow(DataBag& bag, std::string_view sheetName, std::string_view name, std::string_view header = "Name");

/// Stops with `message` and the cell's location unless the (non-empty) cell names a row of `sheetName`.
/// With `allowEmpty` an empty cell refers to nothing and passes.
void RequireRow(DataBag& bag, const TSVData& sheet, std::string_view column, int y, std::string_view sheetName,
                const std::string& message, bool allowEmpty = true);

/// The obtainables of the list named in the cell; a required list must be named.
std::shared_ptr<ObtainablesDefinition> Obtainables(DataBag& bag, const TSVData& sheet, std::string_view column, int y,
                                                   bool required = false);

/// The items of that list, or none for an empty cell.
std::vector<BoostableObtainable> ObtainableList(DataBag& bag, const TSVData& sheet, std::string_view column, int y,
                                                bool required = false);

/// The location of a cell by its header, for messages.
std::string At(const TSVData& sheet, std::string_view column, int y);

} // namespace Core::Data::ImportRules
