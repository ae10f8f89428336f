#pragma once
/// Builds the SQL text of the table mapper's statements. Values never enter
/// the text: every value is a parameter named "@" and its column, which the
/// builder hands out with its value for the statement to bind. Table and
/// column names come from code, and are quoted.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform
{

/// One cell as the file holds it: NULL, a 64-bit integer, a real, text or bytes.
using DatabaseCell = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

/// A value on its way into a cell, as a view of the record or value that holds it, which outlives the statement.
using DatabaseValue =
    std::variant<std::monostate, std::int64_t, double, std::string_view, std::span<const std::uint8_t>>;

/// A column's name with one record's value for it.
struct ColumnValuePair
{
    std::string_view columnName;
    DatabaseValue value;
};

/// A parameter of a statement: its name ("@" and the column's) and the value it carries.
struct SqlParameter
{
    std::string name;
    DatabaseValue value;
};

/// A column as the table is created with it.
struct FieldDef
{
    std::string_view columnName;
    std::string_view typeName;
    bool primaryKey = false;
    bool notNull = false;
};

class DatabaseTableCommandBuilder
{
public:
    /// The double quotation mark that quotes identifiers.
    static constexpr char ESCAPE = '"';

    DatabaseTableCommandBuilder();

    DatabaseTableCommandBuilder& CreateTable(std::string_view tableName, std::span<const FieldDef> columns);
    DatabaseTableCommandBuilder& DropTable(std::string_view tableName);
    DatabaseTableCommandBuilder& AddColumn(std::string_view tableName, const FieldDef& column);
    /// Insert or replace of every pair's column; one parameter per pair, in pair order.
    DatabaseTableCommandBuilder& Insert(std::string_view tableName, std::span<const ColumnValuePair> pairs,
                                        std::vector<SqlParameter>& parameters);
    /// Sets every pair's column to its parameter, one per pair in pair order; pair it with `Where` on the key.
    DatabaseTableCommandBuilder& Update(std::string_view tableName, std::span<const ColumnValuePair> pairs,
                                        std::vector<SqlParameter>& parameters);
    DatabaseTableCommandBuilder& Select(std::string_view tableName);
    DatabaseTableCommandBuilder& Delete(std::string_view tableName);
    /// Limits to the rows whose column equals the pair's value, as the parameter named after the column; that
    /// parameter is added unless the statement has it already (an update's key).
    DatabaseTableCommandBuilder& Where(const ColumnValuePair& pair, std::vector<SqlParameter>& parameters);
    /// The listing of the table's columns.
    DatabaseTableCommandBuilder& TableInfo(std::string_view tableName);

    const std::string& ToString() const { return m_command; }
    /// Empties the text for the next statement.
    void Dispose() { m_command.clear(); }

private:
    void AppendQuoted(std::string_view name, char open, char close);
    static void AddParameter(const ColumnValuePair& pair, std::vector<SqlParameter>& parameters);

    std::string m_command;
};

} // namespace Platform
