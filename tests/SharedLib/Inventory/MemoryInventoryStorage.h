#pragma once
// A row store in memory that behaves as the device's does: changes of one row merge in the queue, the rows kept
// are copies made when the queue is written, and after `ClearSaveQueue` nothing is written until `Reset`. A test
// can make writes fail.

#include <cstdint>
#include <functional>
#include <memory>

#include <tsl/ordered_map.h>

#include "SharedLib/Inventory/InternalInventoryStorageData.h"

namespace Testing
{

class MemoryInventoryStorage : public Core::InternalInventoryStorageData
{
public:
    void ClearSaveQueue() override
    {
        m_queue.clear();
        m_stopped = true;
    }

    Core::InventoryRows Retrieve(std::int64_t playerId) override
    {
        Core::InventoryRows rows;
        for (const auto& [id, row] : m_stored)
        {
            if (row.playerId == playerId)
            {
                rows.push_back(std::make_shared<Core::Storage::InventoryInstance>(row));
            }
        }
        return rows;
    }

    void Save(std::int64_t playerId, const Core::InventoryRows& rows) override
    {
        for (auto it = m_stored.begin(); it != m_stored.end();)
        {
            it = it->second.playerId == playerId ? m_stored.erase(it) : std::next(it);
        }
        for (const Core::InventoryRow& row : rows)
        {
            m_stored.insert_or_assign(row->id, *row);
        }
    }

    void QueueAdd(const Core::InventoryRow& row) override { m_queue.insert_or_assign(row->id, Change{true, row}); }

    void QueueDelete(const Core::InventoryRow& row) override
    {
        const auto queued = m_queue.find(row->id);
        if (queued != m_queue.end() && queued->second.add)
        {
            m_queue.erase(queued);
            return;
        }
        m_queue.insert_or_assign(row->id, Change{false, nullptr});
    }

    void QueueUpdate(const Core::InventoryRow& row) override
    {
        const auto queued = m_queue.find(row->id);
        const bool add = queued != m_queue.end() && queued->second.add;
        m_queue.insert_or_assign(row->id, Change{add, row});
    }

    bool SaveAll() override
    {
        if (failWrites)
        {
            m_queue.clear();
            return false;
        }
        if (m_stopped || m_queue.empty())
        {
            m_queue.clear();
            return true;
        }
        for (const auto& [id, change] : m_queue)
        {
            if (change.row == nullptr)
            {
                m_stored.erase(id);
            }
            else
            {
                m_stored.insert_or_assign(id, *change.row);
            }
        }
        m_queue.clear();
        ++writes;
        if (onWrite)
        {
            onWrite();
        }
        return true;
    }

    void Reset() override
    {
        m_queue.clear();
        m_stopped = false;
    }

    /// The stored rows by id, in the order they were first stored.
    const tsl::ordered_map<std::int64_t, Core::Storage::InventoryInstance>& Stored() const { return m_stored; }
    std::size_t QueuedChanges() const { return m_queue.size(); }

    bool failWrites = false;
    /// Writes that changed the stored rows.
    int writes = 0;
    /// Called after each of those writes, with the written rows already stored.
    std::function<void()> onWrite;

private:
    struct Change
    {
        bool add = false;
        /// Null for a deletion.
        Core::InventoryRow row;
    };

    tsl::ordered_map<std::int64_t, Core::Storage::InventoryInstance> m_stored;
    tsl::ordered_map<std::int64_t, Change> m_queue;
    bool m_stopped = false;
};

} // namespace Testing
