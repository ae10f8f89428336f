/*
 * Hands out sheets by file name, loading each from the folder on first request and keeping it for
 * later calls, and resolves boost groups and named obtainables from them. Sheets added as text go
 * into the same map, which is searched before the folder, so they take precedence over a file of
 * that name. The lookups go through GetTSVData, so they may load further sheets.
 */
#include "Authoring/Sheets/DataBag.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Text/StringExtensions.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Data
{
DataBag::DataBag(std::filesystem::path sheetFolder) : m_folder(std::move(sheetFolder)) {}

bool DataBag::HasSheet(std::string_view fileName)
{
    // Answers without loading anything: a sheet counts if it is already held or can be found in
    // the folder.
    return m_sheets.find(fileName) != m_sheets.end() ||
           (m_folder.has_value() && TSVData::FindByName(fileName, *m_folder).has_value());
}

const TSVData& DataBag::GetTSVData(std::string_view fileName)
{
    if (const auto found = m_sheets.find(fileName); found != m_sheets.end())
    {
        return *found->second;
    }
    auto sheet = std::make_unique<TSVData>();
    if (!m_folder.has_value())
    {
        throw ImportError(fmt::format("{}: the sheet is missing, and the bag has no sheet folder", fileName));
    }
    // Loading comes before storing, so if it throws, the map gets no entry and a later request
    // tries again.
    m_read.push_back(sheet->LoadByName(fileName, *m_folder));
    // The map owns sheets through unique_ptr, so a returned reference stays valid while other
    // sheets are loaded. GetObtainablesFromName needs this, as it holds one sheet while boost
    // lookups may load another.
    return *m_sheets.emplace(std::string(fileName), std::move(sheet)).first->second;
}

void DataBag::AddSheet(std::string fileName, std::string_view text)
{
    auto sheet = std::make_unique<TSVData>();
    sheet->LoadFromText(text, fileName);
    // Replacing a sheet destroys the old one, so references to it obtained earlier must no longer
    // be used.
    m_sheets.insert_or_assign(std::move(fileName), std::move(sheet));
}

std::vector<std::int32_t> DataBag::GetBoostIds(std::string_view boostGroupName)
{
    const TSVData& groups = GetTSVData("BoostGroup.tsv");
    std::vector<std::int32_t> ids;
    for (const int row : groups.GetAllRowsOf("Name", boostGroupName))
    {
        ids.push_back(Core::GetID(groups.GetCell("Boost", row)));
    }
    return ids;
}

std::vector<std::int32_t> DataBag::BoostIdsOfCell(const TSVData& sheet, std::string_view header, int y)
{
    return BoostIdsOfCell(sheet, sheet.HeaderToXValue(header), y);
}

std::vector<std::int32_t> DataBag::BoostIdsOfCell(const TSVData& sheet, int x, int y)
{
    const std::string group = sheet.GetCell(x, y);
    if (group.empty())
    {
        return {};
    }
    // GetBoostIds returns an empty list for an unknown group, the same result as for an empty
    // cell, so a wrong name has to be caught here.
    if (!GetTSVData("BoostGroup.tsv").CellExistsUnderHeader("Name", group))
    {
        throw ImportError(fmt::format("expected a boost group of BoostGroup.tsv {}", sheet.GetLocString(x, y)));
    }
    return GetBoostIds(group);
}

// An empty name gives null, while a name without rows gives a definition with an empty list.
// Several rows with the same name add up to one definition, in the order GetAllRowsOf returns
// them.
std::shared_ptr<ObtainablesDefinition> DataBag::GetObtainablesFromName(std::string_view costName)
{
    if (costName.empty())
    {
        return nullptr;
    }
    const TSVData& sheet = GetTSVData("Global_Obtainables.tsv");
    auto definition = std::make_shared<ObtainablesDefinition>();
    for (const int row : sheet.GetAllRowsOf("Name", costName))
    {
        definition->obtainables.push_back(
            GenerateObtainable(sheet.GetCell("Type", row), sheet.GetCell("SubType", row),
                               BoostableNumber(static_cast<double>(sheet.GetCellAsLong("Amount", row)),
                                               BoostIdsOfCell(sheet, "AmountBoosts", row))));
    }
    return definition;
}

BoostableObtainable DataBag::GenerateObtainable(std::string type, std::string subType,
                                                std::optional<BoostableNumber> amount)
{
    return BoostableObtainable(std::move(type), std::move(subType), std::move(amount));
}

std::vector<std::filesystem::path> DataBag::ReadFiles() const
{
    return m_read;
}

} // namespace Core::Data
