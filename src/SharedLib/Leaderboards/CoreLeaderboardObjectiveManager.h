#pragma once
/// Leaderboard objectives: while a leaderboard's calendar is active the player
/// holds one objective row per objective the board lists, stamped as the
/// board's; each completion of one adds its boosted points to the player's
/// entry. Rows follow the calendars lazily: the operations that can raise
/// objective events (building collection, crafting, entering a dungeon) call
/// `VerifyRegisteredObjectives` first, and the server does the same at the
/// same moments, so rows come and go alike on both sides.

#include <cstdint>
#include <memory>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Systems/GameSystem.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"

namespace Core
{

class CoreLeaderboardObjectiveManager final : public IObjectiveManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(CoreLeaderboardObjectiveManager, "Core.CoreLeaderboardObjectiveManager")

    /// The name the objective system and crafting look the manager up by.
    static constexpr std::string_view REGISTERED_NAME = "LeaderboardObjectives";

    struct Services
    {
        DataRef<Data::IGameData>* gameDataRef = nullptr;
        IObjectiveSystem* objectiveSystem = nullptr;
        ILeaderboardManager* leaderboardManager = nullptr;
        IInventoryManager* inventory = nullptr;
        Calendar::ICalendarService* calendarService = nullptr;
        IConditionLibrary* conditionLibrary = nullptr;
    };

    CoreLeaderboardObjectiveManager() = default;
    explicit CoreLeaderboardObjectiveManager(const Services& services);

    std::int32_t Id() const override;
    /// Adds the points of the row's objective on its board, times the completions; the row stays and keeps
    /// scoring with its remainder.
    void ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective,
                            std::int32_t numTimesCompleted, std::int32_t id, ContextContainer& context) override;
    /// Creates the rows of the boards whose calendars are active and withdraws those of the boards that are not.
    void VerifyRegisteredObjectives(ContextContainer& context);

private:
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IObjectiveSystem* m_objectiveSystem = nullptr;
    ILeaderboardManager* m_leaderboardManager = nullptr;
    IInventoryManager* m_inventory = nullptr;
    Calendar::ICalendarService* m_calendarService = nullptr;
    IConditionLibrary* m_conditionLibrary = nullptr;
    /// The sync log; injected with the others and not used here.
    SyncManager* m_syncManager = nullptr;
};

} // namespace Core
