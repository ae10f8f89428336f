/*
 * Collects the type getters of the inventory row, the stored-data kinds with their nested parts,
 * the client's saved records and the combat snapshot into one list.
 */
#include "TypeModel/Stored/StoredTypes.h"

#include <array>

#include "TypeModel/Stored/InventoryInstance.h"
#include "TypeModel/Stored/PersistedRecords.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

// The returned span points into the function's static array, so callers may keep it.
std::span<const Core::Fields::TypeGetter> StoredTypes()
{
    // The size is written out, so it has to change with the list: a 21st entry does not compile
    // under 20, while a size larger than the list leaves null getters at the end.
    static const std::array<Core::Fields::TypeGetter, 20> TYPES = {
        &Core::Storage::InventoryInstance::StaticType,    &Core::Storage::StoredData::StaticType,
        &Core::Storage::EntityStoredData::StaticType,     &Core::Storage::EquipmentList::StaticType,
        &Core::Storage::BuildingStoredData::StaticType,   &Core::Storage::StoreStoredData::StaticType,
        &Core::Storage::DynamicStoredBucket::StaticType,  &Core::Storage::DynamicStoredItem::StaticType,
        &Core::Storage::ObjectiveStoredData::StaticType,  &Core::Storage::ChoiceBoxStoredData::StaticType,
        &Core::Storage::SalvagerStoredData::StaticType,   &Core::Storage::SalvagerStoredItem::StaticType,
        &Core::Storage::StoredRecipies::StaticType,       &Core::Storage::LeaderboardPersistence::StaticType,
        &Core::InternalPVPManagerStorageData::StaticType, &Core::InternalUserManagerStorageData::StaticType,
        &Core::Storage::DungeonSession::StaticType,       &Core::Storage::QuarrinDungeonSession::StaticType,
        &Core::Storage::DebugDungeonSession::StaticType,  &Quarrin::Simulation::QuarrinCombatDTO::StaticType,
    };
    return TYPES;
}

} // namespace Core
