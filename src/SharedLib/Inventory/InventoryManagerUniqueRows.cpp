// The rows of things owned one by one: objectives, entities with the equipment they come with, buildings.

#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/InventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

// Builds the single row behind each unique thing and files it. `CreateUniqueInstance` picks a
// builder by type, then adds the finished row to the session and queues it for storage; a builder
// that returns null leaves its own row unfiled. `CreateEntityRow` calls back into
// `CreateUniqueInstance` for the equipment an entity comes with, so equipment rows are filed
// before their owner's. This key carries the owner's level down to those nested calls through the
// shared context.
constexpr StringId START_LEVEL_KEY = GetID("StartLevel");

} // namespace

InventoryRow InventoryManager::CreateUniqueInstance(const Data::Obtainable& obtainable, ContextContainer& context)
{
    InventoryRow row;
    if (obtainable.type == Data::Consts::Quest || obtainable.type == Data::Consts::Achievement)
    {
        // The row that comes back has the type `Objective`, so it is filed under the objective and
        // not under the quest or achievement.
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
    // Files by the row's own id, type and subtype, so the builder must have set them by now.
    AddInternal(row);
    Storage().QueueAdd(row);
    return row;
}

InventoryRow InventoryManager::CreateObjectiveRow(const Data::Obtainable& obtainable)
{
    // The definition is looked up before any row is made, so an unknown quest or achievement uses
    // up no id.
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
    // `MakeGenericRow` sets the value to 1, but an objective has to start from 0.
    row->value = 0;
    auto stored = std::make_shared<Storage::ObjectiveStoredData>();
    // Records which quest or achievement the row serves, since its own type and subtype name only
    // the objective.
    stored->managerId = obtainable.type;
    stored->id = obtainable.subType;
    row->SetMetaData(stored);
    if (m_objectiveSystem != nullptr)
    {
        // Comes after the stamp, so the objective system receives a row that already names its
        // owner.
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
    // Holds the definitions being made at this moment, outermost first. If A brings B and B brings
    // A, the inner A is found here and refused, while the outer A and B are still made. Two equal
    // pieces side by side are allowed, as the first is popped before the second starts.
    if (std::find(m_acquiringDefinitions.begin(), m_acquiringDefinitions.end(), obtainable.subType) !=
        m_acquiringDefinitions.end())
    {
        // Equipment that comes with itself, directly or further down, would be made for ever.
        Debug::LogError("Refused to make " + definition->name.str() + " as equipment acquired with itself");
        return nullptr;
    }
    m_acquiringDefinitions.push_back(obtainable.subType);
    // Pops the entry on every way out, exceptions included. Nested calls have popped theirs by
    // then, so the last entry is this call's own.
    const struct Acquired
    {
        std::vector<std::int32_t>& stack;
        ~Acquired() { stack.pop_back(); }
    } acquired{m_acquiringDefinitions};
    const auto level = static_cast<std::int32_t>(obtainable.amount);
    std::int32_t startLevel = level;
    if (!context.TryGetValueAs<std::int32_t>(START_LEVEL_KEY, startLevel))
    {
        // Set again so that the fallback holds whatever a failed lookup leaves in the variable.
        startLevel = level;
    }

    EntityPtr entity = m_entityManager->CreateEntityInstance(
        obtainable.subType, m_rulesManager->GetDisposableUniqueId(), level, context, startLevel, nullptr);
    // The instance was created under a disposable id; the lasting id and the owner must be in
    // place before `ConvertToInventory` makes the row.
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
            // The modifier is an offset, not a factor: level 5 with 2 gives 7, and with -8 gives
            // 1, the lowest level allowed.
            equipmentLevel = std::max(1, level + Math::Saturate<std::int32_t>(modifier));
        }
        // Each piece made below looks this key up for its start level, which is thus the owner's
        // level and not `equipmentLevel`.
        context.Set(START_LEVEL_KEY, static_cast<std::int32_t>(obtainable.amount));
        for (const std::string& name : definition->onAcquireEquipment)
        {
            InventoryRow equipmentRow =
                CreateUniqueInstance(Data::Obtainable(Data::Consts::Entity, GetID(name), equipmentLevel), context);
            // A piece that cannot be made is skipped; the entity still gets the others.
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
            // The equipment's row was filed before it was equipped, so it is converted again and
            // updated to match its state afterwards.
            Update(equipment->ConvertToInventory());
        }
    }
    InventoryRow row = entity->ConvertToInventory();
    // Only the row lives on; the entity is made anew from it when first asked for. Equipment with rows of its
    // own belongs to the cache.
    entity->ReleaseWithoutRows();
    return row;
}

} // namespace Core
