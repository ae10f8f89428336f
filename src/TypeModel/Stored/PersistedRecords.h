#pragma once
/// Records the client keeps between runs (as blobs or files) and the debug
/// snapshot of a combat: the PvP manager's state, the user cache, the dungeon
/// run in progress and the set-up of the last combat.

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Systems/SystemName.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

/// The PvP manager's stored state (blob "PVP").
class InternalPVPManagerStorageData : public Record
{
    QUARRIN_RECORD(InternalPVPManagerStorageData)

public:
    std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> availableUsers;
    /// Starts at the smallest date-time, which is still written.
    DateTime lastFreeGenerationTimestamp;
};

/// What others read of the user manager's cache: nothing; the manager answers lookups itself.
class IUserManagerStorageData
{
public:
    QUARRIN_SYSTEM_NAME(IUserManagerStorageData, "IUserManagerStorageData")

    virtual ~IUserManagerStorageData() = default;
};

/// The user manager's cache of public profiles by user id (blob "UserInformation").
class InternalUserManagerStorageData : public Record, public IUserManagerStorageData
{
    QUARRIN_RECORD(InternalUserManagerStorageData)

public:
    tsl::ordered_map<std::int64_t, std::shared_ptr<Shared::DTO::UserDTO>> users;
};

// The stored forms of a walk live apart from the walk classes of the same names that run it.
namespace Storage
{

/// The stored part of a dungeon run: the item it was started from. The run's working state
/// (map, context, histories) never travels; a restored run is rebuilt from the item.
class DungeonSession : public Record
{
    QUARRIN_RECORD(DungeonSession)

public:
    std::int64_t itemCreatedFromID = 0;
};

/// A run in progress (blob "CurrentDungeonSession"), replayed tile by tile when restored.
class QuarrinDungeonSession : public DungeonSession
{
    QUARRIN_RECORD(QuarrinDungeonSession)

public:
    std::vector<std::int32_t> tilesEntered;
    std::vector<std::int32_t> cachedTileResults;
    std::vector<std::int32_t> recordedChoices;
};

/// A session of the dungeon stage's debug generation. It is a type of its own on the wire,
/// writes nothing, skips everything, and cannot be made by a decoder: it only fills one it is
/// given. Inside a DungeonSession member it is refused.
class DebugDungeonSession : public QuarrinDungeonSession
{
    QUARRIN_RECORD(DebugDungeonSession)
};

} // namespace Storage

} // namespace Core

namespace Quarrin::Simulation
{

/// The set-up of a combat, enough to run it again ("LastCombat.bytes").
class QuarrinCombatDTO : public Core::Record
{
    QUARRIN_RECORD(QuarrinCombatDTO)

public:
    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> left;
    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> right;
    std::uint32_t seed = 0;
};

} // namespace Quarrin::Simulation
