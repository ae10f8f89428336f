/*
 * Keeps blobs in a SQLite table and mirrors local changes in an in-memory repository, from which
 * uploads are built. A local change runs from Save, which encodes the value, or from Update, which
 * takes bytes as they are, into Write: first the row, then the repository. Server operations go
 * through Apply, which commits their rows together before the repository hears of them. Load reads
 * the table, not the repository. Initialize has to run before any call that touches the table, and
 * after Reset it has to run again.
 */
#include "ClientLib/Blobs/EngineBlobStorage.h"

#include <fmt/format.h>

#include "ClientLib/Stores/DBUtils.h"
#include "ClientLib/Stores/StoreError.h"
#include "CoreLib/Log/Debug.h"
#include "Platform/Folders/SaveFailures.h"
#include "SharedLib/Players/SkillPoints.h"

namespace Core
{
namespace
{

using Shared::DTO::BlobDataOperationType;
using Shared::DTO::BlobDTO;

BlobPtr ToDTO(std::int64_t playerId, std::string_view key, std::string_view dataType,
              const std::vector<std::uint8_t>& bytes, std::int64_t blobId)
{
    auto blob = std::make_shared<BlobDTO>();
    blob->blobId = blobId;
    blob->playerId = playerId;
    blob->storageKey = key;
    blob->dataType = dataType;
    blob->data = bytes;
    return blob;
}

// The codec is picked by the type name stored beside the bytes, not by the key. An unknown name is
// logged and gives an empty Value instead of an exception, so one such blob does not stop the loop
// in Apply.
Value Decode(std::string_view dataType, std::span<const std::uint8_t> bytes)
{
    const BlobType* type = FindBlobType(dataType);
    if (type == nullptr)
    {
        Debug::LogErrorF("A blob of type \"{}\" is not a kind of blob this client keeps", dataType);
        return Value();
    }
    return type->decode(bytes);
}

} // namespace

EngineBlobStorage::EngineBlobStorage(std::filesystem::path dataFolder)
    : m_dbDirectoryPath(DBUtils::DirectoryPath(dataFolder)), m_dbPath(m_dbDirectoryPath / DB_NAME)
{
}

void EngineBlobStorage::Initialize()
{
    // The repository is replaced even when the open table is kept below, so a second call drops
    // changes still waiting for upload while their rows stay in the file.
    m_repository = BlobDataRepository();
    // Looked up before the table is constructed, because the answer decides both whether a held
    // table may stay and whether CreateTable runs.
    const bool fresh = !std::filesystem::exists(m_dbPath);
    if (!fresh && m_database != nullptr)
    {
        return;
    }
    // Reached with a table still held only when its file has vanished; that table is let go before
    // another is opened on the same path.
    m_database.reset();
    try
    {
        std::filesystem::create_directories(m_dbDirectoryPath);
        auto table = std::make_unique<Platform::DatabaseTable<Storage::BlobStorageEntity>>(
            m_dbDirectoryPath, std::string(DB_NAME), std::string(DB_TABLE));
        if (fresh)
        {
            table->CreateTable();
        }
        // Assigned last: if opening or CreateTable throws, m_database stays null and Table() keeps
        // refusing access.
        m_database = std::move(table);
    }
    catch (const std::exception& error)
    {
        throw StoreError(fmt::format("The stored blobs cannot be opened: {}", error.what()));
    }
}

void EngineBlobStorage::Reset()
{
    m_repository = BlobDataRepository();
    m_database.reset();
}

// The one gate to the table. Before Initialize, or after Reset, callers get a StoreError here
// instead of following a null pointer.
Platform::DatabaseTable<Storage::BlobStorageEntity>& EngineBlobStorage::Table()
{
    if (m_database == nullptr)
    {
        throw StoreError("The stored blobs are not open");
    }
    return *m_database;
}

// The id depends on player and key alone, which lets Load and Delete address a row without knowing
// anything else about it.
std::int64_t EngineBlobStorage::GetBlobId(std::int64_t playerId, std::string_view key)
{
    return GetHashedIdForUser(playerId, key);
}

void EngineBlobStorage::Write(std::int64_t playerId, std::string_view key, std::string_view dataType,
                              const std::vector<std::uint8_t>& bytes)
{
    Storage::BlobStorageEntity row;
    row.id = GetBlobId(playerId, key);
    row.userId = playerId;
    row.storageKey = key;
    row.dataType = dataType;
    row.data = bytes;
    try
    {
        Table().Insert(row);
    }
    catch (const Platform::SqliteError& error)
    {
        // Reported in addition to the throw, so the failed save is noted even if a caller swallows
        // the StoreError.
        Platform::SaveFailures::Report(fmt::format("blob {}", key));
        throw StoreError(fmt::format("Blob {} could not be stored: {}", key, error.what()));
    }
    // Reached only once the insert succeeded; otherwise an upload could carry data that the device
    // itself does not hold.
    m_repository.Put(ToDTO(playerId, key, dataType, bytes, row.id));
}

std::vector<BlobOperationPtr> EngineBlobStorage::ToBlobDataOperation(SentBlobChanges& sent)
{
    return m_repository.BuildOperationList(sent);
}

void EngineBlobStorage::ClearDirty()
{
    m_repository.ClearDirty();
}

void EngineBlobStorage::MarkSent(const SentBlobChanges& sent)
{
    m_repository.MarkSent(sent);
}

// Skips the type check that Save makes: bytes under an unknown type name are stored all the same,
// and the name is first looked up when Load decodes the row.
void EngineBlobStorage::Update(std::int64_t playerId, std::string_view key, std::string_view dataType,
                               const std::vector<std::uint8_t>& data)
{
    Write(playerId, key, dataType, data);
}

void EngineBlobStorage::Save(std::int64_t playerId, std::string_view key, const Value& value)
{
    const BlobType* type = BlobTypeOf(value);
    if (type == nullptr)
    {
        throw std::invalid_argument(fmt::format("A {} cannot be stored as blob {}", value.TypeName(), key));
    }
    // Encoding comes before any write, so a value that cannot be encoded leaves both the row and
    // the repository as they were.
    const std::optional<std::vector<std::uint8_t>> bytes = type->encode(value);
    if (!bytes.has_value())
    {
        // The codec has said why; what was stored stays.
        throw StoreError(fmt::format("Blob {} could not be written", key));
    }
    Write(playerId, key, type->name, *bytes);
}

Value EngineBlobStorage::Load(std::int64_t playerId, std::string_view key)
{
    Storage::BlobStorageEntity wanted;
    // Only the id is filled in, since it already stands for player and key together.
    wanted.id = GetBlobId(playerId, key);
    Platform::DatabaseTable<Storage::BlobStorageEntity>::Records rows;
    try
    {
        Table().SelectWhere(wanted, rows);
    }
    catch (const Platform::SqliteError& error)
    {
        throw StoreError(fmt::format("Blob {} cannot be read: {}", key, error.what()));
    }
    if (rows.empty())
    {
        return Value();
    }
    const Storage::BlobStorageEntity& row = *rows.front();
    // Static, so that the span given to Decode does not point into a temporary. A row without
    // bytes is decoded as an empty buffer.
    static const std::vector<std::uint8_t> NO_BYTES;
    try
    {
        return Decode(row.dataType.str(), row.data.has_value() ? *row.data : NO_BYTES);
    }
    catch (const std::exception& error)
    {
        // The codec reports bytes it cannot read itself; anything else that goes wrong reads as a key never saved.
        Debug::LogError("Error while deserializing " + std::string(key) + " from blob");
        Debug::LogException(error);
        return Value();
    }
}

void EngineBlobStorage::Delete(std::int64_t playerId, std::string_view key)
{
    Storage::BlobStorageEntity row;
    row.id = GetBlobId(playerId, key);
    try
    {
        Table().Delete(row);
    }
    catch (const Platform::SqliteError& error)
    {
        throw StoreError(fmt::format("Blob {} could not be deleted: {}", key, error.what()));
    }
    // Runs after the row is gone, so a failed delete leaves the repository unchanged. Unlike in
    // Apply, no MarkClean follows, because this deletion is local and not yet agreed with the
    // server.
    m_repository.Remove(key);
}

// Works in two passes over the same operations: rows first, repository and results after the
// commit. If the first pass throws, the repository is untouched and no values are returned.
// Results line up with the input by position: Modify A, a null entry, Delete B gives the value of
// A, none, none.
std::vector<Value> EngineBlobStorage::Apply(std::span<const BlobOperationPtr> operations)
{
    auto& table = Table();
    try
    {
        const auto connection = table.Open();
        Platform::SqliteTransaction transaction(*connection);
        Platform::DatabaseTableBatch batch(table, *connection);
        for (const BlobOperationPtr& operation : operations)
        {
            if (operation == nullptr || operation->dto == nullptr)
            {
                continue;
            }
            const BlobDTO& blob = *operation->dto;
            Storage::BlobStorageEntity row;
            // The row id follows from player and key; the blob's own id is not trusted for it.
            row.id = GetBlobId(blob.playerId, blob.storageKey.str());
            row.userId = blob.playerId;
            row.storageKey = blob.storageKey;
            row.dataType = blob.dataType;
            // A blob of a record whose fields all hold defaults arrives without bytes: it is that record.
            row.data = blob.data.value_or(std::vector<std::uint8_t>());
            // An operation of any other type writes no row, and the second pass answers it with an
            // empty Value.
            if (operation->type == BlobDataOperationType::Modify)
            {
                batch.Insert(row);
            }
            else if (operation->type == BlobDataOperationType::Delete)
            {
                batch.Delete(row);
            }
        }
        transaction.Commit();
    }
    catch (const Platform::SqliteError& error)
    {
        Platform::SaveFailures::Report("the server's blobs");
        throw StoreError(fmt::format("The server's blobs could not be stored: {}", error.what()));
    }

    std::vector<Value> values;
    values.reserve(operations.size());
    for (const BlobOperationPtr& operation : operations)
    {
        if (operation == nullptr || operation->dto == nullptr)
        {
            // An empty Value holds the place of the skipped entry; without it, later results would
            // shift against their operations.
            values.emplace_back();
            continue;
        }
        const BlobDTO& blob = *operation->dto;
        const std::string key = blob.storageKey.str();
        if (operation->type == BlobDataOperationType::Modify)
        {
            const std::vector<std::uint8_t> bytes = blob.data.value_or(std::vector<std::uint8_t>());
            m_repository.Put(ToDTO(blob.playerId, key, blob.dataType.str(), bytes, GetBlobId(blob.playerId, key)));
            // Put counts as a change, so the key is cleaned at once; otherwise the server's own
            // data would go back to it in the next upload.
            m_repository.MarkClean(key);
            // Bytes of an unknown type give none here, yet their row and repository entry are
            // already in place.
            values.push_back(Decode(blob.dataType.str(), bytes));
        }
        else
        {
            if (operation->type == BlobDataOperationType::Delete)
            {
                m_repository.Remove(key);
                m_repository.MarkClean(key);
            }
            values.emplace_back();
        }
    }
    return values;
}

} // namespace Core
