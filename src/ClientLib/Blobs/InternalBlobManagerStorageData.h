#pragma once
/// What the blob manager keeps on the device, as the manager drives it: rows
/// written and read under a player and a storage key, and the changes since
/// the server last agreed, from which uploads are built. `EngineBlobStorage`
/// is the one kind the client has.
///
/// Writes reach the store before a call returns and throw StoreError when they
/// did not; a read that fails throws rather than passing for a key never saved.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ClientLib/Blobs/BlobDataRepository.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Value.h"

namespace Core
{

/// The blob manager's storage data as other systems see it, published in the data centre.
class IBlobManagerStorageData
{
public:
    QUARRIN_SYSTEM_NAME(IBlobManagerStorageData, "Core.IBlobManagerStorageData")

    virtual ~IBlobManagerStorageData() = default;
};

class InternalBlobManagerStorageData : public IBlobManagerStorageData
{
public:
    /// The upload of every change since the last clean point; `sent` records what it carried, for `MarkSent`.
    virtual std::vector<BlobOperationPtr> ToBlobDataOperation(SentBlobChanges& sent) = 0;
    std::vector<BlobOperationPtr> ToBlobDataOperation()
    {
        SentBlobChanges ignored;
        return ToBlobDataOperation(ignored);
    }
    /// Every key is clean: what is held now is what the server holds.
    virtual void ClearDirty() = 0;
    /// The keys an upload carried that have not changed since it left are clean.
    virtual void MarkSent(const SentBlobChanges& sent) = 0;

    /// Stores a value of one of the blob kinds under the key, and marks the key changed.
    virtual void Save(std::int64_t playerId, std::string_view key, const Value& value) = 0;
    template <typename T>
    void Save(std::int64_t playerId, std::string_view key, std::shared_ptr<T> data)
    {
        Save(playerId, key, Value(std::move(data)));
    }
    /// Stores bytes already written, under the type name given with them, and marks the key changed.
    virtual void Update(std::int64_t playerId, std::string_view key, std::string_view dataType,
                        const std::vector<std::uint8_t>& data) = 0;
    /// Writes the server's operations together, and takes them in as clean. Per operation, the value to cache:
    /// none for a delete, an unknown operation or bytes that do not decode.
    virtual std::vector<Value> Apply(std::span<const BlobOperationPtr> operations) = 0;
    /// The stored value of the key; none when nothing is stored or its bytes do not decode.
    virtual Value Load(std::int64_t playerId, std::string_view key) = 0;
    template <typename T>
    std::shared_ptr<T> Load(std::int64_t playerId, std::string_view key)
    {
        return Load(playerId, key).GetObject<T>();
    }
    virtual void Delete(std::int64_t playerId, std::string_view key) = 0;
    /// Lets go of the store and of the changes.
    virtual void Reset() = 0;
    /// Opens the store, making it when missing, with no changes.
    virtual void Initialize() = 0;
};

} // namespace Core
