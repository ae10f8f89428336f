#pragma once
/// One village store as its Merchant row holds it: a fixed stock, buckets of
/// drawn stock that are drawn again whenever their calendar ticks over or the
/// player pays for a refresh, and a level table whose boosts change prices,
/// amounts and limits as purchases earn the store experience.
///
/// The server replays the player's store requests, so a bucket is drawn from
/// a seed made of the row's id, the number of paid refreshes and the
/// calendar's tick count, exactly as here. Everything that must survive is in
/// the row; a store object is rebuilt from it whenever it is needed.
///
/// Used on the main thread; no lock of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"

namespace Core
{

namespace Calendar
{
class ICalendarService;
}
class IConditionLibrary;
class IInventoryManager;
class IObjectiveSystem;
class IProbability;
struct StoreDynamicBucket;

/// The systems a store works with; any may be null where a caller never reaches what needs it.
struct StoreServices
{
    std::shared_ptr<DataRef<Data::IGameData>> gameDataRef;
    IInventoryManager* inventory = nullptr;
    IObjectiveSystem* objectives = nullptr;
    IConditionLibrary* conditions = nullptr;
    IProbability* probability = nullptr;
    Calendar::ICalendarService* calendar = nullptr;
};

/// One drawn offer of a bucket and how often the player bought it.
class StoreDynamicInstance : public NamedResourceInstance<Data::DynamicInventoryDefinition>
{
public:
    StoreDynamicInstance(std::string definitionName, GameDataRef gameDataReference);
    StoreDynamicInstance(std::int32_t definitionId, GameDataRef gameDataReference);

    /// The string id the row stores for the offer.
    std::int32_t StoredId() const;

    std::int32_t amountPurchased = -1;
    std::weak_ptr<StoreDynamicBucket> bucket;
};

struct StoreDynamicBucket
{
    /// The calendar's tick count when the bucket was last drawn; 0 for a bucket never drawn.
    std::int64_t tickCountLastGenerated = 0;
    std::optional<Data::StoreRandomInventory> data;
    std::vector<std::shared_ptr<StoreDynamicInstance>> inventory;
};

class StoreInstance : public NamedResourceInstance<Data::StoreDefinition>,
                      public std::enable_shared_from_this<StoreInstance>
{
public:
    /// The store of a Merchant row, with its experience, refreshes and drawn stock.
    StoreInstance(const InventoryRow& merchantRow, StoreServices services, std::shared_ptr<BoostMap> incomingBoostMap);
    /// A store that has no row yet; one is made the first time a seed is needed.
    StoreInstance(std::int32_t definitionId, StoreServices services, std::int32_t storeLevel, std::int64_t owner,
                  std::shared_ptr<BoostMap> incomingBoostMap);

    void ApplyCurrentLevelBoosts();
    void LevelUp();

    /// Draws every bucket whose calendar ticked since it was drawn (every bucket when `forced`); true when the
    /// row was saved.
    bool PopulateInventory(ContextContainer& context, bool forced);
    /// persistentId - timesGen - the calendar's tick count, wrapping in 64 bits.
    std::int64_t GetRandomSeed(const Data::CalendarData& calendarData);
    /// Pays the refresh cost (with the player's boosts) and draws every bucket anew; false when the store has no
    /// refresh or the player cannot pay it. Prices are taken entry by entry, as the server takes them: the entries
    /// paid before one the player falls short of stay paid, and the shortfall stops saving for the run.
    bool PaidDynamicRefresh(ContextContainer& context);

    /// Buys the fixed offer at `staticIndex`; nothing, with nothing taken, for an index past the list, an offer
    /// without goods or a failing condition, and nothing for a price that cannot be paid. An index below zero fails
    /// (std::out_of_range).
    std::optional<Data::Obtainable> PurchaseStatic(std::int32_t staticIndex, bool isPremium, ContextContainer& context);
    /// Buys a drawn offer; nothing, with nothing taken, at its boosted limit or for an offer without goods, and
    /// nothing for a price that cannot be paid.
    std::optional<Data::Obtainable> PurchaseDynamic(StoreDynamicInstance& item, bool isPremium,
                                                    ContextContainer& context);
    void ApplyPurchaseExperience(std::int64_t earnedExperience, ContextContainer& context);

    /// A new Merchant row of the store as it is now.
    InventoryRow ConvertToInventory() const;

    std::int32_t level = 0;
    std::int64_t playerId = -1;
    std::optional<std::int64_t> persistentId;
    std::int64_t experience = 0;
    std::int32_t timesGen = 0;
    std::shared_ptr<BoostMap> boostMap;
    std::map<std::int32_t, Data::StoreLevel> levelLookup;
    std::vector<std::shared_ptr<StoreDynamicBucket>> dynamicInventory;

private:
    void Save();
    std::string Name() const;

    StoreServices m_services;
};

} // namespace Core
