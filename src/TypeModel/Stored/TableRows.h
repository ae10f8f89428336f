#pragma once
/// Rows of the device's tables that no message carries: a blob as it is
/// stored, and a queued request. Their first field is the table's key.

#include <cstdint>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Storage
{

/// One row of table "Blob".
class BlobStorageEntity : public Core::Record
{
    QUARRIN_RECORD(BlobStorageEntity)

public:
    /// The blob id: the storage key's id made non-negative, or-ed with the player id shifted left by 32.
    std::int64_t id = 0;
    std::int64_t userId = 0;
    Core::RecordText storageKey;
    /// The full type name of the stored record, by which it is read back.
    Core::RecordText dataType;
    Core::RecordBytes data;
};

/// One row of table "QueuedRequests": a request kept to be sent later.
class QueuedRequestEntity : public Core::Record
{
    QUARRIN_RECORD(QueuedRequestEntity)

public:
    /// The request's place in the queue when it was added.
    std::int64_t index = 0;
    /// The request through the request root.
    Core::RecordBytes data;
    /// The same request as JSON, for a person to read; never read back.
    Core::RecordText json;
};

} // namespace Core::Storage
