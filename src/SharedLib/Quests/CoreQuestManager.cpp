/*
 * Settles completed objectives for two kinds of owner, quests and achievements, each known by the
 * id it returns. Both look up the definition in the current game data, turn its rewards into
 * obtainables with the session's boosts, add them to the inventory and remove the finished row. An
 * achievement may also hand its progress on to a child achievement before its own row goes. The
 * collaborators come from injection or from the services given to the constructor, and must be set
 * before an objective completes.
 */
#include "SharedLib/Quests/CoreQuestManager.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Data/RewardConversion.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core
{

void CoreQuestManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&CoreQuestManager::m_gameDataRef);
    description.Inject(&CoreQuestManager::m_inventory);
    description.Inject(&CoreQuestManager::m_objectiveSystem);
}

void AchievementObjectiveManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&AchievementObjectiveManager::m_gameDataRef);
    description.Inject(&AchievementObjectiveManager::m_inventory);
    description.Inject(&AchievementObjectiveManager::m_objectiveSystem);
    description.InjectOptional(&AchievementObjectiveManager::m_syncManager);
}

CoreQuestManager::CoreQuestManager(const ObjectiveOwnerServices& services)
    : m_gameDataRef(services.gameDataRef), m_inventory(services.inventory), m_objectiveSystem(services.objectiveSystem)
{
}

std::int32_t CoreQuestManager::Id() const
{
    return Data::Consts::Quest;
}

// The completion count is ignored, so a quest pays once per call however often its target was met.
// An id without a definition pays nothing, yet the row is still untracked and removed.
void CoreQuestManager::ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective, std::int32_t,
                                          std::int32_t id, ContextContainer& context)
{
    // Held until the method returns, so the reward add and the removal both run while this context
    // is alive.
    const InventoryContext scope = m_inventory->GetContext();
    m_objectiveSystem->UnTrack(objective);
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    const auto quest = gameData->GetData<Data::QuestDefinition>(id, true);
    if (quest != nullptr && !quest->rewards.empty())
    {
        const BoostMap& boosts = *m_inventory->SessionData()->GetBoostMap();
        // Only scaled rewards depend on the level stored on the objective's row; the others
        // convert from the boosts alone.
        std::vector<Data::Obtainable> rewards =
            quest->scaleRewards
                ? Data::DictionaryExtensions::Convert(quest->rewards, boosts, *gameData, objective->level)
                : Data::DictionaryExtensions::Convert(quest->rewards, boosts);
        AddToInventory(rewards, objective, context);
    }
    m_inventory->Remove(objective, context);
}

void CoreQuestManager::AddToInventory(std::vector<Data::Obtainable>& rewards,
                                      const std::shared_ptr<Storage::InventoryInstance>&, ContextContainer& context)
{
    m_inventory->Add(rewards, context);
}

AchievementObjectiveManager::AchievementObjectiveManager(const ObjectiveOwnerServices& services)
    : m_gameDataRef(services.gameDataRef), m_inventory(services.inventory), m_objectiveSystem(services.objectiveSystem)
{
}

std::int32_t AchievementObjectiveManager::Id() const
{
    return Data::Consts::Achievement;
}

// Unlike a quest, an achievement without a definition returns early and leaves its row tracked and
// in the inventory.
void AchievementObjectiveManager::ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective,
                                                     std::int32_t numTimesCompleted, std::int32_t id,
                                                     ContextContainer& context)
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
    const auto achievement = gameData->GetData<Data::AchievementDefinition>(id, true);
    const InventoryContext scope = m_inventory->GetContext();
    if (achievement == nullptr)
    {
        return;
    }

    if (!achievement->child.empty())
    {
        // The child is added while the finished row is still in place, since its value and subtype
        // feed the carry-over below.
        Data::Obtainable next(Data::Consts::Achievement, GetID(achievement->child.str()), 1);
        const InventoryRow childRow = m_inventory->Add(next, context);
        if (achievement->childKeepProgress && childRow != nullptr)
        {
            const auto definition = gameData->GetData<Data::ObjectiveDefinition>(objective->subType, true);
            const std::int64_t target = definition != nullptr ? definition->targetNumber.value_or(0) : 0;
            // The child starts from the row's value plus one target per completion: value 3,
            // target 10 and 2 completions give 23. A missing definition or target counts as 0, so
            // only the row's value carries over.
            childRow->value =
                Math::WrappingAdd(objective->value, Math::WrappingMul(target, std::int64_t{numTimesCompleted}));
            m_inventory->Update(childRow);
        }
    }

    m_objectiveSystem->UnTrack(objective);
    if (!achievement->rewards.empty())
    {
        // Achievement rewards always convert at level 1, whatever level the row holds.
        std::vector<Data::Obtainable> rewards = Data::DictionaryExtensions::Convert(
            achievement->rewards, *m_inventory->SessionData()->GetBoostMap(), *gameData, 1);
        m_inventory->Add(rewards, context);
    }
    m_inventory->Remove(objective, context);
}

// Grants nothing here; a call only logs the error.
void AchievementObjectiveManager::RetroactiveAchievementGranting(SocialPlatform)
{
    Debug::LogError(
        "We are attempting to use AchievementObjectiveManager when it should be EngineAchievementObjectiveManager");
}

} // namespace Core
