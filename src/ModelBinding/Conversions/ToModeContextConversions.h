#pragma once
/// The display conversions: each overload of `ToModelContext` turns one game
/// object into a new display dictionary (or a list of them) that belongs to
/// the caller.
///
/// A conversion may be started on any thread; it moves to the main thread
/// first, since the asset catalog and the live game objects are the main
/// thread's, and every later wait resumes there. Inside one conversion the
/// waits are sequential: lists convert one item at a time, in order. A failure
/// anywhere fails the task and drops the partial dictionary.
///
/// Presentation values come from the display package named like the object
/// and from the aesthetic asset at "Aesthetic/" + its name ("Aesthetic/BASE"
/// when that is missing). The asset's own dictionary is shared by every holder
/// and never written: overlays go into a copy.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ClientLib/Purchases/IAPManager.h"
#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Tasks/Task.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "TypeModel/Buildings/BuildingUpgradeDefinition.h"
#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{
class BuildingCollectionInstance;
class BuildingInstance;
class BuildingUpgradeInstance;
class EntityInstance;
class IConditionLibrary;
class LeaderboardParticipant;
class IRulesSystem;
class SalvagerInstance;
class SlotInstance;
class StatusInstance;
class StoreDynamicInstance;
class StoreInstance;
struct StoreDynamicBucket;
namespace Data
{
class IGameData;
struct Boost;
struct ConditionData;
struct DifficultyData;
struct DungeonDefinition;
struct LeaderboardDefinition;
struct PlayerVariable;
struct RealMoneyDefinition;
} // namespace Data
} // namespace Core

namespace Shared::DTO
{
class ChallengeableUserData;
class UserDTO;
} // namespace Shared::DTO

namespace ModelBinding
{

/// The slot of an entity as a display value: the slot is a member of its holder, so the holder keeps it.
class DisplaySlot final : public Core::Object
{
public:
    DisplaySlot(std::shared_ptr<Core::EntityInstance> holder, std::size_t index)
        : m_holder(std::move(holder)), m_index(index)
    {
    }
    /// The slot, or null once the holder has fewer slots.
    const Core::SlotInstance* Slot() const;
    const std::shared_ptr<Core::EntityInstance>& Holder() const { return m_holder; }

private:
    std::shared_ptr<Core::EntityInstance> m_holder;
    std::size_t m_index;
};

/// A store's bucket of drawn stock as a display value.
class DisplayBucket final : public Core::Object
{
public:
    explicit DisplayBucket(std::shared_ptr<Core::StoreDynamicBucket> bucket) : bucket(std::move(bucket)) {}
    std::shared_ptr<Core::StoreDynamicBucket> bucket;
};

/// The totals of one stat over a finished combat, as the combat stage counts them.
struct UnitStat
{
    std::int32_t numTimes = 0;
    double totalValue = 0.0;
};

class ToModeContextConversions
{
public:
    using EntityPtr = std::shared_ptr<Core::EntityInstance>;
    template <typename T>
    using Definition = std::shared_ptr<const T>;

    /// The key under which a dictionary holds the converted object itself.
    static constexpr std::string_view INSTANCE = DisplayKeys::INSTANCE;

    // The frame.

    /// Writes "DataName" and "Aesthetic" (a new dictionary: the named aesthetic's values overlaid with the
    /// package's non-empty entries), or "Aesthetic" = "None" when the id has no display package.
    static Core::Task<> PopulateDisplayDataAsync(DisplayDictionary context, std::int32_t id);
    static Core::Task<> PopulateDisplayDataAsync(DisplayDictionary context, std::string displayName);
    /// The aesthetic asset at "Aesthetic/" + name, else "Aesthetic/BASE"; fails when both are missing.
    static Core::Task<std::shared_ptr<EngineLib::AestheticData>> GetAestheticData(std::string aestheticName);
    static Core::Task<std::shared_ptr<EngineLib::AestheticData>>
    GetAestheticData(Definition<Core::Data::NamedResource> resource);
    /// Hands out a new empty dictionary and answers false: results are never shared between calls.
    static bool TryFetchFromCache(const void* resource, DisplayDictionary& contextInstance);
    /// Empties the result cache; called when loading completes and when scene caches are cleared.
    static void ClearCache();
    /// The entity, its stats and, indented, everything it has equipped: a debugging aid.
    static std::string ToDetailedString(const Core::EntityInstance& entity, const std::string& tabs);
    /// Whether the context holds recorded choices, under "ChoicesRecorded", still to replay.
    static bool HasNextUserChoice(const Core::ContextContainer& context);
    /// The oldest recorded choice, taken off the queue; fails when the queue is empty or missing.
    static std::int32_t GetNextUserChoice(const Core::ContextContainer& context);
    /// The analytics values that a rules context holds, built at once on the caller's thread.
    static Core::Task<DisplayDictionary> ToAnalyticsPayload(const Core::ContextContainer& context);

    // Definitions, text tables, owned rows, obtainables, costs, boosts and crafting outcomes.

    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::NamedResource> resource,
                                                        Core::ContextContainer* context);
    static Core::Task<DisplayDictionary> ToModelContext(Core::Data::DataDictionary<std::string> contents);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::Storage::InventoryInstance> item);
    static Core::Task<DisplayList> ToModelContext(std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> items);
    static Core::Task<DisplayDictionary> ToModelContext(Core::Data::Obtainable obtainable);
    static Core::Task<DisplayList> ToModelContext(std::vector<Core::Data::Obtainable> obtainables);
    static Core::Task<DisplayDictionary> ToModelContext(Core::Data::BoostableObtainable boostable,
                                                        std::shared_ptr<const Core::BoostMap> boostMap);
    static Core::Task<DisplayList> ToModelContext(std::vector<Core::Data::BoostableObtainable> boostables,
                                                  std::shared_ptr<const Core::BoostMap> boostMap);
    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::Boost> boost);
    static Core::Task<DisplayDictionary> ToModelContext(Core::RecipeResultInstance result, double totalWeight,
                                                        std::shared_ptr<const Core::BoostMap> boostMap);
    static Core::Task<DisplayList> ToModelContext(std::vector<Core::RecipeResultInstance> results, double totalWeight,
                                                  std::shared_ptr<const Core::BoostMap> boostMap);
    /// The stats of a combat by stat name, in the map's order, ranked by value (or by count where the stat's
    /// aesthetic says "StatWeightIgnoreValue"), highest first; ties keep their order.
    static Core::Task<DisplayList> ToModelContext(std::vector<std::pair<std::string, UnitStat>> stats);

    // Entities, their slots, statuses and level bonuses.

    static Core::Task<DisplayDictionary> ToModelContext(EntityPtr entityInstance);
    static Core::Task<DisplayList> ToModelContext(std::vector<EntityPtr> entityInstances);
    /// The slot at `slotIndex` of `holder`.
    static Core::Task<DisplayDictionary> ToModelContext(EntityPtr holder, std::size_t slotIndex);
    static Core::Task<DisplayList> ToModelContext(std::vector<std::shared_ptr<Core::StatusInstance>> statuses);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::StatusInstance> status);
    static Core::Task<> EntityFutureBonuses(DisplayList levelBonusContexts, DisplayList futureLevelContexts,
                                            EntityPtr entityInstance, Core::IRulesSystem* rulesSystem,
                                            std::shared_ptr<const Core::Data::IGameData> gameData,
                                            Core::IConditionLibrary* conditionLibrary);
    static Core::Task<> EquipmentFutureBonuses(DisplayList levelBonusContexts, DisplayList futureLevelContexts,
                                               EntityPtr entityInstance, Core::IRulesSystem* rulesSystem,
                                               std::shared_ptr<const Core::Data::IGameData> gameData,
                                               Core::IConditionLibrary* conditionLibrary);

    // Buildings.

    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::BuildingInstance> building,
                                                        bool populateChildren);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::BuildingCollectionInstance> collection,
                                                        std::shared_ptr<Core::BuildingInstance> building);
    static Core::Task<DisplayList>
    ToModelContext(std::vector<std::shared_ptr<Core::BuildingCollectionInstance>> collections,
                   std::shared_ptr<Core::BuildingInstance> building);
    static Core::Task<DisplayDictionary> ToModelContext(Core::Data::BuildingUpgradeLevel upgradeLevel,
                                                        std::shared_ptr<Core::BuildingInstance> building);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::BuildingUpgradeInstance> upgradeInstance,
                                                        std::shared_ptr<Core::BuildingInstance> building);

    // Stores.

    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::StoreDynamicBucket> bucket,
                                                        std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<DisplayList> ToModelContext(std::vector<std::shared_ptr<Core::StoreDynamicInstance>> items,
                                                  std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<DisplayList> ToModelContext(std::vector<std::shared_ptr<Core::StoreDynamicBucket>> buckets,
                                                  std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::StoreDynamicInstance> item,
                                                        std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<DisplayList> ToModelContext(std::vector<Core::Data::StoreStaticInventory> items,
                                                  std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<DisplayDictionary> ToModelContext(Core::Data::StoreStaticInventory item,
                                                        std::shared_ptr<Core::StoreInstance> store);

    // Leaderboards.

    static Core::Task<DisplayList>
    ToModelContext(std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::LeaderboardParticipant> participant);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::LeaderboardParticipant> participant,
                                                        Core::ContextContainer* playerContext);
    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::LeaderboardDefinition> leaderboard,
                                                        Core::ContextContainer* playerContext);

    // Real-money offers and other players.

    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::RealMoneyDefinition> realMoney);
    /// The dictionary of the offer the product sells, with its "Title" and "Description"; fails for an unknown
    /// offer.
    static Core::Task<DisplayDictionary> ToModelContext(Platform::StoreProduct product);
    /// The product's dictionary with the store's price and a copy of the record as "Instance".
    static Core::Task<DisplayDictionary> ToModelContext(Core::IAPProductInfo productInfo);
    /// The products whose offers pass their condition and calendar, unless the tuning shows them all.
    static Core::Task<DisplayList> ToModelContext(std::vector<Core::IAPProductInfo> products);
    static Core::Task<DisplayDictionary>
    ToModelContext(std::shared_ptr<Shared::DTO::ChallengeableUserData> challengeableUser);
    static Core::Task<DisplayList>
    ToModelContext(std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> challengeableUsers);
    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Shared::DTO::UserDTO> userDTO);

    // Salvagers, conditions, difficulty bands, dungeons and player variables.

    static Core::Task<DisplayDictionary> ToModelContext(std::shared_ptr<Core::SalvagerInstance> salvager);
    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::ConditionData> condition,
                                                        Core::ContextContainer* gameContext);
    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::DifficultyData> difficulty);
    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::DungeonDefinition> dungeon);
    static Core::Task<DisplayDictionary> ToModelContext(Definition<Core::Data::PlayerVariable> playerVariable);
    /// Writes "Condition": the named condition evaluated for `target` at `level` in a child of the player's
    /// context. Nothing for an empty name; a text saying so before the player has a loadout.
    static Core::Task<> PopulateCondition(DisplayDictionary context, std::string conditionName, Core::Value target,
                                          std::int32_t level);

private:
    /// Kept results by key. Nothing fills it, so every conversion builds afresh; `ClearCache` empties it.
    inline static std::unordered_map<std::int32_t, DisplayDictionary> s_cache =
        std::unordered_map<std::int32_t, DisplayDictionary>(256);
    /// The entity shown at `shownLevel`: a rune in an equipment slot shows at its slot's level, while the
    /// entity itself keeps its own.
    static Core::Task<DisplayDictionary> ConvertEntity(EntityPtr entity, std::int32_t shownLevel);
};

} // namespace ModelBinding
