#pragma once
/// Runs the room of a dungeon tile: entry rules, the work of the room's type,
/// the integer result stored under `Success`, exit rules, exit events and one
/// step of "RoomComplete".
///
/// The server runs the same rooms from the tiles, choices and results the
/// client submits, so a room reaches its result only from its definition, the
/// room context, the party and the seeded generators they carry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Dungeons/RoomDefinition.h"

namespace Core
{

class EntityInstance;

/// One room run. The dungeon session owns the context (a child of the dungeon context) and releases it once
/// the run's task has ended.
struct RoomExecutionParameters
{
    std::string dungeonDefinitionName;
    ContextContainer* context = nullptr;
    /// The party's root entity.
    std::shared_ptr<EntityInstance> playerLoadout;
    Data::DefinitionPtr<Data::RoomDefinition> roomDefinition;
    /// The level of the item the walk started from.
    std::int32_t roomLevel = 1;
};

/// The work of one room type. One executor serves every run of its type, possibly several at a time.
class IRoomExecutor
{
public:
    virtual ~IRoomExecutor() = default;
    virtual Task<std::int32_t> Execute(RoomExecutionParameters parameters) = 0;
};

class IRoomLibrary
{
public:
    QUARRIN_SYSTEM_NAME(IRoomLibrary, "Core.IRoomLibrary")

    virtual ~IRoomLibrary() = default;
    /// The room's result; 0, logged, for a room type without an executor.
    virtual Task<std::int32_t> RunRoom(RoomExecutionParameters parameters) = 0;
    /// Whether a stored walk is being replayed unseen; only the client's library replays one.
    virtual bool isFastForwarding() const { return false; }
};

/// Announced when a treasure room grants its rewards (held until the walk ends).
struct RoomTreasureGrantedMessage
{
    std::vector<Data::Obtainable> obtainables;
};

} // namespace Core
