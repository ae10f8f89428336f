#pragma once
/// The shared game-rule utilities that build fighters and set up a combat:
/// entity trees from loadouts, transfer records and copies, a new player's
/// first party, the combat's simulation with its seeded generator and two
/// spawned sides, and the experience earned after a fight.
///
/// The server runs the same utilities, so every entity built, every draw
/// and every id taken comes out in the same order on both sides: ids come
/// from the rules system's counter, parent before subtree; draws come from
/// the calling context's generator until the combat has its own. Calls run
/// on their caller's thread and keep no state between them. The combat set-up
/// and the experience after a fight are in UtilityFunctionsCombat.cpp.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Dungeons/RoomPaths.h"
#include "SharedLib/Economy/UserDataSummary.h"
#include "SharedLib/Players/NameGenerator.h"
#include "SharedLib/Players/SkillPoints.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{
class IEntityManager;
class IInventoryManager;
class IObjectiveSystem;
class IProbability;
class IRewardContainer;
class IRulesSystem;
} // namespace Core

namespace Quarrin::Simulation
{
class QuarrinCombatSimulation;
}

namespace Quarrin
{

class UtilityFunctions : public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(UtilityFunctions, "Quarrin.UtilityFunctions")

    /// A combat as set up and not yet started; its owner starts it, reads the outcome and releases it.
    struct CombatSimulationParameters
    {
        std::shared_ptr<Simulation::QuarrinCombatSimulation> simulator;
        std::shared_ptr<Core::ContextContainer> combatContextContainer;
        Core::EntityPtr playerInstance;
        Core::EntityPtr enemyInstance;

        /// Lets go of the fight: the simulation's lists, the opponents' tree and the combat context, which
        /// otherwise keep one another alive through the statuses imprinted with them.
        void Release();
    };

    UtilityFunctions();
    ~UtilityFunctions() override;

    /// A new context for a rules run of the player: the player's root entity as "Source" and "Target" and its
    /// boost map, or empty when the player has no root row.
    std::shared_ptr<Core::ContextContainer> CreateRootContext();

    /// Builds the loadout's entity with its listed equipment and the results of its equipment tree. `context`
    /// and `boostMap` may be null.
    Core::EntityPtr CreateFromLoadout(const Core::Data::EntityLoadoutDefinition& loadout, std::int32_t level,
                                      Core::Systems::IGameSystems& gameSystems, Core::ContextContainer* context,
                                      const Core::BoostMap* boostMap);
    /// Another player's party from its transfer record.
    Core::EntityPtr CreateFromDTO(const Shared::DTO::EntityLoadoutDTO& loadoutDTO,
                                  Core::Systems::IGameSystems& gameSystems);
    /// One node of a transfer record and its subtree.
    Core::EntityPtr CreateFromDTO(const Shared::DTO::EntityDTO& dto, std::int64_t playerId,
                                  Core::Systems::IGameSystems& gameSystems, Core::IRulesSystem& rulesSystem,
                                  const std::shared_ptr<Core::BoostMap>& boostMap, Core::ContextContainer& context);
    /// A copy of the tree with fresh instance ids and freshly made statuses.
    Core::EntityPtr CloneEntity(const Core::EntityInstance& entity, Core::Systems::IGameSystems& gameSystems);
    /// A copy of the tree in which every entity tagged `tag` that has a level table is at its highest level.
    Core::EntityPtr GetMaxLevelCopy(const Core::EntityInstance& loadout, std::string_view tag,
                                    Core::ContextContainer& context, const std::shared_ptr<Core::BoostMap>& boostMap);
    /// Equips the live entity of every entity row on the player's root; once, for a player without rows.
    void NewPlayerSetup(std::int64_t playerId, const std::shared_ptr<Core::BoostMap>& boostMap);

    /// A combat of the player's party against the loadout `enemyLoadoutName` built at `level`.
    void BuildCombatSimulationParameters(std::string_view enemyLoadoutName, std::int32_t level,
                                         Core::ContextContainer& callingContext, const Core::EntityPtr& playerLoadout,
                                         Core::Systems::IGameSystems& gameSystems,
                                         CombatSimulationParameters& combatParameters);
    /// A combat between two built parties; `team1` is the player's side.
    void BuildCombatSimulationParameters(const Core::EntityPtr& team1, const Core::EntityPtr& team2,
                                         Core::ContextContainer& callingContext,
                                         Core::Systems::IGameSystems& gameSystems,
                                         CombatSimulationParameters& combatParameters);

    /// Grants every unit of the party its experience for the enemies that died, won, lost or drawn; the
    /// difficulty band of the fight.
    Core::Task<Core::Data::DifficultyData>
    ApplyQuarrinExperience(Core::EntityPtr playerLoadout,
                           std::shared_ptr<Simulation::QuarrinCombatSimulation> simulation);
    /// The experience the entity of `entityItem` needs for its next level; 0 without a level table.
    double GetTotalEntityExperienceForNextLevel(const Core::Storage::InventoryInstance& entityItem,
                                                const Core::BoostMap* boostMap);
    /// "Leaders [..] Total Health .., Average Health .., Alive .., Dead .." of a party.
    static std::string LogEntitiesStatus(const Core::EntityInstance& loadout);

    /// A player-like name drawn from `random`; any thread may draw at any time.
    std::string GetRandomName(Core::CoreRandom& random) const { return m_names.GetRandomName(random); }
    /// The points won (positive) or lost (negative) in a PvP fight.
    std::int64_t GetSkillBasedPoints(std::int64_t sourcePoints, std::int64_t opponentPoints, bool victory) const
    {
        return Core::GetSkillBasedPoints(sourcePoints, opponentPoints, victory);
    }
    /// A per-player 64-bit id made from a name.
    std::int64_t GetHashedIdForUser(std::int64_t playerId, std::string_view keyToHash) const
    {
        return Core::GetHashedIdForUser(playerId, keyToHash);
    }
    /// The room paths of a generated dungeon drawn from `tree` with `random` (Core::GenerateRoomPaths).
    std::vector<Core::RoomPath> GenerateRoomPaths(Core::CoreRandom& random, Core::ContextContainer& context,
                                                  std::string_view tree);

    /// The summary of the player's holdings that analytics sends as user properties, brought up to date
    /// against the current game data and kept between calls; true when any entry changed (the first call
    /// fills it).
    bool GetCurrentUserData(Core::ValueMap& currentUserData);

    /// For a registry-free set-up (the server's re-run, tests): the collaborators otherwise injected.
    void SetCollaborators(Core::Systems::IGameSystems& gameSystems);

private:
    /// A collaborator the operation cannot go without; a missing one fails the operation.
    template <typename T>
    static T& Require(T* system, std::string_view what)
    {
        if (system == nullptr)
        {
            throw std::logic_error("The shared utilities need " + std::string(what));
        }
        return *system;
    }
    template <typename T>
    static T& Require(const std::shared_ptr<T>& system, std::string_view what)
    {
        return Require(system.get(), what);
    }
    static std::shared_ptr<Core::Data::IGameData> GameDataOf(Core::Systems::IGameSystems& gameSystems);

    /// The systems a loadout build uses, taken from the registry once for the whole tree.
    struct LoadoutSystems;
    /// CreateFromLoadout over systems already taken: the loadout's nested loadouts are built through it.
    Core::EntityPtr BuildFromLoadout(const LoadoutSystems& systems, const Core::Data::EntityLoadoutDefinition& loadout,
                                     std::int32_t level, Core::ContextContainer* context,
                                     const Core::BoostMap* boostMap);

    Core::DataRef<Core::Data::IGameData>* m_gameData = nullptr;
    Core::Systems::IGameSystems* m_gameSystems = nullptr;
    Core::IInventoryManager* m_inventory = nullptr;
    Core::IRewardContainer* m_rewardContainer = nullptr;
    Core::IObjectiveSystem* m_objectiveSystem = nullptr;
    Core::IProbability* m_probability = nullptr;
    Core::IEntityManager* m_entityManager = nullptr;
    Core::SyncManager* m_syncManager = nullptr;
    Core::NameGenerator m_names;
    /// Made over the inventory on first use.
    std::unique_ptr<Core::Economy::UserDataSummary> m_userData;
};

} // namespace Quarrin
