#pragma once
/// Keeps the player's walk in progress and stores it under the blob
/// "CurrentDungeonSession" whenever the walk asks, so that a walk cut short by
/// a crash or a kill can be found and replayed at the next start.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ClientLib/Blobs/BlobManager.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Core
{
class IInventoryManager;
}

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

class QuarrinDungeonManager : public Core::Object
{
public:
    QUARRIN_SYSTEM_NAME(QuarrinDungeonManager, "Core.IDungeonManager")

    static constexpr std::string_view STORAGE_KEY = "CurrentDungeonSession";

    QuarrinDungeonManager(Core::IBlobManager& blobs, std::int64_t playerId);

    /// The walk becomes current and is stored.
    void StartDungeonSession(const std::shared_ptr<QuarrinDungeonSession>& session);
    /// Stores the walk; nothing while saving is held back (see HoldSaves).
    void UpdateDungeonSession(const QuarrinDungeonSession& session);
    /// No walk is current any more and its blob is deleted.
    void EndDungeonSession(const QuarrinDungeonSession& session);

    /// While held, a replay rebuilding a walk cannot overwrite the stored walk it is rebuilt from: a kill in
    /// mid-replay then finds the whole walk again.
    void HoldSaves(bool held) { m_savesHeld = held; }

    std::shared_ptr<QuarrinDungeonSession> currentSession() const { return m_currentSession; }

    /// The walk stored by an earlier run of the client, or none. A stored walk whose origin row is no longer
    /// in `inventory` cannot be replayed; it is deleted and none is returned.
    std::optional<StoredWalk> LoadStoredWalk(Core::IInventoryManager& inventory);

    void Save(const StoredWalk& walk);

private:
    Core::IBlobManager& m_blobs;
    std::int64_t m_playerId;
    std::shared_ptr<QuarrinDungeonSession> m_currentSession;
    bool m_savesHeld = false;
};

} // namespace Quarrin
