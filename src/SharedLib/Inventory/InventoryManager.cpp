#include "SharedLib/Inventory/InventoryManager.h"

#include <algorithm>
#include <limits>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Data/ItemPolicies.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

constexpr std::string_view ACQUIRE_EVENT = "Acquire";
constexpr std::string_view CONSUME_EVENT = "Consume";
constexpr StringId START_LEVEL_KEY = GetID("StartLevel");

// The sum of every row's value; 64-bit arithmetic that wraps as the server's does.
std::int64_t SumOf(const InventoryRows& rows)
{
    std::int64_t sum = 0;
    for (const InventoryRow& row : rows)
    {
        sum = Math::WrappingAdd(sum, row->value);
    }
    return sum;
}

// The costs of a payment summed per pair, in the order the pairs first appear.
std::vector<Data::Obtainable> SummedPerPair(std::span<const Data::Obtainable> costs)
{
    std::vector<Data::Obtainable> summed;
    summed.reserve(costs.size());
    for (const Data::Obtainable& cost : costs)
    {
        auto same = std::find_if(summed.begin(), summed.end(), [&cost](const Data::Obtainable& entry)
                                 { return entry.type == cost.type && entry.subType == cost.subType; });
        if (same == summed.end())
        {
            summed.emplace_back(cost.type, cost.subType, cost.amount);
        }
        else
        {
            same->amount = Math::WrappingAdd(same->amount, cost.amount);
        }
    }
    return summed;
}

} // namespace

// Queries

InventoryRows* InventoryManager::FindList(std::int32_t type, std::int32_t subType) const
{
    InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind == bag.end())
    {
        return nullptr;
    }
    const auto definition = kind->second.find(subType);
    return definition == kind->second.end() ? nullptr : definition->second.get();
}

Data::Obtainable InventoryManager::GetCurrent(std::int32_t type, std::int32_t subType) const
{
    const InventoryRows* rows = FindList(type, subType);
    return Data::Obtainable(type, subType, rows != nullptr ? SumOf(*rows) : 0);
}

std::vector<Data::Obtainable> InventoryManager::GetAllOfType(std::int32_t type) const
{
    std::vector<Data::Obtainable> result;
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind == bag.end())
    {
        return result;
    }
    result.reserve(kind->second.size());
    for (const auto& [subType, rows] : kind->second)
    {
        result.emplace_back(type, subType, SumOf(*rows));
    }
    return result;
}

std::vector<std::int32_t> InventoryManager::GetAllOwnedTypes() const
{
    std::vector<std::int32_t> kinds;
    for (const auto& entry : Session().Bag())
    {
        kinds.push_back(entry.first);
    }
    return kinds;
}

std::vector<Data::Obtainable> InventoryManager::GetAllObtainables() const
{
    std::vector<Data::Obtainable> result;
    for (const std::int32_t type : GetAllOwnedTypes())
    {
        std::vector<Data::Obtainable> ofType = GetAllOfType(type);
        result.insert(result.end(), ofType.begin(), ofType.end());
    }
    return result;
}

InventoryRows InventoryManager::GetInstances() const
{
    constexpr std::size_t INITIAL_CAPACITY = 128;
    InventoryRows rows;
    rows.reserve(std::max(INITIAL_CAPACITY, Session().InstanceById().size()));
    for (const auto& kind : Session().Bag())
    {
        for (const auto& definition : kind.second)
        {
            rows.insert(rows.end(), definition.second->begin(), definition.second->end());
        }
    }
    return rows;
}

InventoryRows InventoryManager::GetInstances(std::int32_t type) const
{
    InventoryRows rows;
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind == bag.end())
    {
        return rows;
    }
    for (const auto& definition : kind->second)
    {
        rows.insert(rows.end(), definition.second->begin(), definition.second->end());
    }
    return rows;
}

InventoryRowList InventoryManager::GetInstances(std::int32_t type, std::int32_t subType) const
{
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(type);
    if (kind != bag.end())
    {
        const auto definition = kind->second.find(subType);
        if (definition != kind->second.end())
        {
            return definition->second;
        }
    }
    return std::make_shared<InventoryRows>();
}

bool InventoryManager::GetUniqueInstance(std::int32_t type, std::int32_t subType, InventoryRow& row) const
{
    const InventoryRows* rows = FindList(type, subType);
    if (rows == nullptr || rows->empty())
    {
        row = nullptr;
        return false;
    }
    row = rows->front();
    if (rows->size() > 1)
    {
        std::string subTypeName = std::to_string(subType);
        if (const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr)
        {
            if (const auto package = gameData->GetData<Data::DisplayPackageData>(subType, false))
            {
                subTypeName = package->name.str();
            }
        }
        Debug::LogError("Inventory asked for a Unique Instance of type [" + std::to_string(type) + "] and subtype [" +
                        subTypeName + "], but we found more than one, found: " + std::to_string(rows->size()));
    }
    return true;
}

InventoryRow InventoryManager::GetFromInstanceId(std::int64_t id) const
{
    const auto& index = Session().InstanceById();
    const auto found = index.find(id);
    if (found == index.end())
    {
        Debug::LogError(Format("Failed to retrieve Inventory Instance {0}", id));
        return nullptr;
    }
    return found->second;
}

const InventoryBag& InventoryManager::GetMemoryObject() const
{
    return Session().Bag();
}

// Affordability

bool InventoryManager::CanAfford(const Data::Obtainable& obtainable) const
{
    return GetCurrent(obtainable.type, obtainable.subType).amount >= obtainable.amount;
}

bool InventoryManager::CanAfford(const Data::Obtainable& obtainable,
                                 std::optional<Data::Obtainable>& couldNotAfford) const
{
    couldNotAfford.reset();
    const std::int64_t owned = GetCurrent(obtainable.type, obtainable.subType).amount;
    if (owned >= obtainable.amount)
    {
        return true;
    }
    couldNotAfford = Data::Obtainable(obtainable.type, obtainable.subType, obtainable.amount - owned);
    return false;
}

bool InventoryManager::CanAfford(std::span<const Data::Obtainable> costs) const
{
    std::vector<Data::Obtainable> missing;
    return CanAfford(costs, missing);
}

bool InventoryManager::CanAfford(std::span<const Data::Obtainable> costs,
                                 std::vector<Data::Obtainable>& couldNotAfford) const
{
    // Two entries of one pair are paid from the same rows: testing each alone would let a list through that
    // `Remove` then cannot pay, half paid and with saving stopped.
    couldNotAfford.clear();
    for (const Data::Obtainable& cost : SummedPerPair(costs))
    {
        std::optional<Data::Obtainable> missing;
        if (!CanAfford(cost, missing))
        {
            couldNotAfford.push_back(*missing);
        }
    }
    return couldNotAfford.empty();
}

float InventoryManager::GetAffordabiliy(const Data::Obtainable& obtainable) const
{
    const std::int64_t owned = GetCurrent(obtainable.type, obtainable.subType).amount;
    if (owned <= 0)
    {
        return 0.0f;
    }
    return static_cast<float>(owned) / static_cast<float>(obtainable.amount);
}

float InventoryManager::GetAffordabiliy(std::span<const Data::Obtainable> obtainables) const
{
    float lowest = std::numeric_limits<float>::max();
    for (const Data::Obtainable& obtainable : obtainables)
    {
        lowest = std::min(lowest, GetAffordabiliy(obtainable));
    }
    return lowest;
}

// Capacity

InventoryManager::Limits InventoryManager::EffectiveLimits(std::int32_t type, std::int32_t subType) const
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    const Data::InventoryItemPolicy& policy =
        Data::GetItemPolicy(*gameData->GetGlobalTuning(), type, subType, *gameData);
    const std::shared_ptr<BoostMap> boosts = Session().GetBoostMap();
    const auto boosted = [&boosts](const std::optional<Data::BoostableNumber>& number) -> std::int64_t
    {
        if (!number.has_value())
        {
            return 0;
        }
        return Math::Saturate<std::int64_t>(boosts != nullptr ? boosts->GetValue(*number) : number->value);
    };
    return Limits{boosted(policy.valueLimit), boosted(policy.stackLimit)};
}

std::int64_t InventoryManager::CapacityRemaining(std::int32_t type, std::int32_t subType, Limits& limits) const
{
    using Math::WrappingAdd;
    using Math::WrappingMul;
    using Math::WrappingSub;

    limits = EffectiveLimits(type, subType);
    const InventoryRows* rows = FindList(type, subType);
    if (rows == nullptr)
    {
        // The sum, not the product: a pair never owned has room for one more row than its limit says, which is
        // what lets a unique kind with a row limit of 0 be added at all.
        return WrappingAdd(limits.stackLimit, limits.valueLimit);
    }
    std::int64_t capacity = 0;
    for (const InventoryRow& row : *rows)
    {
        capacity = WrappingAdd(capacity, WrappingSub(limits.valueLimit, row->value));
    }
    const auto freeRows = WrappingSub(limits.stackLimit, static_cast<std::int64_t>(rows->size()));
    return WrappingAdd(capacity, WrappingMul(freeRows, limits.valueLimit));
}

std::int64_t InventoryManager::CapacityRemaining(std::int32_t type, std::int32_t subType) const
{
    Limits limits;
    return CapacityRemaining(type, subType, limits);
}

bool InventoryManager::CanAdd(const Data::Obtainable& obtainable) const
{
    return CapacityRemaining(obtainable.type, obtainable.subType) > 0;
}

// Adding

InventoryRow InventoryManager::Add(Data::Obtainable& obtainable, ContextContainer& context)
{
    std::optional<Data::Obtainable> overflow;
    return Add(obtainable, context, overflow);
}

InventoryRow InventoryManager::Add(Data::Obtainable& obtainable, ContextContainer& context,
                                   std::optional<Data::Obtainable>& overflow)
{
    overflow.reset();
    Limits limits;
    const std::int64_t capacity = CapacityRemaining(obtainable.type, obtainable.subType, limits);
    if (capacity == 0)
    {
        overflow = obtainable;
        return nullptr;
    }
    if (limits.valueLimit <= 0)
    {
        // No row could ever hold a unit, so placing the amount would never end.
        Debug::LogError(Format("Refused to add {0}: its value limit is {1}", obtainable.ToString(), limits.valueLimit));
        overflow = obtainable;
        return nullptr;
    }
    if (limits.valueLimit == 1)
    {
        RaiseObjectiveEvent(ACQUIRE_EVENT, 1, context, obtainable.subType);
        return CreateUniqueInstance(obtainable, context);
    }

    RaiseObjectiveEvent(ACQUIRE_EVENT, obtainable.amount, context, obtainable.subType);
    if (const InventoryRows* existing = FindList(obtainable.type, obtainable.subType))
    {
        // A copy: `Update` replaces list entries by their own id, and the walk must see the rows present now.
        const InventoryRows rows = *existing;
        for (const InventoryRow& row : rows)
        {
            const std::int64_t sum = Math::WrappingAdd(row->value, obtainable.amount);
            if (sum <= limits.valueLimit)
            {
                row->value = sum;
                Update(row);
                return row;
            }
            if (row->value < limits.valueLimit)
            {
                obtainable.amount = sum - limits.valueLimit;
                row->value = limits.valueLimit;
                Update(row);
            }
        }
    }

    if (capacity < obtainable.amount)
    {
        overflow = Data::Obtainable(obtainable.type, obtainable.subType, obtainable.amount - capacity);
        obtainable.amount = capacity;
    }

    InventoryRow last;
    std::int64_t remaining = obtainable.amount;
    while (remaining > 0)
    {
        auto row = std::make_shared<Storage::InventoryInstance>();
        row->id = GenerateUniqueID();
        row->playerId = Session().PlayerId();
        row->type = obtainable.type;
        row->subType = obtainable.subType;
        row->level = 1;
        // The test reads the whole amount, not what is left of it: a placement of at least one full row makes
        // every new row full, the last one too (25 under a limit of 10 makes three rows of 10). The server
        // places the same way, and our rows must match its rows.
        const bool lastRow = obtainable.amount < limits.valueLimit;
        row->value = lastRow ? remaining : limits.valueLimit;
        AddInternal(row);
        Storage().QueueAdd(row);
        last = row;
        if (lastRow)
        {
            break;
        }
        remaining -= limits.valueLimit;
    }
    return last;
}

InventoryRows InventoryManager::Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context)
{
    std::vector<Data::Obtainable> overflow;
    return Add(obtainables, context, overflow);
}

InventoryRows InventoryManager::Add(std::vector<Data::Obtainable>& obtainables, ContextContainer& context,
                                    std::vector<Data::Obtainable>& overflow)
{
    overflow.clear();
    InventoryRows rows;
    for (Data::Obtainable& obtainable : obtainables)
    {
        std::optional<Data::Obtainable> itemOverflow;
        if (InventoryRow row = Add(obtainable, context, itemOverflow))
        {
            rows.push_back(std::move(row));
        }
        if (itemOverflow.has_value())
        {
            overflow.push_back(*itemOverflow);
        }
    }
    return rows;
}

void InventoryManager::AddInternal(const InventoryRow& row)
{
    InternalInventorySessionData& session = Session();
    session.InstanceById()[row->id] = row;
    InventoryRowList& list = session.Bag()[row->type][row->subType];
    if (list == nullptr)
    {
        list = std::make_shared<InventoryRows>();
    }
    list->push_back(row);
}

InventoryRow InventoryManager::MakeGenericRow(const Data::Obtainable& obtainable)
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->type = obtainable.type;
    row->subType = obtainable.subType;
    row->playerId = Session().PlayerId();
    row->id = GenerateUniqueID();
    row->value = 1;
    row->level = static_cast<std::int32_t>(obtainable.amount);
    return row;
}

InventoryRow InventoryManager::CreateUniqueInstance(const Data::Obtainable& obtainable, ContextContainer& context)
{
    InventoryRow row;
    if (obtainable.type == Data::Consts::Quest || obtainable.type == Data::Consts::Achievement)
    {
        row = CreateObjectiveRow(obtainable);
    }
    else if (obtainable.type == Data::Consts::Entity)
    {
        row = CreateEntityRow(obtainable, context);
    }
    else if (obtainable.type == Data::Consts::Building)
    {
        row = MakeGenericRow(obtainable);
        GetPersistentBuilding(row, m_gameSystems, context, Session().GetBoostMap(), true);
    }
    else
    {
        row = MakeGenericRow(obtainable);
    }
    if (row == nullptr)
    {
        return nullptr;
    }
    AddInternal(row);
    Storage().QueueAdd(row);
    return row;
}

InventoryRow InventoryManager::CreateObjectiveRow(const Data::Obtainable& obtainable)
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    std::string objectiveName;
    if (obtainable.type == Data::Consts::Quest)
    {
        const auto quest = gameData->GetData<Data::QuestDefinition>(obtainable.subType, true);
        if (quest == nullptr)
        {
            return nullptr;
        }
        objectiveName = quest->objective.str();
    }
    else
    {
        const auto achievement = gameData->GetData<Data::AchievementDefinition>(obtainable.subType, true);
        if (achievement == nullptr)
        {
            return nullptr;
        }
        objectiveName = achievement->objective.str();
    }

    InventoryRow row =
        MakeGenericRow(Data::Obtainable(Data::Consts::Objective, GetID(objectiveName), obtainable.amount));
    row->value = 0;
    auto stored = std::make_shared<Storage::ObjectiveStoredData>();
    stored->managerId = obtainable.type;
    stored->id = obtainable.subType;
    row->SetMetaData(stored);
    if (m_objectiveSystem != nullptr)
    {
        m_objectiveSystem->Track(row);
    }
    return row;
}

InventoryRow InventoryManager::CreateEntityRow(const Data::Obtainable& obtainable, ContextContainer& context)
{
    const auto definition = m_gameDataRef->Ref()->GetData<Data::EntityDefinition>(obtainable.subType, false);
    if (definition == nullptr || m_entityManager == nullptr)
    {
        return nullptr;
    }
    if (std::find(m_acquiringDefinitions.begin(), m_acquiringDefinitions.end(), obtainable.subType) !=
        m_acquiringDefinitions.end())
    {
        // Equipment that comes with itself, directly or further down, would be made for ever.
        Debug::LogError("Refused to make " + definition->name.str() + " as equipment acquired with itself");
        return nullptr;
    }
    m_acquiringDefinitions.push_back(obtainable.subType);
    const struct Acquired
    {
        std::vector<std::int32_t>& stack;
        ~Acquired() { stack.pop_back(); }
    } acquired{m_acquiringDefinitions};
    const auto level = static_cast<std::int32_t>(obtainable.amount);
    std::int32_t startLevel = level;
    if (!context.TryGetValueAs<std::int32_t>(START_LEVEL_KEY, startLevel))
    {
        startLevel = level;
    }

    EntityPtr entity = m_entityManager->CreateEntityInstance(
        obtainable.subType, m_rulesManager->GetDisposableUniqueId(), level, context, startLevel, nullptr);
    entity->persententId = GenerateUniqueID();
    entity->playerId = Session().PlayerId();
    m_entityManager->EquipEntityLevelBonuses(*entity, context, true);

    if (!definition->onAcquireEquipment.empty())
    {
        std::int32_t equipmentLevel = level;
        if (definition->onAcquireLevelModifier.has_value())
        {
            const std::shared_ptr<BoostMap> boosts = Session().GetBoostMap();
            const double modifier = boosts != nullptr ? boosts->GetValue(*definition->onAcquireLevelModifier)
                                                      : definition->onAcquireLevelModifier->value;
            equipmentLevel = std::max(1, level + Math::Saturate<std::int32_t>(modifier));
        }
        context.Set(START_LEVEL_KEY, static_cast<std::int32_t>(obtainable.amount));
        for (const std::string& name : definition->onAcquireEquipment)
        {
            InventoryRow equipmentRow =
                CreateUniqueInstance(Data::Obtainable(Data::Consts::Entity, GetID(name), equipmentLevel), context);
            if (equipmentRow == nullptr)
            {
                continue;
            }
            EntityPtr equipment = GetPersistentEntity(equipmentRow, nullptr, context, entity->boostMap, true);
            if (equipment == nullptr)
            {
                continue;
            }
            m_entityManager->Equip(*entity, equipment);
            Update(equipment->ConvertToInventory());
        }
    }
    InventoryRow row = entity->ConvertToInventory();
    // Only the row lives on; the entity is made anew from it when first asked for. Equipment with rows of its
    // own belongs to the cache.
    entity->ReleaseWithoutRows();
    return row;
}

void InventoryManager::RaiseObjectiveEvent(std::string_view eventName, std::int64_t progress, ContextContainer& context,
                                           std::int32_t subType)
{
    if (m_objectiveSystem != nullptr)
    {
        m_objectiveSystem->Event(eventName, progress, &context, subType);
    }
}

// Paying and removing

bool InventoryManager::Pay(std::span<const Data::Obtainable> costs, ContextContainer& context)
{
    if (!CanAfford(costs))
    {
        return false;
    }
    const InventoryContext saveScope = GetContext();
    for (const Data::Obtainable& cost : costs)
    {
        // A cost boosted down to nothing is paid by paying nothing; taking 0 of a thing never owned would be
        // an impossible removal.
        if (cost.amount != 0 && !Remove(cost, context))
        {
            return false;
        }
    }
    return true;
}

bool InventoryManager::Remove(const Data::Obtainable& obtainable, ContextContainer& context)
{
    if (GetCurrent(obtainable.type, obtainable.subType).amount < obtainable.amount)
    {
        ErrorDetected();
        Debug::LogError("Tried to remove more of a thing than a player had");
        return false;
    }
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(obtainable.type);
    if (kind == bag.end())
    {
        ErrorDetected();
        Debug::LogError("Tried to remove something that didn't even have its Type in the Inventory Bag! Type: " +
                        std::to_string(obtainable.type));
        return false;
    }
    const auto definition = kind->second.find(obtainable.subType);
    if (definition == kind->second.end())
    {
        ErrorDetected();
        Debug::LogError("Tried to remove something that didn't have its SubType in the Inventory Bag! SubType: " +
                        std::to_string(obtainable.subType));
        return false;
    }

    // Walk a copy: whole rows leave the bag's list as they are paid, and the walk goes on with the next one.
    const InventoryRows rows = *definition->second;
    std::int64_t rest = obtainable.amount;
    for (const InventoryRow& row : rows)
    {
        if (row->value < rest)
        {
            Remove(row, context);
            rest -= row->value;
            continue;
        }
        row->value -= rest;
        if (row->value <= 0)
        {
            // The row's "Consume" then carries its value, now 0, rather than the amount taken: the server
            // raises the same, and objectives count what it counts.
            Remove(row, context);
        }
        else
        {
            RaiseObjectiveEvent(CONSUME_EVENT, rest, context, obtainable.subType);
            Update(row);
        }
        break;
    }
    return true;
}

bool InventoryManager::Remove(std::span<const Data::Obtainable> obtainables, ContextContainer& context)
{
    for (const Data::Obtainable& obtainable : obtainables)
    {
        if (!Remove(obtainable, context))
        {
            return false;
        }
    }
    return true;
}

bool InventoryManager::Remove(const InventoryRow& row, ContextContainer& context)
{
    Session().RemoveInventoryItem(row->id);
    Storage().QueueDelete(row);
    RaiseObjectiveEvent(CONSUME_EVENT, row->value, context, row->subType);
    return true;
}

// Changing rows

void InventoryManager::Update(const InventoryRow& row)
{
    Session().InstanceById()[row->id] = row;
    if (InventoryRows* rows = FindList(row->type, row->subType))
    {
        const auto same = std::find_if(rows->begin(), rows->end(),
                                       [&row](const InventoryRow& entry) { return entry->id == row->id; });
        if (same != rows->end())
        {
            *same = row;
        }
    }
    Storage().QueueUpdate(row);
}

void InventoryManager::ChangeType(const InventoryRow& row, std::int32_t newType)
{
    ChangeType(row, newType, row->subType);
}

void InventoryManager::ChangeType(const InventoryRow& row, std::int32_t newType, std::int32_t newSubType)
{
    InternalInventorySessionData& session = Session();
    session.InstanceById()[row->id] = row;
    InventoryBag& bag = session.Bag();
    const auto kind = bag.find(row->type);
    if (kind == bag.end())
    {
        Debug::LogError(Format("Tried to ChangeType of id [{0}], old type [{1}], new type [{2}], but the old type "
                               "wasn't registered?!",
                               row->id, row->type, newType));
        return;
    }
    const auto definition = kind->second.find(row->subType);
    if (definition == kind->second.end())
    {
        Debug::LogError(Format("Tried to ChangeType of id [{0}], old type [{1}], new type [{2}], but the subType "
                               "[{3}] wasn't registered?!",
                               row->id, row->type, newType, row->subType));
        return;
    }
    InventoryRows& oldList = *definition->second;
    const auto position = std::find(oldList.begin(), oldList.end(), row);
    if (position != oldList.end())
    {
        oldList.erase(position);
    }
    row->type = newType;
    row->subType = newSubType;
    AddInternal(row);
    Storage().QueueUpdate(row);
}

void InventoryManager::ReconcileAdd(const InventoryRow& row)
{
    AddInternal(row);
    Storage().QueueAdd(row);
}

void InventoryManager::ReconcileRemove(const InventoryRow& row)
{
    Session().RemoveInventoryItem(row->id);
    Storage().QueueDelete(row);
}

// Ids

std::int64_t InventoryManager::GenerateUniqueID()
{
    InternalInventorySessionData& session = Session();
    const auto player = static_cast<std::uint64_t>(session.PlayerId());
    const auto number = static_cast<std::uint64_t>(session.LastUniqueId());
    {
        const InventoryContext saveScope = GetContext();
        session.IncrementCountItem();
        if (InventoryRow counter = session.CountItem())
        {
            Storage().QueueUpdate(counter);
        }
    }
    return static_cast<std::int64_t>(number | (player << 32));
}

InventoryContext InventoryManager::GetContext()
{
    return InventoryContext(*this, Session(), Storage());
}

} // namespace Core
