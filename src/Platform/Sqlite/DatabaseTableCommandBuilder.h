#pragma once
/// Builds the SQL text of the table mapper's statements. Values never enter
/// the text: every value is a parameter named "@" and its column, and the
/// statement binds it. Table and column names come from code, and are quoted.

#include <span>
#include <string>
#include <string_view>

namespace Platform
{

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
    /// Insert or replace of every column, one parameter per column in column order.
    DatabaseTableCommandBuilder& Insert(std::string_view tableName, std::span<const FieldDef> columns);
    /// Sets every column to its parameter; pair it with `Where` on the key.
    DatabaseTableCommandBuilder& Update(std::string_view tableName, std::span<const FieldDef> columns);
    DatabaseTableCommandBuilder& Select(std::string_view tableName);
    DatabaseTableCommandBuilder& Delete(std::string_view tableName);
    /// Limits to the rows whose column equals the parameter named after it.
    DatabaseTableCommandBuilder& Where(std::string_view columnName);
    /// The listing of the table's columns.
    DatabaseTableCommandBuilder& TableInfo(std::string_view tableName);

    const std::string& ToString() const { return m_command; }
    /// Empties the text for the next statement.
    void Dispose() { m_command.clear(); }

private:
    void AppendQuoted(std::string_view name, char open, char close);

    std::string m_command;
};

} // namespace Platform
