#pragma once
/// The statuses of one entity, and the named events that drive them.
///
/// Every live status is in `AllStatuses()` in order of addition, and those
/// carrying an active ability also in `Abilities()`. Six indexes (by rule event,
/// tag, stack category, remove event, cooldown event and instant-remove event)
/// keep statuses in order of addition; a removed status stays in them, flagged
/// `deleted`, until a walk drops it. Every walk over an index is a walk over a
/// copy or from the end, so statuses added or removed by the rules it runs
/// never disturb it. The server runs the same operations in the same order.
///
/// A status's own context holds the entity it sits on, so an entity with live
/// statuses keeps itself alive: its owner calls `Clear` (or `RemoveAll`) when
/// the entity is done with. A container is used by one thread at a time and
/// takes no lock. Destroying it, like `Clear`, drops its statuses without
/// running their "Expired" rules.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Core
{

class IConditionLibrary;

class StatusContainer
{
public:
    /// Room made in the all and ability lists, and in each list of an index, when first created.
    static constexpr std::size_t LIST_CAPACITY = 32;
    static constexpr std::size_t INDEX_LIST_CAPACITY = 4;

    StatusContainer();
    ~StatusContainer();

    StatusContainer(const StatusContainer&) = delete;
    StatusContainer& operator=(const StatusContainer&) = delete;

    /// Adds a status of `data` acting under `context` ("Source", "Origin", "Target", "Aesthetic", "Value"), or
    /// refreshes the one its stack limit picks: the status that now represents it. A refreshed status is also
    /// stored in `context` under "OriginStatus".
    StatusPtr AddStatus(const Data::StatusDefinition& data, ContextContainer& context,
                        Systems::IGameSystems& gameSystems);
    /// Removes a live status: withdraws its boosts, runs its "Expired" rules and drops its context. A status
    /// already removed, or being removed, is left alone. When an "Expired" rule fails, the failure reaches the
    /// caller and the status stays live, its boosts withdrawn.
    void Remove(StatusInstance& instance, Systems::IGameSystems& gameSystems);
    /// Removes every live status, oldest first.
    void RemoveAll(Systems::IGameSystems& gameSystems);
    /// Raises `eventName`: cooldowns step, rules run, durations step and instant removals follow, in that order.
    /// A failing rule ends the event and reaches the caller.
    void Event(std::string_view eventName, ContextContainer& context, Systems::IGameSystems& gameSystems);

    /// The live statuses carrying `tag`, newest first.
    std::vector<StatusPtr> GetFromTag(std::string_view tag);
    /// Removes up to `numToRemove` live statuses carrying `tag`, newest first, and always at least one when there
    /// is one; true when any was removed.
    bool RemoveFromTag(std::string_view tag, std::int32_t numToRemove, Systems::IGameSystems& gameSystems);
    /// The ability statuses, in order of addition, that are off cooldown and whose ability condition holds on
    /// `context`; without a library or a context the condition counts as holding.
    std::vector<StatusPtr> GetAvailableAbilities(IConditionLibrary* conditionLibrary, ContextContainer* context) const;
    /// Ends every ability's cooldown.
    void ResetAbilityInstances();
    /// Drops removed statuses from every index.
    void ClearDeletedStatuses();
    /// Forgets every status at once: no boosts withdrawn, no rules run, nothing told. For an owner that is
    /// discarding the entity, so that the statuses' contexts let go of it.
    void Clear();

    const std::vector<StatusPtr>& AllStatuses() const { return m_allStatuses; }
    const std::vector<StatusPtr>& Abilities() const { return m_abilities; }

private:
    /// Text keys compared by their bytes; a map, so that nothing depends on hashing.
    using Index = std::map<std::string, std::vector<StatusPtr>, std::less<>>;

    static std::vector<StatusPtr>& ListOf(Index& index, std::string_view key);
    static const std::vector<StatusPtr>* FindList(const Index& index, std::string_view key);

    Index m_statusesByEvent;
    Index m_statusesByTag;
    Index m_statusesByStack;
    Index m_statusesByRemove;
    Index m_statusesByCooldown;
    Index m_statusesByInstantRemove;
    std::vector<StatusPtr> m_allStatuses;
    std::vector<StatusPtr> m_abilities;
};

} // namespace Core
