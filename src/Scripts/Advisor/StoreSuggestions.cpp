// The advisor's suggestions to buy at the village's stores: a scroll at the portal shop, a leader at the
// head-hunter's.

#include <functional>
#include <optional>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "Engine/Frame/PresentationRandom.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Advisor/HelpfulSupport.h"
#include "Scripts/Advisor/HelpfulThings.h"
#include "Scripts/Screens/Stores/VillageStoresScreen.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Scripts
{

namespace Consts = Core::Data::Consts;
using ModelBinding::ToModeContextConversions;
using namespace Advice;

namespace
{
constexpr const char* PORTAL_SHOP = "PortalShop";
constexpr const char* PORTAL_UPGRADE = "PortalStrongerDungeons";
constexpr const char* HEADHUNTER = "HeadhunterShop";
/// Only the first few fixed offers are weighed: the shop lists its cheapest scrolls first.
constexpr std::size_t STATIC_OFFERS_WEIGHED = 3;
/// With three leaders placed, a further one is worth it only at five times its price in resources.
constexpr std::int64_t LEADERS_BEFORE_MARKUP = 3;
constexpr std::int64_t RESOURCE_MARKUP = 5;

/// The stores screen on the default layer; with a tab to open, through a set-up that preselects it.
void PushStores(std::optional<int> preSelectedIndex)
{
    auto screens = System<IScreenManager>();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer({}) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    // Stays empty when no tab was asked for.
    std::function<void(VillageStoresScreen&)> setup;
    if (preSelectedIndex.has_value())
    {
        setup = [index = *preSelectedIndex](VillageStoresScreen& screen) { screen.Setup(index); };
    }
    static_cast<void>(layer->PushScreen<VillageStoresScreen>(std::move(setup)));
}

} // namespace

// The bounds are strict and tested from the most wanted down. At an affordability of 3 a player
// without a scroll gives 18 and one with a scroll gives 5; at 9 the owner gives 10. At exactly 2
// the owner gives 0, and at exactly 1 so does a player without one.
std::int32_t HelpfulScrollPurchase::DesireForCosts(const std::vector<Core::Data::BoostableObtainable>& costs,
                                                   bool ownsScroll) const
{
    const float affordability = Affordability(ResolvedCosts(costs));
    if (affordability > 1.0F && !ownsScroll)
    {
        return 18;
    }
    if (affordability > 8.0F)
    {
        return 10;
    }
    return affordability > 2.0F ? 5 : 0;
}

// Rules the suggestion out step by step, then returns the desire of the first offer that gives
// one: the fixed offers first, the drawn ones after. It is the first and not the best, so for an
// owner of a scroll, offers at affordability 3 and 9 in that order give 5, not 10.
Core::Task<std::int32_t> HelpfulScrollPurchase::GetDesire()
{
    auto inventory = System<Core::IInventoryManager>();
    auto gameData = System<Core::Data::IGameData>();
    Core::InventoryRow upgrade;
    // The row is read only after GetUniqueInstance has found it; the short circuit keeps
    // `upgrade->level` from being reached otherwise.
    if (inventory == nullptr || gameData == nullptr ||
        !inventory->GetUniqueInstance(Consts::BuildingUpgrade, Core::GetID(PORTAL_UPGRADE), upgrade) ||
        upgrade->level <= 1)
    {
        co_return 0;
    }
    const Core::InventoryRows scrolls = inventory->GetInstances(Consts::Scroll);
    const auto average = static_cast<float>(AverageUnitLevel());
    int fitting = 0;
    for (const Core::InventoryRow& scroll : scrolls)
    {
        // A scroll of level 0 would make the ratio infinite: it never fits.
        const float ratio = scroll->level > 0 ? average / static_cast<float>(scroll->level) : -1.0F;
        // With the default bounds and an average of 10, scrolls of level 9 (1.11) and 12 (0.83)
        // fit, while 8 (1.25) and 13 (0.77) do not. The -1 of a level 0 scroll falls below the
        // lower bound.
        if (ratio >= minThreshold && ratio <= maxThreshold)
        {
            ++fitting;
        }
    }
    if (fitting > 1)
    {
        co_return 0;
    }
    Core::InventoryRow merchant;
    if (!inventory->GetUniqueInstance(Consts::Merchant, Core::GetID(PORTAL_SHOP), merchant))
    {
        Core::Debug::LogError("Tried to determine if we should helpfully suggest buying a scroll but the user had no "
                              "PortalShop?! Shouldn't be possible");
        co_return 0;
    }
    const auto store = gameData->GetData<Core::Data::StoreDefinition>(PORTAL_SHOP, false);
    if (store == nullptr)
    {
        co_return 0;
    }
    // Counts any scroll, fitting or not: a single badly suited one is enough to rule out the 18.
    const bool ownsScroll = !scrolls.empty();
    // The store's condition gates the fixed offers alone; the drawn offers below are weighed
    // whether it holds or not.
    if (HoldsForLoadout(store->condition.str()))
    {
        for (std::size_t i = 0; i < store->staticInventory.size() && i < STATIC_OFFERS_WEIGHED; ++i)
        {
            if (const std::int32_t desire = DesireForCosts(store->staticInventory[i].costs, ownsScroll); desire > 0)
            {
                co_return desire;
            }
        }
    }
    // The drawn offers as the row keeps them: nothing is drawn anew for a suggestion.
    Core::StoreServices services;
    services.gameDataRef = Core::SharedGameDataReference(*Core::Systems::GameSystems::StaticInstance());
    // A bare pointer: the local `inventory` owns the manager and, being declared before `shop`, is
    // released after it.
    services.inventory = inventory.get();
    const Core::EntityPtr loadout = Loadout();
    // Two boost maps are in play: the loadout's goes into the store instance, while the session's
    // raises the purchase limits. Either may be missing and is then replaced by an empty map.
    const auto boosts =
        loadout != nullptr && loadout->boostMap != nullptr ? loadout->boostMap : std::make_shared<Core::BoostMap>();
    const auto shop = std::make_shared<Core::StoreInstance>(merchant, services, boosts);
    const auto session = inventory->SessionData();
    std::shared_ptr<const Core::BoostMap> limits = session != nullptr ? session->GetBoostMap() : nullptr;
    if (limits == nullptr)
    {
        // Before the session has its boosts, a limit is its base value: no boost has raised it yet.
        limits = std::make_shared<Core::BoostMap>();
    }
    for (const auto& bucket : shop->dynamicInventory)
    {
        for (const auto& offer : bucket->inventory)
        {
            const auto definition = offer->GetData();
            if (definition == nullptr)
            {
                continue;
            }
            // An offer that defines no limit gets 0, so the test below passes it over even when
            // nothing has been bought. With a limit of 3, an offer bought twice is still weighed
            // and one bought three times is not.
            const std::int32_t limit = definition->limit.has_value()
                                           ? Core::Math::Saturate<std::int32_t>(limits->GetValue(*definition->limit))
                                           : 0;
            if (offer->amountPurchased >= limit)
            {
                continue;
            }
            if (const std::int32_t desire = DesireForCosts(definition->costs, ownsScroll); desire > 0)
            {
                co_return desire;
            }
        }
    }
    co_return 0;
}

Core::Task<> HelpfulScrollPurchase::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    return PrepareWithAesthetic(modelContext.HandleAs<EngineLib::ModelContext>(), "PortalShopLook",
                                "HelpfulScrollPurchase");
}

void HelpfulScrollPurchase::BeHelpfulAsync(QuarrinHelpfulSuggestions&)
{
    PushStores(std::nullopt);
}

// ---------------------------------------------------------------------------

Core::Task<bool>
HelpfulLeaderPurchase::SetRandomAvailableContext(std::shared_ptr<const Core::Data::StoreDefinition> store)
{
    std::vector<Core::Data::BoostableObtainable> available;
    for (const Core::Data::StoreStaticInventory& offer : store->staticInventory)
    {
        // An offer without a condition is no leader the loadout is waiting for.
        if (offer.obtainable.has_value() && !offer.condition.str().empty() && HoldsForLoadout(offer.condition.str()))
        {
            available.push_back(*offer.obtainable);
        }
    }
    // Must come before the draw, which needs at least one index to choose from. Values kept from
    // an earlier check stay in place, but GetDesire then answers 0.
    if (available.empty())
    {
        co_return false;
    }
    // The upper bound is excluded, so each result is a valid index: three leaders give 0, 1 or 2.
    const auto pick =
        static_cast<std::size_t>(Engine::PresentationRandom::Range(0, static_cast<int>(available.size())));
    auto inventory = System<Core::IInventoryManager>();
    const auto session = inventory != nullptr ? inventory->SessionData() : nullptr;
    std::shared_ptr<const Core::BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
    if (boosts == nullptr)
    {
        boosts = std::make_shared<Core::BoostMap>();
    }
    // Converted during the desire check, so that PrepareHelpful can show the very leader drawn
    // here without drawing again.
    m_availableLeaderContext = co_await ToModeContextConversions::ToModelContext(available[pick], boosts);
    co_return true;
}

// Tests the price first and looks for a leader second, and returns a positive desire only when
// both succeed. A successful check also replaces the leader kept for display, so repeated checks
// may show different ones.
Core::Task<std::int32_t> HelpfulLeaderPurchase::GetDesire()
{
    auto inventory = System<Core::IInventoryManager>();
    auto gameData = System<Core::Data::IGameData>();
    if (inventory == nullptr || gameData == nullptr)
    {
        co_return 0;
    }
    Core::InventoryRow merchant;
    if (!inventory->GetUniqueInstance(Consts::Merchant, Core::GetID(HEADHUNTER), merchant))
    {
        Core::Debug::LogError("Tried to determine if we should helpfully suggest recruiting a leader but the user had "
                              "no Headhunter?! Shouldn't be possible");
        co_return 0;
    }
    const auto store = gameData->GetData<Core::Data::StoreDefinition>(HEADHUNTER, false);
    if (store == nullptr || store->staticInventory.empty())
    {
        co_return 0;
    }
    // The price is the first offer's, whichever leader is shown.
    std::vector<Core::Data::Obtainable> price = ResolvedCosts(store->staticInventory.front().costs);
    auto entities = System<Core::IEntityManager>();
    const Core::EntityPtr loadout = Loadout();
    Core::SlotInstance* slot =
        entities != nullptr && loadout != nullptr ? entities->GetEquipmentSlot(*loadout, "Leader") : nullptr;
    // Without a loadout or a slot this is false, so the plain price and the urgent desire apply.
    const bool manyLeaders = slot != nullptr && slot->GetConsumed() >= LEADERS_BEFORE_MARKUP;
    if (manyLeaders)
    {
        for (Core::Data::Obtainable& cost : price)
        {
            if (cost.type == Consts::Resource)
            {
                // Changes the local price alone, not the store's data. A cost of 200 in a resource
                // must be matched by 1000 owned; costs of other types keep their amount.
                cost.amount *= RESOURCE_MARKUP;
            }
        }
    }
    // The short circuit saves the draw and the conversion when the price cannot be paid.
    if (!inventory->CanAfford(price) || !co_await SetRandomAvailableContext(store))
    {
        co_return 0;
    }
    // Under PickRule, a pick at 150 can be challenged only by a later desire of 60 or more. The
    // other branch gives 5 to 14: against a current pick of 18, a 7 (38 %) is passed over and an 8
    // (44 %) gets a draw.
    co_return manyLeaders ? Engine::PresentationRandom::Range(5, 15) : 150;
}

Core::Task<> HelpfulLeaderPurchase::PrepareHelpful(EngineLib::ModelContext& modelContext)
{
    // Relies on GetDesire having filled m_availableLeaderContext beforehand.
    PrepareWithValues(modelContext, m_availableLeaderContext, "HelpfulLeaderPurchase");
    return Core::Tasks::Completed();
}

void HelpfulLeaderPurchase::BeHelpfulAsync(QuarrinHelpfulSuggestions& suggestions)
{
    PushStores(1);
    // Starts the next run at once rather than waiting for the inventory to change; it is dropped
    // if one is already under way. The scroll strategy does not do this, so its suggestion stays
    // until something else starts a run.
    suggestions.Execute();
}

} // namespace Scripts
