#pragma once
/// The client's walk of one dungeon: the shared walk, plus the record the
/// server needs to run it again (every tile entered, every room's result and
/// every answer, in order), stored as it grows so that a killed client can
/// replay it, and submitted once when the walk ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ClientLib/Dungeons/QuarrinDungeonManager.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Messages/Requests.h"

namespace Quarrin
{

class QuarrinChoiceLibrary;

class QuarrinDungeonSession : public Core::DungeonSession, public std::enable_shared_from_this<QuarrinDungeonSession>
{
public:
    using CompletionType = Shared::NetMessages::ExecuteDungeonRequest::CompletionType;

    /// The dungeon manager is the registered QuarrinDungeonManager; without one nothing is stored.
    QuarrinDungeonSession(std::int64_t itemOriginId, std::shared_ptr<Core::DungeonMap> dungeonInstance,
                          Core::Systems::IGameSystems& gameSystems, std::shared_ptr<Core::PartyVariable> playerLoadout);
    ~QuarrinDungeonSession() override;

    void OnEnterDungeon() override;
    /// Always a task: 0 for a tile without a room. A room that faults faults the task; its tile stays recorded
    /// and no result is recorded for it.
    std::optional<Core::Task<std::int32_t>> OnEnterTile(std::int32_t index) override;
    Core::Task<> OnExitDungeon() override;
    Core::Task<> OnPlayerDeath() override;
    Core::Task<bool> OnPaidExit() override;

    /// Submits the walk. A reply of success forgets the stored walk; any other outcome keeps it for the next
    /// start. Never throws.
    Core::Task<> FinishDungeon(CompletionType completionEvent);

    /// Puts the party on a replayed tile before its room runs again; false ends the replay there.
    using ReplayMove = std::function<Core::Task<bool>(std::int32_t tile)>;

    /// Rebuilds a walk cut short from what was stored: enters the dungeon, then each stored tile in order
    /// (after `move`, when given), answering every question from the stored answers. The stored walk is left
    /// untouched until the replay has ended, and is then saved once.
    Core::Task<> Restore(StoredWalk walk, ReplayMove move = {});
    /// The same in three steps, for a replay that a stage enters: the stored answers are put in place and
    /// saving is held before the walk is entered; the stored tiles are replayed once it has been, the walk
    /// reading as a recovery from then on; the end lets saving go again and saves the rebuilt walk when the
    /// replay went through.
    void BeginRestore(const StoredWalk& walk);
    Core::Task<> ReplayTiles(std::vector<std::int32_t> tiles, ReplayMove move);
    void EndRestore(bool replayed);

    void Reset();

    const std::vector<std::int32_t>& tilesEntered() const { return m_tilesEntered; }
    const std::vector<std::int32_t>& cachedTileResults() const { return m_cachedTileResults; }
    const std::vector<std::int32_t>& recordedChoices() const { return *m_recordedChoices; }
    /// The list the choice library appends the player's answers to.
    const std::shared_ptr<std::vector<std::int32_t>>& recordedChoicesList() const { return m_recordedChoices; }
    bool isRunningDungeonRecovery() const { return m_isRunningDungeonRecovery; }
    StoredWalk Stored() const;

private:
    Core::Task<std::int32_t> EnterTile(std::int32_t index);
    void Save();
    /// Tells the message hub that the walk was entered, or left.
    void Announce(bool entered);

    std::vector<std::int32_t> m_tilesEntered;
    std::vector<std::int32_t> m_cachedTileResults;
    std::shared_ptr<std::vector<std::int32_t>> m_recordedChoices;
    /// Held weakly: the manager holds its current walk.
    std::weak_ptr<QuarrinDungeonManager> m_dungeonManager;
    std::shared_ptr<QuarrinChoiceLibrary> m_choiceLibrary;
    Core::Systems::IGameSystems& m_systems;
    std::optional<Core::InventoryContext> m_currentInventoryContext;
    bool m_isRunningDungeonRecovery = false;
};

} // namespace Quarrin
