#include "Authoring/Sheets/DataBag.h"

#include <algorithm>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Text/StringExtensions.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Data
{
namespace
{
std::string WithExtension(std::string_view fileName)
{
    std::string name(fileName);
    if (name.find(".tsv") == std::string::npos)
    {
        name += ".tsv";
    }
    return name;
}
} // namespace

DataBag::DataBag(std::filesystem::path sheetFolder) : m_folder(std::move(sheetFolder)) {}

std::optional<std::filesystem::path> DataBag::Find(std::string_view fileName)
{
    if (!m_folder.has_value())
    {
        return std::nullopt;
    }
    if (!m_listed)
    {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(*m_folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            if (it->is_regular_file())
            {
                m_files.push_back(it->path());
            }
        }
        std::sort(m_files.begin(), m_files.end());
        m_listed = true;
    }
    const std::string wanted = Core::StringExtensions::ToLower(fileName);
    for (const auto& file : m_files)
    {
        if (Core::StringExtensions::ToLower(file.filename().string()) == wanted)
        {
            return file;
        }
    }
    return std::nullopt;
}

bool DataBag::HasSheet(std::string_view fileName)
{
    const std::string name = WithExtension(fileName);
    return m_sheets.find(name) != m_sheets.end() || Find(name).has_value();
}

const TSVData& DataBag::GetTSVData(std::string_view fileName)
{
    const std::string name = WithExtension(fileName);
    if (const auto found = m_sheets.find(name); found != m_sheets.end())
    {
        return found->second;
    }
    const auto path = Find(name);
    if (!path.has_value())
    {
        throw ImportError(
            fmt::format("{}: the sheet is missing; expected a file of that name under the sheet folder", name));
    }
    TSVData sheet;
    sheet.LoadByPath(*path);
    m_read.push_back(*path);
    return m_sheets.emplace(name, std::move(sheet)).first->second;
}

void DataBag::AddSheet(std::string fileName, std::string_view text)
{
    TSVData sheet;
    sheet.LoadFromText(text, fileName);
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
    if (!GetTSVData("BoostGroup.tsv").CellExistsUnderHeader("Name", group))
    {
        throw ImportError(fmt::format("expected a boost group of BoostGroup.tsv {}", sheet.GetLocString(x, y)));
    }
    return GetBoostIds(group);
}

std::shared_ptr<ObtainablesDefinition> DataBag::GetObtainablesFromName(std::string_view costName)
{
    if (costName.empty())
    {
        return nullptr;
    }
    const TSVData& sheet = GetTSVData("Global_Obtainables.tsv");
    if (!sheet.CellExistsUnderHeader("Name", costName))
    {
        throw ImportError(fmt::format("{}: expected a list of obtainables named [{}]", sheet.FileName(), costName));
    }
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
