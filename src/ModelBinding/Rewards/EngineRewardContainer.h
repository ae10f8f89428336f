#pragma once
/// The client's reward container: what a dungeon expedition earns, kept in
/// observed lists bound to the scriptable variables "securedRewards",
/// "insecureRewards" and "insecureRewardDeltas", so the run's screens show them
/// as they grow.
///
/// Rewards arrive from the workers of rooms and combats under the world lock.
/// Every list changes at once, on the caller's thread, so a reward held is
/// counted by the very next `GetInsecureAmount`; only the notifications of the
/// observers move to the main thread, where the views live.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Salvager/ISalvagerStock.h"
#include <tsl/ordered_map.h>

namespace ModelBinding
{

class SessionData;

class EngineRewardContainer final : public Core::IRewardContainer, public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(EngineRewardContainer, "Core.EngineRewardContainer")

    using List = std::shared_ptr<std::vector<Core::Data::Obtainable>>;

    struct Services
    {
        Core::IInventoryManager* inventory = nullptr;
        Core::DataRef<Core::Data::IGameData>* gameDataRef = nullptr;
        Core::IEntityManager* entityManager = nullptr;
        Core::IBehaviourUtility* behaviourUtility = nullptr;
        SessionData* session = nullptr;
        Core::ISalvagerStock* salvagers = nullptr;
    };

    EngineRewardContainer();
    explicit EngineRewardContainer(const Services& services);

    Core::ObservedVariable<List> securedRewards;
    Core::ObservedVariable<List> insecureRewards;
    /// The rewards of the latest insecure addition, merged among themselves once its observers have heard them.
    Core::ObservedVariable<List> insecureRewardDeltas;

    RowList AddSecureRewards(const ObtainableList& obtainables, Core::ContextContainer& context) override;
    void AddInsecureRewards(const ObtainableList& obtainables) override;
    std::int64_t GetInsecureAmount(std::int32_t type, std::int32_t subType) override;
    Core::Task<> AddExperienceEarned(std::shared_ptr<Core::EntityInstance> entity, std::int64_t experience,
                                     Core::ContextContainer& context) override;
    RowList ApplyInsecureRewards(Core::ContextContainer& context) override;
    void Clear(Core::ContextContainer& context) override;

    /// The experience each entity earned during the run, in the order they first earned some.
    std::int64_t ExperienceEarned(const Core::EntityInstance& entity) const;

    void OnPostInjection();
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    /// Empties the lists without telling their observers, and forgets the experience of the run.
    void StopSystem(Core::ResetSettings reset);

private:
    struct Earned
    {
        std::shared_ptr<Core::EntityInstance> entity;
        std::int64_t experience = 0;
    };

    /// Runs `step` on the main thread: at once when already there, else at its next update while the container
    /// lives.
    void OnMainThread(std::function<void()> step);
    void Notify(Core::ObservedVariable<List>& list);
    void Publish(Core::ObservedVariable<List>& variable, List value);
    std::shared_ptr<Core::Data::IGameData> GameData() const;
    void WriteEntities();
    void RefreshViews();

    Core::IInventoryManager* m_inventory = nullptr;
    Core::DataRef<Core::Data::IGameData>* m_gameDataRef = nullptr;
    Core::IEntityManager* m_entityManager = nullptr;
    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
    SessionData* m_session = nullptr;
    Core::ISalvagerStock* m_salvagers = nullptr;
    tsl::ordered_map<const Core::EntityInstance*, Earned> m_totalExperienceByEntity;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace ModelBinding
