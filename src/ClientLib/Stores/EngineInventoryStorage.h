#pragma once
/// The device's copy of the player's rows: table "Inventory" of "local.db".
///
/// Changes are queued as the inventory makes them, merged per row, and written
/// by `SaveAll` in one transaction: either the whole batch reaches the file or
/// none of it does, and a failure is reported so that the inventory goes back
/// to the stored rows. A read that fails throws, so that a damaged or
/// unreadable file is never taken for a new player's empty one and written
/// over.
///
/// Each read and each batch opens its own connection and closes it again, so
/// nothing holds the file between them. The library's rollback journal is
/// synced before the file is touched: a batch that has committed is on the
/// disk, through a kill of the process or a loss of power, and a batch cut
/// short is rolled back when the file is next opened.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ClientLib/Stores/StoreError.h"
#include "Platform/Sqlite/DatabaseTable.h"
#include "SharedLib/Inventory/InternalInventoryStorageData.h"

namespace Core
{

class EngineInventoryStorage final : public InternalInventoryStorageData
{
public:
    enum class ChangeType : std::uint8_t
    {
        Add = 0,
        Remove = 1,
        Update = 2,
        Skip = 3,
    };

    struct InventoryChange
    {
        ChangeType changeType = ChangeType::Skip;
        InventoryRow instance;
    };

    explicit EngineInventoryStorage(std::filesystem::path dataFolder);

    /// Opens the table, creating folder, file and table when there is no file. Throws StoreError when the file
    /// is there but cannot be read or is damaged; it is then left untouched, and every read and write fails.
    void Load();
    InventoryRows Retrieve(std::int64_t playerId) override;
    /// Replaces the player's rows in one transaction; throws StoreError when it did not happen.
    void Save(std::int64_t playerId, const InventoryRows& rows) override;
    /// Throws std::invalid_argument for a row that already has a queued change.
    void QueueAdd(const InventoryRow& row) override;
    void QueueUpdate(const InventoryRow& row) override;
    void QueueDelete(const InventoryRow& row) override;
    bool SaveAll() override;
    void ClearSaveQueue() override;
    /// Lets go of the table and drops the queue: its changes were made against rows that the next load
    /// replaces, and writing them later would put them over rows they never saw.
    void Reset() override;
    /// Lets go of a file that cannot be read and moves it aside, under a name that says so ("local.damaged.db"),
    /// so that the next `Load` starts a new one and the damaged one is never written over. The new path, or
    /// empty when there was no file or it could not be moved.
    std::filesystem::path SetAside();
    /// Deletes "local.db" with its journals and the unused text mirror "humanReadable.db"; missing files are no
    /// error.
    void DeleteStorage();

    const std::vector<InventoryChange>& Changes() const { return m_changes; }

private:
    Platform::DatabaseTable<Storage::InventoryInstance>& Table();
    void Queue(const InventoryRow& row, ChangeType type);

    std::filesystem::path m_dataFolder;
    std::unique_ptr<Platform::DatabaseTable<Storage::InventoryInstance>> m_database;
    bool m_dirty = false;
    std::vector<InventoryChange> m_changes;
    std::unordered_map<std::int64_t, std::size_t> m_indexById;
};

} // namespace Core
