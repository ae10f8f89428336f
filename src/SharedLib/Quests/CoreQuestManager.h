#pragma once
/// Quests and achievements: objectives with an owner.
///
/// Granting a quest or an achievement makes the inventory create and track a
/// row of its objective stamped with the owner. When that row reaches its
/// target the objective system hands it here: a quest pays its rewards and
/// retires the row; an achievement starts the next achievement of its chain,
/// pays its rewards and retires the row. The server runs these same managers.

#include <cstdint>
#include <memory>
#include <vector>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Systems/GameSystem.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{

/// What the managers work with; normally injected, given here for a manager made outside a registry.
struct ObjectiveOwnerServices
{
    DataRef<Data::IGameData>* gameDataRef = nullptr;
    IInventoryManager* inventory = nullptr;
    IObjectiveSystem* objectiveSystem = nullptr;
};

class CoreQuestManager : public IObjectiveManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(CoreQuestManager, "Core.CoreQuestManager")

    static constexpr std::string_view REGISTERED_NAME = "QuestManager";

    CoreQuestManager() = default;
    explicit CoreQuestManager(const ObjectiveOwnerServices& services);

    std::int32_t Id() const override;
    /// Pays the quest's rewards once, however many times the row completed, and retires the row.
    void ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective,
                            std::int32_t numTimesCompleted, std::int32_t id, ContextContainer& context) override;
    /// Grants the resolved rewards of a completed quest.
    virtual void AddToInventory(std::vector<Data::Obtainable>& rewards,
                                const std::shared_ptr<Storage::InventoryInstance>& objective,
                                ContextContainer& context);

protected:
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IInventoryManager* m_inventory = nullptr;
    IObjectiveSystem* m_objectiveSystem = nullptr;
};

class AchievementObjectiveManager : public IObjectiveManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(AchievementObjectiveManager, "Core.AchievementObjectiveManager")

    static constexpr std::string_view REGISTERED_NAME = "AchievementObjectiveManager";

    /// The platform of a bound social account.
    enum class SocialPlatform : std::int32_t
    {
        None = 0,
        GooglePlayGames = 2,
    };

    AchievementObjectiveManager() = default;
    explicit AchievementObjectiveManager(const ObjectiveOwnerServices& services);

    std::int32_t Id() const override;
    /// Starts the chain's next achievement (with the finished one's progress when it keeps it), pays the
    /// rewards at level 1 and retires the row.
    void ObjectiveCompleted(const std::shared_ptr<Storage::InventoryInstance>& objective,
                            std::int32_t numTimesCompleted, std::int32_t id, ContextContainer& context) override;
    /// Reports achievements completed before an account was bound; only the client's manager can.
    virtual void RetroactiveAchievementGranting(SocialPlatform socialPlatform);

protected:
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IInventoryManager* m_inventory = nullptr;
    IObjectiveSystem* m_objectiveSystem = nullptr;
    /// The sync log; injected with the others and not used here.
    SyncManager* m_syncManager = nullptr;
};

} // namespace Core
