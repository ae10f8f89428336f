// Buying from a village store (its fixed stock or its drawn offers) and from a
// salvager, with coins or the premium currency.

#include <memory>
#include <optional>
#include <string>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/ClientActions.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/Services/RewardScreens.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts::Actions
{

namespace
{

using Core::ContextContainer;
using Core::Actions::ActionArgument;
using Core::Systems::IGameSystems;

// The key a store or a salvager is found under. A static or salvager purchase reads it from
// Source, a drawn offer from Target.
constexpr const char* STORE_INSTANCE = "StoreInstance";
constexpr const char* INDEX = "Index";
// Computed at compile time, so telling a hired monster from other goods is one integer comparison
// with the obtainable's type.
constexpr std::int32_t ENTITY_KIND = Core::GetID("Entity");

/// A monster hired is told on the reward screen: it joins the player's monsters, where nothing else on the
/// market shows it. The other goods show where they go (a scroll in the bag and the portal, coins on the chips).
void ShowPurchased(IGameSystems& systems, const Core::Data::Obtainable& obtainable)
{
    if (const auto session = Session(systems))
    {
        // The parentheses select the count-and-value constructor, giving a list of exactly one
        // reward. It replaces the session's previous list instead of adding to it.
        session->rewards.SetValue(std::make_shared<std::vector<Core::Data::Obtainable>>(1, obtainable));
    }
    RefreshInventoryViews(systems);
    if (obtainable.type == ENTITY_KIND)
    {
        RewardScreens::Show({obtainable});
    }
}

/// Says why a purchase the store refused did not go through, since the store refuses without a word: the amounts
/// the player lacks, on the missing-resources popup, or else that none is left to buy. The screen that ran the
/// purchase closes first, so the answer waits until no screen is moving.
Engine::Routine ShowRefusal(std::vector<Core::Data::Obtainable> costs)
{
    // Waits one frame before the first test, so that a screen closed by the same click has had
    // time to start moving.
    co_yield Engine::Waits::NextFrame{};
    // The manager is fetched again on each pass because it may be destroyed between frames. Losing
    // it ends the wait instead of leaving a stale pointer.
    for (ScreenManager* manager = ScreenManager::Instance().Get();
         manager != nullptr && manager->AnyScreenTransitioning(); manager = ScreenManager::Instance().Get())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    // Fetched after the wait instead of being passed in, since a reference taken at the time of
    // purchase might no longer be valid.
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    // This test also shows the missing-resources popup, so false means the player has been told.
    // With a price of 50 coins, a player holding 30 stops here, while one holding 80 goes on to
    // the sold-out alert, as the price cannot have been the reason.
    if (systems == nullptr || !TestAffordability(*systems, costs, nullptr, std::string()))
    {
        co_return;
    }
    IScreenStack* layer = DefaultLayer(*systems);
    if (layer == nullptr)
    {
        co_return;
    }
    AlertScreen::SetupParameters setup(Core::Data::GameText::Get("StoreSoldOutTitle"),
                                       Core::Data::GameText::Get("StoreSoldOutDesc"));
    setup.AddButton("Okay",
                    []
                    {
                        // The button is pressed long after this routine has ended, so registry and
                        // layer are looked up at that moment and not captured.
                        const auto registry = Core::Systems::GameSystems::StaticInstance();
                        if (IScreenStack* top = registry != nullptr ? DefaultLayer(*registry) : nullptr)
                        {
                            top->PopScreen();
                        }
                    });
    // The parameters are captured by copy, because the local ones go away with the routine.
    layer->PushScreen<AlertScreen>([setup](AlertScreen& alert) { alert.Setup(setup); });
}

void Refused(std::vector<Core::Data::Obtainable> costs)
{
    // The routine is started on the screen manager, not on the screen that ran the purchase: that
    // screen is closing and could take its routines with it. Without a manager nothing is shown.
    if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        manager->StartRoutine(ShowRefusal(std::move(costs)));
    }
}

/// Whether the player holds the whole price. A store takes a price entry by entry, as the server does, and one
/// that falls short part way has taken what came before and stops the run's saving; the screens test the price
/// before they buy, but the gem button of the missing-resources popup offers what the list said when it opened.
bool CanPay(IGameSystems& systems, const std::vector<Core::Data::Obtainable>& price)
{
    const auto inventory = systems.GetSystem<Core::IInventoryManager>();
    // No inventory counts as unable to pay, so the purchase takes the refusal path and the store
    // is not touched.
    return inventory != nullptr && inventory->CanAfford(price);
}

// Both out pointers are written even when the result is false, and either may then be null, so use
// them only after true. They are borrowed from the context and not owned.
bool SourceAndTarget(const ContextContainer& context, EngineLib::ModelContext*& source,
                     EngineLib::ModelContext*& target)
{
    source = ItemContext(context, SOURCE);
    target = ItemContext(context, TARGET);
    if (source == nullptr || target == nullptr)
    {
        Core::Debug::LogError("Can't Purchase without a source and a target");
        return false;
    }
    return true;
}

// Buys an entry of a store's fixed stock in a set order: find store and index, work out the price,
// test it, buy locally, show the goods, then send the request. Each failure returns before the
// request, so the server hears only of purchases that went through here.
class StaticPurchase final : public Core::Actions::IAction
{
public:
    explicit StaticPurchase(bool premium) : m_premium(premium) {}

    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* source = nullptr;
        EngineLib::ModelContext* target = nullptr;
        if (!SourceAndTarget(context, source, target))
        {
            return;
        }
        std::shared_ptr<Core::StoreInstance> store;
        std::int32_t index = 0;
        if (!Search(source, STORE_INSTANCE, store) || store == nullptr || !Search(target, INDEX, index))
        {
            Core::Debug::LogError("Tried to Purchase from something that isn't a correct Source:StoreInstance, "
                                  "Target:StaticInventory pair");
            return;
        }
        const auto definition = store->GetData();
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number. With three entries, 2 is listed while 3 and -1 are not.
        const bool listed =
            definition != nullptr && index >= 0 && static_cast<std::size_t>(index) < definition->staticInventory.size();
        // One branch is a temporary, so the expression yields a copy, and the const reference
        // keeps it alive to the end of the method. An unlisted index is priced from a default
        // entry, and the store itself then decides on the index.
        const auto& entry =
            listed ? definition->staticInventory[static_cast<std::size_t>(index)] : Core::Data::StoreStaticInventory();
        // The same m_premium flag picks the price here, the currency in PurchaseStatic and the
        // flag in the request; the three have to agree. The store's boost map goes into the
        // conversion, so this may differ from the listed cost.
        const std::vector<Core::Data::Obtainable> price =
            Core::Data::DictionaryExtensions::Convert(m_premium ? entry.premiumCosts : entry.costs, *store->boostMap);
        if (!CanPay(systems, price))
        {
            Refused(price);
            return;
        }
        const std::optional<Core::Data::Obtainable> bought = store->PurchaseStatic(index, m_premium, context);
        // The price was covered a moment ago, so a refusal at this point usually has another
        // cause, and ShowRefusal tests the price again to choose its message.
        if (!bought.has_value())
        {
            Refused(price);
            return;
        }
        ShowPurchased(systems, *bought);
        auto request = std::make_shared<Shared::NetMessages::StoreStaticPurchaseRequest>();
        // A store without a persistent id is sent as 0.
        request->storeId = store->persistentId.value_or(0);
        request->index = index;
        request->isPremium = m_premium;
        static_cast<void>(Send(systems, request));
    }

private:
    bool m_premium;
};

/// Where a drawn offer sits: its bucket and its place in the bucket.
struct OfferPosition
{
    std::int32_t bucket = 0;
    std::int32_t offer = 0;
};

// Compares addresses, not contents, so two offers with equal goods are still told apart. A null
// bucket is skipped but keeps its number: with a null bucket first, the first offer of the next
// one is bucket 1, offer 0.
std::optional<OfferPosition> Find(const Core::StoreInstance& store, const Core::StoreDynamicInstance& item)
{
    for (std::size_t b = 0; b < store.dynamicInventory.size(); ++b)
    {
        const auto& bucket = store.dynamicInventory[b];
        if (bucket == nullptr)
        {
            continue;
        }
        for (std::size_t i = 0; i < bucket->inventory.size(); ++i)
        {
            if (bucket->inventory[i].get() == &item)
            {
                return OfferPosition{static_cast<std::int32_t>(b), static_cast<std::int32_t>(i)};
            }
        }
    }
    return std::nullopt;
}

// Serves two kinds of seller, told apart by what the items hold. A drawn offer is Source's
// "DynamicInstance" with the store on Target; a salvager sits on Source with the index beside it.
// Target must exist in both cases, as SourceAndTarget demands it, though the salvager branch reads
// nothing from it.
class DynamicPurchase final : public Core::Actions::IAction
{
public:
    explicit DynamicPurchase(bool premium) : m_premium(premium) {}

    void Execute(const ActionArgument&, ContextContainer& context, IGameSystems& systems) override
    {
        EngineLib::ModelContext* source = nullptr;
        EngineLib::ModelContext* target = nullptr;
        if (!SourceAndTarget(context, source, target))
        {
            return;
        }
        std::shared_ptr<Core::StoreDynamicInstance> offer;
        std::shared_ptr<Core::StoreInstance> store;
        // Tried first; the salvager is looked for when either half of this pair is missing.
        if (Search(source, "DynamicInstance", offer) && offer != nullptr && Search(target, STORE_INSTANCE, store) &&
            store != nullptr)
        {
            BuyOffer(*store, *offer, context, systems);
            return;
        }
        std::shared_ptr<Core::SalvagerInstance> salvager;
        std::int32_t index = 0;
        if (Search(source, STORE_INSTANCE, salvager) && salvager != nullptr && Search(source, INDEX, index))
        {
            BuySalvaged(*salvager, index, context, systems);
            return;
        }
        Core::Debug::LogError("Tried to Purchase from something that isn't a correct Source:DynamicInstance, "
                              "Target:StoreInstance pair or a salvager with an index");
    }

private:
    void BuyOffer(Core::StoreInstance& store, Core::StoreDynamicInstance& offer, ContextContainer& context,
                  IGameSystems& systems) const
    {
        // The request names the offer by its place; an offer the store no longer holds would name another one.
        const std::optional<OfferPosition> position = Find(store, offer);
        if (!position.has_value())
        {
            Core::Debug::LogError("Tried to Purchase an offer that its store no longer holds");
            return;
        }
        const auto definition = offer.GetData();
        // An offer without a definition gets an empty price, and PurchaseDynamic then decides
        // whether it can be bought.
        const std::vector<Core::Data::Obtainable> price =
            definition != nullptr ? Core::Data::DictionaryExtensions::Convert(
                                        m_premium ? definition->premiumCosts : definition->costs, *store.boostMap)
                                  : std::vector<Core::Data::Obtainable>();
        if (!CanPay(systems, price))
        {
            Refused(price);
            return;
        }
        const std::optional<Core::Data::Obtainable> bought = store.PurchaseDynamic(offer, m_premium, context);
        if (!bought.has_value())
        {
            Refused(price);
            return;
        }
        ShowPurchased(systems, *bought);
        auto request = std::make_shared<Shared::NetMessages::StoreDynamicPurchaseRequest>();
        request->storeId = store.persistentId.value_or(0);
        // The names are easy to swap: index is the place within the bucket and dynamicIndex is the
        // bucket. The first offer of bucket 2 is sent as index 0, dynamicIndex 2.
        request->index = position->offer;
        request->dynamicIndex = position->bucket;
        request->isPremium = m_premium;
        static_cast<void>(Send(systems, request));
    }

    void BuySalvaged(Core::SalvagerInstance& salvager, std::int32_t index, ContextContainer& context,
                     IGameSystems& systems) const
    {
        const auto inventory = systems.GetSystem<Core::IInventoryManager>();
        const auto& items = salvager.StoredData().items;
        // The order matters: the range is checked before the slot is read, and the slot before its
        // obtainable, as each test relies on the one before.
        if (inventory == nullptr || index < 0 || static_cast<std::size_t>(index) >= items.size() ||
            items[static_cast<std::size_t>(index)] == nullptr ||
            items[static_cast<std::size_t>(index)]->obtainable == nullptr)
        {
            Core::Debug::LogError("Tried to Purchase salvaged offer " + std::to_string(index) + " that is not there");
            return;
        }
        // Copied before buying, because items refers to the salvager's own data, which the
        // purchase may change, and the purchase reports just true or false, not what was bought.
        const Core::Data::Obtainable obtainable = *items[static_cast<std::size_t>(index)]->obtainable;
        // Objectives are optional and may be passed on as null. Just the coin purchase takes them;
        // the premium one has no such parameter.
        const auto objectives = Optional<Core::IObjectiveSystem>(systems);
        const bool bought = m_premium ? salvager.PurchasePremium(index, *inventory, context)
                                      : salvager.Purchase(index, *inventory, context, objectives.get());
        // A salvager's refusal ends here, with no popup and no request, unlike a store's, which
        // goes through Refused.
        if (!bought)
        {
            return;
        }
        ShowPurchased(systems, obtainable);
        auto request = std::make_shared<Shared::NetMessages::SalvagerPurchaseRequest>();
        request->salvagerId = salvager.Id();
        request->itemIndex = index;
        request->isPremium = m_premium;
        static_cast<void>(Send(systems, request));
    }

    bool m_premium;
};

} // namespace

// The flag is the sole difference within each pair: true pays with the premium costs.
// RunActionLibrary runs "EngineStorePurchaseStatic" by this exact name, so the two must stay in
// step.
std::vector<NamedAction> StoreActions()
{
    return {
        {"EngineStorePurchaseStatic", std::make_shared<StaticPurchase>(false)},
        {"EngineStorePurchaseStaticPremium", std::make_shared<StaticPurchase>(true)},
        {"EngineStorePurchaseDynamic", std::make_shared<DynamicPurchase>(false)},
        {"EngineStorePurchaseDynamicPremium", std::make_shared<DynamicPurchase>(true)},
    };
}

} // namespace Scripts::Actions
