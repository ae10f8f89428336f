/*
 * Puts a wrapper around SQLite's default file system that can fail one chosen write, or silently
 * drop it and all later ones. Once the wrapper is registered as the default, databases are opened
 * through Open, and their calls are forwarded to a real file; writes, truncations, syncs and
 * deletions are counted first. While a power cut is armed, the bytes about to be overwritten are
 * remembered until their file is synced, and LosePower puts back what remains. All this state is
 * global, so only one FaultyFiles may live at a time.
 */
#include "ClientLib/Stores/FaultyFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace Testing
{
namespace
{

// Writes are counted from 1, so 0 matches none and means that nothing is armed. The state is
// atomic because a database may write on a thread other than the one that arms the fault.
std::atomic<int> g_failAt{0};
std::atomic<int> g_writes{0};
std::atomic<bool> g_failed{false};
std::atomic<bool> g_cutting{false};
sqlite3_vfs* g_real = nullptr;

bool Fault()
{
    const int count = ++g_writes;
    // An exact match, so one write fails and the next goes through: armed with 3, the calls give
    // false, false, true, false. SQLite can thus still write when it rolls back.
    if (count == g_failAt.load())
    {
        g_failed = true;
        return true;
    }
    return false;
}

// Whether the power is off: this write and every later one are dropped.
bool Cut()
{
    if (!g_cutting)
    {
        return false;
    }
    const int count = ++g_writes;
    const int at = g_failAt.load();
    // At or past the mark, unlike in Fault: armed with 3, the writes 3, 4, 5 and so on are all
    // dropped. With 0 none is dropped, though they are still counted.
    if (at != 0 && count >= at)
    {
        g_failed = true;
        return true;
    }
    return false;
}

// The real file lives right behind this header in the memory the library allocates for us.
struct FaultyFile
{
    // Has to stay first: SQLite hands back a pointer to this member, and the casts rely on it
    // being the address of the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
    // Not copied, as SQLite keeps the name valid until the file is closed. It is null for a
    // temporary file.
    const char* name;
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

// What a write not yet synced overwrote, so that a loss of power can put it back.
struct Unsynced
{
    std::string path;
    sqlite3_int64 sizeBefore = 0;
    sqlite3_int64 offset = 0;
    std::vector<char> before;
};
std::mutex g_unsyncedLock;
std::vector<Unsynced> g_unsynced;

// Must be called before the real write or truncation, while the old size and bytes can still be
// read.
void RememberBefore(sqlite3_file* file, sqlite3_int64 offset, sqlite3_int64 amount)
{
    const char* name = reinterpret_cast<FaultyFile*>(file)->name;
    // Without a path LosePower could not find the file again.
    if (name == nullptr)
    {
        return;
    }
    Unsynced entry{name, 0, offset, {}};
    Real(file)->pMethods->xFileSize(Real(file), &entry.sizeBefore);
    // Keeps just the part that lies inside the old file. With a size of 4096, writing 4096 bytes
    // at 2048 keeps min(4096, 6144) - 2048 = 2048 bytes; writing at 8192 gives a negative number,
    // so 0.
    const sqlite3_int64 kept = std::max<sqlite3_int64>(0, std::min(entry.sizeBefore, offset + amount) - offset);
    entry.before.resize(static_cast<std::size_t>(kept));
    if (kept > 0)
    {
        Real(file)->pMethods->xRead(Real(file), entry.before.data(), static_cast<int>(kept), offset);
    }
    const std::lock_guard lock(g_unsyncedLock);
    g_unsynced.push_back(std::move(entry));
}

int Close(sqlite3_file* file)
{
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (g_cutting)
    {
        // A dropped write reports success, so SQLite carries on as if the disk had taken it.
        if (Cut())
        {
            return SQLITE_OK;
        }
        RememberBefore(file, offset, amount);
        return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    }
    return Fault() ? SQLITE_IOERR_WRITE : Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    if (g_cutting)
    {
        if (Cut())
        {
            return SQLITE_OK;
        }
        sqlite3_int64 now = 0;
        Real(file)->pMethods->xFileSize(Real(file), &now);
        // A truncation loses the tail, so the tail is remembered: going from 10000 to 4096 bytes
        // keeps the 5904 bytes from 4096 on. If the file does not shrink, only its old size is
        // noted.
        RememberBefore(file, size, std::max<sqlite3_int64>(0, now - size));
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }
    return Fault() ? SQLITE_IOERR_TRUNCATE : Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags)
{
    if (g_cutting)
    {
        if (Cut())
        {
            return SQLITE_OK;
        }
        // Synced writes can no longer be lost, so this file's entries are forgotten while those of
        // other files stay. A sync dropped by the cut does not get here, and its writes can still
        // be undone.
        if (const char* name = reinterpret_cast<FaultyFile*>(file)->name)
        {
            const std::lock_guard lock(g_unsyncedLock);
            std::erase_if(g_unsynced, [name](const Unsynced& entry) { return entry.path == name; });
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }
    return Fault() ? SQLITE_IOERR_FSYNC : Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file)
{
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// The write-ahead journal's index lives in shared memory, which is not the disk: it passes through.
int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** memory)
{
    return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file)
{
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2: shared memory for the write-ahead journal, and no mapping of files, so every write is a call here.
const sqlite3_io_methods FAULTY_METHODS = {2,
                                           Close,
                                           Read,
                                           Write,
                                           Truncate,
                                           Sync,
                                           FileSize,
                                           Lock,
                                           Unlock,
                                           CheckReservedLock,
                                           FileControl,
                                           SectorSize,
                                           DeviceCharacteristics,
                                           ShmMap,
                                           ShmLock,
                                           ShmBarrier,
                                           ShmUnmap,
                                           nullptr,
                                           nullptr};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // The constructor sets szOsFile to the size of both parts, which makes room for the real file
    // here.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->name = name;
    const int code = g_real->xOpen(g_real, name, faulty->real, flags, outFlags);
    // A null method table tells SQLite that there is nothing to close.
    file->pMethods = code == SQLITE_OK && faulty->real->pMethods != nullptr ? &FAULTY_METHODS : nullptr;
    (void)vfs;
    return code;
}

// Counts as a write because, with a rollback journal, deleting the journal is what commits a
// batch.
int Delete(sqlite3_vfs* /*vfs*/, const char* name, int syncDir)
{
    if (g_cutting)
    {
        return Cut() ? SQLITE_OK : g_real->xDelete(g_real, name, syncDir);
    }
    return Fault() ? SQLITE_IOERR_DELETE : g_real->xDelete(g_real, name, syncDir);
}

// SQLite keeps a pointer to this while it is registered, so it cannot be a local of the
// constructor.
sqlite3_vfs g_faulty;

} // namespace

FaultyFiles::FaultyFiles()
{
    g_real = sqlite3_vfs_find(nullptr);
    if (g_real == nullptr)
    {
        throw std::runtime_error("No file system for databases");
    }
    // The copy keeps the real functions, and the data they use, for everything except opening and
    // deleting.
    g_faulty = *g_real;
    // Version 1 leaves out the later additions to the struct, so SQLite does not call them.
    g_faulty.iVersion = 1;
    g_faulty.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    g_faulty.zName = "quarrin-faulty";
    g_faulty.pNext = nullptr;
    g_faulty.xOpen = Open;
    g_faulty.xDelete = Delete;
    // Clears what an earlier instance left armed before any database can open through the wrapper.
    FailWrite(0);
    sqlite3_vfs_register(&g_faulty, 1);
}

FaultyFiles::~FaultyFiles()
{
    sqlite3_vfs_unregister(&g_faulty);
    // Registering the real file system again makes it the default once more.
    sqlite3_vfs_register(g_real, 1);
}

void FaultyFiles::CutPowerAt(int n)
{
    // Comes first because it also switches the cutting off.
    FailWrite(n);
    g_cutting = true;
    const std::lock_guard lock(g_unsyncedLock);
    g_unsynced.clear();
}

void FaultyFiles::LosePower(std::string_view onlyFilesEndingWith)
{
    const std::lock_guard lock(g_unsyncedLock);
    // Goes from the newest write to the oldest. If a page went from A to B to C, the entries hold
    // A and then B; putting back B first and A last leaves A, the synced state.
    for (auto entry = g_unsynced.rbegin(); entry != g_unsynced.rend(); ++entry)
    {
        std::error_code missing;
        if (!entry->path.ends_with(onlyFilesEndingWith) || !std::filesystem::exists(entry->path, missing))
        {
            continue;
        }
        {
            std::fstream file(entry->path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(entry->offset);
            file.write(entry->before.data(), static_cast<std::streamsize>(entry->before.size()));
        }
        // The stream above is closed by now, so its bytes are out before the size is set. A file
        // that had grown from 4096 to 8192 bytes shrinks back, while a truncated one has just
        // regained its tail.
        std::filesystem::resize_file(entry->path, static_cast<std::uintmax_t>(entry->sizeBefore));
    }
    g_unsynced.clear();
}

void FaultyFiles::FailWrite(int n)
{
    g_cutting = false;
    g_writes = 0;
    g_failed = false;
    g_failAt = n;
}

int FaultyFiles::Writes() const
{
    return g_writes.load();
}

bool FaultyFiles::Failed() const
{
    return g_failed.load();
}

} // namespace Testing
