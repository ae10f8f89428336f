#pragma once
/// The runtime object of one monster, item or ability: anything an
/// `EntityDefinition` describes. A monster with its equipment is a tree of
/// entities, each slot holding further entities.
///
/// An entity reads its stats through its boost map on every read (nothing is
/// cached) and truncates them toward zero; the server reads them the same way.
/// Owned entities are backed by an inventory row and know its id
/// (`persententId`); enemies and definition-only equipment live in memory only.
///
/// Ownership runs down the tree: an entity owns its slots and what is in them,
/// its statuses, its context and its boost map. `equippedBy` and the carriers
/// of `equippedStatusInstances` are non-owning back links. The entity's own
/// context and its statuses' contexts hold the entity itself, so a finished
/// entity keeps itself alive until its owner calls `Release` (or `ReleaseTree`)
/// at the end of a combat, a run or a cache. Entities are created by the
/// entity manager and used by one thread at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Context/IStatSource.h"
#include "SharedLib/Actions/IRuleParticipant.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Statuses/StatusContainer.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/EntityResourceDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

class EntityInstance;
using EntityPtr = std::shared_ptr<EntityInstance>;

/// A status that an equipped entity put on another one, with that carrier.
struct EquippedStatus
{
    std::weak_ptr<StatusInstance> status;
    std::weak_ptr<EntityInstance> carrier;
};

class EntityInstance : public NamedResourceInstance<Data::EntityDefinition>,
                       public IStatSource,
                       public Actions::IRuleParticipant,
                       public std::enable_shared_from_this<EntityInstance>
{
public:
    /// Text keys compared by their bytes.
    using StatMap = std::map<std::string, Data::BoostableNumber, std::less<>>;
    using ResourceMap = std::map<std::string, double, std::less<>>;

    /// Level 1, start level 1, no owner; everything else is filled by the entity manager.
    EntityInstance(std::int32_t definitionId, GameDataRef gameDataRef);
    ~EntityInstance() override;

    EntityInstance(const EntityInstance&) = delete;
    EntityInstance& operator=(const EntityInstance&) = delete;

    /// The stat through the boost map, truncated toward zero; 0 when the entity has no such stat.
    std::int64_t GetStat(std::string_view statName) const override;
    bool HasStat(std::string_view statName) const override;
    /// False with 0 when absent, else true with the truncated boosted value.
    bool TryGetStat(std::string_view statName, std::int64_t& value) const;

    /// The stored amount, 0 when none is stored.
    double GetResourceAmount(std::string_view resourceName) const;
    /// Clamps the stored amount to the resource's cap; see the definition for why `amount` is unused.
    void AddResourceAmount(const Data::EntityResourceDefinition& resource, double amount);
    /// Stores the larger of the negated stored amount and 0; see the definition for why `amount` is unused.
    void RemoveResourceAmount(const Data::EntityResourceDefinition& resource, double amount);

    /// The entities of the entity's own slots, slot by slot, one level only; a new list on every call.
    std::vector<EntityPtr> AllEquipment() const;
    /// Appends every entity below this one, pre-order, depth first; the entity itself is not appended.
    void GetChildren(std::vector<EntityPtr>& into) const;
    /// As above, appending only entities whose definition carries `tag`; the walk still visits every entity.
    void GetChildren(std::string_view tag, std::vector<EntityPtr>& into) const;
    /// Whether `other` is this entity or sits anywhere below it.
    bool IsSelfOrDescendant(const EntityInstance& other) const;

    /// Copies each of `keys` from `context` into the own context of every status, in status order.
    void Imprint(const ContextContainer& context, std::span<const std::string_view> keys);
    /// As above with string ids, copying a key only into a status context that already holds it.
    void Imprint(const ContextContainer& context, std::span<const StringId> keys);

    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> ConvertToLoadoutDTO() const;
    std::shared_ptr<Shared::DTO::EntityDTO> ConvertToDTO() const;
    /// A new "Entity" row for this entity, which must have a `persententId`.
    std::shared_ptr<Storage::InventoryInstance> ConvertToInventory() const;
    /// Fills `row` with the entity's level, kind, id, owner and direct equipment, and returns it.
    Storage::InventoryInstance& ConvertToInventory(Storage::InventoryInstance& row) const;

    /// Every entity below this one.
    std::vector<EntityPtr> DebugEntities() const;
    /// The text of each entity of `DebugEntities`, each followed by ",".
    std::string DebugLogEntities() const;
    std::string ToString() const;

    /// The string id of the definition's name; the bound id when the definition is missing from the data.
    std::int32_t DefinitionStringId() const;

    /// The holder, or null when no one holds the entity (or the holder is gone).
    EntityPtr EquippedBy() const { return equippedBy.lock(); }

    /// Breaks every ring the entity is part of: forgets its statuses without running rules, empties its own
    /// context, its build context and its slots, and forgets its holder and the statuses it gave. The entity is
    /// inert afterwards.
    void Release();
    /// Releases every entity below this one, then this one.
    void ReleaseTree();
    /// Releases this entity and the pieces below it that have no inventory row. A piece with a row, and what it
    /// holds, stays the inventory cache's and is only let go of.
    void ReleaseWithoutRows();

    // IRuleParticipant
    std::uint32_t ParticipantTeam() const override { return team; }
    void RaiseStatusEvent(std::string_view eventName, ContextContainer& context,
                          Systems::IGameSystems& gameSystems) override;

    std::int32_t level = 1;
    std::int64_t experience = 0;
    /// The level at which the entity was obtained; level bonuses count from it.
    std::int32_t startLevel = 1;
    std::int64_t playerId = -1;
    /// The id of the entity's inventory row; the misspelling is the name peers use.
    std::optional<std::int64_t> persententId;
    std::int64_t instanceId = 0;
    double health = 0.0;
    /// The combat side bits: 1 for entities restored from rows; set by the combat for its units.
    std::uint32_t team = 0;
    /// The entity in whose slot this one sits. Not owning: the holder owns this entity.
    std::weak_ptr<EntityInstance> equippedBy;
    StatusContainer statusContainer;
    /// "Target" and "Source" hold the entity itself.
    ContextHandle context;
    /// The context a loadout or a transfer record built this tree in, kept by the tree's root: the tree's own
    /// contexts are children of it and read it as their parent for as long as the tree lives.
    ContextHandle buildContext;
    /// Its parent is the holder's map while equipped, none after unequipping.
    std::shared_ptr<BoostMap> boostMap;
    /// One per slot definition, in definition order.
    std::vector<SlotInstance> equipmentSlots;
    ResourceMap resourcesByName;
    /// Statuses this entity put on others while equipped, in the order they were put.
    std::vector<EquippedStatus> equippedStatusInstances;
    StatMap statByName;
};

} // namespace Core
