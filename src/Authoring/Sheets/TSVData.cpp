/*
 * Splits tab-separated text into lines of cells, then answers typed reads by column and row and
 * look-ups by cell content. A file is found by name, read whole and passed to LoadFromText, which
 * fills m_data and the header map that the other calls rely on. The typed reads go through
 * GetCell, which trims the text that RawCell has bounds-checked. Row look-ups build a content
 * index per column on first use, so they change m_columnsByName even on a const sheet. Loading
 * again drops the old lines, columns and indexes.
 */
#include "Authoring/Sheets/TSVData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringExtensions.h"
#include "CoreLib/Values/Value.h"

namespace Core::Data
{
namespace
{
// Strips only the space character. The result is a view into the caller's text, so it must be
// copied before that text goes away.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ')
    {
        text.remove_suffix(1);
    }
    return text;
}

// Drops surrounding whitespace, then demands that from_chars consume all the rest, so "12x" fails.
// Even then `out` may hold the 12 that was read, so its value means nothing after a false result.
template <typename T>
bool ParseInteger(std::string_view text, T& out)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    {
        text.remove_suffix(1);
    }
    // from_chars does not accept a leading '+', so it is removed first.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number too large for T comes back as an error, not as a wrapped value: "3000000000" fails
    // for 32 bits and passes for 64.
    return error == std::errc() && end == text.data() + text.size();
}

// The text is tried as it stands, then once more with its commas removed, wherever they are.
// "12,500" stops at the comma on the first try and reads 12500 on the second.
template <typename T>
bool ParseIntegerWithGroups(std::string_view text, T& out)
{
    if (ParseInteger(text, out))
    {
        return true;
    }
    std::string bare;
    for (const char c : text)
    {
        if (c != ',')
        {
            bare.push_back(c);
        }
    }
    return ParseInteger(std::string_view(bare), out);
}

// Unlike ParseInteger, this strips no whitespace. Empty text fails, which is why an empty cell is
// an error for the float, double and percent reads but not for the whole-number ones.
template <typename T>
bool ParseRealExactly(std::string_view text, T& out)
{
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
    }
    if (text.empty())
    {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

/// A decimal number as authors type it: group separators may stand anywhere in its whole part ("12,500.5").
template <typename T>
bool ParseReal(std::string_view text, T& out)
{
    if (ParseRealExactly(text, out))
    {
        return true;
    }
    // The whole part ends at the first '.', 'e' or 'E', or at the end of the text. For "12,500.5"
    // wholeEnd is 6 and `bare` becomes "12500.5".
    const std::size_t wholeEnd = std::min(text.find_first_of(".eE"), text.size());
    // With no comma to remove, a second try would only parse the same text again.
    if (text.substr(0, wholeEnd).find(',') == std::string_view::npos)
    {
        return false;
    }
    std::string bare;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Commas after the whole part are kept so that they still fail: "1,000.5,0" becomes
        // "1000.5,0", which is refused.
        if (i >= wholeEnd || text[i] != ',')
        {
            bare.push_back(text[i]);
        }
    }
    return ParseRealExactly(std::string_view(bare), out);
}
} // namespace

// The moved columns still name the old sheet in parentData, so the pointers are set again once the
// map has arrived here.
TSVData::TSVData(TSVData&& other) noexcept
    : m_fileName(std::move(other.m_fileName)), m_width(other.m_width), m_data(std::move(other.m_data)),
      m_columnsByName(std::move(other.m_columnsByName))
{
    PointColumnsHere();
}

TSVData& TSVData::operator=(TSVData&& other) noexcept
{
    m_fileName = std::move(other.m_fileName);
    m_width = other.m_width;
    m_data = std::move(other.m_data);
    m_columnsByName = std::move(other.m_columnsByName);
    PointColumnsHere();
    return *this;
}

// Must run after m_columnsByName has its new content. A column that was never indexed has no cells
// yet, so only its parentData changes.
void TSVData::PointColumnsHere()
{
    for (auto& [header, columns] : m_columnsByName)
    {
        for (ColumnData& column : columns)
        {
            column.parentData = this;
            for (auto& [text, cell] : column.cellsByContent)
            {
                cell.columnData = &column;
            }
        }
    }
}

std::string TSVData::WithExtension(std::string_view fileName)
{
    std::string name(fileName);
    if (name.find(".tsv") == std::string::npos)
    {
        name += ".tsv";
    }
    return name;
}

std::optional<std::filesystem::path> TSVData::FindByName(std::string_view fileName,
                                                         const std::filesystem::path& sheetFolder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be opened is reported through `error` and ends the loop at once, so the
    // caller gets no match instead of a filesystem exception from the iterator.
    for (auto it = std::filesystem::recursive_directory_iterator(sheetFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        if (it->is_regular_file())
        {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the choice between files of one name
    // repeatable.
    std::sort(files.begin(), files.end());
    // Both names are lower-cased and compared whole, so asking for "units" finds "Units.tsv".
    const std::string wanted = Core::StringExtensions::ToLower(WithExtension(fileName));
    for (const auto& file : files)
    {
        if (Core::StringExtensions::ToLower(file.filename().string()) == wanted)
        {
            return file;
        }
    }
    return std::nullopt;
}

std::filesystem::path TSVData::LoadByName(std::string_view fileName, const std::filesystem::path& sheetFolder)
{
    const auto path = FindByName(fileName, sheetFolder);
    if (!path.has_value())
    {
        throw ImportError(fmt::format("{}: the sheet is missing; expected a file of that name under the sheet folder",
                                      WithExtension(fileName)));
    }
    LoadByPath(*path);
    return *path;
}

void TSVData::LoadByPath(const std::filesystem::path& path)
{
    // Binary mode delivers line breaks as they stand in the file; LoadFromText handles each kind
    // itself.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        throw ImportError(fmt::format("{}: the sheet could not be read", path.generic_string()));
    }
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // Only the file name, without its folders, is kept for later messages.
    LoadFromText(text, path.filename().string());
}

// Replaces the earlier content, so references to its cells or columns must not be kept across a
// load. Blank lines stay as rows with one empty cell, which keeps row numbers in step with the
// lines of the text.
void TSVData::LoadFromText(std::string_view text, std::string fileName)
{
    m_fileName = std::move(fileName);
    m_data.clear();
    m_columnsByName.clear();
    std::vector<std::string> line(1);
    // True once the current line has received a tab or a character. It keeps a last line that has
    // no line break, and prevents an extra empty row when the text ends with one.
    bool lineOpen = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\r' || c == '\n')
        {
            // The pair "\r\n" is one break; without this skip, every such line would be followed
            // by an empty row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            {
                ++i;
            }
            m_data.push_back(std::move(line));
            // The old line was moved away. It starts again with one empty cell because line.back()
            // needs a cell to append to.
            line.assign(1, std::string());
            lineOpen = false;
        }
        else if (c == '\t')
        {
            // Each tab opens a new cell, so two tabs in a row leave an empty cell between them.
            line.emplace_back();
            lineOpen = true;
        }
        else
        {
            line.back().push_back(c);
            lineOpen = true;
        }
    }
    if (lineOpen)
    {
        m_data.push_back(std::move(line));
    }
    m_width = m_data.empty() ? 0 : static_cast<int>(m_data[0].size());
    for (int x = 0; x < m_width; ++x)
    {
        const std::string header(TrimBlanks(m_data[0][static_cast<std::size_t>(x)]));
        // A column without header text gets no entry and can be read only by its number.
        if (header.empty())
        {
            continue;
        }
        ColumnData column;
        column.index = x;
        column.name = header;
        column.parentData = this;
        // Columns are added from left to right, so a repeated header lists them in that order. An
        // entry is made only together with a column, which lets HeaderToXValue call front()
        // without a check.
        m_columnsByName[header].push_back(std::move(column));
    }
}

bool TSVData::HasHeader(std::string_view header) const
{
    return m_columnsByName.find(header) != m_columnsByName.end();
}

// For a repeated header this is the leftmost column. A missing header throws inside
// HeaderToXValues, before front() is reached.
int TSVData::HeaderToXValue(std::string_view header) const
{
    return HeaderToXValues(header).front();
}

std::vector<int> TSVData::HeaderToXValues(std::string_view header) const
{
    const auto found = m_columnsByName.find(header);
    if (found == m_columnsByName.end())
    {
        throw ImportError(fmt::format("Could not find header : {} in {}", header, m_fileName));
    }
    std::vector<int> columns;
    for (const ColumnData& column : found->second)
    {
        columns.push_back(column.index);
    }
    return columns;
}

std::string TSVData::GetHeaderFromX(int x) const
{
    if (m_data.empty() || x < 0 || x >= static_cast<int>(m_data[0].size()))
    {
        return "n/a";
    }
    return std::string(TrimBlanks(m_data[0][static_cast<std::size_t>(x)]));
}

// Both coordinates count from 0, and y 0 is the header line, so the first data row is 1.
const std::string& TSVData::RawCell(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= Height())
    {
        throw ImportError(fmt::format("cell [{}:{}] doesn't exist!", x, y));
    }
    const auto& line = m_data[static_cast<std::size_t>(y)];
    // The header has this column but the line ends before it. With 2 cells in the line and x at 3,
    // the message says that the column needs 4.
    if (x >= static_cast<int>(line.size()))
    {
        auto where = std::make_shared<Core::ValueMap>();
        where->emplace("X", Core::Value(x));
        where->emplace("Y", Core::Value(y));
        where->emplace("height", Core::Value(Height()));
        where->emplace("width", Core::Value(static_cast<int>(line.size())));
        Core::Debug::LogError(fmt::format("Error occured at {},{}", x, y), Core::Value(std::move(where)));
        throw ImportError(fmt::format("{}: line {} has {} cells, and column \"{}\" needs {}", m_fileName, y + 1,
                                      line.size(), GetHeaderFromX(x), x + 1));
    }
    return line[static_cast<std::size_t>(x)];
}

std::string TSVData::GetCell(int x, int y) const
{
    return std::string(TrimBlanks(RawCell(x, y)));
}

std::int32_t TSVData::GetCellAsInt(int x, int y) const
{
    const std::string cell = GetCell(x, y);
    std::int32_t value = 0;
    // An empty cell reads 0 without a log entry; text that fails to parse is logged below.
    if (cell.empty() || ParseIntegerWithGroups(std::string_view(cell), value))
    {
        return value;
    }
    Core::Debug::LogError(fmt::format("cell [{}:{}] failed to be parsed as INT! value = {}", x, y, cell));
    // `value` is not returned here because a failed parse can leave leading digits in it: "12x"
    // would give 12.
    return 0;
}

// Follows GetCellAsInt with a wider range: "3,000,000,000" is read here, while there it is logged
// and reads 0.
std::int64_t TSVData::GetCellAsLong(int x, int y) const
{
    const std::string cell = GetCell(x, y);
    std::int64_t value = 0;
    if (cell.empty() || ParseIntegerWithGroups(std::string_view(cell), value))
    {
        return value;
    }
    Core::Debug::LogError(fmt::format("cell [{}:{}] failed to be parsed as LONG! value = {}", x, y, cell));
    return 0;
}

float TSVData::GetCellAsFloat(int x, int y) const
{
    float value = 0;
    // The string from GetCell is a temporary that lives until the condition has been evaluated,
    // just long enough for the view into it.
    if (!ParseReal(std::string_view(GetCell(x, y)), value))
    {
        throw ImportError("failed to be parsed as Float!" + GetLocString(x, y));
    }
    return value;
}

double TSVData::GetCellAsDouble(int x, int y) const
{
    double value = 0;
    if (!ParseReal(std::string_view(GetCell(x, y)), value))
    {
        throw ImportError("failed to be parsed as Double!" + GetLocString(x, y));
    }
    return value;
}

// A number without a sign is taken as a fraction, so "1" gives 100 and "25" gives 2500. Only text
// that fails as a plain number is searched for '%', and the number left after removing it is
// returned unscaled.
float TSVData::GetCellAsPercent(int x, int y) const
{
    const std::string cell = GetCell(x, y);
    float value = 0;
    if (ParseReal(std::string_view(cell), value))
    {
        return value * 100.0f;
    }
    if (cell.find('%') != std::string::npos)
    {
        std::string bare;
        for (const char c : cell)
        {
            if (c != '%')
            {
                bare.push_back(c);
            }
        }
        if (ParseReal(std::string_view(bare), value))
        {
            return value;
        }
    }
    throw ImportError(fmt::format(
        "GetCell: Asked for a Float, got something that wasn't a float or percent: {} cell: {},{}", cell, x, y));
}

// Adds up number and unit pairs in any order. For "1d 12h" the loop adds 86400 and then 43200,
// giving 129600.
std::int64_t TSVData::GetCellAsTimeInSeconds(int x, int y) const
{
    const std::string cell = GetCell(x, y);
    std::int64_t seconds = 0;
    // A plain count returns at once, so the loop only meets text that is not a whole number.
    if (ParseInteger(std::string_view(cell), seconds))
    {
        return seconds;
    }
    // Each number is read with the letter that follows it, so "30m 2h" is two hours and thirty minutes.
    const std::string mismatch = "misMatch in Parsing Time to Seconds, amounts != conversion values !!!";
    // The failed parse may have left a number behind: for "30m 2h" it leaves 30, which would be
    // added to the total.
    seconds = 0;
    bool any = false;
    std::size_t i = 0;
    while (i < cell.size())
    {
        if (cell[i] == ' ')
        {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // Stops at a unit letter, a blank or the end. In "2 h" it stops at the blank, which is no
        // unit, so the cell is refused.
        while (i < cell.size() && std::string_view(" dhms").find(cell[i]) == std::string_view::npos)
        {
            ++i;
        }
        std::int64_t unit = 0;
        // The '\0' stands in when the text has ended, so the last number of "2h30" reaches the
        // default case without a read past the end.
        switch (i < cell.size() ? cell[i] : '\0')
        {
        case 'd':
            unit = 86400;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'm':
            unit = 60;
            break;
        case 's':
            unit = 1;
            break;
        default:
            // A number without its unit letter.
            throw ImportError(mismatch + GetLocString(x, y));
        }
        if (start == i)
        {
            // A unit letter without its number.
            throw ImportError(mismatch + GetLocString(x, y));
        }
        const std::string piece = cell.substr(start, i - start);
        std::int64_t amount = 0;
        if (!ParseInteger(std::string_view(piece), amount))
        {
            throw ImportError("failed to parse to int for time : " + piece + GetLocString(x, y));
        }
        // Steps over the unit letter. The next number may follow directly, as in "2h30m", or after
        // blanks.
        ++i;
        // Summed as 64-bit words that wrap, so an absurd duration cannot overflow.
        seconds = static_cast<std::int64_t>(static_cast<std::uint64_t>(seconds) +
                                            static_cast<std::uint64_t>(amount) * static_cast<std::uint64_t>(unit));
        any = true;
    }
    // An empty cell never enters the loop and is refused here, unlike in the whole-number reads,
    // where it gives 0.
    if (!any)
    {
        throw ImportError(mismatch + GetLocString(x, y));
    }
    return seconds;
}

// The texts are compared in lower case, the true text first. With useFalseInsteadOfFail, whatever
// differs from trueText reads false, misspellings included.
bool TSVData::GetCellAsBool(int x, int y, std::string_view trueText, std::string_view falseText,
                            bool useFalseInsteadOfFail) const
{
    const std::string cell = Core::StringExtensions::ToLower(GetCell(x, y));
    if (cell == Core::StringExtensions::ToLower(trueText))
    {
        return true;
    }
    if (cell == Core::StringExtensions::ToLower(falseText) || useFalseInsteadOfFail)
    {
        return false;
    }
    throw ImportError(fmt::format("expected \"{}\" or \"{}\" {}", trueText, falseText, GetLocString(x, y)));
}

// Cells come in column order. Leaving out empty ones moves later cells forward: a filled, an empty
// and a filled cell give two entries, so a caller that relies on positions needs includeEmpty.
std::vector<std::string> TSVData::GetAllCells(std::string_view header, int y, bool includeEmpty) const
{
    std::vector<std::string> cells;
    for (const int x : HeaderToXValues(header))
    {
        std::string cell = GetCell(x, y);
        if (includeEmpty || !cell.empty())
        {
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

std::int64_t TSVData::GetCellAsEnumValue(int x, int y, std::span<const Core::Fields::EnumName> members,
                                         std::string_view typeName) const
{
    const std::string cell = GetCell(x, y);
    const std::string lower = Core::StringExtensions::ToLower(cell);
    // Names are tried before numbers, and the first member in the list that matches wins.
    for (const auto& member : members)
    {
        if (Core::StringExtensions::ToLower(member.name) == lower)
        {
            return member.value;
        }
    }
    std::int64_t number = 0;
    // A number counts only if some member has that value, so a cast to the enumeration cannot
    // produce a value outside the list.
    if (ParseInteger(std::string_view(cell), number))
    {
        for (const auto& member : members)
        {
            if (member.value == number)
            {
                return number;
            }
        }
    }
    throw ImportError(fmt::format("could not parse [{}] to enum of type [{}]! {}", cell, typeName, GetLocString(x, y)));
}

// Empty cells are left out, but a filled cell that is no integer still adds a 0, because
// GetCellAsLong logs it and carries on.
std::vector<std::int64_t> TSVData::GetAllCellsAsLong(std::string_view header, int y) const
{
    std::vector<std::int64_t> values;
    for (const int x : HeaderToXValues(header))
    {
        if (!IsCellEmpty(x, y))
        {
            values.push_back(GetCellAsLong(x, y));
        }
    }
    return values;
}

// Here one unreadable cell throws, so no partial list is returned.
std::vector<float> TSVData::GetAllCellsAsPercent(std::string_view header, int y) const
{
    std::vector<float> values;
    for (const int x : HeaderToXValues(header))
    {
        if (!IsCellEmpty(x, y))
        {
            values.push_back(GetCellAsPercent(x, y));
        }
    }
    return values;
}

// Picks only the first column of a repeated header. GetAllRowsOf and GetFirstRowOf therefore do
// not find content that stands only in a later one.
TSVData::ColumnData& TSVData::IndexedColumn(std::string_view header, std::string_view content) const
{
    const auto found = m_columnsByName.find(header);
    if (found == m_columnsByName.end())
    {
        throw ImportError(
            fmt::format("Asked for a Cell in a Header that didn't exist! FileName: [{}], Header: [{}], CellName: [{}]",
                        m_fileName, header, content));
    }
    return IndexedColumn(found->second.front());
}

TSVData::ColumnData& TSVData::IndexedColumn(ColumnData& column) const
{
    // The flag, not an empty map, tells whether the work is done, since a sheet without data rows
    // leaves the map empty.
    if (!column.indexed)
    {
        // Skips the header line and goes down the sheet, so row lists are in rising order. A
        // column with "a", "b", "a" in rows 1 to 3 gives "a" the rows 1 and 3.
        for (int y = 1; y < Height(); ++y)
        {
            const auto& line = m_data[static_cast<std::size_t>(y)];
            // A line too short to reach the column is indexed as an empty cell, whereas GetCell
            // throws for it.
            const std::string text = column.index < static_cast<int>(line.size())
                                         ? std::string(TrimBlanks(line[static_cast<std::size_t>(column.index)]))
                                         : std::string();
            CellData& cell = column.cellsByContent[text];
            cell.name = text;
            cell.columnData = &column;
            cell.appearanceRowIds.push_back(y);
        }
        column.indexed = true;
    }
    return column;
}

bool TSVData::CellExistsUnderHeader(std::string_view header, std::string_view content, bool error) const
{
    // The first look-up fails for a header the sheet lacks; every column of the header is indexed on its use.
    static_cast<void>(IndexedColumn(header, content));
    // The header is known to exist by now, so the result of find is used unchecked.
    for (ColumnData& column : m_columnsByName.find(header)->second)
    {
        const ColumnData& indexed = IndexedColumn(column);
        if (indexed.cellsByContent.find(content) != indexed.cellsByContent.end())
        {
            return true;
        }
        if (error)
        {
            throw ImportError(fmt::format("Asked for a Cell that didn't exist in file: [{}] name: [{}], column: [{}]",
                                          m_fileName, content, indexed.name));
        }
    }
    return false;
}

// Tries the pairs from number 1 upwards and returns on the first match. If "Key2" holds the key,
// the result is the column of "Value2". A gap in the numbering ends the search, so pairs after it
// are not reached.
int TSVData::FindInColumnPairList(std::string_view key, std::string_view keyHeaderBase,
                                  std::string_view valueHeaderBase, int row) const
{
    for (int n = 1;; ++n)
    {
        const std::string keyHeader = fmt::format("{}{}", keyHeaderBase, n);
        const std::string valueHeader = fmt::format("{}{}", valueHeaderBase, n);
        if (!HasHeader(keyHeader) || !HasHeader(valueHeader))
        {
            return -1;
        }
        if (GetCell(keyHeader, row) == key)
        {
            return HeaderToXValue(valueHeader);
        }
    }
}

// Empty cells are kept, so the key of pair n is at index n - 1. The value headers are not checked,
// so this can list more keys than FindInColumnPairList would search.
std::vector<std::string> TSVData::GetColumnPairListKeys(std::string_view keyHeaderBase, int row) const
{
    std::vector<std::string> keys;
    for (int n = 1;; ++n)
    {
        const std::string keyHeader = fmt::format("{}{}", keyHeaderBase, n);
        if (!HasHeader(keyHeader))
        {
            return keys;
        }
        keys.push_back(GetCell(keyHeader, row));
    }
}

// The rows are line numbers of the sheet and can be passed as y to the cell reads. Content is
// matched exactly, case included, and content that is not there throws instead of giving an empty
// list.
std::vector<int> TSVData::GetAllRowsOf(std::string_view header, std::string_view content) const
{
    const ColumnData& column = IndexedColumn(header, content);
    const auto found = column.cellsByContent.find(content);
    if (found == column.cellsByContent.end())
    {
        throw ImportError(fmt::format("Asked for a Cell that didn't exist in file: [{}] name: [{}], column: [{}]",
                                      m_fileName, content, column.name));
    }
    return found->second.appearanceRowIds;
}

// Duplicates are logged and the topmost row is used. The list has at least one row, because
// GetAllRowsOf throws when nothing matches.
int TSVData::GetFirstRowOf(std::string_view header, std::string_view content) const
{
    const std::vector<int> rows = GetAllRowsOf(header, content);
    if (rows.size() > 1)
    {
        // The logged rows count from 0 like y, while GetLocString counts them from 1.
        Core::Debug::Log(fmt::format(
            "Multiple cells illegally sharing a name in file: [{}] name: [{}], column: [{}], row indecies: [{}]",
            m_fileName, content, header, fmt::join(rows, ",")));
    }
    return rows.front();
}

// Checks the bounds itself instead of calling GetCell, which would throw for a bad position while
// an error is being described. Such a position shows empty contents.
std::string TSVData::GetLocString(int x, int y) const
{
    std::string cell;
    if (y >= 0 && y < Height() && x >= 0 && x < static_cast<int>(m_data[static_cast<std::size_t>(y)].size()))
    {
        cell = std::string(TrimBlanks(m_data[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    }
    return fmt::format("(@file:[{}]contents:[{}]SpreadSheetCell:[row : {} of : {}])", m_fileName, cell, y + 1,
                       GetHeaderFromX(x));
}

// Puts the sheet's name before the reason, so callers need not include it themselves.
void TSVData::Stop(const std::string& reason) const
{
    throw ImportError(m_fileName + ": " + reason);
}

} // namespace Core::Data
