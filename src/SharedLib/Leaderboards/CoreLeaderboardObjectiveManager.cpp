/*
 * Keeps the player's objective rows in step with the leaderboards' calendars and turns completions
 * into points. `VerifyRegisteredObjectives` walks the boards, adding stamped rows for an active
 * one and withdrawing them once it is no longer active. The stamp ties the two halves together: it
 * holds the board's id, which tells a board's rows from others on the same objective.
 * `ObjectiveCompleted` takes a board's id, finds the completed objective on that board and passes
 * the boosted points to the leaderboard manager.
 */
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

void CoreLeaderboardObjectiveManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&CoreLeaderboardObjectiveManager::m_gameDataRef);
    description.Inject(&CoreLeaderboardObjectiveManager::m_objectiveSystem);
    description.Inject(&CoreLeaderboardObjectiveManager::m_leaderboardManager);
    description.Inject(&CoreLeaderboardObjectiveManager::m_inventory);
    description.Inject(&CoreLeaderboardObjectiveManager::m_calendarService);
    description.Inject(&CoreLeaderboardObjectiveManager::m_conditionLibrary);
    // Optional, unlike the six above, so the system can be set up without a sync log.
    description.InjectOptional(&CoreLeaderboardObjectiveManager::m_syncManager);
}

namespace
{

/// Whether `row` is stamped as belonging to the board `leaderboardId`.
bool BelongsTo(const InventoryRow& row, std::int32_t leaderboardId)
{
    // A row without this metadata belongs to no board. Quest and achievement rows use the same
    // fields, with the id of their own definition.
    const auto stored = row->GetMetaData<Storage::ObjectiveStoredData>();
    return stored != nullptr && stored->id == leaderboardId;
}

} // namespace

// The services are kept as plain pointers and not owned, so they must outlive this object.
CoreLeaderboardObjectiveManager::CoreLeaderboardObjectiveManager(const Services& services)
    : m_gameDataRef(services.gameDataRef), m_objectiveSystem(services.objectiveSystem),
      m_leaderboardManager(services.leaderboardManager), m_inventory(services.inventory),
      m_calendarService(services.calendarService), m_conditionLibrary(services.conditionLibrary)
{
}

std::int32_t CoreLeaderboardObjectiveManager::Id() const
{
    // The same value is stamped as `managerId` on the rows made below.
    return Data::Consts::Leaderboard;
}

// Can be called again and again: once a board's rows stand, a further pass finds the first of them
// and moves on to the next board.
void CoreLeaderboardObjectiveManager::VerifyRegisteredObjectives(ContextContainer& context)
{
    const InventoryContext scope = m_inventory->GetContext();
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    std::vector<Data::DefinitionPtr<Data::LeaderboardDefinition>> leaderboards;
    gameData->GetAllOfType(leaderboards);

    for (const auto& leaderboard : leaderboards)
    {
        // A board whose condition fails is left as it is: no rows are made and none are withdrawn.
        if (!leaderboard->condition.empty() && !m_conditionLibrary->Evaluate(leaderboard->condition.str(), context))
        {
            continue;
        }
        const auto calendar = gameData->GetData<Data::CalendarData>(leaderboard->calendar.str(), true);
        const Calendar::CalendarState state = m_calendarService->GetState(calendar.get());
        // Only a board that has started goes on: `Active` leads to registering, any other
        // remaining state to withdrawing.
        if (state == Calendar::CalendarState::NotStarted || leaderboard->objectives.empty())
        {
            continue;
        }
        const std::int32_t leaderboardId = GetID(leaderboard->name.str());

        for (const Data::ObjectivePoints& entry : leaderboard->objectives)
        {
            const std::int32_t objectiveId = GetID(entry.objective.str());
            // A copy: removing a row below changes the bag's own list.
            const InventoryRows rows = *m_inventory->GetInstances(Data::Consts::Objective, objectiveId);
            if (state == Calendar::CalendarState::Active)
            {
                // A board's objectives are registered together, so the first one found stands for all.
                if (std::any_of(rows.begin(), rows.end(),
                                [&](const InventoryRow& row) { return BelongsTo(row, leaderboardId); }))
                {
                    break;
                }
                Data::Obtainable obtainable(Data::Consts::Objective, objectiveId, 1);
                const InventoryRow row = m_inventory->Add(obtainable, context);
                if (row == nullptr)
                {
                    // One objective that cannot be added does not keep the board's others from
                    // being tried.
                    continue;
                }
                row->value = 0;
                auto stored = std::make_shared<Storage::ObjectiveStoredData>();
                stored->managerId = Data::Consts::Leaderboard;
                stored->id = leaderboardId;
                row->SetMetaData(stored);
                // `Add` has already filed the row, without the stamp and the zeroed value, so the
                // change has to be reported separately.
                m_inventory->Update(row);
                m_objectiveSystem->Track(row);
                continue;
            }

            // The server withdraws the same way: a board with no row of its first objective is taken as already
            // withdrawn, whatever rows its later objectives still have.
            if (rows.empty())
            {
                break;
            }
            // Only the row stamped for this board goes; rows that others hold on the same
            // objective stay.
            const auto owned = std::find_if(rows.begin(), rows.end(),
                                            [&](const InventoryRow& row) { return BelongsTo(row, leaderboardId); });
            if (owned != rows.end())
            {
                // Tracking ends before the row is removed. The copied list still holds the row, so
                // `owned` stays valid through both calls.
                m_objectiveSystem->UnTrack(*owned);
                m_inventory->Remove(*owned, context);
            }
        }
    }
}

void CoreLeaderboardObjectiveManager::ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective,
                                                         std::int32_t numTimesCompleted, std::int32_t id,
                                                         ContextContainer&)
{
    const InventoryContext scope = m_inventory->GetContext();
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    const auto leaderboard = gameData->GetData<Data::LeaderboardDefinition>(id, true);
    const auto definition = gameData->GetData<Data::ObjectiveDefinition>(objective->subType, true);
    // A completion for a board or objective the game data does not hold is ignored without an
    // error.
    if (leaderboard == nullptr || definition == nullptr)
    {
        return;
    }
    for (const Data::ObjectivePoints& entry : leaderboard->objectives)
    {
        // Matched by name, and the first match ends the search, so an objective listed twice on a
        // board scores once.
        if (entry.objective.str() != definition->name.str())
        {
            continue;
        }
        const auto session = m_inventory->SessionData();
        // A missing session is treated as missing boosts, so the throw below also guards the later
        // use of `session`.
        const std::shared_ptr<BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
        if (boosts == nullptr)
        {
            // The server's read of the missing map fails the completion in the same place.
            throw std::logic_error("A leaderboard objective was completed before the player's boosts were loaded");
        }
        // An entry without points is still passed on, with 0.
        const double points = entry.points.has_value() ? boosts->GetValue(*entry.points) : 0.0;
        // Multiplied before the conversion to a whole number, so fractions add up: 2.5 points
        // completed 4 times give 10.
        m_leaderboardManager->AddPoints(id, static_cast<std::int32_t>(session->PlayerId()),
                                        Math::Saturate<std::int64_t>(points * numTimesCompleted));
        return;
    }
}

} // namespace Core
