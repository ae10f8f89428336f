#pragma once
/// The blobs received or changed since start, by storage key, with the state
/// last agreed with the server (the snapshot) and the keys changed since.
///
/// An upload is built from the difference: a Modify for each changed key still
/// held, a Delete for each key that the snapshot held and that is gone. A key
/// becomes clean again only when the server has seen exactly its current
/// state: an upload that succeeded with the very version that was sent, or a
/// reply that named the key. A change made while an upload was on its way
/// stays dirty and goes out with the next one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

using BlobPtr = std::shared_ptr<Shared::DTO::BlobDTO>;
using BlobOperationPtr = std::shared_ptr<Shared::DTO::BlobDataOperation>;

/// What an upload carried: each key with the version it had then.
struct SentBlobChanges
{
    std::vector<std::pair<std::string, std::uint64_t>> versions;
};

class BlobDataRepository
{
public:
    /// The blob held under the key, or null.
    BlobPtr Get(std::string_view key) const;
    /// Holds the blob under its key, replacing the one there, and marks the key changed.
    void Put(BlobPtr blob);
    /// Drops the blob under the key, if any, and marks the key changed.
    void Remove(std::string_view key);

    /// The upload of everything changed since the keys were last clean, in the order of first change, deletes
    /// first; `sent` records what it carried.
    std::vector<BlobOperationPtr> BuildOperationList(SentBlobChanges& sent) const;
    /// The keys that the server has now seen as they are held: those sent unchanged since.
    void MarkSent(const SentBlobChanges& sent);
    /// The key's current state is the server's own, whatever was pending.
    void MarkClean(std::string_view key);
    /// Every key is clean: the snapshot becomes what is held now.
    void ClearDirty();

    bool IsDirty(std::string_view key) const;

private:
    void Touch(const std::string& key);

    tsl::ordered_map<std::string, BlobPtr> m_blobs;
    tsl::ordered_map<std::string, BlobPtr> m_snapshot;
    /// Keys changed since they were last clean, in the order of their first change.
    std::vector<std::string> m_dirtyKeysList;
    tsl::ordered_map<std::string, std::uint64_t> m_versions;
    std::uint64_t m_nextVersion = 1;
};

} // namespace Core
