/*
 * Runs a record-to-table mapping against real SQLite files, each in a temporary folder of its own
 * test. The record definitions near the top fix the column names, types and order that the
 * expected SQL texts repeat, so a change to a field has to be made in both. Most tests write
 * through a table object and read back through SelectAll or SelectWhere; some look at the file
 * through a separate connection, which shows what was really stored. The last test needs no stored
 * rows: it compares the command texts and parameter names built for a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "CoreLib/Fields/FieldTable.h"
#include "Platform/Sqlite/DatabaseTable.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

// Between them the fields cover the stored types the tests expect: BIGINT, TEXT, REAL, BIT and
// BLOB. The name and the data can also be absent, which is stored as NULL; the numbers and the
// flag have no such state.
class SampleRow : public Core::Record
{
    QUARRIN_RECORD(SampleRow)

public:
    std::int64_t id = 0;
    std::int64_t playerId = 0;
    Core::RecordText name;
    float ratio = 0.0f;
    bool finished = false;
    Core::RecordBytes data;
};

// The same table as an older build knew it: fewer columns, at the start.
class SampleRowBefore : public Core::Record
{
    QUARRIN_RECORD(SampleRowBefore)

public:
    std::int64_t id = 0;
    std::int64_t playerId = 0;
};

// A row that reads its own cells.
class SelfReadRow : public Core::Record, public Platform::ICustomDatabaseReaderHandler
{
    QUARRIN_RECORD(SelfReadRow)

public:
    std::int64_t id = 0;
    Core::RecordText name;
    // The cells exactly as PopulateFrom received them. PopulateFrom assigns nothing else, so id
    // and name keep their defaults in a row that was read.
    std::vector<Platform::DatabaseCell> cells;

    void PopulateFrom(const std::vector<Platform::DatabaseCell>& values) override { cells = values; }
};

// Has no field that could serve as the key, so constructing a table for it throws
// std::invalid_argument.
class NoColumns : public Core::Record
{
    QUARRIN_RECORD(NoColumns)
};

// The order of the fields is the order of the columns in the created table and of the pairs
// GetColumnPairs returns, and the first field becomes the primary key. The two fields of
// SampleRowBefore match the first two here in name and order, which is what lets one table be
// opened through either record.
QUARRIN_DEFINE_RECORD(SampleRow, "Testing.SampleRow", void,
                      {Field<&SampleRow::id>("id", 1), Field<&SampleRow::playerId>("playerId", 2),
                       Field<&SampleRow::name>("name", 3), Field<&SampleRow::ratio>("ratio", 4),
                       Field<&SampleRow::finished>("finished", 5), Field<&SampleRow::data>("data", 6)})
QUARRIN_DEFINE_RECORD(SampleRowBefore, "Testing.SampleRowBefore", void,
                      {Field<&SampleRowBefore::id>("id", 1), Field<&SampleRowBefore::playerId>("playerId", 2)})
QUARRIN_DEFINE_RECORD(SelfReadRow, "Testing.SelfReadRow", void,
                      {Field<&SelfReadRow::id>("id", 1), Field<&SelfReadRow::name>("name", 2)})
QUARRIN_DEFINE_RECORD(NoColumns, "Testing.NoColumns", void, {})

using Table = Platform::DatabaseTable<SampleRow>;

// Leaves ratio, finished and data at their defaults. A name that is not passed is absent, not
// empty: Row(3, 8) stores NULL, while Row(2, 7, "") stores an empty text.
SampleRow Row(std::int64_t id, std::int64_t playerId, Core::RecordText name = {})
{
    SampleRow row;
    row.id = id;
    row.playerId = playerId;
    row.name = std::move(name);
    return row;
}

// Reads the CREATE statement SQLite keeps for the table, over a connection of its own, so the
// answer comes from the file and not from the state of a table object.
std::string Schema(const std::filesystem::path& file)
{
    Platform::SqliteConnection connection(file, Platform::SqliteConnection::Mode::Existing);
    Platform::SqliteStatement& statement = connection.Prepare("SELECT sql FROM sqlite_master WHERE name = 'Rows'");
    // No row means that no table called Rows exists; the tests recognise a missing table by this
    // empty text.
    return statement.Step() ? statement.ColumnText(0) : std::string();
}

// Sorted: a replaced row is a new row at the table's end, so table order is not id order.
std::vector<std::int64_t> Ids(const Table::Records& rows)
{
    std::vector<std::int64_t> ids;
    for (const auto& row : rows)
    {
        ids.push_back(row->id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(DatabaseTableTest, MissingFileGetsAnEmptyFileAndTheOwnerCreatesTheKeyedTable)
{
    Testing::TempFolder folder;
    Table table(folder.Path(), "local.db", "Rows");
    ASSERT_TRUE(std::filesystem::exists(folder / "local.db"));
    // Construction made the file but no table in it. For a new file, creating the table is the
    // caller's step.
    EXPECT_EQ(Schema(folder / "local.db"), "");

    table.CreateTable();
    // The whole text is compared, so the order of the columns, their types and the single quotes
    // around the names are all pinned.
    EXPECT_EQ(Schema(folder / "local.db"), "CREATE TABLE 'Rows'('id' BIGINT PRIMARY KEY, 'playerId' BIGINT, 'name' "
                                           "TEXT, 'ratio' REAL, 'finished' BIT, 'data' BLOB)");
    Table::Records rows;
    table.SelectAll(rows);
    EXPECT_TRUE(rows.empty());

    // A file that exists without the table gets it at construction.
    table.DropTable();
    // CreateTable is not called this time: the file already exists, so the constructor adds the
    // missing table itself.
    Table again(folder.Path(), "local.db", "Rows");
    EXPECT_NE(Schema(folder / "local.db"), "");

    EXPECT_THROW(Platform::DatabaseTable<NoColumns>(folder.Path(), "other.db", "None"), std::invalid_argument);
}

TEST(DatabaseTableTest, ValuesComeBackAsTheyWereStoredAndNullsAsDefaults)
{
    Testing::TempFolder folder;
    Table table(folder.Path(), "local.db", "Rows");
    table.CreateTable();

    // The quote would end a text literal and the rest would read as a second statement if the
    // value were ever pasted into the SQL.
    SampleRow full = Row(1, 7, "O'Brien; DROP TABLE Rows");
    // One quarter has an exact binary form, so it passes from float to SQLite's wider REAL and
    // back unchanged and can be compared with EXPECT_EQ.
    full.ratio = 0.25f;
    full.finished = true;
    // The zero byte in front shows that the length of the blob counts and not a terminator; 255 is
    // the largest byte.
    full.data = std::vector<std::uint8_t>{0, 1, 255};
    SampleRow empty = Row(2, 7, "");
    empty.data = std::vector<std::uint8_t>{};
    const SampleRow absent = Row(3, 8);
    table.Insert(full).Insert(empty).Insert(absent);

    Table::Records rows;
    table.SelectWhere("name", Core::Value("O'Brien; DROP TABLE Rows"), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->name, full.name);
    EXPECT_EQ(rows[0]->ratio, 0.25f);
    EXPECT_TRUE(rows[0]->finished);
    EXPECT_EQ(rows[0]->data, full.data);

    rows.clear();
    // Each select appends its match, so the order of the two calls fixes the order of the rows:
    // the empty one at index 0, the absent one at index 1.
    table.SelectWhere(empty, rows).SelectWhere(absent, rows);
    ASSERT_EQ(rows.size(), 2u);
    // Empty stays apart from absent, as it does on the wire.
    EXPECT_EQ(rows[0]->name, Core::RecordText(""));
    EXPECT_EQ(rows[0]->data, std::vector<std::uint8_t>{});
    EXPECT_TRUE(rows[1]->name.IsAbsent());
    EXPECT_FALSE(rows[1]->data.has_value());

    // A NULL cell where the record wants a number reads as zero.
    {
        Platform::SqliteConnection connection(folder / "local.db", Platform::SqliteConnection::Mode::Existing);
        // Plain SQL is needed here, because a record has no way to hold NULL in these three
        // fields. The block closes the extra connection before the table reads again.
        connection.Execute("UPDATE Rows SET ratio = NULL, finished = NULL, playerId = NULL WHERE id = 1");
    }
    rows.clear();
    // The record still says playerId 7 and ratio 0.25 while the stored cells are NULL. The row is
    // found all the same, because only the key is compared.
    table.SelectWhere(full, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->playerId, 0);
    EXPECT_EQ(rows[0]->ratio, 0.0f);
    EXPECT_FALSE(rows[0]->finished);
}

TEST(DatabaseTableTest, WritesReplaceUpdateAndDeleteExactlyTheirRows)
{
    Testing::TempFolder folder;
    Table table(folder.Path(), "local.db", "Rows");
    table.CreateTable();
    table.Insert(Row(1, 7, "a")).Insert(Row(2, 7, "b")).Insert(Row(3, 8, "c"));

    table.Insert(Row(1, 9));             // the same key: the whole row is replaced
    table.Update(Row(2, 7, "bb"));       // rewrites every column of row 2
    table.Update(Row(40, 7, "nowhere")); // no such row: nothing happens
    Table::Records rows;
    table.SelectAll(rows);
    // Ids sorts just its own list of ids, so the rows need their own sort before index 0 can stand
    // for id 1.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    ASSERT_EQ(Ids(rows), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(rows[0]->playerId, 9);
    // The old name "a" is gone because the replacement carried none.
    EXPECT_TRUE(rows[0]->name.IsAbsent());
    EXPECT_EQ(rows[1]->name, "bb");

    // Select appends to what the caller holds.
    table.SelectAll(rows);
    // The three rows already held plus the same three read again.
    EXPECT_EQ(rows.size(), 6u);

    // Row 1 moved from player 7 to player 9 when it was replaced, so only row 2 still matches.
    table.Delete("playerId", Core::Value(std::int64_t{7}));
    rows.clear();
    table.SelectAll(rows);
    EXPECT_EQ(Ids(rows), (std::vector<std::int64_t>{1, 3}));
    // The stored playerId is 8, not 0: a delete by record goes by the key and ignores the other
    // fields.
    table.Delete(Row(3, 0));
    rows.clear();
    table.SelectAll(rows);
    EXPECT_EQ(Ids(rows), (std::vector<std::int64_t>{1}));

    // A failed insert names the command it ran.
    table.DropTable();
    try
    {
        table.Insert(Row(4, 7));
        ADD_FAILURE() << "an insert into a dropped table succeeded";
    }
    catch (const Platform::SqliteError& error)
    {
        // The expected beginning is 62 characters long, counting its last space. What follows it
        // in the message is left open, but a change to the wording or spelling of this part must
        // be made here too.
        EXPECT_EQ(std::string_view(error.what()).substr(0, 62),
                  "Exception occured when running command INSERT OR REPLACE INTO ");
    }
    // With the table back in place, the throw below can come only from the column name and not
    // from a missing table.
    table.CreateTable();

    // A column name is never text of the statement unless the record has that column.
    EXPECT_THROW(table.Delete("id = id OR 1", Core::Value(1)), std::invalid_argument);
}

TEST(DatabaseTableTest, AnOlderTableGainsTheNewColumnsAtItsEnd)
{
    Testing::TempFolder folder;
    {
        // Plays the older build: it creates the two-column table and stores one row. The block
        // ends its use of the file before the wider record opens it.
        Platform::DatabaseTable<SampleRowBefore> before(folder.Path(), "local.db", "Rows");
        before.CreateTable();
        SampleRowBefore row;
        row.id = 5;
        row.playerId = 6;
        before.Insert(row);
    }
    // The constructor alone widens the table; nothing else is called before the schema is read.
    Table table(folder.Path(), "local.db", "Rows");
    // SQLite keeps the original text and appends the added columns to it. That is why the old
    // names stand in single quotes and the new ones in double quotes.
    EXPECT_EQ(Schema(folder / "local.db"),
              "CREATE TABLE 'Rows'('id' BIGINT PRIMARY KEY, 'playerId' BIGINT, \"name\" TEXT, \"ratio\" REAL, "
              "\"finished\" BIT, \"data\" BLOB)");
    Table::Records rows;
    table.SelectAll(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->playerId, 6);
    // The row was written before the column existed, so its cell is NULL.
    EXPECT_TRUE(rows[0]->name.IsAbsent());

    // Read by the older record, a wider table has rows of the wrong width: each is skipped and logged.
    table.Insert(Row(6, 6));
    Platform::DatabaseTable<SampleRowBefore> narrow(folder.Path(), "local.db", "Rows");
    Platform::DatabaseTable<SampleRowBefore>::Records narrowRows;
    // The table now holds rows 5 and 6, each with six cells against the two fields of the record,
    // hence two messages.
    Testing::ExpectLog mismatch("Mismatch field count 6 compared to 2", 2);
    narrow.SelectAll(narrowRows);
    EXPECT_TRUE(narrowRows.empty());
}

TEST(DatabaseTableTest, AnUncommittedBatchLeavesNothingAndADamagedFileIsKept)
{
    Testing::TempFolder folder;
    Table table(folder.Path(), "local.db", "Rows");
    table.CreateTable();
    table.Insert(Row(1, 7));
    {
        // Writes that belong together must all go through this one connection. It is declared
        // before the transaction, so it is destroyed after it and is still open when the
        // transaction ends.
        const auto connection = table.Open();
        // Commit is never called, so the end of the block undoes both the insert and the delete:
        // row 2 is not there and row 1 is.
        Platform::SqliteTransaction transaction(*connection);
        table.Insert(*connection, Row(2, 7));
        table.Delete(*connection, Row(1, 7));
    }
    Table::Records rows;
    table.SelectAll(rows);
    EXPECT_EQ(Ids(rows), (std::vector<std::int64_t>{1}));

    const auto file = folder / "local.db";
    {
        // Opening for both reading and writing keeps the rest of the file. Only the first 26 bytes
        // are overwritten, which covers the 16 bytes by which SQLite recognises its files.
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(0);
        damage << "this is no database at all";
    }
    std::ifstream before(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    // The damage is reported, and the comparison below shows that the file was not replaced by an
    // empty one: its bytes are the same as before.
    EXPECT_THROW(Table(folder.Path(), "local.db", "Rows"), Platform::SqliteDamagedError);
    std::ifstream after(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

// A batch prepares each kind of statement once: every record must still be written with its own values, also
// when the record it wrote before is gone and the kinds take turns.
TEST(DatabaseTableTest, ABatchWritesEachRecordWithItsOwnValues)
{
    Testing::TempFolder folder;
    Table table(folder.Path(), "local.db", "Rows");
    table.CreateTable();
    {
        const auto connection = table.Open();
        Platform::SqliteTransaction transaction(*connection);
        // Declared last and therefore destroyed first, while the transaction and the connection it
        // works with still exist.
        Platform::DatabaseTableBatch batch(table, *connection);
        for (std::int64_t id = 1; id <= 4; ++id)
        {
            SampleRow row = Row(id, 10 * id, Core::RecordText("row " + std::to_string(id)));
            // As many bytes as the id, each with the value of the id: row 3 gets {3, 3, 3}. Both
            // length and content differ from row to row, so a value left over from the previous
            // record would show.
            row.data = std::vector<std::uint8_t>(static_cast<std::size_t>(id), static_cast<std::uint8_t>(id));
            batch.Insert(row);
        }
        // The update of row 4 carries no name and so clears "row 4", and that of row 2 clears its
        // bytes. After the delete, rows 1, 2, 4 and 5 remain.
        batch.Update(Row(2, 7, "two")).Delete(Row(3, 0)).Update(Row(4, 8)).Insert(Row(5, 9, "five"));
        transaction.Commit();
    }
    Table::Records rows;
    table.SelectAll(rows);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    ASSERT_EQ(Ids(rows), (std::vector<std::int64_t>{1, 2, 4, 5}));
    EXPECT_EQ(rows[0]->playerId, 10);
    EXPECT_EQ(rows[0]->name, "row 1");
    EXPECT_EQ(rows[0]->data, std::vector<std::uint8_t>{1});
    EXPECT_EQ(rows[1]->playerId, 7);
    EXPECT_EQ(rows[1]->name, "two");
    EXPECT_FALSE(rows[1]->data.has_value());
    EXPECT_EQ(rows[2]->playerId, 8);
    EXPECT_TRUE(rows[2]->name.IsAbsent());
    EXPECT_EQ(rows[3]->name, "five");
}

TEST(DatabaseTableTest, ARecordThatReadsItselfGetsTheCellsAsStored)
{
    Testing::TempFolder folder;
    Platform::DatabaseTable<SelfReadRow> table(folder.Path(), "local.db", "Rows");
    table.CreateTable();
    SelfReadRow row;
    row.id = 3;
    // The name was never set, so it is stored as NULL and comes back as std::monostate in the
    // first row.
    table.Insert(row);
    row.id = 4;
    row.name = "it's";
    table.Insert(row);
    Platform::DatabaseTable<SelfReadRow>::Records rows;
    table.SelectAll(rows);
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<Platform::DatabaseCell> first{std::int64_t{3}, std::monostate{}};
    const std::vector<Platform::DatabaseCell> second{std::int64_t{4}, std::string("it's")};
    EXPECT_EQ(rows[0]->cells, first);
    EXPECT_EQ(rows[1]->cells, second);
    // The record's own columns are left to it.
    EXPECT_EQ(rows[1]->id, 0);
    // A quote in a value is only a value.
    rows.clear();
    table.SelectWhere("name", Core::Value(std::string("it's")), rows);
    EXPECT_EQ(rows.size(), 1u);
}

TEST(DatabaseTableTest, EveryValueTravelsAsAParameterNamedAfterItsColumnAndNeverInTheText)
{
    Testing::TempFolder folder;
    // CreateTable is not called: the column pairs come from the record's definition and need no
    // table in the file.
    const Table table(folder.Path(), "sample.db", "Rows");
    SampleRow row = Row(7, 3, "it's; DROP TABLE Rows");
    row.ratio = 0.5f;
    row.finished = true;
    // The text values are string views, so the row has to outlive the pairs.
    const std::vector<Platform::ColumnValuePair> pairs = table.GetColumnPairs(row);
    ASSERT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs[0].columnName, "id");
    EXPECT_EQ(std::get<std::int64_t>(pairs[0].value), 7);
    EXPECT_EQ(std::get<std::string_view>(pairs[2].value), "it's; DROP TABLE Rows");
    // A float travels as a double; one half is exact in both. The flag below travels as the
    // integer 1.
    EXPECT_EQ(std::get<double>(pairs[3].value), 0.5);
    EXPECT_EQ(std::get<std::int64_t>(pairs[4].value), 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(pairs[5].value)) << "absent bytes are NULL";

    struct Case
    {
        const char* what;
        // Appends to the builder and collects the parameters of the command, in the order the
        // names below are listed.
        std::function<void(Platform::DatabaseTableCommandBuilder&, std::vector<Platform::SqlParameter>&)> build;
        std::string text;
        std::vector<std::string> parameters;
    };
    // In the update by key, @id stands in both the SET list and the WHERE clause but is listed
    // once: Where finds the name already collected and adds no second parameter.
    const std::vector<Case> cases = {
        {"insert",
         [&](auto& b, auto& p) { b.Insert("Rows", pairs, p); },
         "INSERT OR REPLACE INTO 'Rows' ([id], [playerId], [name], [ratio], [finished], [data]) VALUES  (@id, "
         "@playerId, @name, @ratio, @finished, @data)",
         {"@id", "@playerId", "@name", "@ratio", "@finished", "@data"}},
        {"update by key",
         [&](auto& b, auto& p) { b.Update("Rows", pairs, p).Where(pairs[0], p); },
         "UPDATE 'Rows' SET \"id\" = @id, \"playerId\" = @playerId, \"name\" = @name, \"ratio\" = @ratio, "
         "\"finished\" = @finished, \"data\" = @data WHERE \"id\" = @id",
         {"@id", "@playerId", "@name", "@ratio", "@finished", "@data"}},
        {"select where",
         [&](auto& b, auto& p) { b.Select("Rows").Where(pairs[2], p); },
         "SELECT * FROM 'Rows' WHERE \"name\" = @name",
         {"@name"}},
        {"delete where",
         [&](auto& b, auto& p) { b.Delete("Rows").Where(pairs[1], p); },
         "DELETE FROM 'Rows' WHERE \"playerId\" = @playerId",
         {"@playerId"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Platform::DatabaseTableCommandBuilder builder;
        std::vector<Platform::SqlParameter> parameters;
        c.build(builder, parameters);
        EXPECT_EQ(builder.ToString(), c.text);
        std::vector<std::string> names;
        for (const auto& parameter : parameters)
        {
            names.push_back(parameter.name);
        }
        EXPECT_EQ(names, c.parameters);
        // After Dispose the text is empty.
        builder.Dispose();
        EXPECT_TRUE(builder.ToString().empty());
    }
}
