#include "Platform/Sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace Platform
{
namespace
{

// Another connection of this process may hold the write lock for the length of one flush.
constexpr int BUSY_TIMEOUT_MS = 5000;

[[noreturn]] void Throw(int code, std::string_view doing, sqlite3* database)
{
    const char* message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    const std::string text = fmt::format("{}: {}", doing, message);
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    {
        throw SqliteDamagedError(primary, text);
    }
    throw SqliteError(primary, text);
}

} // namespace

// Statements

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : m_database(database)
{
    const int code = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr);
    if (code != SQLITE_OK)
    {
        Throw(code, fmt::format("Preparing \"{}\"", sql), database);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::Fail(int code, std::string_view doing) const
{
    Throw(code, fmt::format("{} of \"{}\"", doing, sqlite3_sql(m_statement)), m_database);
}

int SqliteStatement::ParameterIndex(const std::string& name) const
{
    const int index = sqlite3_bind_parameter_index(m_statement, name.c_str());
    if (index == 0)
    {
        throw SqliteError(SQLITE_RANGE, fmt::format("The statement has no parameter {}", name));
    }
    return index - 1;
}

void SqliteStatement::BindNull(int index)
{
    if (const int code = sqlite3_bind_null(m_statement, index + 1); code != SQLITE_OK)
    {
        Fail(code, "Binding");
    }
}

void SqliteStatement::BindInt(int index, std::int64_t value)
{
    if (const int code = sqlite3_bind_int64(m_statement, index + 1, value); code != SQLITE_OK)
    {
        Fail(code, "Binding");
    }
}

void SqliteStatement::BindReal(int index, double value)
{
    if (const int code = sqlite3_bind_double(m_statement, index + 1, value); code != SQLITE_OK)
    {
        Fail(code, "Binding");
    }
}

void SqliteStatement::BindText(int index, std::string_view text)
{
    const int code = sqlite3_bind_text64(m_statement, index + 1, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK)
    {
        Fail(code, "Binding");
    }
}

void SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // An empty blob is still a blob: binding a null pointer would store NULL, which reads back as absent.
    const int code = bytes.empty()
                         ? sqlite3_bind_zeroblob(m_statement, index + 1, 0)
                         : sqlite3_bind_blob64(m_statement, index + 1, bytes.data(), bytes.size(), SQLITE_STATIC);
    if (code != SQLITE_OK)
    {
        Fail(code, "Binding");
    }
}

bool SqliteStatement::Step()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
    {
        return true;
    }
    if (code == SQLITE_DONE)
    {
        return false;
    }
    Fail(code, "Running");
}

void SqliteStatement::Reset()
{
    // The result of reset repeats the last step's failure, which that step has already reported.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void SqliteStatement::Rewind()
{
    sqlite3_reset(m_statement);
}

int SqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(m_statement);
}

SqliteStatement::CellKind SqliteStatement::ColumnKind(int column) const
{
    switch (sqlite3_column_type(m_statement, column))
    {
    case SQLITE_INTEGER:
        return CellKind::Integer;
    case SQLITE_FLOAT:
        return CellKind::Real;
    case SQLITE_TEXT:
        return CellKind::Text;
    case SQLITE_BLOB:
        return CellKind::Blob;
    default:
        return CellKind::Null;
    }
}

std::int64_t SqliteStatement::ColumnInt(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::ColumnReal(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::ColumnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<std::uint8_t> SqliteStatement::ColumnBlob(int column) const
{
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return bytes != nullptr ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}

// Connections

SqliteConnection::SqliteConnection(const std::filesystem::path& path, Mode mode) : m_path(path)
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::CreateIfMissing)
    {
        flags |= SQLITE_OPEN_CREATE;
    }
    const int code = sqlite3_open_v2(path.c_str(), &m_database, flags, nullptr);
    if (code != SQLITE_OK)
    {
        const std::string doing = fmt::format("Opening {}", path.filename().string());
        sqlite3* failed = m_database;
        m_database = nullptr;
        try
        {
            Throw(code, doing, failed);
        }
        catch (...)
        {
            sqlite3_close(failed);
            throw;
        }
    }
    sqlite3_busy_timeout(m_database, BUSY_TIMEOUT_MS);
    sqlite3_extended_result_codes(m_database, 1);
}

SqliteConnection::~SqliteConnection()
{
    m_statements.clear();
    sqlite3_close(m_database);
}

void SqliteConnection::Execute(std::string_view sql)
{
    SqliteStatement statement(m_database, sql);
    while (statement.Step())
    {
    }
}

SqliteStatement& SqliteConnection::Prepare(std::string_view sql)
{
    auto found = m_statements.find(std::string(sql));
    if (found == m_statements.end())
    {
        found = m_statements.emplace(std::string(sql), std::make_unique<SqliteStatement>(m_database, sql)).first;
    }
    SqliteStatement& statement = *found.value();
    statement.Reset();
    return statement;
}

int SqliteConnection::Changes() const
{
    return sqlite3_changes(m_database);
}

void SqliteConnection::CheckSound()
{
    SqliteStatement check(m_database, "PRAGMA quick_check");
    std::string verdict;
    while (check.Step())
    {
        if (verdict.empty())
        {
            verdict = check.ColumnText(0);
        }
    }
    if (verdict != "ok")
    {
        throw SqliteDamagedError(SQLITE_CORRUPT, fmt::format("{} is damaged: {}", m_path.filename().string(), verdict));
    }
}

bool SqliteConnection::InTransaction() const
{
    return sqlite3_get_autocommit(m_database) == 0;
}

// Transactions

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : m_connection(connection)
{
    m_connection.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_done || !m_connection.InTransaction())
    {
        return;
    }
    try
    {
        m_connection.Execute("ROLLBACK");
    }
    catch (const SqliteError&)
    {
        // Closing the connection rolls back what is left; the journal restores the file on its next open.
    }
}

void SqliteTransaction::Commit()
{
    m_connection.Execute("COMMIT");
    m_done = true;
}

} // namespace Platform
