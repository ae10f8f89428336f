/*
 * Maps records to the rows of one SQLite table by way of their field descriptions. The constructor
 * turns the fields, in order, into a column list, and that order is what ties a cell to a member
 * in both directions. Writes go through DatabaseTableBatch, which builds and prepares a command
 * once and then only binds new values, while selects go through Run and ReadRows, which create one
 * record per row and pass it to a sink. If the database file is missing, the constructor leaves an
 * empty one without a table, so CreateTable must run before any row is written or read.
 */
#include "Platform/Sqlite/DatabaseTable.h"

#include <cstring>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Values/ValueConvert.h"
#include "Platform/Sqlite/DatabaseTableCommandBuilder.h"

namespace Platform
{
namespace
{

using Core::Fields::FieldInfo;
using Core::Fields::StorageKind;
using Core::Fields::TypeInfo;

// The kinds listed here must be the ones that CellOfMember and ReadMember handle, since both throw
// logic_error on any other. The table's constructor asks this first, so an unsupported field is
// refused when the table is set up and not at the first row.
bool HasCellForm(StorageKind kind)
{
    switch (kind)
    {
    case StorageKind::Bool:
    case StorageKind::UInt8:
    case StorageKind::Int32:
    case StorageKind::UInt32:
    case StorageKind::Int64:
    case StorageKind::UInt64:
    case StorageKind::Float:
    case StorageKind::Double:
    case StorageKind::Text:
    case StorageKind::String:
    case StorageKind::Bytes:
    case StorageKind::DateTime:
    case StorageKind::Enum:
        return true;
    default:
        return false;
    }
}

// A base's fields come first, as they do on the wire.
void CollectFields(const TypeInfo& type, std::vector<const FieldInfo*>& fields)
{
    // The recursion reaches the root type first, so with a base of a, b and a derived type of c
    // the columns are a, b, c. The first field of the topmost base thereby becomes the primary
    // key.
    if (const TypeInfo* base = type.Base())
    {
        CollectFields(*base, fields);
    }
    for (const FieldInfo& field : type.fields)
    {
        // This points at the type's own description and copies nothing, so the descriptions must
        // outlive the table.
        fields.push_back(&field);
    }
}

// Reads an enum through a signed integer of its size in bytes, so the sign is extended. An
// unsigned one-byte enum holding 200 is stored as -56, and WriteEnum narrows -56 back to the same
// bits, which are 200 again.
std::int64_t ReadEnum(const void* member, std::uint8_t size)
{
    switch (size)
    {
    case 1:
        return *static_cast<const std::int8_t*>(member);
    case 2:
        return *static_cast<const std::int16_t*>(member);
    case 4:
        return *static_cast<const std::int32_t*>(member);
    default:
        return *static_cast<const std::int64_t*>(member);
    }
}

// The counterpart of ReadEnum. It must write exactly the member's own width, because a wider write
// would run over the neighbouring members.
void WriteEnum(void* member, std::uint8_t size, std::int64_t value)
{
    switch (size)
    {
    case 1:
        *static_cast<std::int8_t*>(member) = static_cast<std::int8_t>(value);
        break;
    case 2:
        *static_cast<std::int16_t*>(member) = static_cast<std::int16_t>(value);
        break;
    case 4:
        *static_cast<std::int32_t*>(member) = static_cast<std::int32_t>(value);
        break;
    default:
        *static_cast<std::int64_t*>(member) = value;
        break;
    }
}

// A member as the file holds it: integers and flags as integers, reals, text, bytes; absent text or bytes as NULL.
DatabaseValue CellOfMember(const Core::Fields::StorageType& type, const void* member)
{
    // Text and byte cells only view the member's memory, so the record must stay alive and
    // unchanged until the cell has been bound.
    switch (type.kind)
    {
    case StorageKind::Bool:
        return std::int64_t{*static_cast<const bool*>(member) ? 1 : 0};
    case StorageKind::UInt8:
        return std::int64_t{*static_cast<const std::uint8_t*>(member)};
    case StorageKind::Int32:
        return std::int64_t{*static_cast<const std::int32_t*>(member)};
    case StorageKind::UInt32:
        return std::int64_t{*static_cast<const std::uint32_t*>(member)};
    case StorageKind::Int64:
        return *static_cast<const std::int64_t*>(member);
    case StorageKind::UInt64:
        // SQLite integers are signed 64-bit, so the upper half of the range is stored as negative
        // numbers: 2^64-1 becomes -1, and ReadMember casts it back. Ordering such a column in SQL
        // would therefore put the largest values first.
        return static_cast<std::int64_t>(*static_cast<const std::uint64_t*>(member));
    case StorageKind::Float:
        return double{*static_cast<const float*>(member)};
    case StorageKind::Double:
        return *static_cast<const double*>(member);
    case StorageKind::Text:
    {
        const auto& text = *static_cast<const Core::RecordText*>(member);
        // An absent text and an empty one stay distinct in the file: the first is NULL, the second
        // a text of length zero.
        return text.IsAbsent() ? DatabaseValue() : DatabaseValue(std::string_view(text.str()));
    }
    case StorageKind::String:
        // A plain string has no absent state, so it is never written as NULL, though a NULL read
        // back becomes an empty string.
        return std::string_view(*static_cast<const std::string*>(member));
    case StorageKind::Bytes:
    {
        const auto& bytes = *static_cast<const Core::RecordBytes*>(member);
        return bytes.has_value() ? DatabaseValue(std::span<const std::uint8_t>(*bytes)) : DatabaseValue();
    }
    case StorageKind::DateTime:
        return static_cast<const Core::DateTime*>(member)->ticks;
    case StorageKind::Enum:
        return ReadEnum(member, type.size);
    default:
        throw std::logic_error("A column without a cell form");
    }
}

void BindCell(SqliteStatement& statement, int index, const DatabaseValue& cell)
{
    // Picks the bind call at compile time from the type that the variant holds. The last branch
    // takes whatever is left, the byte span, so a new alternative in DatabaseValue would need a
    // branch of its own above it.
    std::visit(
        [&](const auto& value)
        {
            using Held = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Held, std::monostate>)
            {
                statement.BindNull(index);
            }
            else if constexpr (std::is_same_v<Held, std::int64_t>)
            {
                statement.BindInt(index, value);
            }
            else if constexpr (std::is_same_v<Held, double>)
            {
                statement.BindReal(index, value);
            }
            else if constexpr (std::is_same_v<Held, std::string_view>)
            {
                statement.BindText(index, value);
            }
            else
            {
                statement.BindBlob(index, value);
            }
        },
        cell);
}

// A NULL cell gives the member its type's default: zero, false, absent text or bytes.
void ReadMember(const SqliteStatement& row, int column, const Core::Fields::StorageType& type, void* member)
{
    const bool null = row.ColumnKind(column) == SqliteStatement::CellKind::Null;
    // The integer kinds, flags, dates and enums below share this value, so a NULL reaches each of
    // them as 0 without a check of its own. Reals, texts and bytes test null themselves.
    const std::int64_t integer = null ? 0 : row.ColumnInt(column);
    // Each case must undo the matching one in CellOfMember. Integers are narrowed to the member's
    // width without a range check, so 300 read into a UInt8 gives 44.
    switch (type.kind)
    {
    case StorageKind::Bool:
        *static_cast<bool*>(member) = integer != 0;
        break;
    case StorageKind::UInt8:
        *static_cast<std::uint8_t*>(member) = static_cast<std::uint8_t>(integer);
        break;
    case StorageKind::Int32:
        *static_cast<std::int32_t*>(member) = static_cast<std::int32_t>(integer);
        break;
    case StorageKind::UInt32:
        *static_cast<std::uint32_t*>(member) = static_cast<std::uint32_t>(integer);
        break;
    case StorageKind::Int64:
        *static_cast<std::int64_t*>(member) = integer;
        break;
    case StorageKind::UInt64:
        *static_cast<std::uint64_t*>(member) = static_cast<std::uint64_t>(integer);
        break;
    case StorageKind::Float:
        *static_cast<float*>(member) = null ? 0.0f : static_cast<float>(row.ColumnReal(column));
        break;
    case StorageKind::Double:
        *static_cast<double*>(member) = null ? 0.0 : row.ColumnReal(column);
        break;
    case StorageKind::Text:
    {
        auto& text = *static_cast<Core::RecordText*>(member);
        null ? text.Reset() : text.Set(row.ColumnText(column));
        break;
    }
    case StorageKind::String:
        *static_cast<std::string*>(member) = null ? std::string() : row.ColumnText(column);
        break;
    case StorageKind::Bytes:
    {
        auto& bytes = *static_cast<Core::RecordBytes*>(member);
        if (null)
        {
            bytes.reset();
        }
        else
        {
            bytes = row.ColumnBlob(column);
        }
        break;
    }
    case StorageKind::DateTime:
        static_cast<Core::DateTime*>(member)->ticks = integer;
        break;
    case StorageKind::Enum:
        WriteEnum(member, type.size, integer);
        break;
    default:
        throw std::logic_error("A column without a cell form");
    }
}

// Turns a search value into a cell for a WHERE clause. A text cell views the value's own text, so
// the value must live until the statement is bound. Kinds without a case throw invalid_argument
// before any command runs.
DatabaseValue CellOfValue(const Core::Value& value)
{
    switch (value.GetKind())
    {
    case Core::Value::Kind::None:
        return {};
    case Core::Value::Kind::Float:
    case Core::Value::Kind::Double:
        return Core::ConvertValue<double>(value).value;
    case Core::Value::Kind::Text:
        return std::string_view(*value.GetText());
    case Core::Value::Kind::UInt64:
        // Uses the same wrap as CellOfMember, so a search for 2^64-1 looks for the stored -1 and
        // finds it.
        return static_cast<std::int64_t>(*value.Get<std::uint64_t>());
    case Core::Value::Kind::Bool:
    case Core::Value::Kind::Int32:
    case Core::Value::Kind::UInt32:
    case Core::Value::Kind::Int64:
        return Core::ConvertValue<std::int64_t>(value).value;
    default:
        throw std::invalid_argument(fmt::format("A {} is not a cell value", value.TypeName()));
    }
}

/// Sets the i-th declared column from the i-th cell.
class DefaultDatabaseReader final : public IDatabaseDataReader
{
public:
    explicit DefaultDatabaseReader(std::vector<PropertyCache> columns) : m_columns(std::move(columns)) {}

    void Populate(Core::Record& record, const SqliteStatement& row) const override
    {
        // Cell i goes to column i by position, and column names play no part. ReadRows has already
        // checked that the row is as wide as the column list.
        for (std::size_t i = 0; i < m_columns.size(); ++i)
        {
            const FieldInfo& field = *m_columns[i].field;
            ReadMember(row, static_cast<int>(i), *field.type, field.address(record));
        }
    }

private:
    std::vector<PropertyCache> m_columns;
};

/// Hands the row's cells, in column order, to a record that reads them itself.
class DatabaseDataReaderWithHandler final : public IDatabaseDataReader
{
public:
    explicit DatabaseDataReaderWithHandler(std::size_t width) : m_width(width) {}

    void Populate(Core::Record& record, const SqliteStatement& row) const override
    {
        // A fresh list for each row, one entry per declared column. A NULL cell leaves its entry
        // as default-constructed, so the record sees the gap at its right position.
        std::vector<DatabaseCell> values(m_width);
        for (std::size_t i = 0; i < m_width; ++i)
        {
            const int column = static_cast<int>(i);
            // The cell's type comes from the row itself and not from the declared column type,
            // because SQLite lets each cell keep its own kind.
            switch (row.ColumnKind(column))
            {
            case SqliteStatement::CellKind::Null:
                break;
            case SqliteStatement::CellKind::Integer:
                values[i] = row.ColumnInt(column);
                break;
            case SqliteStatement::CellKind::Real:
                values[i] = row.ColumnReal(column);
                break;
            case SqliteStatement::CellKind::Text:
                values[i] = row.ColumnText(column);
                break;
            case SqliteStatement::CellKind::Blob:
                values[i] = row.ColumnBlob(column);
                break;
            }
        }
        // The table chooses this reader only after a record made by the same type has passed this
        // cast. A record of another type would make the cast throw std::bad_cast.
        dynamic_cast<ICustomDatabaseReaderHandler&>(record).PopulateFrom(values);
    }

private:
    std::size_t m_width;
};

std::vector<FieldDef> Definitions(const std::vector<PropertyCache>& columns)
{
    std::vector<FieldDef> definitions;
    definitions.reserve(columns.size());
    for (const PropertyCache& column : columns)
    {
        definitions.push_back({column.columnName, column.typeName, column.isPrimaryKey, column.notNull});
    }
    return definitions;
}

} // namespace

// Gives the type name used when a table is created or a column added. UInt32, UInt64, Enum and
// Bytes fall to BLOB; SQLite converts nothing in a BLOB column, so the integers bound there remain
// integers.
std::string_view SqlTypeOf(const Core::Fields::StorageType& type)
{
    switch (type.kind)
    {
    case StorageKind::Bool:
        return "BIT";
    case StorageKind::UInt8:
        return "TINYINT";
    case StorageKind::Int32:
        return "INT";
    case StorageKind::Float:
        return "REAL";
    case StorageKind::Double:
        return "FLOAT";
    case StorageKind::Int64:
        return "BIGINT";
    case StorageKind::Text:
    case StorageKind::String:
        return "TEXT";
    case StorageKind::DateTime:
        return "DATETIME";
    default:
        return "BLOB";
    }
}

DatabaseTableBase::DatabaseTableBase(const TypeInfo& type, std::filesystem::path rootPath, std::string databaseName,
                                     std::string tableName)
    : m_type(type), m_databaseName(std::move(databaseName)), m_tableName(std::move(tableName)),
      m_rootPath(std::move(rootPath))
{
    std::vector<const FieldInfo*> fields;
    fields.reserve(8);
    CollectFields(type, fields);
    if (fields.empty())
    {
        // Without any field there would be no column to serve as the key, and front() below would
        // be called on an empty list.
        throw std::invalid_argument(fmt::format("Unable to extract properties from type {}", type.name));
    }
    m_propertyCache.reserve(fields.size());
    for (const FieldInfo* field : fields)
    {
        if (!HasCellForm(field->type->kind))
        {
            throw std::invalid_argument(
                fmt::format("Column {} of {} cannot be held in a table cell", field->name, type.name));
        }
        // Every stored record is keyed by its first field.
        m_propertyCache.push_back(
            {field, std::string(field->name), std::string(SqlTypeOf(*field->type)), false, m_propertyCache.empty()});
    }
    // Taken only once the list is complete, since growth could move its elements and leave the
    // pointer dangling. For the same reason the list must not change later.
    m_primaryKey = &m_propertyCache.front();
    // Whether a type reads its own rows can only be asked of an instance, so one record is created
    // for the test and dropped at once.
    if (dynamic_cast<const ICustomDatabaseReaderHandler*>(type.create().get()) != nullptr)
    {
        m_databaseReader = std::make_shared<DatabaseDataReaderWithHandler>(m_propertyCache.size());
    }
    else
    {
        m_databaseReader = std::make_shared<DefaultDatabaseReader>(m_propertyCache);
    }
    m_databasePath = m_rootPath / m_databaseName;

    if (!std::filesystem::exists(m_databasePath))
    {
        // An empty file and no table: the owner creates the table when it found the file missing.
        const SqliteConnection created(m_databasePath, SqliteConnection::Mode::CreateIfMissing);
        return;
    }
    // This connection serves the checks alone and closes when the constructor ends. Later
    // operations use the connection their caller passes in.
    const std::unique_ptr<SqliteConnection> connection = Open();
    // Runs before MatchColumns, so the file is checked before its schema is read or altered.
    connection->CheckSound();
    MatchColumns(*connection);
}

// Brings an existing file in line with the record type: it creates the table if it is absent and
// appends columns that the table lacks. It never removes, renames or retypes a column.
void DatabaseTableBase::MatchColumns(SqliteConnection& connection)
{
    SqliteStatement& exists = connection.Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name = @name");
    exists.BindText(0, m_tableName);
    const bool found = exists.Step();
    // The answer is already in found, so the statement can be reset before CreateTable. A
    // statement left in the middle of its rows would keep its read transaction open.
    exists.Reset();
    if (!found)
    {
        CreateTable(connection);
        return;
    }

    std::set<std::string> names;
    DatabaseTableCommandBuilder builder;
    SqliteStatement& info = connection.Prepare(builder.TableInfo(m_tableName).ToString());
    // The builder is used again for the added columns, so it is cleared here, after its text has
    // gone into Prepare.
    builder.Dispose();
    while (info.Step())
    {
        // In SQLite's table information, column 0 is the position and column 1 the name.
        names.insert(info.ColumnText(1));
    }
    info.Reset();
    // A table with as many columns as the record is taken as it is, even when names differ: rows are read by
    // position, and a record only ever gains columns at its end.
    if (names.size() >= m_propertyCache.size())
    {
        return;
    }
    // With a table of id, name and a record of id, name, score, the counts are 2 and 3, so score
    // is added. SQLite appends it as the last column, which matches its place in the record. Rows
    // written earlier hold NULL there, and ReadMember turns that into the member's default.
    for (const PropertyCache& column : m_propertyCache)
    {
        if (names.contains(column.columnName))
        {
            continue;
        }
        // Only the name and type are given. The key column comes with CreateTable, as SQLite
        // cannot add a primary key to an existing table.
        connection.Execute(builder.AddColumn(m_tableName, {column.columnName, column.typeName}).ToString());
        builder.Dispose();
    }
}

std::unique_ptr<SqliteConnection> DatabaseTableBase::Open() const
{
    // Each call opens a connection of its own, which the caller then owns. The mode expects the
    // file to be there, as the constructor has made sure of.
    return std::make_unique<SqliteConnection>(m_databasePath, SqliteConnection::Mode::Existing);
}

void DatabaseTableBase::CreateTable(SqliteConnection& connection) const
{
    DatabaseTableCommandBuilder builder;
    connection.Execute(builder.CreateTable(m_tableName, Definitions(m_propertyCache)).ToString());
}

void DatabaseTableBase::DropTable(SqliteConnection& connection) const
{
    DatabaseTableCommandBuilder builder;
    connection.Execute(builder.DropTable(m_tableName).ToString());
}

// The pairs follow the column order, so the first is always the key, which Update relies on. Their
// text and byte cells view the record, which must outlive them.
std::vector<ColumnValuePair> DatabaseTableBase::GetColumnPairs(const Core::FieldOwner& record) const
{
    std::vector<ColumnValuePair> pairs;
    pairs.reserve(m_propertyCache.size());
    for (const PropertyCache& column : m_propertyCache)
    {
        pairs.push_back({column.columnName, CellOfMember(*column.field->type, column.field->Address(record))});
    }
    return pairs;
}

ColumnValuePair DatabaseTableBase::KeyPair(const Core::FieldOwner& record) const
{
    const FieldInfo& key = *m_primaryKey->field;
    return {m_primaryKey->columnName, CellOfMember(*key.type, key.Address(record))};
}

// Runs a command built for a single use. Parameters are bound by name, so their order in the list
// does not matter. With a sink the rows are read and delivered; without one the command is run for
// its effect.
void DatabaseTableBase::Run(SqliteConnection& connection, const DatabaseTableCommandBuilder& builder,
                            const std::vector<SqlParameter>& parameters, const RowSink* sink) const
{
    SqliteStatement& statement = connection.Prepare(builder.ToString());
    for (const SqlParameter& parameter : parameters)
    {
        BindCell(statement, statement.ParameterIndex(parameter.name), parameter.value);
    }
    if (sink != nullptr)
    {
        ReadRows(statement, *sink);
        return;
    }
    // A command that returns no rows is carried out in full by one step.
    statement.Step();
    statement.Reset();
}

void DatabaseTableBase::Insert(SqliteConnection& connection, const Core::FieldOwner& record) const
{
    // A batch made for one record builds and prepares its command for that record alone. To write
    // many records, keep one DatabaseTableBatch and call it repeatedly.
    DatabaseTableBatch(*this, connection).Insert(record);
}

void DatabaseTableBase::Update(SqliteConnection& connection, const Core::FieldOwner& record) const
{
    DatabaseTableBatch(*this, connection).Update(record);
}

void DatabaseTableBase::Delete(SqliteConnection& connection, const Core::FieldOwner& record) const
{
    DatabaseTableBatch(*this, connection).Delete(record);
}

void DatabaseTableBase::Delete(SqliteConnection& connection, std::string_view columnName,
                               const Core::Value& value) const
{
    DatabaseTableCommandBuilder builder;
    std::vector<SqlParameter> parameters;
    // Deletes every row whose column equals the value, not just one. ColumnNamed throws for an
    // unknown name before anything runs, and the value itself is bound as a parameter.
    builder.Delete(m_tableName).Where({ColumnNamed(columnName).columnName, CellOfValue(value)}, parameters);
    Run(connection, builder, parameters);
}

void DatabaseTableBase::SelectAll(SqliteConnection& connection, const RowSink& sink) const
{
    DatabaseTableCommandBuilder builder;
    builder.Select(m_tableName);
    Run(connection, builder, {}, &sink);
}

void DatabaseTableBase::SelectWhere(SqliteConnection& connection, const Core::FieldOwner& record,
                                    const RowSink& sink) const
{
    DatabaseTableCommandBuilder builder;
    std::vector<SqlParameter> parameters;
    // Only the key member of the record is looked at, so a record with nothing but its key filled
    // in is enough to find the row.
    builder.Select(m_tableName).Where(KeyPair(record), parameters);
    Run(connection, builder, parameters, &sink);
}

void DatabaseTableBase::SelectWhere(SqliteConnection& connection, std::string_view columnName, const Core::Value& value,
                                    const RowSink& sink) const
{
    DatabaseTableCommandBuilder builder;
    std::vector<SqlParameter> parameters;
    builder.Select(m_tableName).Where({ColumnNamed(columnName).columnName, CellOfValue(value)}, parameters);
    Run(connection, builder, parameters, &sink);
}

// The match is exact, including case. The reference points into the table's own column list, so a
// batch may keep its address while the table lives.
const PropertyCache& DatabaseTableBase::ColumnNamed(std::string_view columnName) const
{
    for (const PropertyCache& column : m_propertyCache)
    {
        if (column.columnName == columnName)
        {
            return column;
        }
    }
    throw std::invalid_argument(fmt::format("{} has no column {}", m_tableName, columnName));
}

// Steps through the rows and hands each to the sink as a new record. The sink runs between steps,
// while the select is still open on the connection.
void DatabaseTableBase::ReadRows(SqliteStatement& statement, const RowSink& sink) const
{
    const int width = static_cast<int>(m_propertyCache.size());
    while (statement.Step())
    {
        // The readers go by position, so a row of another width could put cells into the wrong
        // members. It is logged and skipped, and the rows after it are still tried.
        if (statement.ColumnCount() != width)
        {
            Core::Debug::LogErrorF("Mismatch field count {} compared to {}", statement.ColumnCount(), width);
            continue;
        }
        // Every row gets its own record, and ownership moves to the sink, which may keep it.
        std::shared_ptr<Core::Record> record = m_type.create();
        m_databaseReader->Populate(*record, statement);
        sink(std::move(record));
    }
    statement.Reset();
}

DatabaseTableBatch::DatabaseTableBatch(const DatabaseTableBase& table, SqliteConnection& connection)
    : m_table(table), m_connection(connection)
{
}

// The first run prepares the statement and pairs each parameter index with its column. Later runs
// skip that and only bind, step and rewind, which is where a batch saves its time.
void DatabaseTableBatch::Run(Statement& kind, const Core::FieldOwner& record)
{
    if (kind.statement == nullptr)
    {
        SqliteStatement& prepared = m_connection.Prepare(kind.command);
        // If an earlier attempt threw partway through the lookup, statement is still null and the
        // list may be half filled, so it starts again from empty.
        kind.bindings.clear();
        for (const std::string& name : kind.parameterNames)
        {
            // A parameter is named "@" and its column.
            kind.bindings.emplace_back(prepared.ParameterIndex(name),
                                       &m_table.ColumnNamed(std::string_view(name).substr(1)));
        }
        // Set last, once all bindings are known, as it marks the preparation as done. The batch
        // keeps just this pointer, so the connection must outlive its use.
        kind.statement = &prepared;
    }
    SqliteStatement& statement = *kind.statement;
    for (const auto& [index, column] : kind.bindings)
    {
        BindCell(statement, index, CellOfMember(*column->field->type, column->field->Address(record)));
    }
    // Every parameter is bound again for the next record, so this one's need not be cleared first; a failed
    // run is rewound as well, so that the statement is ready for whatever comes next.
    try
    {
        statement.Step();
    }
    catch (const SqliteError&)
    {
        statement.Rewind();
        // The error goes on to the caller after the rewind; Insert adds the command text to it,
        // while Update and Delete pass it on as it is.
        throw;
    }
    statement.Rewind();
}

// Keeps the command and the parameter names but drops the values, because Run reads them afresh
// from each record. It appends to the names, so it must run once per statement, which its callers
// ensure by testing for an empty command.
void DatabaseTableBatch::Statement::Build(const DatabaseTableCommandBuilder& builder,
                                          const std::vector<SqlParameter>& parameters)
{
    command = builder.ToString();
    for (const SqlParameter& parameter : parameters)
    {
        parameterNames.push_back(parameter.name);
    }
}

// The first record only gives the command its shape, and the text then serves all later ones. The
// batch opens no transaction, so unless the caller has one open SQLite commits each record
// separately. The batch itself is returned so that calls can be chained.
DatabaseTableBatch& DatabaseTableBatch::Insert(const Core::FieldOwner& record)
{
    if (m_insert.command.empty())
    {
        DatabaseTableCommandBuilder builder;
        std::vector<SqlParameter> parameters;
        builder.Insert(m_table.TableName(), m_table.GetColumnPairs(record), parameters);
        m_insert.Build(builder, parameters);
    }
    try
    {
        Run(m_insert, record);
    }
    catch (const SqliteDamagedError&)
    {
        // Must stand before the handler for SqliteError, which would otherwise replace this error
        // with a plain one and lose the type that tells damage from other failures.
        throw;
    }
    catch (const SqliteError& error)
    {
        // The command goes with the failure, so the log that reports it shows what was run.
        throw SqliteError(error.Code(),
                          "Exception occured when running command " + m_insert.command + "\n" + error.what());
    }
    return *this;
}

// Writes all columns to the row that has the record's key. If no row has that key, nothing changes
// and no error is raised, so this does not insert. A changed key cannot be saved this way, since
// the search already uses the new one.
DatabaseTableBatch& DatabaseTableBatch::Update(const Core::FieldOwner& record)
{
    if (m_update.command.empty())
    {
        DatabaseTableCommandBuilder builder;
        std::vector<SqlParameter> parameters;
        // Kept in a variable because it is used twice: whole for the SET list, and its first pair,
        // the key, for the WHERE clause.
        const std::vector<ColumnValuePair> pairs = m_table.GetColumnPairs(record);
        // The key's parameter in the WHERE clause is the one that the SET list binds already.
        builder.Update(m_table.TableName(), pairs, parameters).Where(pairs.front(), parameters);
        m_update.Build(builder, parameters);
    }
    Run(m_update, record);
    return *this;
}

// Finds the row by its key alone and ignores the record's other members. A key without a row is no
// error.
DatabaseTableBatch& DatabaseTableBatch::Delete(const Core::FieldOwner& record)
{
    if (m_delete.command.empty())
    {
        DatabaseTableCommandBuilder builder;
        std::vector<SqlParameter> parameters;
        builder.Delete(m_table.TableName()).Where(m_table.KeyPair(record), parameters);
        m_delete.Build(builder, parameters);
    }
    Run(m_delete, record);
    return *this;
}

} // namespace Platform
