/*
 * Implements the runtime entity: reading boosted stats, walking the tree of equipped entities,
 * writing it out and taking it apart. The walks go from an entity through its slots to the
 * entities in them, skip empty places and, where they cover the whole tree, recurse. Two outward
 * forms are built from the same slots: a transfer record that nests the whole tree, and an
 * inventory row that lists only the direct equipment by id. Release cuts the shared links between
 * entities, contexts and statuses, so anything needed from the tree must be collected before it
 * runs.
 */
#include "SharedLib/Entities/EntityInstance.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringId.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

constexpr std::string_view ENTITY_KIND = "Entity";
// Only the room reserved at the start; a larger tree makes the list grow.
constexpr std::size_t DEBUG_LIST_CAPACITY = 32;

bool HasTag(const Data::EntityDefinition& definition, std::string_view tag)
{
    return std::find(definition.tags.begin(), definition.tags.end(), tag) != definition.tags.end();
}

std::string OptionalIdText(const std::optional<std::int64_t>& id)
{
    return id.has_value() ? std::to_string(*id) : std::string();
}

} // namespace

// The boost map exists from the start because `GetStat` reads through it without a check.
EntityInstance::EntityInstance(std::int32_t definitionId, GameDataRef gameDataRef)
    : NamedResourceInstance(definitionId, std::move(gameDataRef)), boostMap(std::make_shared<BoostMap>())
{
}

EntityInstance::~EntityInstance() = default;

std::int64_t EntityInstance::GetStat(std::string_view statName) const
{
    const auto found = statByName.find(statName);
    if (found == statByName.end())
    {
        return 0;
    }
    // The conversion drops the fraction, so a boosted 12.9 reads as 12.
    return Math::Saturate<std::int64_t>(boostMap->GetValue(found->second));
}

bool EntityInstance::HasStat(std::string_view statName) const
{
    return statByName.find(statName) != statByName.end();
}

bool EntityInstance::TryGetStat(std::string_view statName, std::int64_t& value) const
{
    // Cleared first, so that a caller who ignores the result reads 0 and not a leftover value.
    value = 0;
    if (!HasStat(statName))
    {
        return false;
    }
    value = GetStat(statName);
    return true;
}

double EntityInstance::GetResourceAmount(std::string_view resourceName) const
{
    const auto found = resourcesByName.find(resourceName);
    return found != resourcesByName.end() ? found->second : 0.0;
}

// With a cap of 20, a stored 30 becomes 20 and a stored 10 stays 10. A missing cap stat reads as
// 0, which brings any positive amount down to 0. The entry is created if the resource had none.
void EntityInstance::AddResourceAmount(const Data::EntityResourceDefinition& resource, double /*amount*/)
{
    // The amount given never enters the sum: the stored amount is only clamped to its cap. The server adds
    // the same way, and the amounts we keep must agree with the ones it sends back.
    const double stored = GetResourceAmount(resource.resourceName);
    const double cap = static_cast<double>(GetStat(resource.maxAmountStat));
    resourcesByName.insert_or_assign(resource.resourceName.str(), std::min(0.0 + stored, cap));
}

void EntityInstance::RemoveResourceAmount(const Data::EntityResourceDefinition& resource, double /*amount*/)
{
    // As with adding, the amount is ignored and a stored amount of 0 or more becomes 0, because the server
    // computes it so.
    const double stored = GetResourceAmount(resource.resourceName);
    // A stored 5 gives the larger of -5 and 0, which is 0; a stored -5 would give 5.
    resourcesByName.insert_or_assign(resource.resourceName.str(), std::max(0.0 - stored, 0.0));
}

std::vector<EntityPtr> EntityInstance::AllEquipment() const
{
    std::vector<EntityPtr> equipment;
    std::size_t room = 0;
    for (const SlotInstance& slot : equipmentSlots)
    {
        // Empty places are counted too, so this is an upper bound that spares the list from
        // growing.
        room += slot.entities.size();
    }
    equipment.reserve(room);
    for (const SlotInstance& slot : equipmentSlots)
    {
        for (const EntityPtr& entity : slot.entities)
        {
            if (entity != nullptr)
            {
                equipment.push_back(entity);
            }
        }
    }
    return equipment;
}

// A sword that holds a rune, followed by a shield, comes out as sword, rune, shield. The recursion
// ends only because the slots form a tree; an entity placed somewhere below itself would make it
// run without end. `into` is appended to and not cleared, which lets the recursive calls share one
// list.
void EntityInstance::GetChildren(std::vector<EntityPtr>& into) const
{
    for (const SlotInstance& slot : equipmentSlots)
    {
        for (const EntityPtr& entity : slot.entities)
        {
            if (entity == nullptr)
            {
                continue;
            }
            into.push_back(entity);
            entity->GetChildren(into);
        }
    }
}

void EntityInstance::GetChildren(std::string_view tag, std::vector<EntityPtr>& into) const
{
    for (const SlotInstance& slot : equipmentSlots)
    {
        for (const EntityPtr& entity : slot.entities)
        {
            if (entity == nullptr)
            {
                continue;
            }
            const Data::DefinitionPtr<Data::EntityDefinition> definition = entity->GetData();
            if (definition != nullptr && HasTag(*definition, tag))
            {
                into.push_back(entity);
            }
            // Outside the tag check on purpose: a piece without the tag may still hold one that
            // has it.
            entity->GetChildren(tag, into);
        }
    }
}

// Compares addresses, not ids, so two objects made from the same inventory row count as different
// entities.
bool EntityInstance::IsSelfOrDescendant(const EntityInstance& other) const
{
    if (&other == this)
    {
        return true;
    }
    for (const SlotInstance& slot : equipmentSlots)
    {
        for (const EntityPtr& entity : slot.entities)
        {
            if (entity != nullptr && entity->IsSelfOrDescendant(other))
            {
                return true;
            }
        }
    }
    return false;
}

// Sets every key on each status context, whether or not the context held it before. The overload
// for string ids differs in this and only refreshes keys that are already there.
void EntityInstance::Imprint(const ContextContainer& source, std::span<const std::string_view> keys)
{
    // Hashed once, not once per status.
    std::vector<StringId> ids(keys.size());
    std::transform(keys.begin(), keys.end(), ids.begin(), [](std::string_view key) { return GetID(key); });
    for (const StatusPtr& status : statusContainer.AllStatuses())
    {
        ContextContainer* statusContext = status->Context();
        if (statusContext == nullptr)
        {
            continue;
        }
        for (const StringId id : ids)
        {
            statusContext->Set(id, source.At(id));
        }
    }
}

void EntityInstance::Imprint(const ContextContainer& source, std::span<const StringId> keys)
{
    for (const StatusPtr& status : statusContainer.AllStatuses())
    {
        ContextContainer* statusContext = status->Context();
        if (statusContext == nullptr)
        {
            continue;
        }
        for (const StringId id : keys)
        {
            // Without this check a status would gain keys it did not have, and its rules could
            // then read them.
            if (statusContext->Contains(id))
            {
                statusContext->Set(id, source.At(id));
            }
        }
    }
}

std::shared_ptr<Shared::DTO::EntityLoadoutDTO> EntityInstance::ConvertToLoadoutDTO() const
{
    auto loadout = std::make_shared<Shared::DTO::EntityLoadoutDTO>();
    loadout->playerId = playerId;
    // Passes on the parent of the entity's map, not the map itself, so the entity's own boosts are
    // not part of the loadout. An entity whose map has no parent hands over null.
    loadout->boostMap = boostMap != nullptr ? boostMap->parent : nullptr;
    loadout->playerEntity = ConvertToDTO();
    return loadout;
}

std::shared_ptr<Shared::DTO::EntityDTO> EntityInstance::ConvertToDTO() const
{
    auto dto = std::make_shared<Shared::DTO::EntityDTO>();
    dto->level = level;
    dto->definitionId = DefinitionStringId();
    // The slots are flattened into one list in slot order, so the record does not tell which slot
    // a piece sat in. Each piece converts its own equipment in turn, which carries the whole tree
    // over.
    for (const EntityPtr& entity : AllEquipment())
    {
        dto->equipped.push_back(entity->ConvertToDTO());
    }
    return dto;
}

std::shared_ptr<Storage::InventoryInstance> EntityInstance::ConvertToInventory() const
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    ConvertToInventory(*row);
    return row;
}

Storage::InventoryInstance& EntityInstance::ConvertToInventory(Storage::InventoryInstance& row) const
{
    // Checked before anything is written, so a failed call leaves the caller's row as it was.
    if (!persententId.has_value())
    {
        throw std::logic_error("Only an entity with an inventory row can be written to one: " + ToString());
    }
    row.level = level;
    row.type = GetID(ENTITY_KIND);
    row.subType = DefinitionStringId();
    row.value = 1;
    row.id = *persententId;
    row.playerId = playerId;

    auto stored = std::make_shared<Storage::EntityStoredData>();
    stored->startLevel = startLevel;
    stored->experience = experience;
    // The holder link is weak, so a holder that is already gone is written like no holder at all.
    if (const EntityPtr holder = EquippedBy(); holder != nullptr)
    {
        stored->equippedBy = holder->persententId;
    }
    for (const SlotInstance& slot : equipmentSlots)
    {
        // A list is made even for an empty slot, so that a list's position in the stored data is
        // the slot's position.
        auto list = std::make_shared<Storage::EquipmentList>();
        for (const EntityPtr& entity : slot.entities)
        {
            if (entity == nullptr)
            {
                continue;
            }
            // A piece with a row of its own is named by that row's id; one that lives only in
            // memory is named by its definition. What a piece holds is not written here.
            if (entity->persententId.has_value())
            {
                list->persistentIds.push_back(*entity->persententId);
            }
            else
            {
                list->equipIds.push_back(entity->DefinitionStringId());
            }
        }
        stored->equipment.push_back(std::move(list));
    }
    row.SetMetaData(stored);
    return row;
}

// The returned pointers share ownership, so the entities stay alive while the list does, even if
// their slots are emptied. `ReleaseTree` relies on this.
std::vector<EntityPtr> EntityInstance::DebugEntities() const
{
    std::vector<EntityPtr> entities;
    entities.reserve(DEBUG_LIST_CAPACITY);
    GetChildren(entities);
    return entities;
}

std::string EntityInstance::DebugLogEntities() const
{
    std::string text;
    for (const EntityPtr& entity : DebugEntities())
    {
        text += entity->ToString();
        text += ',';
    }
    return text;
}

std::string EntityInstance::ToString() const
{
    const EntityPtr holder = EquippedBy();
    const std::string holderId = holder != nullptr ? OptionalIdText(holder->persententId) : std::string();
    // The boost map's text follows the holder's id directly, with no separator. An absent id,
    // holder or definition name shows as empty text.
    return Format("EntityInstance({0}:{1}):health={2}, maxHealth={3}, level={4}, experience={5}, equippedBy={6}{7}",
                  GetDataName().value_or(std::string()), OptionalIdText(persententId), health, GetStat("Health"), level,
                  experience, holderId, boostMap != nullptr ? boostMap->ToString() : std::string());
}

// The steps drop links in both directions: statuses and slots, which this entity owns, and the
// links back to its holder and to the statuses it gave. The pieces in the slots are let go of but
// not released themselves; the two methods below do that where it is wanted.
void EntityInstance::Release()
{
    statusContainer.Clear();
    equippedStatusInstances.clear();
    for (SlotInstance& slot : equipmentSlots)
    {
        // Only the contents go; the slots themselves stay, one per definition as before.
        slot.entities.clear();
    }
    equippedBy.reset();
    if (context)
    {
        // Keep an empty context rather than none, so that a caller still holding the entity reads nothing
        // instead of failing. Emptying it also cuts the links its children hold to it.
        context->Dispose();
    }
    buildContext.Dispose();
}

// The list of descendants is complete before the first release. Walking the slots while releasing
// would lose the lower levels, because releasing a piece empties the slots through which they are
// reached.
void EntityInstance::ReleaseTree()
{
    for (const EntityPtr& child : DebugEntities())
    {
        child->Release();
    }
    Release();
}

// For a sword without a row that holds a rune with one, the sword is released and the rune is
// merely dropped from its slot. The walk does not look below a piece with a row. The children come
// first, as this entity's slots are emptied at the end.
void EntityInstance::ReleaseWithoutRows()
{
    for (const EntityPtr& piece : AllEquipment())
    {
        if (!piece->persententId.has_value())
        {
            piece->ReleaseWithoutRows();
        }
    }
    Release();
}

// Hands the event to this entity's own statuses; the equipment below is not visited here.
void EntityInstance::RaiseStatusEvent(std::string_view eventName, ContextContainer& eventContext,
                                      Systems::IGameSystems& gameSystems)
{
    statusContainer.Event(eventName, eventContext, gameSystems);
}

// Rows and records carry the id computed from the definition's name, so both conversions go
// through this method instead of using the bound id directly.
std::int32_t EntityInstance::DefinitionStringId() const
{
    const std::optional<std::string> name = GetDataName();
    return name.has_value() ? GetID(*name) : DefinitionId();
}

} // namespace Core
