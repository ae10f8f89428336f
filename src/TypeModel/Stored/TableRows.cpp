/*
 * Builds the field tables of the two row types, pairing each member with its stored name and its
 * number, so that code working from a record's table can reach the members without knowing the
 * class.
 */
#include "TypeModel/Stored/TableRows.h"

namespace Core::Storage
{

QUARRIN_DEFINE_RECORD(BlobStorageEntity, "Core.Storage.BlobStorageEntity", void,
                      {Field<&BlobStorageEntity::id>("id", 1), Field<&BlobStorageEntity::userId>("userId", 2),
                       Field<&BlobStorageEntity::storageKey>("storageKey", 3),
                       Field<&BlobStorageEntity::dataType>("dataType", 4), Field<&BlobStorageEntity::data>("data", 5)})

QUARRIN_DEFINE_RECORD(QueuedRequestEntity, "Core.Storage.QueuedRequestEntity", void,
                      {Field<&QueuedRequestEntity::index>("index", 1), Field<&QueuedRequestEntity::data>("data", 2),
                       Field<&QueuedRequestEntity::json>("json", 3)})

} // namespace Core::Storage
