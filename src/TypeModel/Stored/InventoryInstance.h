#pragma once
/// One owned thing: one row of the device's inventory and of the server's.
/// Rows are shared, mutable objects; a kind with state beyond type, level and
/// amount keeps it in `data` as one stored-data record's message.

#include <cstdint>
#include <memory>
#include <string>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core::Storage
{

class InventoryInstance : public Core::Record
{
    QUARRIN_RECORD(InventoryInstance)

public:
    // The members that a reconciliation compares for every row come first, side by side, so that they mostly
    // share one cache line; the field table, not this order, decides how a row is written.

    /// The owner's player id in the upper 32 bits, a per-player counter in the lower 32.
    std::int64_t id = 0;
    /// The amount held: 1 for a unique thing, an objective's progress, the counter of the counter row.
    std::int64_t value = 0;
    /// The string id of the row's kind, such as that of "Entity".
    std::int32_t type = 0;
    /// The string id of the definition's name.
    std::int32_t subType = 0;
    std::int32_t level = 0;
    std::int64_t playerId = 0;
    /// One stored-data record written through its root, or absent.
    Core::RecordBytes data;

    /// "id={0}, playerId={1}, type={2}, subType={3}, level={4}, value={5}", with the kind and the
    /// definition as the names their ids were made from, where known.
    std::string ToString() const;

    /// Overwrites every member with those of `source`. The stored-data bytes are copied; since they are
    /// only ever replaced whole, never changed in place, the two rows read the same record either way.
    void Copy(const InventoryInstance& source) { *this = source; }

    /// The stored-data record in `data` when it is a T; null when there is none, and null with the
    /// codec's failure logged when it does not decode or is of another kind.
    template <typename T>
    std::shared_ptr<T> GetMetaData() const
    {
        return std::dynamic_pointer_cast<T>(ReadMetaData(T::StaticType()));
    }

    /// Replaces `data` by the record's message, or clears it for a null record. When the record
    /// cannot be written the failure is logged, `data` keeps its old bytes and the result is false.
    bool SetMetaData(const std::shared_ptr<const StoredData>& record);

private:
    std::shared_ptr<StoredData> ReadMetaData(const Core::Fields::TypeInfo& kind) const;
};

} // namespace Core::Storage
