/*
 * Checks how the sheet reader turns the text of a cell into numbers, durations, flags and enum
 * values, and how it finds rows, columns and files. Nearly all tests parse a short literal with
 * SheetOf, where row 0 is the header and data starts at row 1. Bad cells usually throw
 * ImportError, though an unreadable integer is logged and read as 0. Only the last test writes
 * files, to see which one a DataBag picks for a sheet name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/ImportError.h"
#include "Authoring/Sheets/TSVData.h"
#include "Support/LogExpectations.h"

namespace Core::Data
{
namespace
{

// The values leave a gap on purpose: 2 and 3 have no name, and 4 can't be mistaken for a position
// in the list.
enum class Element : std::int16_t
{
    Fire = 1,
    Water = 4,
};

// The Element parameter serves only to select this overload. The array is static because the
// returned span merely points at it.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(Element)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Fire", 1}, {"Water", 4}};
    return NAMES;
}

// The fixed file name matters, as several tests look for Cells.tsv in the error text.
TSVData SheetOf(std::string_view text)
{
    TSVData sheet;
    sheet.LoadFromText(text, "Cells.tsv");
    return sheet;
}

TEST(SheetReaderTest, DurationsReadEachNumberByItsOwnUnit)
{
    struct Case
    {
        const char* cell;
        std::int64_t seconds;
    };
    // The parts add up in any order and may repeat: 1d 2h is 86400 + 7200 = 93600, and 5s 5s is
    // 10. A bare number counts as seconds.
    const Case CASES[] = {
        {"90", 90}, {"1d 2h", 93600}, {"30m 2h", 7200 + 1800}, {"2h30m15s", 9015}, {" 1d ", 86400}, {"5s 5s", 10},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.cell);
        const TSVData sheet = SheetOf(std::string("Time\n") + c.cell + "\n");
        EXPECT_EQ(sheet.GetCellAsTimeInSeconds("Time", 1), c.seconds);
    }
    // A number without a unit is accepted only when it is the whole cell, so 12 3h and 3h 4 both
    // fail. The cell 1.5h has the right shape and fails later, when 1.5 is read as an integer.
    const std::pair<const char*, const char*> BAD[] = {
        {"5x", "misMatch in Parsing Time to Seconds"},
        {"h", "misMatch"},
        {"12 3h", "misMatch"},
        {"", "misMatch"},
        {"3h 4", "misMatch"},
        {"1.5h", "failed to parse to int for time : 1.5"},
    };
    for (const auto& [bad, message] : BAD)
    {
        SCOPED_TRACE(bad);
        const TSVData sheet = SheetOf(std::string("Time\n") + bad + "\n");
        try
        {
            sheet.GetCellAsTimeInSeconds("Time", 1);
            ADD_FAILURE() << "expected an error";
        }
        catch (const ImportError& error)
        {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("(@file:[Cells.tsv]"), std::string::npos) << error.what();
        }
    }
}

TEST(SheetReaderTest, NumbersPercentsAndFlags)
{
    const TSVData sheet = SheetOf(
        "Int\tReal\tPercent\tFlag\n12,500\t2.5\t50%\tTRUE\n\tNaN\t0.5\tfalse\r\n-3\t\t25\tmaybe\n\t1,250.5\tabc\t");
    // The header counts as a row, and so does the last line, which has no line break at its end.
    EXPECT_EQ(sheet.Height(), 5);
    EXPECT_EQ(sheet.GetCellAsInt("Int", 1), 12500);
    // An empty cell reads as 0 for an integer, while an empty cell read as a float throws, as
    // checked below.
    EXPECT_EQ(sheet.GetCellAsInt("Int", 2), 0);
    EXPECT_EQ(sheet.GetCellAsLong("Int", 3), -3);
    EXPECT_DOUBLE_EQ(sheet.GetCellAsDouble("Real", 1), 2.5);
    EXPECT_TRUE(std::isnan(sheet.GetCellAsDouble("Real", 2))) << "the number reader's own words for no number";
    EXPECT_THROW(sheet.GetCellAsFloat("Real", 3), ImportError);
    EXPECT_FLOAT_EQ(sheet.GetCellAsFloat("Real", 4), 1250.5f);
    try
    {
        sheet.GetCellAsPercent("Percent", 4);
        ADD_FAILURE() << "expected an error";
    }
    catch (const ImportError& error)
    {
        // The position is given as column and then row, both counted from 0 with the header as row
        // 0.
        EXPECT_EQ(std::string(error.what()),
                  "GetCell: Asked for a Float, got something that wasn't a float or percent: abc cell: 2,4");
    }
    // 50% and the fraction 0.5 both come out as 50.
    EXPECT_FLOAT_EQ(sheet.GetCellAsPercent("Percent", 1), 50.0f);
    EXPECT_FLOAT_EQ(sheet.GetCellAsPercent("Percent", 2), 50.0f);
    EXPECT_TRUE(sheet.GetCellAsBool("Flag", 1));
    // This line ends in a carriage return and a line feed, so the carriage return must not stick
    // to the last cell.
    EXPECT_FALSE(sheet.GetCellAsBool("Flag", 2));
    EXPECT_THROW(sheet.GetCellAsBool("Flag", 3), ImportError);
    {
        Testing::ExpectLog expected("failed to be parsed as INT! value = abc");
        EXPECT_EQ(SheetOf("Int\nabc\n").GetCellAsInt("Int", 1), 0);
        EXPECT_EQ(Testing::LoggedEntries().back().text, "cell [0:1] failed to be parsed as INT! value = abc");
    }
}

TEST(SheetReaderTest, EnumCellsByNameAnyCaseOrByValue)
{
    const TSVData sheet = SheetOf("Element\nfire\nWATER\n4\nEarth\n2\n\n");
    EXPECT_EQ(sheet.GetCellAsEnum<Element>("Element", 1, "Element"), Element::Fire);
    EXPECT_EQ(sheet.GetCellAsEnum<Element>("Element", 2, "Element"), Element::Water);
    EXPECT_EQ(sheet.GetCellAsEnum<Element>(0, 3, "Element"), Element::Water);
    // Row 4 is a name the enum lacks, row 5 a number without a name and row 6 an empty cell.
    for (const int y : {4, 5, 6})
    {
        SCOPED_TRACE(y);
        try
        {
            sheet.GetCellAsEnum<Element>("Element", y, "Element");
            ADD_FAILURE() << "expected an error";
        }
        catch (const ImportError& error)
        {
            EXPECT_NE(std::string(error.what()).find("to enum of type [Element]! (@file:[Cells.tsv]"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(SheetReaderTest, RepeatedHeadersAndRowLookUps)
{
    const TSVData sheet = SheetOf("Name\tTag\tTag\nA\tx\t\nB\t\ty\nA\tz\tw\n");
    // With a repeated header, GetCell reads the first column only, so the y in the second one is
    // not seen.
    EXPECT_EQ(sheet.GetCell("Tag", 2), "");
    EXPECT_EQ(sheet.GetAllCells("Tag", 3), (std::vector<std::string>{"z", "w"}));
    EXPECT_EQ(sheet.GetAllRowsOf("Name", "A"), (std::vector<int>{1, 3}));
    EXPECT_FALSE(sheet.CellExistsUnderHeader("Name", "C"));
    EXPECT_THROW(sheet.GetAllRowsOf("Name", "C"), ImportError);
    EXPECT_THROW(sheet.GetCell("Missing", 1), ImportError);
    EXPECT_TRUE(sheet.CellExistsUnderHeader("Tag", "y")) << "any column of the header counts";
    // The third argument limits the search to the first column and turns a miss into an exception.
    EXPECT_THROW(sheet.CellExistsUnderHeader("Tag", "y", true), ImportError) << "the first column lacks it";
    EXPECT_TRUE(sheet.CellExistsUnderHeader("Tag", "x", true));
    // A repeated name doesn't fail here: the first row is returned and the other rows are only
    // reported in the log.
    EXPECT_EQ(sheet.GetFirstRowOf("Name", "A"), 1);
    const std::vector<Core::Debug::LogEntry> logged = Testing::LoggedEntries();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().severity, Core::Debug::Severity::Info) << "a notice, not an error";
    EXPECT_EQ(logged.back().text,
              "Multiple cells illegally sharing a name in file: [Cells.tsv] name: [A], column: [Name], row indecies: "
              "[1,3]");
}

TEST(SheetReaderTest, NumberedColumnPairsAreReadUntilAPairIsIncomplete)
{
    const TSVData sheet = SheetOf("Name\tKey1\tValue1\tKey2\tValue2\tKey3\n"
                                  "A\tgold\t5\tgems\t2\twood\n");
    // The result is the index of the value's column, not of the key's: gems is in column 3 and its
    // value in column 4.
    EXPECT_EQ(sheet.FindInColumnPairList("gems", "Key", "Value", 1), 4);
    EXPECT_EQ(sheet.FindInColumnPairList("gold", "Key", "Value", 1), 2);
    EXPECT_EQ(sheet.FindInColumnPairList("wood", "Key", "Value", 1), -1) << "Key3 has no Value3";
    // Keys are listed without regard to values, so wood is included although the search above
    // can't find it.
    EXPECT_EQ(sheet.GetColumnPairListKeys("Key", 1), (std::vector<std::string>{"gold", "gems", "wood"}));
}

TEST(SheetReaderTest, ACellPastItsLinesEndIsLoggedWithTheLinesWidthAndFails)
{
    // The header has three columns but the row only two cells, so C exists as a column and not in
    // row 1.
    const TSVData sheet = SheetOf("A\tB\tC\nx\ty\n");
    {
        Testing::ExpectLog logged("Error occured at 2,1");
        EXPECT_THROW(sheet.GetCell("C", 1), ImportError);
    }
    try
    {
        sheet.GetCell(3, 1);
        ADD_FAILURE() << "past the header's width";
    }
    catch (const ImportError& error)
    {
        EXPECT_EQ(std::string(error.what()), "cell [3:1] doesn't exist!");
    }
}

TEST(SheetReaderTest, ASheetIsItsExactFileNameAtAnyDepthCaseIgnored)
{
    const auto folder = std::filesystem::temp_directory_path() / ("quarrin-sheet-names-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "deep" / "er");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the bag reads it.
    const auto write = [&](const std::filesystem::path& path, std::string_view value)
    { std::ofstream(folder / path) << "Value\n"
                                   << value << "\n"; };
    // The backup and OldUnits.tsv both contain the wanted name, so matching on part of a file name
    // would pick the wrong sheet.
    write("Units.tsv.bak", "backup");
    write("OldUnits.tsv", "old");
    write("deep/er/UNITS.TSV", "real");

    DataBag bag(folder);
    const TSVData& units = bag.GetTSVData("Units");
    EXPECT_EQ(units.GetCell("Value", 1), "real");
    EXPECT_EQ(units.FileName(), "UNITS.TSV");
    EXPECT_EQ(&bag.GetTSVData("Units"), &units) << "each sheet is read once";
    units.GetFirstRowOf("Value", "real");
    const TSVData::ColumnData& column = units.ColumnsByName().at("Value").front();
    // The columns and their cells point back to their owner, so these pointers have to be right
    // for the sheet where it now rests in the bag.
    EXPECT_EQ(column.parentData, &units);
    EXPECT_EQ(column.cellsByContent.at("real").columnData, &column);
    EXPECT_FALSE(bag.HasSheet("Heroes.tsv"));
    EXPECT_THROW(bag.GetTSVData("Heroes.tsv"), ImportError);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Core::Data
