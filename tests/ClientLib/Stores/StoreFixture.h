#pragma once
// Rows of one player for the store tests, and what a database file holds when
// read behind the stores' back.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Sqlite/SqliteConnection.h"
#include "SharedLib/Inventory/InventoryBag.h"

namespace Testing
{

inline Core::InventoryRow InventoryRowOf(std::int64_t playerId, std::uint32_t counter, std::int64_t value)
{
    auto row = std::make_shared<Core::Storage::InventoryInstance>();
    row->id = static_cast<std::int64_t>((static_cast<std::uint64_t>(playerId) << 32) | counter);
    row->playerId = playerId;
    row->type = 11;
    row->subType = 12;
    row->level = 1;
    row->value = value;
    row->data = std::vector<std::uint8_t>{1, 2, 3};
    return row;
}

/// "ok" for a sound file, else the first complaint of the library's full check.
inline std::string IntegrityOf(const std::filesystem::path& file)
{
    Platform::SqliteConnection connection(file, Platform::SqliteConnection::Mode::Existing);
    Platform::SqliteStatement& check = connection.Prepare("PRAGMA integrity_check");
    return check.Step() ? check.ColumnText(0) : std::string();
}

/// (id low half, value) of each stored row of the player, in id order.
inline std::vector<std::pair<std::uint32_t, std::int64_t>> StoredRows(const std::filesystem::path& file,
                                                                      std::int64_t playerId)
{
    Platform::SqliteConnection connection(file, Platform::SqliteConnection::Mode::Existing);
    Platform::SqliteStatement& rows =
        connection.Prepare("SELECT id, value FROM Inventory WHERE playerId = @playerId ORDER BY id");
    rows.BindInt(0, playerId);
    std::vector<std::pair<std::uint32_t, std::int64_t>> result;
    while (rows.Step())
    {
        result.emplace_back(static_cast<std::uint32_t>(rows.ColumnInt(0)), rows.ColumnInt(1));
    }
    return result;
}

} // namespace Testing
