/*
 * Describes the state kept in inventory rows, together with the lists and items nested in it, to
 * the record system. InventoryInstance writes such a record into its `data` bytes and reads it
 * back through the StoredData root, which picks the kind by its include tag. Records with
 * StoredData as their base can travel that way; those with no base are either parts of such a
 * kind, as EquipmentList is of EntityStoredData, or stand alone, as StoredRecipies and
 * LeaderboardPersistence do. The latter is registered as "Core.LeaderboardPersistence", without
 * the Storage part of its C++ namespace.
 */
#include "TypeModel/Stored/StoredData.h"

namespace Core::Storage
{

// Each kind has to be listed here under its own tag as well as name StoredData as its base. An
// entity row, for example, is written as tag 1000 holding a message with the entity fields 1 to 5,
// and an objective row as tag 1003 holding `managerId` as 1 and `id` as 2. Field number 1
// therefore recurs in every kind without a clash. The tags are PROTO_INCLUDE_ID values, not
// ROOT_DATA_ID ones, and changing one would leave rows already written under the old tag
// unreadable as that kind.
QUARRIN_DEFINE_RECORD(StoredData, "Core.Storage.StoredData", void, {},
                      {{EntityStoredData::PROTO_INCLUDE_ID, &EntityStoredData::StaticType},
                       {BuildingStoredData::PROTO_INCLUDE_ID, &BuildingStoredData::StaticType},
                       {StoreStoredData::PROTO_INCLUDE_ID, &StoreStoredData::StaticType},
                       {ObjectiveStoredData::PROTO_INCLUDE_ID, &ObjectiveStoredData::StaticType},
                       {ChoiceBoxStoredData::PROTO_INCLUDE_ID, &ChoiceBoxStoredData::StaticType},
                       {SalvagerStoredData::PROTO_INCLUDE_ID, &SalvagerStoredData::StaticType}})

QUARRIN_DEFINE_RECORD(EquipmentList, "Core.Storage.EquipmentList", void,
                      {Field<&EquipmentList::equipIds>("equipIds", 1),
                       Field<&EquipmentList::persistentIds>("persistentIds", 2)})

QUARRIN_DEFINE_RECORD(EntityStoredData, "Core.Storage.EntityStoredData", StoredData,
                      {Field<&EntityStoredData::equipment>("equipment", 1),
                       Field<&EntityStoredData::experience>("experience", 2),
                       Field<&EntityStoredData::startLevel>("startLevel", 3),
                       Field<&EntityStoredData::equippedBy>("equippedBy", 4),
                       Field<&EntityStoredData::lastTime>("lastTime", 5)})

QUARRIN_DEFINE_RECORD(BuildingStoredData, "Core.Storage.BuildingStoredData", StoredData,
                      {Field<&BuildingStoredData::lastCollectSeconds>("lastCollectSeconds", 1)})

QUARRIN_DEFINE_RECORD(DynamicStoredItem, "Core.Storage.DynamicStoredItem", void,
                      {Field<&DynamicStoredItem::id>("id", 1), Field<&DynamicStoredItem::purchased>("purchased", 2)})

QUARRIN_DEFINE_RECORD(DynamicStoredBucket, "Core.Storage.DynamicStoredBucket", void,
                      {Field<&DynamicStoredBucket::lastSeconds>("lastSeconds", 1),
                       Field<&DynamicStoredBucket::items>("items", 2)})

QUARRIN_DEFINE_RECORD(StoreStoredData, "Core.Storage.StoreStoredData", StoredData,
                      {Field<&StoreStoredData::dynamicBuckets>("dynamicBuckets", 1),
                       Field<&StoreStoredData::experience>("experience", 2),
                       Field<&StoreStoredData::timesGen>("timesGen", 3)})

QUARRIN_DEFINE_RECORD(ObjectiveStoredData, "Core.Storage.ObjectiveStoredData", StoredData,
                      {Field<&ObjectiveStoredData::managerId>("managerId", 1),
                       Field<&ObjectiveStoredData::id>("id", 2)})

QUARRIN_DEFINE_RECORD(ChoiceBoxStoredData, "Core.Storage.ChoiceBoxStoredData", StoredData,
                      {Field<&ChoiceBoxStoredData::rewardMult>("rewardMult", 1)})

QUARRIN_DEFINE_RECORD(SalvagerStoredItem, "Core.Storage.SalvagerStoredItem", void,
                      {Field<&SalvagerStoredItem::obtainable>("obtainable", 1),
                       Field<&SalvagerStoredItem::costs>("costs", 2),
                       Field<&SalvagerStoredItem::premiumCosts>("premiumCosts", 3)})

QUARRIN_DEFINE_RECORD(SalvagerStoredData, "Core.Storage.SalvagerStoredData", StoredData,
                      {Field<&SalvagerStoredData::items>("items", 1)})

QUARRIN_DEFINE_RECORD(StoredRecipies, "Core.Storage.StoredRecipies", void,
                      {Field<&StoredRecipies::discovered>("discovered", 1)})

QUARRIN_DEFINE_RECORD(LeaderboardPersistence, "Core.LeaderboardPersistence", void,
                      {Field<&LeaderboardPersistence::leaderboardId>("leaderboardId", 1),
                       Field<&LeaderboardPersistence::calendarTicks>("calendarTicks", 2),
                       Field<&LeaderboardPersistence::totalParticipants>("totalParticipants", 3)})

} // namespace Core::Storage
