/*
 * Creates entities in two ways, from a definition id or from a stored inventory row, and provides
 * operations that walk an entity together with its equipment. A row restore first runs the
 * definition path, then puts the stored values and equipment on top, and a piece with a row of its
 * own is fetched through the inventory manager. The table helpers find level entries whose
 * returned pointers keep the owning definition alive. The other services are optional pointers:
 * some paths do without them, while the rules system and the system registry throw when they are
 * needed and absent. A thread-local list of rows in progress links nested restores, so a row must
 * be on it before its equipment is read.
 */
#include "SharedLib/Entities/EntityManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Choices/IPlayerChoiceLibrary.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;

constexpr std::string_view HEALTH = "Health";
constexpr std::string_view LEVEL_STAT = "Level";
constexpr std::string_view CLEAR_STATUSES = "ClearStatuses";
// Both places that fill health from the Health stat round to this many decimals, so a fresh entity
// and a recovered one agree; 12.34567 becomes 12.3457.
constexpr int HEALTH_DIGITS = 4;

// The rows being restored on this thread, outermost first. A row that lists itself, or a ring of rows that list
// each other, as equipment would otherwise restore without end.
thread_local std::vector<std::int64_t> t_restoringRows;

// Keeps a row on the list for exactly the lifetime of the object. The destructor removes the last
// entry without looking at it, so scopes must end in the reverse order of their creation; as local
// variables they do, even when a restore throws.
class RestoringScope
{
public:
    explicit RestoringScope(std::int64_t rowId) { t_restoringRows.push_back(rowId); }
    ~RestoringScope() { t_restoringRows.pop_back(); }
    // A copy would remove an entry in its destructor that it had never added.
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

    static bool IsRestoring(std::int64_t rowId)
    {
        return std::find(t_restoringRows.begin(), t_restoringRows.end(), rowId) != t_restoringRows.end();
    }
};

bool HasTag(const Data::EntityDefinition& definition, std::string_view tag)
{
    return std::find(definition.tags.begin(), definition.tags.end(), tag) != definition.tags.end();
}

// Makes the entity both Target and Source of the context. The entity must already be owned by a
// shared_ptr, or shared_from_this throws, so this can't be called from its constructor.
void SetSelf(EntityInstance& entity, ContextContainer& context)
{
    const EntityPtr self = entity.shared_from_this();
    context.Set(Keys::Target, self);
    context.Set(Keys::Source, self);
}

} // namespace

// Every service is injected as optional, so a missing one leaves a null pointer and does not stop
// the registration. The methods that use a service check for null themselves or go through Rules()
// and GameSystems().
void EntityManager::Describe(Systems::SystemDescription& description)
{
    description.InjectOptional(&EntityManager::m_gameSystems);
    description.InjectOptional(&EntityManager::m_conditionLibrary);
    description.InjectOptional(&EntityManager::m_rulesSystem);
    description.InjectOptional(&EntityManager::m_inventoryManager);
    description.InjectOptional(&EntityManager::m_objectiveSystem);
    description.InjectOptional(&EntityManager::m_choiceLibrary);
    description.Start("StartSystem", &EntityManager::StartSystem);
    description.Stop("StopSystem", &EntityManager::StopSystem);
    description.PostInjection(&EntityManager::OnPostInjection);
}

// The service pointers and the game data reference are still null when this returns; they are
// filled by injection and then by OnPostInjection. Only the two data records exist from the start.
EntityManager::EntityManager(IDataCenter& dataCenter)
    : m_internalSessionData(
          dataCenter.CreateData<IEntityManagerSessionData>(std::make_shared<InternalEntityManagerSessionData>())),
      m_internalStorageData(
          dataCenter.CreateData<IEntityManagerStorageData>(std::make_shared<InternalEntityManagerStorageData>()))
{
}

// The data records are made privately here, with no data center to publish them in. A service left
// null behaves like one that was not injected.
EntityManager::EntityManager(Services services)
    : m_gameSystems(services.gameSystems), m_conditionLibrary(services.conditionLibrary),
      m_rulesSystem(services.rulesSystem), m_inventoryManager(services.inventoryManager),
      m_objectiveSystem(services.objectiveSystem), m_choiceLibrary(services.choiceLibrary),
      m_gameDataRef(std::move(services.gameDataRef)),
      m_internalSessionData(std::make_shared<DataRef<InternalEntityManagerSessionData>>(
          std::make_shared<InternalEntityManagerSessionData>())),
      m_internalStorageData(std::make_shared<DataRef<InternalEntityManagerStorageData>>(
          std::make_shared<InternalEntityManagerStorageData>()))
{
}

EntityManager::~EntityManager() = default;

void EntityManager::OnPostInjection()
{
    // A reference that is already set is kept; without a registry it stays null, and the look-ups
    // that need game data then return nothing.
    if (m_gameDataRef == nullptr && m_gameSystems != nullptr)
    {
        m_gameDataRef = SharedGameDataReference(*m_gameSystems);
    }
}

std::shared_ptr<Dependency::JobExecutionState> EntityManager::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

void EntityManager::StopSystem(ResetSettings)
{
    // Both records have an empty Reset, so stopping changes no entity that callers still hold.
    m_internalSessionData->Ref()->Reset();
    m_internalStorageData->Ref()->Reset();
}

std::shared_ptr<IEntityManagerSessionData> EntityManager::SessionData() const
{
    return m_internalSessionData->Ref();
}

std::shared_ptr<IEntityManagerStorageData> EntityManager::StorageData() const
{
    return m_internalStorageData->Ref();
}

IRulesSystem& EntityManager::Rules() const
{
    if (m_rulesSystem == nullptr)
    {
        throw std::logic_error("The entity manager needs the rules system, and none is registered");
    }
    return *m_rulesSystem;
}

Systems::IGameSystems& EntityManager::GameSystems() const
{
    if (m_gameSystems == nullptr)
    {
        throw std::logic_error("The entity manager needs the system registry for status events");
    }
    return *m_gameSystems;
}

// Null means that there is no session map, either because there is no inventory manager or because
// it has no session data. Callers pass that null on as it is.
std::shared_ptr<BoostMap> EntityManager::SessionBoostMap() const
{
    if (m_inventoryManager == nullptr)
    {
        return nullptr;
    }
    const std::shared_ptr<IInventoryManagerSessionData> session = m_inventoryManager->SessionData();
    return session != nullptr ? session->GetBoostMap() : nullptr;
}

// The order of the steps matters: slots, the Level stat, table stats, default stats, status
// bonuses, then health. Stats are stored with insert_or_assign, so where two steps write the same
// name the later one wins, and a default stat replaces the table's value.
EntityPtr EntityManager::CreateEntityInstance(std::int32_t definitionId, std::int64_t instanceId, std::int32_t level,
                                              ContextContainer& context, std::int32_t startLevel,
                                              std::shared_ptr<BoostMap> incomingMap)
{
    auto entity = std::make_shared<EntityInstance>(definitionId, m_gameDataRef);
    entity->level = level;
    entity->instanceId = instanceId;
    entity->startLevel = startLevel;
    // Each entity gets a map object of its own, built from the incoming map or, failing that, from
    // the session's. Its slots share this same object.
    entity->boostMap = std::make_shared<BoostMap>(incomingMap != nullptr ? std::move(incomingMap) : SessionBoostMap());
    // A container of its own rather than one of the rules' pool: an entity outlives the rule steps the pool is
    // stocked for, and a party kept for a whole session would otherwise hold pooled containers until every
    // step's child came up short.
    entity->context = ContextHandle(std::make_unique<ContextContainer>());
    // The copy must come before SetSelf, or the caller's Target and Source would replace the
    // entity's own.
    context.CopyTo(*entity->context);
    SetSelf(*entity, *entity->context);

    const Data::DefinitionPtr<Data::EntityDefinition> definition = entity->GetData();
    // An unknown definition still gives a non-null entity, with its level, ids and context but no
    // slots, stats or health. Callers that need a real definition must check for it beforehand, as
    // RestoreEquipment does.
    if (definition == nullptr)
    {
        return entity;
    }
    if (definition->slotData != nullptr)
    {
        entity->equipmentSlots.reserve(definition->slotData->slots.size());
        for (const Data::SlotData& slot : definition->slotData->slots)
        {
            // The slot's record lives inside the definition, which the alias keeps alive.
            entity->equipmentSlots.emplace_back(std::shared_ptr<const Data::SlotData>(definition->slotData, &slot),
                                                entity->boostMap);
        }
    }
    if (definition->levelModifier.has_value())
    {
        // The stat is the modifier's value under the entity's boosts plus the level: a modifier
        // worth 2 at level 5 stores 7. The modifier's boost ids are carried over to the sum.
        const Data::BoostableNumber& modifier = *definition->levelModifier;
        entity->statByName.insert_or_assign(
            std::string(LEVEL_STAT),
            Data::BoostableNumber(entity->boostMap->GetValue(modifier) + level, modifier.GetBoostIds()));
    }

    std::int32_t statsLevel = level;
    if (!definition->levelDataName.empty())
    {
        if (const auto table = GetLevelLookup(*entity); table != nullptr)
        {
            // Levels beyond the table use its entry count instead: level 12 with 10 entries reads
            // the stats of level 10. entity->level itself stays 12.
            statsLevel = std::min(statsLevel, static_cast<std::int32_t>(table->Count()));
            ApplyLevelStats(*entity, statsLevel);
        }
    }
    if (definition->defaultStats.has_value())
    {
        definition->defaultStats->ForEach([&](std::string_view name, const Data::BoostableNumber& number)
                                          { entity->statByName.insert_or_assign(std::string(name), number); });
    }
    // The distance uses the capped level: with the 10 above and a start level of 1, bonuses up to
    // 9 apply. Without a level table the level is not capped.
    ApplyStatusLevelBonuses(*entity, Math::WrappingSub(statsLevel, startLevel), context);
    // Health is read last because it depends on the Health stat that the steps above may have
    // stored.
    entity->health = Math::RoundHalfEvenDigits(static_cast<double>(entity->GetStat(HEALTH)), HEALTH_DIGITS);
    return entity;
}

EntityPtr EntityManager::CreateEntityInstance(const Storage::InventoryInstance& inventoryEntity,
                                              ContextContainer& context, std::shared_ptr<BoostMap> incomingMap)
{
    // Must stay alive until the function returns, since the equipment is restored inside it and
    // checks the list for this row.
    const RestoringScope restoring(inventoryEntity.id);
    // incomingMap is copied, not moved, because RestoreEquipment needs it again below. Status
    // bonuses are counted from start level 1 in this call; the stored start level is written
    // afterwards and does not run them again.
    EntityPtr entity = CreateEntityInstance(inventoryEntity.subType, inventoryEntity.id, inventoryEntity.level, context,
                                            1, incomingMap);
    // The row id passed in above is replaced by a disposable id, and persententId keeps the link
    // to the row. This is also why a restore needs the rules system and throws without it.
    entity->instanceId = Rules().GetDisposableUniqueId();
    entity->persententId = inventoryEntity.id;
    entity->team = 1;
    entity->playerId = inventoryEntity.playerId;

    const std::shared_ptr<Storage::EntityStoredData> stored = inventoryEntity.GetMetaData<Storage::EntityStoredData>();
    if (stored == nullptr)
    {
        // Every Entity row is written with its stored data; one without it is damaged. The entity is still the
        // player's, so it is kept at its row's level, with nothing equipped, rather than dropped.
        Debug::LogError(
            Format("The Entity row {0} carries no stored data; it is restored without equipment", inventoryEntity.id),
            inventoryEntity);
        return entity;
    }
    entity->startLevel = stored->startLevel;
    entity->experience = stored->experience;
    RestoreEquipment(*entity, *stored, context, incomingMap);
    return entity;
}

void EntityManager::RestoreEquipment(EntityInstance& entity, const Storage::EntityStoredData& stored,
                                     ContextContainer& context, const std::shared_ptr<BoostMap>& incomingMap)
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    // Lists and slots are matched by index, and whatever has no partner is ignored: four stored
    // lists against three slots restore the first three.
    const std::size_t slotCount = std::min(stored.equipment.size(), entity.equipmentSlots.size());
    for (std::size_t i = 0; i < slotCount; ++i)
    {
        if (stored.equipment[i] == nullptr)
        {
            continue;
        }
        const Storage::EquipmentList& list = *stored.equipment[i];
        for (const std::int64_t wideId : list.equipIds)
        {
            // Definition ids are 32-bit; the stored list widens them.
            const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wideId)));
            // Checked before creation because CreateEntityInstance returns a bare entity, not
            // null, for an unknown definition.
            if (gameData == nullptr || gameData->GetData<Data::EntityDefinition>(id, false) == nullptr)
            {
                Debug::LogError("Couldn't find entity definition for id: " + std::to_string(id));
                continue;
            }
            // These pieces have no row, so the definition id also serves as the instance id, and
            // they are made at level 1.
            const EntityPtr child = CreateEntityInstance(id, id, 1, context, 1, incomingMap);
            if (!Equip(entity, child, entity.equipmentSlots[i]))
            {
                Debug::LogError("Failed to equip, please investigate");
                // Nobody else can reach a piece made only for this slot; it would keep itself alive.
                child->Release();
            }
        }
        for (const std::int64_t rowId : list.persistentIds)
        {
            // Finds the row itself and every row above it. If row 7 lists row 9 and row 9 lists
            // row 7, the list holds 7 and 9 while 9 is restored, so 7 is left out there. A row
            // whose restore has finished is no longer on the list.
            if (RestoringScope::IsRestoring(rowId))
            {
                Debug::LogError(Format("The Entity row {0} lists row {1} as its equipment, which holds it already; "
                                       "the piece is left out",
                                       entity.persententId.value_or(-1), rowId));
                continue;
            }
            const InventoryRow row =
                m_inventoryManager != nullptr ? m_inventoryManager->GetFromInstanceId(rowId) : nullptr;
            // This also covers a missing inventory manager, which makes the dereference below
            // valid.
            if (row == nullptr)
            {
                continue;
            }
            const EntityPtr child =
                m_inventoryManager->GetPersistentEntity(row, m_gameSystems, context, incomingMap, true);
            if (child == nullptr)
            {
                continue;
            }
            // Unlike the pieces made from definition ids, a refused child is not released here,
            // because it came from the inventory manager and may be in use elsewhere.
            if (!Equip(entity, child, entity.equipmentSlots[i]))
            {
                Debug::LogError("Failed to equip something that was already equipped in inventory, please investigate");
            }
            // The link back is written whether or not Equip succeeded, but not when the holder is
            // part of the child's own tree, where it would close a ring. It is weak, so a piece
            // does not keep its holder alive.
            if (!child->IsSelfOrDescendant(entity))
            {
                child->equippedBy = entity.weak_from_this();
            }
        }
    }
}

void EntityManager::ApplyLevelStats(EntityInstance& instance, std::int32_t level)
{
    const auto table = GetLevelLookup(instance);
    if (table == nullptr)
    {
        return;
    }
    const auto store = [&](const Data::EntityProgression& progression)
    {
        // An entry without stats still counts as found: nothing is stored and no lower level is
        // tried.
        if (progression.stats.has_value())
        {
            progression.stats->ForEach([&](std::string_view name, const Data::BoostableNumber& number)
                                       { instance.statByName.insert_or_assign(std::string(name), number); });
        }
    };
    if (const Data::EntityProgression* progression = table->Find(level); progression != nullptr)
    {
        store(*progression);
        return;
    }
    Debug::LogError(Format("[{0} tried to spawn at level {1} but had no level data for that level?",
                           instance.GetDataName().value_or(std::string()), level),
                    *table);
    // With entries for 1 to 5 and a request for 7, this tries 6 and then stores 5. If nothing is
    // found down to level 1, the stats stay as they were.
    for (std::int32_t lower = level - 1; lower >= 1; --lower)
    {
        if (const Data::EntityProgression* progression = table->Find(lower); progression != nullptr)
        {
            store(*progression);
            return;
        }
    }
}

void EntityManager::ApplyStatusLevelBonuses(EntityInstance& instance, std::int32_t relativeLevel,
                                            ContextContainer& context)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = instance.GetData();
    if (definition == nullptr || definition->levelBonuses.empty())
    {
        return;
    }
    // A child context lets Target and Source point at this entity without changing the caller's
    // context.
    const ContextHandle child = context.CreateChild();
    SetSelf(instance, *child);
    // Bonuses are visited from last to first. With entries at 2, 4 and 6 and a relative level of
    // 5, the status of 4 is added before that of 2, and 6 is skipped. GameSystems() is reached
    // only when a status applies, so an entity without one needs no registry.
    for (auto bonus = definition->levelBonuses.rbegin(); bonus != definition->levelBonuses.rend(); ++bonus)
    {
        if (relativeLevel >= bonus->relativeLevel && bonus->status != nullptr)
        {
            instance.statusContainer.AddStatus(*bonus->status, *child, GameSystems());
        }
    }
}

std::shared_ptr<const Data::NumberedDictionary<Data::EntityProgression>>
EntityManager::GetLevelLookup(const EntityInstance& instance)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = instance.GetData();
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (definition == nullptr || gameData == nullptr || definition->levelDataName.empty())
    {
        return nullptr;
    }
    const Data::DefinitionPtr<Data::EntityLevelDefinition> table =
        gameData->GetData<Data::EntityLevelDefinition>(definition->levelDataName.str(), true);
    if (table == nullptr || !table->levels.has_value())
    {
        return nullptr;
    }
    // The pointer refers to the levels inside the definition but shares ownership of the whole
    // definition, so the table can't disappear while a caller holds it.
    return {table, &*table->levels};
}

bool EntityManager::GetLevelLookup(const EntityInstance& instance, std::int32_t level,
                                   std::shared_ptr<const Data::EntityProgression>& progression)
{
    // Cleared first, so that a false result never leaves an entry from an earlier call in the
    // caller's variable.
    progression = nullptr;
    const auto table = GetLevelLookup(instance);
    if (table == nullptr)
    {
        return false;
    }
    const Data::EntityProgression* found = table->Find(level);
    if (found == nullptr)
    {
        return false;
    }
    // Shares ownership through the table pointer, so the entry stays valid after the local table
    // is gone.
    progression = std::shared_ptr<const Data::EntityProgression>(table, found);
    return true;
}

// For callers that expect the level to exist, since a gap in the table is logged as an error.
// Probing for a level that may be absent belongs in the overload with the output parameter.
std::shared_ptr<const Data::EntityProgression> EntityManager::GetLevelLookup(const EntityInstance& instance,
                                                                             std::int32_t level)
{
    const auto table = GetLevelLookup(instance);
    if (table == nullptr)
    {
        return nullptr;
    }
    const Data::EntityProgression* found = table->Find(level);
    if (found == nullptr)
    {
        Debug::LogError(Format("Could not find level {0}", level), *table);
        return nullptr;
    }
    return {table, found};
}

void EntityManager::FullyRecover(EntityInstance& instance, std::string_view eventName)
{
    // The stat is read before the event is played, so a status change caused by the event does not
    // alter the health set here.
    instance.health = Math::RoundHalfEvenDigits(static_cast<double>(instance.GetStat(HEALTH)), HEALTH_DIGITS);
    // Cleared before the event, which runs with this same context and so already sees the entity
    // as not dead.
    instance.context->Set(Keys::Dead, false);
    instance.statusContainer.Event(eventName, *instance.context, GameSystems());
    for (const EntityPtr& equipment : instance.AllEquipment())
    {
        // Only the root receives the caller's event. Equipment at every depth gets the clearing
        // event instead, because the recursion passes that name down.
        FullyRecover(*equipment, CLEAR_STATUSES);
    }
}

void EntityManager::PlayEventOnAll(EntityInstance& instance, std::string_view eventName, ContextContainer& context)
{
    const ContextHandle child = context.CreateChild();
    child->Set(Keys::Target, instance.shared_from_this());
    instance.statusContainer.Event(eventName, *child, GameSystems());
    for (const EntityPtr& equipment : instance.AllEquipment())
    {
        // Each piece gets a child of its holder's context, so values set by the caller stay
        // reachable while Target changes at each step. The holder's event is played before those
        // of its equipment.
        PlayEventOnAll(*equipment, eventName, *child);
    }
}

void EntityManager::RunRulesOnAll(EntityInstance& instance, const Data::DefinitionList<Data::RuleDefinition>& rules,
                                  ContextContainer& context)
{
    // The handle is held while the equipment is walked, so a tree three levels deep has three
    // pooled contexts in use at once.
    const ContextHandle pooled = Rules().RequestPooledContext(context);
    pooled->Set(Keys::Target, instance.shared_from_this());
    Rules().Run(rules, *pooled);
    for (const EntityPtr& equipment : instance.AllEquipment())
    {
        RunRulesOnAll(*equipment, rules, *pooled);
    }
}

std::int32_t EntityManager::GetAverageLevel(const EntityInstance& instance, std::string_view tag)
{
    std::int32_t total = 0;
    std::int32_t weight = 0;
    GetAverageLevel(instance, tag, total, weight);
    // Guards the division, and also turns a negative total into 0.
    if (total <= 0 || weight == 0)
    {
        return 0;
    }
    // Integer division drops the fraction: level 10 with size 2 and level 5 with size 1 give 25 /
    // 3, which is 8.
    return total / weight;
}

// Adds to the counters without resetting them, so the first caller must start both at zero. An
// entity without the tag or a size adds nothing itself, but its equipment is still visited.
void EntityManager::GetAverageLevel(const EntityInstance& instance, std::string_view tag, std::int32_t& total,
                                    std::int32_t& weight)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = instance.GetData();
    if (definition != nullptr && HasTag(*definition, tag) && definition->sizeInSlot.has_value())
    {
        // The size counts as authored: boosts to it do not weigh in.
        const std::int32_t size = Math::Saturate<std::int32_t>(definition->sizeInSlot->value);
        // Large values wrap around instead of causing undefined signed overflow.
        total = Math::WrappingAdd(total, Math::WrappingMul(instance.level, size));
        weight = Math::WrappingAdd(weight, size);
    }
    for (const EntityPtr& equipment : instance.AllEquipment())
    {
        GetAverageLevel(*equipment, tag, total, weight);
    }
}

void EntityManager::UpdateInventoryInstance(const EntityInstance& entityInstance,
                                            Storage::InventoryInstance& inventoryInstance)
{
    entityInstance.ConvertToInventory(inventoryInstance);
}

void EntityManager::UpdateFromInventoryInstance(EntityInstance& entityInstance,
                                                const Storage::InventoryInstance& inventoryInstance)
{
    // Only the fields are refreshed. Stats, status bonuses and health are not recomputed for the
    // new level.
    entityInstance.level = inventoryInstance.level;
    entityInstance.persententId = inventoryInstance.id;
    entityInstance.playerId = inventoryInstance.playerId;
    const std::shared_ptr<Storage::EntityStoredData> stored =
        inventoryInstance.GetMetaData<Storage::EntityStoredData>();
    // Without stored data the start level, experience and holder keep their present values.
    if (stored == nullptr)
    {
        return;
    }
    entityInstance.startLevel = stored->startLevel;
    entityInstance.experience = stored->experience;
    // Reset before the checks below, so a row that names no holder, or one that can't be found,
    // leaves the entity without one.
    entityInstance.equippedBy.reset();
    if (!stored->equippedBy.has_value() || m_inventoryManager == nullptr)
    {
        return;
    }
    const InventoryRow holderRow = m_inventoryManager->GetFromInstanceId(*stored->equippedBy);
    if (holderRow == nullptr)
    {
        return;
    }
    ContextContainer empty;
    const EntityPtr holder =
        m_inventoryManager->GetPersistentEntity(holderRow, m_gameSystems, empty, SessionBoostMap(), true);
    // A holder from the entity's own tree is refused, as following equippedBy upwards would then
    // never end.
    if (holder != nullptr && !entityInstance.IsSelfOrDescendant(*holder))
    {
        entityInstance.equippedBy = holder;
    }
}

} // namespace Core
