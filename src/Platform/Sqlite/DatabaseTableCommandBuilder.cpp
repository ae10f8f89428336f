#include "Platform/Sqlite/DatabaseTableCommandBuilder.h"

namespace Platform
{

DatabaseTableCommandBuilder::DatabaseTableCommandBuilder()
{
    m_command.reserve(64);
}

void DatabaseTableCommandBuilder::AppendQuoted(std::string_view name, char open, char close)
{
    m_command += open;
    // A quote inside a name is doubled, so no name can end the quoting early.
    for (std::size_t quote = name.find(close); quote != std::string_view::npos; quote = name.find(close))
    {
        m_command.append(name.substr(0, quote + 1));
        m_command += close;
        name.remove_prefix(quote + 1);
    }
    m_command.append(name);
    m_command += close;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::CreateTable(std::string_view tableName,
                                                                      std::span<const FieldDef> columns)
{
    m_command += "CREATE TABLE IF NOT EXISTS ";
    AppendQuoted(tableName, '\'', '\'');
    m_command += '(';
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        if (i > 0)
        {
            m_command += ", ";
        }
        AppendQuoted(columns[i].columnName, '\'', '\'');
        m_command += ' ';
        m_command += columns[i].typeName;
        if (columns[i].notNull)
        {
            m_command += " NOT NULL";
        }
        if (columns[i].primaryKey)
        {
            m_command += " PRIMARY KEY";
        }
    }
    m_command += ')';
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::DropTable(std::string_view tableName)
{
    m_command += "DROP TABLE ";
    AppendQuoted(tableName, ESCAPE, ESCAPE);
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::AddColumn(std::string_view tableName, const FieldDef& column)
{
    m_command += "ALTER TABLE ";
    AppendQuoted(tableName, '\'', '\'');
    m_command += " ADD COLUMN ";
    AppendQuoted(column.columnName, ESCAPE, ESCAPE);
    m_command += ' ';
    m_command += column.typeName;
    return *this;
}

void DatabaseTableCommandBuilder::AddParameter(const ColumnValuePair& pair, std::vector<SqlParameter>& parameters)
{
    std::string name = "@" + std::string(pair.columnName);
    for (const SqlParameter& parameter : parameters)
    {
        if (parameter.name == name)
        {
            return;
        }
    }
    parameters.push_back({std::move(name), pair.value});
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::Insert(std::string_view tableName,
                                                                 std::span<const ColumnValuePair> pairs,
                                                                 std::vector<SqlParameter>& parameters)
{
    m_command += "INSERT OR REPLACE INTO ";
    AppendQuoted(tableName, '\'', '\'');
    m_command += " (";
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        if (i > 0)
        {
            m_command += ", ";
        }
        AppendQuoted(pairs[i].columnName, '[', ']');
    }
    m_command += ") VALUES  (";
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        if (i > 0)
        {
            m_command += ", ";
        }
        m_command += '@';
        m_command += pairs[i].columnName;
        AddParameter(pairs[i], parameters);
    }
    m_command += ')';
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::Update(std::string_view tableName,
                                                                 std::span<const ColumnValuePair> pairs,
                                                                 std::vector<SqlParameter>& parameters)
{
    m_command += "UPDATE ";
    AppendQuoted(tableName, '\'', '\'');
    m_command += " SET ";
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        if (i > 0)
        {
            m_command += ", ";
        }
        // Quoted, unlike a bare name, so that a column called "index" is still a column.
        AppendQuoted(pairs[i].columnName, ESCAPE, ESCAPE);
        m_command += " = @";
        m_command += pairs[i].columnName;
        AddParameter(pairs[i], parameters);
    }
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::Select(std::string_view tableName)
{
    m_command += "SELECT * FROM ";
    AppendQuoted(tableName, '\'', '\'');
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::Delete(std::string_view tableName)
{
    m_command += "DELETE FROM ";
    AppendQuoted(tableName, '\'', '\'');
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::Where(const ColumnValuePair& pair,
                                                                std::vector<SqlParameter>& parameters)
{
    m_command += " WHERE ";
    AppendQuoted(pair.columnName, ESCAPE, ESCAPE);
    m_command += " = @";
    m_command += pair.columnName;
    AddParameter(pair, parameters);
    return *this;
}

DatabaseTableCommandBuilder& DatabaseTableCommandBuilder::TableInfo(std::string_view tableName)
{
    m_command += "PRAGMA table_info (";
    AppendQuoted(tableName, ESCAPE, ESCAPE);
    m_command += ')';
    return *this;
}

} // namespace Platform
