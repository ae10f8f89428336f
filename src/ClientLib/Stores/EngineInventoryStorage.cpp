#include "ClientLib/Stores/EngineInventoryStorage.h"

#include <fmt/format.h>

#include "ClientLib/Stores/DBUtils.h"
#include "CoreLib/Log/Debug.h"
#include "Platform/Folders/Folders.h"
#include "Platform/Folders/SaveFailures.h"

namespace Core
{
EngineInventoryStorage::EngineInventoryStorage(std::filesystem::path dataFolder) : m_dataFolder(std::move(dataFolder))
{
}

void EngineInventoryStorage::Load()
{
    m_database.reset();
    const std::filesystem::path folder = DBUtils::DirectoryPath(m_dataFolder);
    const bool fresh = !std::filesystem::exists(folder / DBUtils::LOCAL_DB_NAME);
    try
    {
        std::filesystem::create_directories(folder);
        auto table = std::make_unique<Platform::DatabaseTable<Storage::InventoryInstance>>(
            folder, std::string(DBUtils::LOCAL_DB_NAME), std::string(DBUtils::INVENTORY_TABLE));
        if (fresh)
        {
            table->CreateTable();
        }
        m_database = std::move(table);
    }
    catch (const std::exception& error)
    {
        throw StoreError(fmt::format("The stored inventory cannot be opened: {}", error.what()));
    }
}

Platform::DatabaseTable<Storage::InventoryInstance>& EngineInventoryStorage::Table()
{
    if (m_database == nullptr)
    {
        throw StoreError("The stored inventory is not open");
    }
    return *m_database;
}

InventoryRows EngineInventoryStorage::Retrieve(std::int64_t playerId)
{
    Platform::DatabaseTable<Storage::InventoryInstance>::Records rows;
    try
    {
        Table().SelectWhere("playerId", Value(playerId), rows);
    }
    catch (const Platform::SqliteError& error)
    {
        throw StoreError(fmt::format("The stored inventory cannot be read: {}", error.what()));
    }
    return InventoryRows(rows.begin(), rows.end());
}

void EngineInventoryStorage::Save(std::int64_t playerId, const InventoryRows& rows)
{
    auto& table = Table();
    try
    {
        const std::unique_ptr<Platform::SqliteConnection> open = table.Open();
        Platform::SqliteConnection& connection = *open;
        Platform::SqliteTransaction transaction(connection);
        table.Delete(connection, "playerId", Value(playerId));
        Platform::DatabaseTableBatch batch(table, connection);
        for (const InventoryRow& row : rows)
        {
            batch.Insert(*row);
        }
        transaction.Commit();
    }
    catch (const Platform::SqliteError& error)
    {
        throw StoreError(fmt::format("The inventory could not be stored: {}", error.what()));
    }
}

void EngineInventoryStorage::QueueAdd(const InventoryRow& row)
{
    if (m_indexById.contains(row->id))
    {
        throw std::invalid_argument(fmt::format("Row {} is already queued", row->id));
    }
    m_indexById.emplace(row->id, m_changes.size());
    m_changes.push_back({ChangeType::Add, row});
}

void EngineInventoryStorage::QueueUpdate(const InventoryRow& row)
{
    Queue(row, ChangeType::Update);
}

void EngineInventoryStorage::QueueDelete(const InventoryRow& row)
{
    Queue(row, ChangeType::Remove);
}

void EngineInventoryStorage::Queue(const InventoryRow& row, ChangeType type)
{
    const auto found = m_indexById.find(row->id);
    if (found == m_indexById.end())
    {
        m_indexById.emplace(row->id, m_changes.size());
        m_changes.push_back({type, row});
        return;
    }
    InventoryChange& change = m_changes[found->second];
    change.instance = row;
    if (type == ChangeType::Remove)
    {
        // A row added since the last write never reached the table, so there is nothing to delete.
        change.changeType = change.changeType == ChangeType::Add ? ChangeType::Skip : ChangeType::Remove;
    }
}

bool EngineInventoryStorage::SaveAll()
{
    if (m_dirty || m_changes.empty())
    {
        return true;
    }
    // Whatever happens, the queue is spent: on failure the inventory reloads the stored rows, and these changes
    // were made against the rows it throws away.
    std::vector<InventoryChange> changes = std::move(m_changes);
    m_changes.clear();
    m_indexById.clear();
    try
    {
        auto& table = Table();
        const std::unique_ptr<Platform::SqliteConnection> open = table.Open();
        Platform::SqliteConnection& connection = *open;
        Platform::SqliteTransaction transaction(connection);
        Platform::DatabaseTableBatch batch(table, connection);
        for (const InventoryChange& change : changes)
        {
            switch (change.changeType)
            {
            case ChangeType::Add:
                batch.Insert(*change.instance);
                break;
            case ChangeType::Update:
                batch.Update(*change.instance);
                break;
            case ChangeType::Remove:
                batch.Delete(*change.instance);
                break;
            case ChangeType::Skip:
                break;
            }
        }
        transaction.Commit();
        return true;
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
        Platform::SaveFailures::Report("the inventory");
        return false;
    }
}

void EngineInventoryStorage::ClearSaveQueue()
{
    // The queue stays as it is: nothing of it is written, and the reset that ends the suspension drops it.
    m_dirty = true;
}

void EngineInventoryStorage::Reset()
{
    m_dirty = false;
    m_database.reset();
    m_changes.clear();
    m_indexById.clear();
}

std::filesystem::path EngineInventoryStorage::SetAside()
{
    m_database.reset();
    const std::filesystem::path file = DBUtils::LocalDbPath(m_dataFolder);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
    {
        return {};
    }
    return Platform::SetAsideDamaged(file);
}

void EngineInventoryStorage::DeleteStorage()
{
    m_database.reset();
    const std::filesystem::path folder = DBUtils::DirectoryPath(m_dataFolder);
    std::error_code ignored;
    std::filesystem::remove(folder / DBUtils::LOCAL_DB_NAME, ignored);
    std::filesystem::remove(folder / DBUtils::HUMAN_READABLE_DB_NAME, ignored);
    // A journal left by a write that never finished belongs to the file that is gone: one left beside a later
    // file of the same name would be played into it. A file of an earlier version may still be on a
    // write-ahead journal, which lasts in the file, so its two files go as well.
    for (const std::string_view journal : {"-journal", "-wal", "-shm"})
    {
        std::filesystem::remove(folder / (std::string(DBUtils::LOCAL_DB_NAME) + std::string(journal)), ignored);
    }
}

} // namespace Core
