#pragma once
/// The client's shared model of the running session: observed values that
/// hold what the screens show about the player (the loadout, level, owned
/// entities and buildings, the village stores, objectives, leaderboard
/// standing) and a few session switches.
///
/// After injection most values are bound to the named scriptable variables,
/// so views and editor-set components follow them. `UpdateInventoryScriptables`
/// rebuilds every inventory-derived value and is called after every change of
/// the inventory. Rebuilds may overlap (each waits for its store conversions);
/// the one started last is the one whose values stay, so a slow earlier
/// rebuild never overwrites newer values.

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Tasks/Task.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{
class BuildingInstance;
class EntityInstance;
class BaseResponseMessage;
class IBlobManager;
class IConditionLibrary;
class IConnectionManager;
class IDungeonSession;
class IBehaviourUtility;
class IInventoryManager;
class ILeaderboardManager;
class IObjectiveSystem;
class IProbability;
class StoreInstance;
namespace Calendar
{
class ICalendarService;
}
template <typename T>
class DataRef;
namespace Data
{
class IGameData;
}
namespace Systems
{
class IGameSystems;
}
} // namespace Core

namespace EngineLib
{
class ModelContext;
}

namespace ModelBinding
{

class SessionData final : public Core::Systems::GameSystem
{
    QUARRIN_SYSTEM(SessionData, "SessionData")

public:
    using EntityPtr = std::shared_ptr<Core::EntityInstance>;
    using BuildingPtr = std::shared_ptr<Core::BuildingInstance>;
    using Row = std::shared_ptr<Core::Storage::InventoryInstance>;
    template <typename T>
    using List = std::shared_ptr<std::vector<T>>;

    /// The recipe every new player has discovered.
    static constexpr std::string_view FIRST_RECIPE = "fang";
    static constexpr std::string_view RECIPES_BLOB = "StoredRecipies";
    static constexpr std::string_view SKIP_COMBAT_ANIMATIONS_BLOB = "SkipCombatAnimations";
    /// How long after an inventory rebuild its leaderboard points are handed over.
    static constexpr float LEADERBOARD_HAND_OVER_SECONDS = 0.5F;

    SessionData();
    ~SessionData() override;

    Core::ObservedVariable<EntityPtr> playerLoadout;
    Core::ObservedVariable<std::shared_ptr<Core::Object>> quarrinCombatSim;
    Core::ObservedVariable<std::int32_t> playerLevel{1};
    Core::ObservedVariable<List<Core::Data::Obtainable>> playerInventory;
    Core::ObservedVariable<EntityPtr> currentEntity;
    Core::ObservedVariable<std::shared_ptr<EngineLib::ModelContext>> currentContext;
    Core::ObservedVariable<List<EntityPtr>> playerOwnedEntities;
    Core::ObservedVariable<List<BuildingPtr>> playerOwnedBuildings;
    Core::ObservedVariable<List<BuildingPtr>> playerOwnedBuildingUpgrades;
    Core::ObservedVariable<List<BuildingPtr>> playerBuildingCollections;
    Core::ObservedVariable<DisplayList> villageStores;
    Core::ObservedVariable<std::shared_ptr<Core::StoreInstance>> portalHut;
    Core::ObservedVariable<List<Core::Data::Obtainable>> rewards;
    Core::ObservedVariable<BuildingPtr> selectedBuilding;
    Core::ObservedVariable<List<Row>> choiceBoxes;
    Core::ObservedVariable<List<Row>> objectives;
    Core::ObservedVariable<List<Row>> currentCraftingComponents;
    Core::ObservedVariable<List<Row>> scrolls;
    Core::ObservedVariable<List<Row>> units;
    Core::ObservedVariable<List<Row>> leaders;
    Core::ObservedVariable<List<Row>> equipment;
    Core::ObservedVariable<List<std::shared_ptr<const Core::Data::StatusDefinition>>> allDisplayableStatuses;
    Core::ObservedVariable<List<std::shared_ptr<const Core::Data::StatusDefinition>>> currentDisplayableStatuses;
    Core::ObservedVariable<List<std::shared_ptr<const Core::Data::PlayerVariable>>> playerVillageStats;
    Core::ObservedVariable<List<std::shared_ptr<Core::LeaderboardParticipant>>> playerLeaderboardParticipation;
    Core::ObservedVariable<
        std::shared_ptr<std::unordered_map<std::int64_t, std::shared_ptr<Core::LeaderboardParticipant>>>>
        leaderboardParticipantsById;
    Core::ObservedVariable<std::shared_ptr<Core::IDungeonSession>> currentDungeonSession;
    Core::ObservedVariable<std::shared_ptr<Core::BoostMap>> globalBoostMap;
    Core::ObservedVariable<DisplayList> completedObjectiveContexts;

    /// Recipe ids the player has discovered.
    std::set<std::int32_t> discoveredRecipies;
    /// Combat playback skips its animations while set.
    bool skipCombatAnimations = false;

    void OnPostInjection();
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings resetSettings);

    /// Rebuilds every inventory-derived value. Returns at its first wait; callers need not wait for it.
    Core::Task<> UpdateInventoryScriptables();
    /// Adds a recipe id and saves the whole set as the player's recipes blob; false (nothing saved) when it was
    /// known already.
    bool AddDiscoveredRecipe(std::int32_t recipe);
    /// Hands the leaderboard points gathered since the last hand-over to the offline server's boards, which it
    /// saves; with a game server the points are its business and are dropped here.
    void HandOverLeaderboardDeltas();
    /// Keeps the participations that a reply carries, by id; no change event is raised.
    void LeaderboardParticipantsListener(const std::shared_ptr<Core::BaseResponseMessage>& response);

    /// Binds the scriptable variables of the name (typed and untyped) to `observed`.
    template <typename T>
    static void BindScriptableVariable(std::string_view variableId, Core::ObservedVariable<T>& observed);

private:
    void BindAll();
    void ResetValues();
    std::int64_t UserId() const;
    Core::Task<> LoadRecipes(std::int64_t userId);
    Core::Task<> LoadSkipCombatAnimations(std::int64_t userId);
    Core::Task<> RequestParticipation(std::int64_t userId);

    std::shared_ptr<Core::Data::IGameData> GameData() const;

    Core::Systems::IGameSystems* m_gameSystems = nullptr;
    Core::IInventoryManager* m_inventory = nullptr;
    Core::IConditionLibrary* m_conditions = nullptr;
    Core::IObjectiveSystem* m_objectives = nullptr;
    Core::IProbability* m_probability = nullptr;
    Core::Calendar::ICalendarService* m_calendar = nullptr;
    Core::IBlobManager* m_blobs = nullptr;
    Core::IConnectionManager* m_connection = nullptr;
    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
    Core::ILeaderboardManager* m_leaderboards = nullptr;
    /// The number of the latest rebuild: an older one stops before it writes anything more.
    std::atomic<std::uint64_t> m_rebuild{0};
    bool m_bound = false;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace ModelBinding

#include "ModelBinding/Session/SessionDataBinding.h"
