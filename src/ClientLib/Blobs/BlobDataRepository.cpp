/*
 * Tracks what differs from the snapshot with a list of changed keys and a version number per key.
 * Put and Remove both end in Touch, which gives the key a fresh number. BuildOperationList notes
 * the numbers it sends, and MarkSent later compares them with the present ones and passes matching
 * keys to MarkClean. Only MarkClean and ClearDirty alter the snapshot.
 */
#include "ClientLib/Blobs/BlobDataRepository.h"

#include <algorithm>

namespace Core
{

using Shared::DTO::BlobDataOperation;
using Shared::DTO::BlobDataOperationType;

BlobPtr BlobDataRepository::Get(std::string_view key) const
{
    const auto found = m_blobs.find(std::string(key));
    return found != m_blobs.end() ? found->second : nullptr;
}

void BlobDataRepository::Touch(const std::string& key)
{
    // The number rises on every change, but the key is listed once, at its first change. Put a,
    // put b, put a again: the list is a, b, while a has version 3 and b has version 2.
    m_versions.insert_or_assign(key, m_nextVersion++);
    if (std::find(m_dirtyKeysList.begin(), m_dirtyKeysList.end(), key) == m_dirtyKeysList.end())
    {
        m_dirtyKeysList.push_back(key);
    }
}

void BlobDataRepository::Put(BlobPtr blob)
{
    // The key is copied out first, since the blob pointer is moved away on the next line.
    const std::string key = blob->storageKey.str();
    m_blobs.insert_or_assign(key, std::move(blob));
    Touch(key);
}

void BlobDataRepository::Remove(std::string_view key)
{
    const std::string owned(key);
    m_blobs.erase(owned);
    Touch(owned);
}

std::vector<BlobOperationPtr> BlobDataRepository::BuildOperationList(SentBlobChanges& sent) const
{
    std::vector<BlobOperationPtr> operations;
    operations.reserve(m_dirtyKeysList.size());
    sent.versions.clear();
    for (const std::string& key : m_dirtyKeysList)
    {
        if (m_blobs.contains(key))
        {
            continue;
        }
        // A key that the server never had needs no delete.
        const auto held = m_snapshot.find(key);
        if (held != m_snapshot.end())
        {
            operations.push_back(std::make_shared<BlobDataOperation>());
            operations.back()->type = BlobDataOperationType::Delete;
            // The snapshot's own object goes out uncopied; later snapshot updates replace the
            // pointer and do not edit the object.
            operations.back()->dto = held->second;
        }
        // Noted even when no delete was needed, so that MarkSent can still take the key off the
        // changed list.
        sent.versions.emplace_back(key, m_versions.at(key));
    }
    for (const std::string& key : m_dirtyKeysList)
    {
        const auto current = m_blobs.find(key);
        if (current == m_blobs.end())
        {
            continue;
        }
        operations.push_back(std::make_shared<BlobDataOperation>());
        operations.back()->type = BlobDataOperationType::Modify;
        // A copy: what went out must not change with later saves.
        operations.back()->dto = std::make_shared<Shared::DTO::BlobDTO>(*current->second);
        sent.versions.emplace_back(key, m_versions.at(key));
    }
    return operations;
}

void BlobDataRepository::MarkSent(const SentBlobChanges& sent)
{
    for (const auto& [key, version] : sent.versions)
    {
        const auto now = m_versions.find(key);
        // A key sent at version 3 and saved again during the upload is now at 4, so it stays
        // dirty.
        if (now != m_versions.end() && now->second == version)
        {
            MarkClean(key);
        }
    }
}

void BlobDataRepository::MarkClean(std::string_view key)
{
    const std::string owned(key);
    const auto current = m_blobs.find(owned);
    if (current != m_blobs.end())
    {
        // A copy, because Get hands out the held blob itself and a holder could change it in
        // place.
        m_snapshot.insert_or_assign(owned, std::make_shared<Shared::DTO::BlobDTO>(*current->second));
    }
    else
    {
        m_snapshot.erase(owned);
    }
    m_dirtyKeysList.erase(std::remove(m_dirtyKeysList.begin(), m_dirtyKeysList.end(), owned), m_dirtyKeysList.end());
}

void BlobDataRepository::ClearDirty()
{
    // Emptied first, so that keys no longer held drop out and emplace, which keeps existing
    // entries, takes the new state.
    m_snapshot.clear();
    for (const auto& [key, blob] : m_blobs)
    {
        m_snapshot.emplace(key, std::make_shared<Shared::DTO::BlobDTO>(*blob));
    }
    m_dirtyKeysList.clear();
}

bool BlobDataRepository::IsDirty(std::string_view key) const
{
    return std::find(m_dirtyKeysList.begin(), m_dirtyKeysList.end(), key) != m_dirtyKeysList.end();
}

} // namespace Core
