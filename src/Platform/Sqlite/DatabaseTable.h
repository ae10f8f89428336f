#pragma once
/// Maps one record type to one table of one database file: the columns are the
/// record's fields in the order of its field table, its first field is the key,
/// and a row is read back by position.
///
/// Construction makes an empty file when there is none (the owner then calls
/// `CreateTable`), and otherwise checks the file, creates a missing table and
/// adds the columns the record has gained at its end. The table object holds
/// no open file: each call opens its own connection, unless the caller passes
/// one, which is how a store writes a whole batch in one transaction. Every
/// failure throws (SqliteConnection.h); the stores decide what it means.
///
/// The object is immutable once made, so any thread may use it; connections
/// belong to one thread at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Values/Value.h"
#include "Platform/Sqlite/DatabaseTableCommandBuilder.h"
#include "Platform/Sqlite/SqliteConnection.h"

namespace Platform
{

/// A version mark that a record type may declare; the mapper does not read it, and no record type carries one.
struct VersionAttribute
{
    std::int32_t version = 0;
};

/// One column of the mapped record.
struct PropertyCache
{
    const Core::Fields::FieldInfo* field = nullptr;
    std::string columnName;
    std::string typeName;
    bool notNull = false;
    bool isPrimaryKey = false;
};

/// A record that fills itself from the cells of its row, by position, instead of column by column.
class ICustomDatabaseReaderHandler
{
public:
    virtual ~ICustomDatabaseReaderHandler() = default;
    virtual void PopulateFrom(const std::vector<DatabaseCell>& values) = 0;
};

/// Fills a new record from one row of its table. The table chooses its reader once, by the record type.
class IDatabaseDataReader
{
public:
    virtual ~IDatabaseDataReader() = default;
    virtual void Populate(Core::Record& record, const SqliteStatement& row) const = 0;
};

/// The SQL type of a field's storage: "BIT", "INT", "BIGINT", "TEXT" ...; "BLOB" for the rest.
std::string_view SqlTypeOf(const Core::Fields::StorageType& type);

class DatabaseTableBase
{
public:
    /// Throws std::invalid_argument for a record type without columns or with a column that has no cell form,
    /// SqliteError when the file cannot be made or read, SqliteDamagedError when it is not sound.
    DatabaseTableBase(const Core::Fields::TypeInfo& type, std::filesystem::path rootPath, std::string databaseName,
                      std::string tableName);

    const std::filesystem::path& DatabasePath() const { return m_databasePath; }
    const std::string& TableName() const { return m_tableName; }
    const std::vector<PropertyCache>& Columns() const { return m_propertyCache; }
    /// One pair per column, in column order, with the record's value for it as the file will hold it.
    std::vector<ColumnValuePair> GetColumnPairs(const Core::FieldOwner& record) const;
    /// The key column's pair alone.
    ColumnValuePair KeyPair(const Core::FieldOwner& record) const;

    /// A connection to the file, which must exist.
    std::unique_ptr<SqliteConnection> Open() const;

    void CreateTable(SqliteConnection& connection) const;
    void DropTable(SqliteConnection& connection) const;
    void Insert(SqliteConnection& connection, const Core::FieldOwner& record) const;
    /// Rewrites the row with the record's key; a key without a row changes nothing.
    void Update(SqliteConnection& connection, const Core::FieldOwner& record) const;
    void Delete(SqliteConnection& connection, const Core::FieldOwner& record) const;
    /// Deletes the rows whose column equals the value; the column must be one of the record's.
    void Delete(SqliteConnection& connection, std::string_view columnName, const Core::Value& value) const;

    using RowSink = std::function<void(std::shared_ptr<Core::Record>)>;
    void SelectAll(SqliteConnection& connection, const RowSink& sink) const;
    void SelectWhere(SqliteConnection& connection, const Core::FieldOwner& record, const RowSink& sink) const;
    void SelectWhere(SqliteConnection& connection, std::string_view columnName, const Core::Value& value,
                     const RowSink& sink) const;

    /// The column of that name; std::invalid_argument when the record has none.
    const PropertyCache& ColumnNamed(std::string_view columnName) const;

private:
    void MatchColumns(SqliteConnection& connection);
    /// Runs the built statement with its parameters bound, and reads its rows into `sink` when there is one.
    void Run(SqliteConnection& connection, const DatabaseTableCommandBuilder& builder,
             const std::vector<SqlParameter>& parameters, const RowSink* sink = nullptr) const;
    void ReadRows(SqliteStatement& statement, const RowSink& sink) const;

    const Core::Fields::TypeInfo& m_type;
    std::string m_databaseName;
    std::string m_tableName;
    std::filesystem::path m_rootPath;
    std::vector<PropertyCache> m_propertyCache;
    std::shared_ptr<const IDatabaseDataReader> m_databaseReader;
    std::filesystem::path m_databasePath;
    const PropertyCache* m_primaryKey = nullptr;
};

/// The writes of one batch to one table on one connection, in whatever transaction the caller has begun there.
///
/// Each kind of statement is built, prepared and its parameters looked up by name at its first use in the batch;
/// every later record binds its values to that same statement by position. A flush of 2,000 rows thus builds
/// one text per kind instead of one per row, with the same text and the same named parameters.
class DatabaseTableBatch
{
public:
    DatabaseTableBatch(const DatabaseTableBase& table, SqliteConnection& connection);

    DatabaseTableBatch& Insert(const Core::FieldOwner& record);
    /// Rewrites the row with the record's key; a key without a row changes nothing.
    DatabaseTableBatch& Update(const Core::FieldOwner& record);
    DatabaseTableBatch& Delete(const Core::FieldOwner& record);

private:
    /// One kind of statement of the batch: its text and parameter names once built, then the prepared statement
    /// with the position and column of each parameter once it has first run.
    struct Statement
    {
        void Build(const DatabaseTableCommandBuilder& builder, const std::vector<SqlParameter>& parameters);

        std::string command;
        std::vector<std::string> parameterNames;
        SqliteStatement* statement = nullptr;
        std::vector<std::pair<int, const PropertyCache*>> bindings;
    };

    void Run(Statement& kind, const Core::FieldOwner& record);

    const DatabaseTableBase& m_table;
    SqliteConnection& m_connection;
    Statement m_insert;
    Statement m_update;
    Statement m_delete;
};

/// The typed face of the mapper. Each operation without a connection runs alone, in its own transaction;
/// each one with a connection joins whatever transaction the caller has begun there.
template <typename T>
class DatabaseTable : public DatabaseTableBase
{
public:
    using Records = std::vector<std::shared_ptr<T>>;

    DatabaseTable(std::filesystem::path rootPath, std::string databaseName, std::string tableName)
        : DatabaseTableBase(T::StaticType(), std::move(rootPath), std::move(databaseName), std::move(tableName))
    {
    }

    using DatabaseTableBase::CreateTable;
    using DatabaseTableBase::Delete;
    using DatabaseTableBase::DropTable;
    using DatabaseTableBase::Insert;
    using DatabaseTableBase::SelectAll;
    using DatabaseTableBase::SelectWhere;
    using DatabaseTableBase::Update;

    DatabaseTable& CreateTable()
    {
        return Alone([&](SqliteConnection& c) { CreateTable(c); });
    }
    DatabaseTable& DropTable()
    {
        return Alone([&](SqliteConnection& c) { DropTable(c); });
    }
    DatabaseTable& Insert(const T& record)
    {
        return Alone([&](SqliteConnection& c) { Insert(c, record); });
    }
    DatabaseTable& Update(const T& record)
    {
        return Alone([&](SqliteConnection& c) { Update(c, record); });
    }
    DatabaseTable& Delete(const T& record)
    {
        return Alone([&](SqliteConnection& c) { Delete(c, record); });
    }
    DatabaseTable& Delete(std::string_view columnName, const Core::Value& value)
    {
        return Alone([&](SqliteConnection& c) { Delete(c, columnName, value); });
    }

    /// Appends every row to `records`, which is not cleared.
    DatabaseTable& SelectAll(Records& records)
    {
        SelectAll(*Open(), Collect(records));
        return *this;
    }
    void SelectAll(SqliteConnection& connection, Records& records) const { SelectAll(connection, Collect(records)); }
    /// Appends the rows whose key equals the record's.
    DatabaseTable& SelectWhere(const T& record, Records& records)
    {
        SelectWhere(*Open(), record, Collect(records));
        return *this;
    }
    DatabaseTable& SelectWhere(std::string_view columnName, const Core::Value& value, Records& records)
    {
        SelectWhere(*Open(), columnName, value, Collect(records));
        return *this;
    }
    void SelectWhere(SqliteConnection& connection, std::string_view columnName, const Core::Value& value,
                     Records& records) const
    {
        SelectWhere(connection, columnName, value, Collect(records));
    }

private:
    template <typename Work>
    DatabaseTable& Alone(Work&& work)
    {
        const std::unique_ptr<SqliteConnection> connection = Open();
        work(*connection);
        return *this;
    }

    static RowSink Collect(Records& records)
    {
        return [&records](std::shared_ptr<Core::Record> record)
        { records.push_back(std::static_pointer_cast<T>(std::move(record))); };
    }
};

} // namespace Platform
