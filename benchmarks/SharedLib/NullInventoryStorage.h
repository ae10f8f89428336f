#pragma once
// An inventory store that keeps nothing, so a benchmark measures the inventory and what it calls, not a store.

#include <cstdint>

#include "SharedLib/Inventory/InternalInventoryStorageData.h"

namespace Benchmarks
{

class NullInventoryStorage : public Core::InternalInventoryStorageData
{
public:
    void ClearSaveQueue() override {}
    Core::InventoryRows Retrieve(std::int64_t) override { return {}; }
    void Save(std::int64_t, const Core::InventoryRows&) override {}
    void QueueAdd(const Core::InventoryRow&) override {}
    void QueueDelete(const Core::InventoryRow&) override {}
    void QueueUpdate(const Core::InventoryRow&) override {}
    bool SaveAll() override { return true; }
    void Reset() override {}
};

} // namespace Benchmarks
