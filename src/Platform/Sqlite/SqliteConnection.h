#pragma once
/// One open connection to one database file, with the statements it has
/// prepared, and the transaction scope that every write of a store runs in.
///
/// Failures throw `SqliteError`: a caller that writes must learn that its
/// write did not happen, and a caller that reads must not take a failed read
/// for an empty table. A file that exists is opened for reading and writing
/// only, never created afresh, so a damaged file is reported and kept.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform
{

class SqliteError : public std::runtime_error
{
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    /// The primary result code of the library.
    int Code() const { return m_code; }

private:
    int m_code;
};

/// A file that is not a sound database: it stays as it is, for the player or support to look at.
class SqliteDamagedError : public SqliteError
{
public:
    using SqliteError::SqliteError;
};

/// One prepared statement. Parameters and columns count from 0. Text and bytes are bound where they lie, not
/// copied, so they must stay as they are until the statement has run.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void BindNull(int index);
    void BindInt(int index, std::int64_t value);
    void BindReal(int index, double value);
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::span<const std::uint8_t> bytes);
    /// The position of the parameter of that name ("@id"); SqliteError when the statement has none such.
    int ParameterIndex(const std::string& name) const;

    /// Runs to the next row: true when there is one, false when the statement is done.
    bool Step();
    /// Ready to run again; the bindings are cleared.
    void Reset();
    /// Ready to run again, with the bindings left as they are for a caller that binds every parameter anew.
    void Rewind();

    enum class CellKind
    {
        Null,
        Integer,
        Real,
        Text,
        Blob,
    };
    int ColumnCount() const;
    CellKind ColumnKind(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnReal(int column) const;
    std::string ColumnText(int column) const;
    std::vector<std::uint8_t> ColumnBlob(int column) const;

private:
    [[noreturn]] void Fail(int code, std::string_view doing) const;

    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
};

class SqliteConnection
{
public:
    enum class Mode
    {
        /// The file must exist.
        Existing,
        /// The file is created when it does not exist; its folder must.
        CreateIfMissing,
    };

    SqliteConnection(const std::filesystem::path& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// Runs SQL text that binds nothing and returns no rows.
    void Execute(std::string_view sql);
    /// The statement for that text, prepared on first use and kept while the connection lives, reset.
    SqliteStatement& Prepare(std::string_view sql);
    /// Rows changed by the latest insert, update or delete.
    int Changes() const;
    /// Throws SqliteDamagedError unless the file passes the library's quick structural check.
    void CheckSound();
    bool InTransaction() const;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    sqlite3* m_database = nullptr;
    tsl::ordered_map<std::string, std::unique_ptr<SqliteStatement>> m_statements;
};

/// One transaction, begun at construction and taking the write lock at once. Unless `Commit` ran, the
/// destructor rolls everything back, so a write that throws halfway leaves the file as it was.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

private:
    SqliteConnection& m_connection;
    bool m_done = false;
};

} // namespace Platform
