#pragma once
/// The reward container of the shared rules, without any display: it keeps
/// its lists in a session-data record published through the data center.
///
/// It takes no lock of its own: runs add rewards from the worker of a room or
/// a combat under the world lock, and the inventory calls it makes raise
/// objective events, which must never run under another lock.

#include <cstdint>
#include <memory>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Rewards/RewardContainerSessionData.h"
#include "SharedLib/Salvager/ISalvagerStock.h"

namespace Core
{

class RewardContainer final : public IRewardContainer,
                              public ISessionDataContainer<IRewardContainerSessionData>,
                              public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(RewardContainer, "RewardContainer")

    /// What the container works with; normally injected, given here for one made outside a registry.
    struct Services
    {
        IInventoryManager* inventory = nullptr;
        DataRef<Data::IGameData>* gameDataRef = nullptr;
        IEntityManager* entityManager = nullptr;
        ISalvagerStock* salvagers = nullptr;
    };

    /// Publishes the session data through `dataCenter` when there is one.
    explicit RewardContainer(IDataCenter* dataCenter = nullptr);
    RewardContainer(IDataCenter* dataCenter, const Services& services);

    RowList AddSecureRewards(const ObtainableList& obtainables, ContextContainer& context) override;
    void AddInsecureRewards(const ObtainableList& obtainables) override;
    std::int64_t GetInsecureAmount(std::int32_t type, std::int32_t subType) override;
    Task<> AddExperienceEarned(EntityPtr entity, std::int64_t experience, ContextContainer& context) override;
    RowList ApplyInsecureRewards(ContextContainer& context) override;
    void Clear(ContextContainer& context) override;

    std::shared_ptr<IRewardContainerSessionData> SessionData() const override { return m_sessionData->Ref(); }
    const InternalRewardContainerSessionData& Contents() const { return *m_sessionData->Ref(); }

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

    /// Offers `lost` for sale back through the salvager of lost rewards ("DungeonFailSalvage"), when the player
    /// has its row and the context holds the run's generator; otherwise nothing happens to them.
    static void HandToSalvager(IInventoryManager& inventory, const Data::IGameData& gameData, ISalvagerStock* salvagers,
                               ObtainableList& lost, ContextContainer& context);

private:
    InternalRewardContainerSessionData& State() { return *m_sessionData->Ref(); }
    std::shared_ptr<Data::IGameData> GameData() const;

    IInventoryManager* m_inventory = nullptr;
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IEntityManager* m_entityManager = nullptr;
    ISalvagerStock* m_salvagers = nullptr;
    std::shared_ptr<DataRef<InternalRewardContainerSessionData>> m_sessionData;
};

} // namespace Core
