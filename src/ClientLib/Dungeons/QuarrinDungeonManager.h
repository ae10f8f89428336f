#pragma once
/// The client's dungeon manager: the shared one, plus the player's walk in
/// progress, stored under the blob "CurrentDungeonSession" whenever the walk
/// asks, so that a walk cut short by a crash or a kill is found at the next
/// start and replayed.
///
/// The start job ends only once the stored walk has been read, so the flow
/// chosen after the jobs sees it. The player id is read from the connection
/// at every blob operation.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "SharedLib/Dungeons/DungeonManager.h"

namespace Core
{
class MessageHub;
class IBlobManager;
class IConnectionManager;
class IInventoryManager;
} // namespace Core

namespace Quarrin
{

class QuarrinDungeonSession;

/// What a stored walk holds: the row it started from, every tile entered, every finished room's result and
/// every answer the player gave, each in order.
struct StoredWalk
{
    std::int64_t itemCreatedFromID = 0;
    std::vector<std::int32_t> tilesEntered;
    std::vector<std::int32_t> cachedTileResults;
    std::vector<std::int32_t> recordedChoices;

    bool operator==(const StoredWalk&) const = default;
};

class QuarrinDungeonManager final : public Core::DungeonManager
{
public:
    QUARRIN_SYSTEM(QuarrinDungeonManager, "Core.QuarrinDungeonManager")

    static constexpr std::string_view STORAGE_KEY = "CurrentDungeonSession";

    /// For the registry, which injects the blobs and the connection.
    QuarrinDungeonManager();
    /// For a registry-free set-up (tests).
    QuarrinDungeonManager(Core::IBlobManager& blobs, Core::IConnectionManager& connection);

    /// Forgets the walks; the blob stays, so the next start finds it again.
    void StopSystem(Core::ResetSettings reset) override;
    /// Empties the lists of the walk in progress (or of the stored one) and stores it: after a game-data update
    /// the walk starts again from its entrance with nothing to replay.
    void ResetSession() override;

    /// The walk becomes current and is stored.
    void StartDungeonSession(const std::shared_ptr<QuarrinDungeonSession>& session);
    /// The walk becomes current and is stored, unless saving is held (see HoldSaves). The walk's tile tasks
    /// call it from the pool. A save that fails is logged and the walk goes on.
    void UpdateDungeonSession(const std::shared_ptr<QuarrinDungeonSession>& session);
    /// No walk is current any more and the blob is deleted, whichever walk asks.
    void EndDungeonSession(const QuarrinDungeonSession& session);

    /// While held, a replay rebuilding a walk cannot overwrite the stored walk it is rebuilt from: a kill in
    /// mid-replay then finds the whole walk again.
    void HoldSaves(bool held) { m_savesHeld.store(held, std::memory_order_release); }

    std::shared_ptr<QuarrinDungeonSession> currentSession() const { return m_currentSession; }
    /// The walk read by the start job, or none.
    const std::optional<StoredWalk>& storedWalk() const { return m_storedWalk; }

    /// The walk read by the start job when it can be replayed: its origin row is held as a "Dungeon" or
    /// "Scroll" row. A walk whose row is missing or of another kind is logged as an error and kept, stored and
    /// current: the row may be missing only until the inventory is next synchronised.
    std::optional<StoredWalk> RestorableWalk(Core::IInventoryManager& inventory);
    /// Reads the stored walk now, then as RestorableWalk.
    std::optional<StoredWalk> LoadStoredWalk(Core::IInventoryManager& inventory);

    void Save(const StoredWalk& walk);

    /// Where walks announce that they were entered and left; none by default.
    void SetMessageHub(Core::MessageHub* hub) { m_messageHub = hub; }
    Core::MessageHub* messageHub() const { return m_messageHub; }

protected:
    /// The shared start's work, and the read of the stored walk: the start job ends after both.
    Core::Task<> StartWork() override;

private:
    Core::Task<> LoadStored();
    std::int64_t PlayerId() const;

    Core::IConnectionManager* m_connectionManager = nullptr;
    Core::IBlobManager* m_blobManager = nullptr;
    std::shared_ptr<QuarrinDungeonSession> m_currentSession;
    std::optional<StoredWalk> m_storedWalk;
    Core::MessageHub* m_messageHub = nullptr;
    /// Set on the main thread by a replay, read by the walk's tile tasks on the pool.
    std::atomic<bool> m_savesHeld{false};
};

} // namespace Quarrin
