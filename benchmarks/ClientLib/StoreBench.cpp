// Writing 2,000 inventory rows through the store, against the same rows written by a bare loop of one prepared
// statement in one transaction. The store may cost at most twice the bare loop that opens the file for each
// batch, and at most 1.1 times a loop that keeps one connection to a write-ahead journal; the plain loops of the
// store's own journal show how much of that its journal takes by itself.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/EngineInventoryStorage.h"
#include "Common/SideBySide.h"

namespace
{

constexpr std::int64_t PLAYER = 42;
constexpr std::uint32_t ROWS = 2000;

struct Folder
{
    Folder()
    {
        path = std::filesystem::temp_directory_path() / ("quarrin-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

Core::InventoryRows Rows(std::int64_t value)
{
    Core::InventoryRows rows;
    for (std::uint32_t i = 1; i <= ROWS; ++i)
    {
        auto row = std::make_shared<Core::Storage::InventoryInstance>();
        row->id = static_cast<std::int64_t>((static_cast<std::uint64_t>(PLAYER) << 32) | i);
        row->playerId = PLAYER;
        row->type = 3;
        row->subType = 4;
        row->level = 1;
        row->value = value;
        row->data = std::vector<std::uint8_t>(24, 7);
        rows.push_back(row);
    }
    return rows;
}

void BindRow(sqlite3_stmt* statement, const Core::Storage::InventoryInstance& row)
{
    sqlite3_bind_int64(statement, 1, row.id);
    sqlite3_bind_int64(statement, 2, row.playerId);
    sqlite3_bind_int64(statement, 3, row.type);
    sqlite3_bind_int64(statement, 4, row.subType);
    sqlite3_bind_int64(statement, 5, row.level);
    sqlite3_bind_int64(statement, 6, row.value);
    sqlite3_bind_blob(statement, 7, row.data->data(), static_cast<int>(row.data->size()), SQLITE_STATIC);
}

void Check(int code, sqlite3* database, benchmark::State& state)
{
    if (code != SQLITE_OK && code != SQLITE_DONE)
    {
        state.SkipWithError(sqlite3_errmsg(database));
    }
}

void BM_StoreReplacesRows(benchmark::State& state)
{
    Folder folder;
    Core::EngineInventoryStorage storage(folder.path);
    storage.Load();
    const Core::InventoryRows rows = Rows(1);
    for (auto _ : state)
    {
        storage.Save(PLAYER, rows);
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_StoreReplacesRows)->Unit(benchmark::kMillisecond);

void BM_StoreWritesQueuedUpdates(benchmark::State& state)
{
    Folder folder;
    Core::EngineInventoryStorage storage(folder.path);
    storage.Load();
    const Core::InventoryRows rows = Rows(1);
    storage.Save(PLAYER, rows);
    for (auto _ : state)
    {
        for (const Core::InventoryRow& row : rows)
        {
            storage.QueueUpdate(row);
        }
        storage.SaveAll();
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_StoreWritesQueuedUpdates)->Unit(benchmark::kMillisecond);

// The floor: one connection, one transaction, one prepared statement, nothing else.
void BareLoop(benchmark::State& state, const char* sql, bool deleteFirst)
{
    Folder folder;
    {
        Core::EngineInventoryStorage storage(folder.path);
        storage.Load();
        storage.Save(PLAYER, Rows(1));
    }
    const std::string file = Core::DBUtils::DatabasePath(folder.path, "local.db").string();
    const Core::InventoryRows rows = Rows(1);
    for (auto _ : state)
    {
        sqlite3* database = nullptr;
        Check(sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr), database, state);
        Check(sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), database, state);
        if (deleteFirst)
        {
            Check(sqlite3_exec(database, "DELETE FROM Inventory WHERE playerId = 42", nullptr, nullptr, nullptr),
                  database, state);
        }
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v2(database, sql, -1, &statement, nullptr), database, state);
        for (const Core::InventoryRow& row : rows)
        {
            BindRow(statement, *row);
            Check(sqlite3_step(statement), database, state);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        Check(sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr), database, state);
        sqlite3_close(database);
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}

void BM_BareInsertLoop(benchmark::State& state)
{
    BareLoop(state, "INSERT OR REPLACE INTO Inventory VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", true);
}
BENCHMARK(BM_BareInsertLoop)->Unit(benchmark::kMillisecond);

void BM_BareUpdateLoop(benchmark::State& state)
{
    BareLoop(state,
             "UPDATE Inventory SET id = ?1, playerId = ?2, type = ?3, subType = ?4, level = ?5, value = ?6, "
             "data = ?7 WHERE id = ?1",
             false);
}
BENCHMARK(BM_BareUpdateLoop)->Unit(benchmark::kMillisecond);

// A plain loop over the batch: one prepared insert, one transaction a batch, nothing of the store's own. What
// sets one loop apart from another is its journal, how often it syncs, and whether it keeps its connection.
struct LoopShape
{
    bool writeAhead = false;
    /// A sync level set on every connection, or none for the library's own (a sync at every commit).
    const char* synchronous = nullptr;
    bool keepsConnection = false;
};

// The fastest plain way to write the batch: one connection kept open on a write-ahead journal that syncs
// only at checkpoints.
constexpr LoopShape WRITE_AHEAD{true, "NORMAL", true};
// The store's own journal, syncs and connection per batch, without any of its code.
constexpr LoopShape ROLLBACK{};
// The same with no sync at all, to tell the syncs from the rest of the journal.
constexpr LoopShape ROLLBACK_UNSYNCED{false, "OFF", false};
// The write-ahead loop with a sync at every commit, as a loss of power needs for no committed batch to be lost.
constexpr LoopShape WRITE_AHEAD_SYNCED{true, "FULL", true};
// The same with a connection per batch, as the store opens one: closing the last connection folds the journal
// back into the file.
constexpr LoopShape WRITE_AHEAD_SYNCED_PER_BATCH{true, "FULL", false};

class InsertLoop
{
public:
    InsertLoop(const std::filesystem::path& dataFolder, LoopShape shape, benchmark::State& state)
        : m_shape(shape), m_state(state)
    {
        {
            Core::EngineInventoryStorage storage(dataFolder);
            storage.Load();
            storage.Save(PLAYER, Rows(1));
        }
        m_file = Core::DBUtils::DatabasePath(dataFolder, "local.db").string();
        if (m_shape.keepsConnection)
        {
            Open();
        }
    }
    ~InsertLoop() { Close(); }
    InsertLoop(const InsertLoop&) = delete;
    InsertLoop& operator=(const InsertLoop&) = delete;

    void Write(const Core::InventoryRows& rows)
    {
        if (!m_shape.keepsConnection)
        {
            Open();
        }
        Run("BEGIN IMMEDIATE");
        Run("DELETE FROM Inventory WHERE playerId = 42");
        for (const Core::InventoryRow& row : rows)
        {
            BindRow(m_insert, *row);
            Check(sqlite3_step(m_insert), m_database, m_state);
            sqlite3_reset(m_insert);
        }
        Run("COMMIT");
        if (!m_shape.keepsConnection)
        {
            Close();
        }
    }

private:
    void Open()
    {
        Check(sqlite3_open_v2(m_file.c_str(), &m_database, SQLITE_OPEN_READWRITE, nullptr), m_database, m_state);
        if (m_shape.writeAhead)
        {
            Run("PRAGMA journal_mode=WAL");
        }
        if (m_shape.synchronous != nullptr)
        {
            Run((std::string("PRAGMA synchronous=") + m_shape.synchronous).c_str());
        }
        Check(sqlite3_prepare_v2(m_database, "INSERT OR REPLACE INTO Inventory VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                                 &m_insert, nullptr),
              m_database, m_state);
    }
    void Close()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_database);
        m_insert = nullptr;
        m_database = nullptr;
    }
    void Run(const char* sql) { Check(sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr), m_database, m_state); }

    LoopShape m_shape;
    benchmark::State& m_state;
    std::string m_file;
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

// The store's write of the player's 2,000 rows and the write-ahead loop's, turn about in every iteration;
// "ratio" is the store's time over the loop's.
void BM_StoreAgainstWriteAheadLoop(benchmark::State& state)
{
    Folder storeFolder;
    Folder loopFolder;
    std::filesystem::create_directories(loopFolder.path / "loop");
    Core::EngineInventoryStorage storage(storeFolder.path);
    storage.Load();
    InsertLoop loop(loopFolder.path / "loop", WRITE_AHEAD, state);
    const Core::InventoryRows rows = Rows(1);
    Bench::CompareSideBySide(state, "loop", [&] { storage.Save(PLAYER, rows); }, [&] { loop.Write(rows); });
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_StoreAgainstWriteAheadLoop)->Unit(benchmark::kMillisecond);

// What journals and syncs cost by themselves: plain loops against the write-ahead loop, in the same way. The
// loop of the store's shape is the store's floor; the unsynced one tells its syncs from the rest of its
// journal, and the synced write-ahead loops show what a sync at every commit costs on the faster journal, with
// its connection kept and with one per batch.
void BM_BareLoopAgainstWriteAheadLoop(benchmark::State& state, LoopShape shape)
{
    Folder folder;
    std::filesystem::create_directories(folder.path / "bare");
    std::filesystem::create_directories(folder.path / "loop");
    InsertLoop bare(folder.path / "bare", shape, state);
    InsertLoop loop(folder.path / "loop", WRITE_AHEAD, state);
    const Core::InventoryRows rows = Rows(1);
    Bench::CompareSideBySide(state, "loop", [&] { bare.Write(rows); }, [&] { loop.Write(rows); });
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK_CAPTURE(BM_BareLoopAgainstWriteAheadLoop, rollback, ROLLBACK)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareLoopAgainstWriteAheadLoop, rollback_unsynced, ROLLBACK_UNSYNCED)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareLoopAgainstWriteAheadLoop, write_ahead_synced, WRITE_AHEAD_SYNCED)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareLoopAgainstWriteAheadLoop, write_ahead_synced_per_batch, WRITE_AHEAD_SYNCED_PER_BATCH)
    ->Unit(benchmark::kMillisecond);

} // namespace
