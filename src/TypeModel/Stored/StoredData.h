#pragma once
/// The stored-data records kept in an inventory row's `data`: one kind per
/// kind of row that has state beyond type, level and amount. Every kind
/// travels through the StoredData root under its include tag (its
/// PROTO_INCLUDE_ID), so the bytes name their own kind.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core::Storage
{

/// The root of the stored-data kinds; it has no fields of its own.
class StoredData : public Core::Record
{
    QUARRIN_RECORD(StoredData)
};

/// The equipment of one slot: each worn piece is in exactly one of the two lists, in slot order.
class EquipmentList : public Core::Record
{
    QUARRIN_RECORD(EquipmentList)

public:
    /// Definition string ids of the pieces that have no inventory row of their own.
    std::vector<std::int64_t> equipIds;
    /// Inventory ids of the pieces that have a row.
    std::vector<std::int64_t> persistentIds;
};

class EntityStoredData : public StoredData
{
    QUARRIN_RECORD(EntityStoredData)

public:
    static constexpr std::uint32_t PROTO_INCLUDE_ID = 1000;
    static constexpr std::uint32_t ROOT_DATA_ID = 1100;
    static constexpr std::string_view ITEM_NAME = "entityStoredData";

    /// One list per equipment slot, in slot order.
    std::vector<std::shared_ptr<EquipmentList>> equipment;
    std::int64_t experience = 0;
    std::int32_t startLevel = 0;
    /// The inventory id of the entity that wears this one; absent when nobody does (0 is an id).
    std::optional<std::int64_t> equippedBy;
    std::optional<std::int64_t> lastTime;
};

class BuildingStoredData : public StoredData
{
    QUARRIN_RECORD(BuildingStoredData)

public:
    static constexpr std::uint32_t PROTO_INCLUDE_ID = 1001;
    static constexpr std::uint32_t ROOT_DATA_ID = 1101;
    static constexpr std::string_view ITEM_NAME = "buildingStoredData";

    /// The last collection of each collection of the building, in seconds since 1970, in definition order.
    std::vector<std::int64_t> lastCollectSeconds;
};

class DynamicStoredItem : public Core::Record
{
    QUARRIN_RECORD(DynamicStoredItem)

public:
    /// The string id of the dynamic-inventory definition's name.
    std::int32_t id = 0;
    std::int32_t purchased = 0;
};

class DynamicStoredBucket : public Core::Record
{
    QUARRIN_RECORD(DynamicStoredBucket)

public:
    std::int64_t lastSeconds = 0;
    std::vector<std::shared_ptr<DynamicStoredItem>> items;
};

class StoreStoredData : public StoredData
{
    QUARRIN_RECORD(StoreStoredData)

public:
    static constexpr std::uint32_t PROTO_INCLUDE_ID = 1002;
    static constexpr std::uint32_t ROOT_DATA_ID = 1102;
    static constexpr std::string_view ITEM_NAME = "storeStoredData";

    /// One per random-inventory bucket of the store definition, in definition order.
    std::vector<std::shared_ptr<DynamicStoredBucket>> dynamicBuckets;
    std::int64_t experience = 0;
    std::int32_t timesGen = 0;
};

class ObjectiveStoredData : public StoredData
{
    QUARRIN_RECORD(ObjectiveStoredData)

public:
    static constexpr std::uint32_t PROTO_INCLUDE_ID = 1003;
    static constexpr std::uint32_t ROOT_DATA_ID = 1103;
    static constexpr std::string_view ITEM_NAME = "objectiveStoredData";

    /// The string id of the owner kind: "Quest", "Achievement" or "Leaderboard".
    std::int32_t managerId = 0;
    /// The owner's definition string id, or the leaderboard id.
    std::int32_t id = 0;
};

class ChoiceBoxStoredData : public StoredData
{
    QUARRIN_RECORD(ChoiceBoxStoredData)

public:
    static constexpr std::uint32_t PROTO_INCLUDE_ID = 1004;
    static constexpr std::uint32_t ROOT_DATA_ID = 1104;
    static constexpr std::string_view ITEM_NAME = "choiceBoxStoredData";

    float rewardMult = 0.0f;
};

class SalvagerStoredItem : public Core::Record
{
    QUARRIN_RECORD(SalvagerStoredItem)

public:
    std::shared_ptr<Core::Data::Obtainable> obtainable;
    std::vector<std::shared_ptr<Core::Data::Obtainable>> costs;
    std::vector<std::shared_ptr<Core::Data::Obtainable>> premiumCosts;
};

class SalvagerStoredData : public StoredData
{
    QUARRIN_RECORD(SalvagerStoredData)

public:
    static constexpr std::uint32_t PROTO_INCLUDE_ID = 1005;
    static constexpr std::uint32_t ROOT_DATA_ID = 1105;
    static constexpr std::string_view ITEM_NAME = "salvagerStoredData";

    /// The current offers, oldest first.
    std::vector<std::shared_ptr<SalvagerStoredItem>> items;
};

/// The recipes the player has discovered (blob "StoredRecipies"), as string ids.
class StoredRecipies : public Core::Record
{
    QUARRIN_RECORD(StoredRecipies)

public:
    std::vector<std::int32_t> discovered;
};

/// The stored state of one leaderboard of the offline leaderboard service.
class LeaderboardPersistence : public Core::Record
{
    QUARRIN_RECORD(LeaderboardPersistence)

public:
    std::int32_t leaderboardId = 0;
    /// The leaderboard calendar's periods elapsed when the board was built.
    std::int64_t calendarTicks = 0;
    std::int32_t totalParticipants = 0;

    /// Takes the three fields of `other`.
    void Copy(const LeaderboardPersistence& other)
    {
        leaderboardId = other.leaderboardId;
        calendarTicks = other.calendarTicks;
        totalParticipants = other.totalParticipants;
    }
};

} // namespace Core::Storage
