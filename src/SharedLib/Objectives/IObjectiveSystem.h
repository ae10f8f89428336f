#pragma once
/// Objectives: counters of the player's notable deeds.
///
/// Every system that does something worth counting raises a named objective
/// event with a progress amount, a context and usually a subtype (the string
/// id of the thing concerned). The objective system keeps the player's live
/// objective rows indexed by event name and subtype, adds the progress to each
/// row that listens, and hands a row that reaches its target to the manager
/// that owns it (quests, achievements or leaderboards). The server replays the
/// same events, so progress, targets and completions must come out the same.

#include <cstdint>
#include <memory>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

class IInventoryManager;

/// The index of live objective rows: by event name, and by event name and subtype.
class IObjectiveSessionData
{
public:
    QUARRIN_SYSTEM_NAME(IObjectiveSessionData, "Core.IObjectiveSessionData")

    virtual ~IObjectiveSessionData() = default;

    /// Forgets every tracked row.
    virtual void Reset() = 0;
};

/// An owner of objective rows, told when one of them reaches its target.
class IObjectiveManager
{
public:
    virtual ~IObjectiveManager() = default;

    /// The string id of "Quest", "Achievement" or "Leaderboard": what objective rows name as their manager.
    virtual std::int32_t Id() const = 0;
    /// `objective` reached its target `numTimesCompleted` times; `id` names the owning definition.
    virtual void ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective,
                                    std::int32_t numTimesCompleted, std::int32_t id, ContextContainer& context) = 0;
};

class IObjectiveSystem
{
public:
    QUARRIN_SYSTEM_NAME(IObjectiveSystem, "Core.IObjectiveSystem")

    virtual ~IObjectiveSystem() = default;

    /// Progresses the rows that listen to `eventName`, those without a subtype and those for `eventSubType`.
    /// Without a context the targets are not scaled by the rows' levels.
    virtual void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context,
                       std::int32_t eventSubType) = 0;
    /// Progresses only the rows that listen to `eventName` without a subtype.
    virtual void Event(std::string_view eventName, std::int64_t progress, ContextContainer* context) = 0;
    /// Adds an objective row to the index.
    virtual void Track(const std::shared_ptr<Storage::InventoryInstance>& objectiveItem) = 0;
    /// Takes an objective row out of the index; a row that is not there is left alone.
    virtual void UnTrack(const std::shared_ptr<Storage::InventoryInstance>& objectiveItem) = 0;
    /// Rebuilds the index from every objective row of `inventory`, in inventory order.
    virtual void LoadFromInventory(IInventoryManager& inventory) = 0;
    virtual IObjectiveSessionData& SessionData() = 0;
};

} // namespace Core
