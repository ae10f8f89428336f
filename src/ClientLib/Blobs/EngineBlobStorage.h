#pragma once
/// The device's blobs: table "Blob" of "blob.db", one row per player and
/// storage key, and the repository from which uploads are built.
///
/// Writes reach the file before a call returns and throw StoreError when they
/// did not; the repository changes only after the row did. The operations of
/// one server reply are written in one transaction. A read that fails throws
/// rather than passing for a key never saved.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ClientLib/Blobs/BlobDataRepository.h"
#include "ClientLib/Blobs/BlobTypes.h"
#include "ClientLib/Blobs/InternalBlobManagerStorageData.h"
#include "ClientLib/Stores/StoreError.h"
#include "Platform/Sqlite/DatabaseTable.h"
#include "TypeModel/Stored/TableRows.h"

namespace Core
{

class EngineBlobStorage final : public InternalBlobManagerStorageData
{
public:
    static constexpr std::string_view DB_NAME = "blob.db";
    static constexpr std::string_view DB_TABLE = "Blob";

    explicit EngineBlobStorage(std::filesystem::path dataFolder);

    using InternalBlobManagerStorageData::Load;
    using InternalBlobManagerStorageData::Save;
    using InternalBlobManagerStorageData::ToBlobDataOperation;

    std::vector<BlobOperationPtr> ToBlobDataOperation(SentBlobChanges& sent) override;
    void ClearDirty() override;
    void MarkSent(const SentBlobChanges& sent) override;
    /// Stores a value of one of the blob types; std::invalid_argument for any other.
    void Save(std::int64_t playerId, std::string_view key, const Value& value) override;
    void Update(std::int64_t playerId, std::string_view key, std::string_view dataType,
                const std::vector<std::uint8_t>& data) override;
    /// Writes the server's operations in one transaction, and then takes them into the repository as clean.
    /// The result holds, per operation, the value to cache: none for a delete, an unknown operation, or bytes
    /// that do not decode as a known blob type (which is logged).
    std::vector<Value> Apply(std::span<const BlobOperationPtr> operations) override;
    /// The stored value of the key, decoded as its stored type; none when nothing is stored or the bytes do not
    /// decode.
    Value Load(std::int64_t playerId, std::string_view key) override;
    void Delete(std::int64_t playerId, std::string_view key) override;
    /// Lets go of the table and the repository.
    void Reset() override;
    /// A new empty repository, and the table: made with its file when there is none, else opened unless held.
    void Initialize() override;

    static std::int64_t GetBlobId(std::int64_t playerId, std::string_view key);

    BlobDataRepository& Repository() { return m_repository; }

private:
    Platform::DatabaseTable<Storage::BlobStorageEntity>& Table();
    void Write(std::int64_t playerId, std::string_view key, std::string_view dataType,
               const std::vector<std::uint8_t>& bytes);

    /// "LocalData" of the data folder, and "blob.db" in it.
    const std::filesystem::path m_dbDirectoryPath;
    const std::filesystem::path m_dbPath;
    std::unique_ptr<Platform::DatabaseTable<Storage::BlobStorageEntity>> m_database;
    BlobDataRepository m_repository;
};

} // namespace Core
