#pragma once
/// The sheets of one import run, each loaded once, and the look-ups that many
/// importers share: boost groups and named lists of obtainables.
///
/// A sheet is found by its exact file name, case ignored, anywhere under the
/// sheet folder, so "Units.tsv.bak" or "OldUnits.tsv" never stand in for
/// "Units.tsv". Of two files of one name, the first in path order is read.
/// A sheet is kept under the name exactly as it was asked for.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Authoring/Sheets/TSVData.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

class DataBag
{
public:
    /// A bag with no folder: sheets come only through AddSheet.
    DataBag() = default;
    /// Sheets are looked up under `sheetFolder` and its sub-folders.
    explicit DataBag(std::filesystem::path sheetFolder);

    /// The sheet of that name (".tsv" added when the name lacks it), loaded on the first request; a sheet that is
    /// nowhere is an ImportError.
    const TSVData& GetTSVData(std::string_view fileName);
    /// Whether a sheet of that name exists, loaded or not.
    bool HasSheet(std::string_view fileName);
    /// Puts a sheet in the bag under `fileName`, replacing any other.
    void AddSheet(std::string fileName, std::string_view text);

    /// The string ids of the boosts of a group of "BoostGroup.tsv"; a group without rows is an ImportError.
    std::vector<std::int32_t> GetBoostIds(std::string_view boostGroupName);
    /// GetBoostIds of a cell, or no ids for an empty cell.
    std::vector<std::int32_t> BoostIdsOfCell(const TSVData& sheet, std::string_view header, int y);
    std::vector<std::int32_t> BoostIdsOfCell(const TSVData& sheet, int x, int y);
    /// The obtainables named `costName` in "Global_Obtainables.tsv"; nothing for an empty name.
    std::shared_ptr<ObtainablesDefinition> GetObtainablesFromName(std::string_view costName);
    static BoostableObtainable GenerateObtainable(std::string type, std::string subType,
                                                  std::optional<BoostableNumber> amount);

    /// Every file the bag read, for the build's dependency list.
    std::vector<std::filesystem::path> ReadFiles() const;

private:
    std::optional<std::filesystem::path> m_folder;
    std::map<std::string, std::unique_ptr<TSVData>, std::less<>> m_sheets;
    std::vector<std::filesystem::path> m_read;
};

} // namespace Core::Data
