#pragma once
/// One tab-separated sheet: line 0 names the columns, every further line is a
/// row. Cells are read trimmed of blanks; a header may head several columns
/// (repeated "Tag" columns hold a list).
///
/// Conversions that fail raise an ImportError; most messages end with the
/// cell's location (file, row as the spreadsheet numbers it, and header).
/// Whole numbers never fail: they are logged and read 0.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data
{

class TSVData
{
public:
    static constexpr std::string_view FolderName = "TSV";

    struct ColumnData;

    struct CellData
    {
        std::string name;
        const ColumnData* columnData = nullptr;
        std::vector<int> appearanceRowIds;
    };

    struct ColumnData
    {
        int index = 0;
        std::string name;
        const TSVData* parentData = nullptr;
        /// Built on the first row look-up that touches the column.
        std::map<std::string, CellData, std::less<>> cellsByContent;
        bool indexed = false;
    };

    TSVData() = default;
    // The columns and cells point back at the sheet that holds them: a moved sheet takes them along and points
    // them at itself, and a sheet is never copied.
    TSVData(const TSVData&) = delete;
    TSVData& operator=(const TSVData&) = delete;
    TSVData(TSVData&& other) noexcept;
    TSVData& operator=(TSVData&& other) noexcept;

    /// Reads the sheet named `fileName` (".tsv" added unless the name holds it) found under `sheetFolder` and its
    /// sub-folders by its exact file name, case ignored; the first in path order is read, and its path returned.
    /// None is an ImportError.
    std::filesystem::path LoadByName(std::string_view fileName, const std::filesystem::path& sheetFolder);
    /// The file of that name under `sheetFolder`, or none.
    static std::optional<std::filesystem::path> FindByName(std::string_view fileName,
                                                           const std::filesystem::path& sheetFolder);
    /// The name with ".tsv" added unless it holds it already.
    static std::string WithExtension(std::string_view fileName);
    /// Reads the sheet at `path`; a file that cannot be read is an ImportError.
    void LoadByPath(const std::filesystem::path& path);
    /// Reads a sheet from its text, for sheets that do not come from a file.
    void LoadFromText(std::string_view text, std::string fileName);

    const std::string& FileName() const { return m_fileName; }
    int Width() const { return m_width; }
    int Height() const { return static_cast<int>(m_data.size()); }
    /// Every line, split at every tab.
    const std::vector<std::vector<std::string>>& Data() const { return m_data; }
    /// The columns under each header text, in column order.
    const std::map<std::string, std::vector<ColumnData>, std::less<>>& ColumnsByName() const { return m_columnsByName; }

    bool HasHeader(std::string_view header) const;
    int HeaderToXValue(std::string_view header) const;
    std::vector<int> HeaderToXValues(std::string_view header) const;
    std::string GetHeaderFromX(int x) const;

    std::string GetCell(int x, int y) const;
    std::string GetCell(std::string_view header, int y) const { return GetCell(HeaderToXValue(header), y); }
    bool IsCellEmpty(int x, int y) const { return GetCell(x, y).empty(); }
    bool IsCellEmpty(std::string_view header, int y) const { return GetCell(header, y).empty(); }

    /// Integers accept "12,500"; a cell that is no integer is logged and reads 0, an empty one reads 0.
    std::int32_t GetCellAsInt(int x, int y) const;
    std::int32_t GetCellAsInt(std::string_view header, int y) const { return GetCellAsInt(HeaderToXValue(header), y); }
    std::int64_t GetCellAsLong(int x, int y) const;
    std::int64_t GetCellAsLong(std::string_view header, int y) const
    {
        return GetCellAsLong(HeaderToXValue(header), y);
    }
    float GetCellAsFloat(int x, int y) const;
    float GetCellAsFloat(std::string_view header, int y) const { return GetCellAsFloat(HeaderToXValue(header), y); }
    double GetCellAsDouble(int x, int y) const;
    double GetCellAsDouble(std::string_view header, int y) const { return GetCellAsDouble(HeaderToXValue(header), y); }
    /// "0.25" and "25%" both read 25.
    float GetCellAsPercent(int x, int y) const;
    float GetCellAsPercent(std::string_view header, int y) const { return GetCellAsPercent(HeaderToXValue(header), y); }
    /// A count of seconds ("90") or a duration whose every number carries its unit ("1d 12h", "2h30m15s"); each
    /// number counts in the unit that follows it.
    std::int64_t GetCellAsTimeInSeconds(int x, int y) const;
    std::int64_t GetCellAsTimeInSeconds(std::string_view header, int y) const
    {
        return GetCellAsTimeInSeconds(HeaderToXValue(header), y);
    }
    bool GetCellAsBool(int x, int y, std::string_view trueText = "true", std::string_view falseText = "false",
                       bool useFalseInsteadOfFail = false) const;
    bool GetCellAsBool(std::string_view header, int y, std::string_view trueText = "true",
                       std::string_view falseText = "false", bool useFalseInsteadOfFail = false) const
    {
        return GetCellAsBool(HeaderToXValue(header), y, trueText, falseText, useFalseInsteadOfFail);
    }

    /// The member of an enumeration named by the cell, case ignored; a number is taken as the member's value.
    /// `typeName` names the enumeration in the message of a cell that names no member.
    std::int64_t GetCellAsEnumValue(int x, int y, std::span<const Core::Fields::EnumName> members,
                                    std::string_view typeName) const;
    template <typename T>
        requires std::is_enum_v<T>
    T GetCellAsEnum(int x, int y, std::string_view typeName) const
    {
        return static_cast<T>(GetCellAsEnumValue(x, y, QuarrinEnumNames(T{}), typeName));
    }
    template <typename T>
        requires std::is_enum_v<T>
    T GetCellAsEnum(std::string_view header, int y, std::string_view typeName) const
    {
        return GetCellAsEnum<T>(HeaderToXValue(header), y, typeName);
    }

    std::vector<std::string> GetAllCells(std::string_view header, int y, bool includeEmpty = false) const;
    /// The filled cells under every `header` column, read as GetCellAsLong and GetCellAsPercent read them.
    std::vector<std::int64_t> GetAllCellsAsLong(std::string_view header, int y) const;
    std::vector<float> GetAllCellsAsPercent(std::string_view header, int y) const;
    /// Whether a column of `header` holds `content` in some data row. With `error`, the first column that lacks it
    /// is an ImportError instead.
    bool CellExistsUnderHeader(std::string_view header, std::string_view content, bool error = false) const;
    int GetFirstRowOf(std::string_view header, std::string_view content) const;
    std::vector<int> GetAllRowsOf(std::string_view header, std::string_view content) const;

    /// In a row of numbered column pairs ("Key1", "Value1", "Key2", "Value2" ...): the column of the value whose key
    /// cell is `key`, or -1 once either header of the next pair is missing.
    int FindInColumnPairList(std::string_view key, std::string_view keyHeaderBase, std::string_view valueHeaderBase,
                             int row) const;
    /// The cells of a row under "Key1", "Key2" ... for as long as the next header exists.
    std::vector<std::string> GetColumnPairListKeys(std::string_view keyHeaderBase, int row) const;

    /// The location that conversion errors end with.
    std::string GetLocString(int x, int y) const;
    [[noreturn]] void Stop(const std::string& reason) const;
    void StopIf(bool check, const std::string& reason) const
    {
        if (check)
        {
            Stop(reason);
        }
    }

private:
    void PointColumnsHere();
    const std::string& RawCell(int x, int y) const;
    ColumnData& IndexedColumn(std::string_view header, std::string_view content) const;
    /// Builds the column's content index on its first use.
    ColumnData& IndexedColumn(ColumnData& column) const;

    std::string m_fileName;
    int m_width = 0;
    std::vector<std::vector<std::string>> m_data;
    mutable std::map<std::string, std::vector<ColumnData>, std::less<>> m_columnsByName;
};

} // namespace Core::Data
