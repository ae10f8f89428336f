/*
 * Drives a tabbed market screen from a shared list of store dictionaries: a change of that list
 * rebuilds the tabs and clamps the selected index. Buying is split over time. The tap caches
 * handles to the good's action and context, a popup asks for confirmation, and a routine runs the
 * action after screen transitions end. The paid refresh and the timed regeneration change a store
 * object, convert it again and announce the list as changed, which leads back to the tab rebuild.
 * The coroutines hold the screen by handle and fetch it again after waits, since it may be gone by
 * then.
 */
#include "Scripts/Screens/Stores/VillageStoresScreen.h"

#include <algorithm>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Actions/TestAffordability.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Messages/Requests.h"

namespace Scripts
{

// The strings are the names by which the fields and operations are registered, so a rename here
// has to be matched wherever a template binds to them.
QUARRIN_DEFINE_COMPONENT(
    VillageStoresScreen, "Scripts.VillageStoresScreen", UIScreen,
    QUARRIN_FIELDS(Field<&VillageStoresScreen::m_tabController>("m_tabController", 0),
                   Field<&VillageStoresScreen::m_stores>("m_stores", 0)),
    QUARRIN_OPERATIONS(Operation<&VillageStoresScreen::PurchaseStaticMerchantItem>("PurchaseStaticMerchantItem"),
                       Operation<&VillageStoresScreen::PurchaseDynamicMerchantItem>("PurchaseDynamicMerchantItem"),
                       Operation<&VillageStoresScreen::PaidDynamicItemRefresh>("PaidDynamicItemRefresh"),
                       Operation<&VillageStoresScreen::ClearCachedData>("ClearCachedData")))

namespace
{

namespace Messages = Core::EventBus::Messages;
using StoreList = std::shared_ptr<Core::ValueList>;

constexpr std::uint64_t STORES_LISTENER_KEY = 1;

std::shared_ptr<Core::Systems::GameSystems> Registry()
{
    return Core::Systems::GameSystems::StaticInstance();
}

// Null when the game systems do not exist, so callers test the layer before pushing or popping.
IScreenStack* Layer()
{
    const auto systems = Registry();
    return systems != nullptr ? Actions::DefaultLayer(*systems) : nullptr;
}

// Follows session, loadout and context in turn; a missing link gives null. The result is a raw
// pointer that the caller does not own.
Core::ContextContainer* PlayerContext(Core::Systems::IGameSystems& systems)
{
    const auto session = Actions::Optional<ModelBinding::SessionData>(systems);
    const auto player = session != nullptr ? session->playerLoadout.Value() : nullptr;
    return player != nullptr ? player->context.Get() : nullptr;
}

// Reads the live store behind a display dictionary. An entry that is not a map, holds a null map
// or has no "Instance" key gives null, and Regenerate passes over such entries.
std::shared_ptr<Core::StoreInstance> StoreOf(const Core::Value& entry)
{
    const auto* map = entry.GetMap();
    if (map == nullptr || *map == nullptr)
    {
        return nullptr;
    }
    const auto found = (*map)->find("Instance");
    return found != (*map)->end() ? found->second.GetObject<Core::StoreInstance>() : nullptr;
}

// Entries that hold no obtainable are dropped, so the result can be shorter than the list. The
// costs are copies, independent of the display list.
std::vector<Core::Data::Obtainable> Obtainables(const Core::ValueList& list)
{
    std::vector<Core::Data::Obtainable> costs;
    costs.reserve(list.size());
    for (const Core::Value& entry : list)
    {
        if (const auto obtainable = entry.GetObject<Core::Data::Obtainable>())
        {
            costs.push_back(*obtainable);
        }
    }
    return costs;
}

/// Converts the store again and puts it in place of its entry; false when the list no longer holds it.
Core::Task<bool> Reconvert(std::shared_ptr<EngineLib::ModelContextDataListVariable> stores,
                           std::shared_ptr<Core::StoreInstance> store, std::optional<std::size_t> atIndex)
{
    if (stores == nullptr)
    {
        co_return false;
    }
    const ModelBinding::DisplayDictionary converted =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(store);
    // Read after the conversion, not before it: the variable may have been given another list
    // during the wait, and the new dictionary has to go into the one now published.
    const StoreList list = stores->value();
    if (list == nullptr || converted == nullptr)
    {
        co_return false;
    }
    std::optional<std::size_t> index = atIndex;
    // Without an index the store is found by its persistent id, which still works when entries
    // have moved. With ids 7, 9 and 12 in the list, a store with id 9 goes back to index 1.
    if (!index.has_value())
    {
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const auto held = StoreOf((*list)[i]);
            if ((held == nullptr ? std::optional<std::int64_t>() : held->persistentId) == store->persistentId)
            {
                index = i;
                break;
            }
        }
    }
    // Covers both a search without a match and a given index that lies past the end of a list that
    // has shrunk.
    if (!index.has_value() || *index >= list->size())
    {
        co_return false;
    }
    (*list)[*index] = Core::Value(converted);
    // Replacing an element in place does not assign the variable, so the change is announced by
    // hand. While the screen is pushed, this reaches OnStoresChanged and redraws the tabs.
    stores->InvokeChangeEvent();
    co_return true;
}

} // namespace

// Resets the selection to the first tab, so Setup has to come after this or its choice is lost.
// The stores listener is only built here; OnPush and OnPop attach and detach it.
void VillageStoresScreen::Initialize()
{
    UIScreen::Initialize();
    m_selectedIndex = 0;
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(SELECTED_INDEX_KEY, Core::Value(std::int32_t{0}));
    }
    if (UITabController* tabs = m_tabController.Get())
    {
        m_tabListener = tabs->onTabClickedEvent.Add([this](const UITabController::CategoryData& category, int index)
                                                    { OnTabClicked(category, index); });
    }
    // Kept as a member because registering and unregistering must be given the same callback.
    m_storesListener = Core::ActionSet<StoreList>::Callback(this, STORES_LISTENER_KEY,
                                                            [this](StoreList list) { OnStoresChanged(list); });
}

// Takes the index without a range check, as the stores may not be known yet. OnStoresChanged
// corrects it once there is a list: index 5 with three stores becomes 0.
void VillageStoresScreen::Setup(int preSelectedIndex)
{
    m_selectedIndex = preSelectedIndex;
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(SELECTED_INDEX_KEY, Core::Value(static_cast<std::int32_t>(preSelectedIndex)));
    }
}

void VillageStoresScreen::OnPush()
{
    UIScreen::OnPush();
    // Must be set before SetUpdateTime, because Regenerate stops at the first store when the
    // screen is not listening.
    m_listening = true;
    if (m_stores)
    {
        m_stores->RegisterVariableChangeListener(m_storesListener);
        // The listener tells of later changes; the list already held is shown by this direct call.
        OnStoresChanged(m_stores->value());
    }
    SetUpdateTime();
}

// Clearing the flag makes a regeneration that is still waiting on a conversion stop before its
// next store, and clearing the target time leaves OnUpdate with nothing due.
void VillageStoresScreen::OnPop()
{
    if (m_stores)
    {
        m_stores->UnregisterVariableChangeListener(m_storesListener);
    }
    m_listening = false;
    m_targetUpdateTime = NO_UPDATE;
    UIScreen::OnPop();
}

void VillageStoresScreen::OnUpdate()
{
    if (m_targetUpdateTime == NO_UPDATE || Manager().Clock().time <= m_targetUpdateTime)
    {
        return;
    }
    // Cleared before the new look because Regenerate only ever lowers the target with std::min. A
    // time already past would remain the minimum and start a regeneration on every frame.
    m_targetUpdateTime = NO_UPDATE;
    SetUpdateTime();
}

// Writes true or false to each tab that has a model context, so the mark of the earlier choice is
// removed in the same pass. Tabs are matched by position, which relies on tab order being store
// order.
void VillageStoresScreen::MarkSelectedTab()
{
    UITabController* tabs = m_tabController.Get();
    UICollection* row = tabs != nullptr ? tabs->m_uiCollection.Get() : nullptr;
    for (int i = 0; row != nullptr && i < row->Length(); ++i)
    {
        Engine::SceneObject* tab = (*row)[i];
        auto* context = tab != nullptr ? tab->GetComponent<EngineLib::ModelContext>() : nullptr;
        if (context != nullptr)
        {
            context->SetValue("Selected", Core::Value(i == m_selectedIndex));
        }
    }
}

void VillageStoresScreen::OnTabClicked(const UITabController::CategoryData&, int index)
{
    // Set first, since MarkSelectedTab compares the tabs with this member and not with the clicked
    // index.
    m_selectedIndex = index;
    MarkSelectedTab();
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue(SELECTED_INDEX_KEY, Core::Value(static_cast<std::int32_t>(index)));
    }
}

// Rebuilds the tabs from the whole list, both on push and after each announced change. A null list
// is treated as no stores: the tab controller gets an empty set of records.
void VillageStoresScreen::OnStoresChanged(const StoreList& stores)
{
    std::vector<UITabController::CategoryData> records;
    if (stores != nullptr)
    {
        for (const Core::Value& entry : *stores)
        {
            const auto* map = entry.GetMap();
            UITabController::CategoryData record;
            if (map != nullptr && *map != nullptr)
            {
                record.context = **map;
            }
            // An entry without a usable map still adds an empty record. Skipping it would shift
            // the later tabs, and a tab index would no longer be the index of its store.
            records.push_back(std::move(record));
        }
    }
    // A store gone from the list (the salvager sold out) takes its tab with it: the first store is shown instead.
    // With no store at all there is nothing to show, and the choice is kept for when stores come.
    if (!records.empty() && (m_selectedIndex < 0 || static_cast<std::size_t>(m_selectedIndex) >= records.size()))
    {
        m_selectedIndex = 0;
    }
    if (UITabController* tabs = m_tabController.Get())
    {
        // Handed over before Setup, so the controller already has the corrected choice when it
        // receives the records.
        tabs->selectedIndex = m_selectedIndex;
        tabs->Setup(records);
    }
    // The tab controller marks a tab only when it is tapped; the one chosen by a setup or kept from the last
    // visit is marked here.
    MarkSelectedTab();
    if (EngineLib::ModelContext* model = modelContext())
    {
        // A null list is not written, which leaves the model with the value it had under this
        // name.
        if (stores != nullptr)
        {
            model->SetValue(m_stores ? m_stores->Name() : std::string(STORES_VARIABLE), Core::Value(stores));
        }
        model->SetValue(SELECTED_INDEX_KEY, Core::Value(static_cast<std::int32_t>(m_selectedIndex)));
    }
}

void VillageStoresScreen::PurchaseStaticMerchantItem(Engine::SceneObject* item)
{
    StartPurchase(item, ItemType::Static);
}

void VillageStoresScreen::PurchaseDynamicMerchantItem(Engine::SceneObject* item)
{
    StartPurchase(item, ItemType::Dynamic);
}

// Drops the handles that StartPurchase stored. It must not run between a confirmation and its
// purchase, because the routine finds the action to run through m_itemAction.
void VillageStoresScreen::ClearCachedData()
{
    m_purchaseItemContext = {};
    m_itemAction = {};
}

// Shared first half of both purchases. Nothing is bought here: the action is remembered, the costs
// are tested, and the popup's answer decides the rest. The kind selects the premium action name
// and the confirm handler.
void VillageStoresScreen::StartPurchase(Engine::SceneObject* item, ItemType type)
{
    const auto systems = Registry();
    if (item == nullptr || systems == nullptr)
    {
        return;
    }
    // The action may sit on a child of the tapped item, while the context is looked for on the
    // item itself.
    RunActionLibrary* action = item->GetComponentInChildren<RunActionLibrary>();
    EngineLib::ModelContext* context = item->GetComponent<EngineLib::ModelContext>();
    m_itemAction = action != nullptr ? action->HandleAs<RunActionLibrary>() : Engine::Handle<RunActionLibrary>();
    m_purchaseItemContext =
        context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>();
    StoreList costList;
    // A good whose context yields no cost list is not offered for sale; a missing list is not
    // taken to mean a free good.
    if (context == nullptr || !context->SearchWithKey(COST_OBTAINABLES_KEY, costList) || costList == nullptr)
    {
        return;
    }
    const bool isStatic = type == ItemType::Static;
    // Tested before the intent is published, so a good that fails the test produces neither an
    // intent event nor a popup.
    if (!Actions::TestAffordability(*systems, Obtainables(*costList), context,
                                    isStatic ? STATIC_PREMIUM_ACTION : DYNAMIC_PREMIUM_ACTION))
    {
        return;
    }
    PublishPurchaseEvent(this, Messages::PurchaseStoreType::InGame, type, Messages::PurchaseMessageType::Intent);
    PurchaseConfirmationPopUp::SetupParameters parameters;
    parameters.storeType = Messages::PurchaseStoreType::InGame;
    parameters.itemType = type;
    parameters.OnCancelClicked = [this] { HandlePurchaseCancelled(); };
    if (isStatic)
    {
        parameters.OnConfirmClicked = [this] { HandleStaticPurchaseConfirmed(); };
    }
    else
    {
        parameters.OnConfirmClicked = [this] { HandleDynamicPurchaseConfirmed(); };
    }
    parameters.context = m_purchaseItemContext;
    static_cast<void>(AskToConfirm(HandleAs<VillageStoresScreen>(), std::move(parameters)));
}

// The parameters are taken by value because they must live in the coroutine while the popup is
// being pushed, after the caller has returned.
Core::Task<> VillageStoresScreen::AskToConfirm(Engine::Handle<VillageStoresScreen> self,
                                               PurchaseConfirmationPopUp::SetupParameters parameters)
{
    IScreenStack* layer = Layer();
    if (layer == nullptr)
    {
        co_return;
    }
    const Engine::Handle<PurchaseConfirmationPopUp> popup =
        co_await layer->PushScreen<PurchaseConfirmationPopUp>(std::function<void(PurchaseConfirmationPopUp&)>());
    // Both handles are resolved after the wait, as the screen or the popup may have been destroyed
    // while the push ran.
    VillageStoresScreen* screen = self.Get();
    PurchaseConfirmationPopUp* shown = popup.Get();
    if (screen == nullptr || shown == nullptr)
    {
        co_return;
    }
    // Remembered before the popup is given its callbacks, so that an answer finds it in
    // ClosePopup.
    screen->m_popup = popup;
    shown->Setup(std::move(parameters));
}

// The optional step is handed to the pop and is how a confirmed purchase continues. When the popup
// is no longer on top nothing is popped and the step is not run, so no purchase follows.
void VillageStoresScreen::ClosePopup(const std::function<void(UIScreen&)>& prePop)
{
    IScreenStack* layer = Layer();
    PurchaseConfirmationPopUp* popup = m_popup.Get();
    if (layer == nullptr || popup == nullptr || layer->GetTop() != popup)
    {
        return;
    }
    // Forgotten before the pop, so a second answer arriving meanwhile finds no popup and does
    // nothing.
    m_popup = {};
    layer->PopScreen<PurchaseConfirmationPopUp>(prePop);
}

void VillageStoresScreen::HandleStaticPurchaseConfirmed()
{
    HandlePurchaseConfirmed();
}

void VillageStoresScreen::HandleDynamicPurchaseConfirmed()
{
    HandlePurchaseConfirmed();
}

// Serves both kinds, since the cached action already tells what to buy. The purchase goes on from
// the popup's pre-pop step, which starts the routine that waits and then runs the action.
void VillageStoresScreen::HandlePurchaseConfirmed()
{
    ClosePopup([this](UIScreen& popup) { OnPurchaseConfirmationPopupClose(popup); });
}

// Runs while the popup is still to be popped, so it only starts the waiting routine and does not
// run the action itself.
void VillageStoresScreen::OnPurchaseConfirmationPopupClose(UIScreen&)
{
    StartRoutine(ClosePurchaseConfirmationPopupRoutine());
}

void VillageStoresScreen::HandlePurchaseCancelled()
{
    ClosePopup();
    ClearCachedData();
}

// Waits frame by frame until no screen is in transition, then runs the cached action and forgets
// it. The manager is looked up again after each frame because it may disappear while waiting;
// without one the wait ends.
Engine::Routine VillageStoresScreen::ClosePurchaseConfirmationPopupRoutine()
{
    // The action may push its own screens (the rewards), which must not meet the popup's pop half-way.
    ScreenManager* manager = ScreenManager::Instance().Get();
    while (manager != nullptr && manager->AnyScreenTransitioning())
    {
        co_yield Engine::Waits::NextFrame{};
        manager = ScreenManager::Instance().Get();
    }
    // The handle is empty if the good's widget was destroyed during the wait, and then no action
    // runs.
    if (RunActionLibrary* action = m_itemAction.Get())
    {
        action->RunParameterlessAction();
    }
    ClearCachedData();
}

// Checks everything a paid refresh needs before asking the player. A store whose definition lists
// no refresh cost cannot be refreshed this way, and costs that fail the affordability test end it
// without a popup.
void VillageStoresScreen::PaidDynamicItemRefresh(Engine::SceneObject* storeObject)
{
    const auto systems = Registry();
    EngineLib::ModelContext* context =
        storeObject != nullptr ? storeObject->GetComponent<EngineLib::ModelContext>() : nullptr;
    std::shared_ptr<Core::StoreInstance> store;
    if (systems == nullptr || context == nullptr || !context->SearchWithKey("Instance", store) || store == nullptr)
    {
        return;
    }
    const auto definition = store->GetData();
    const auto inventory = Actions::Optional<Core::IInventoryManager>(*systems);
    if (definition == nullptr || definition->dynamicRefreshCost.empty() || inventory == nullptr)
    {
        return;
    }
    const auto session = inventory->SessionData();
    const auto boosts = session != nullptr ? session->GetBoostMap() : nullptr;
    // An empty map stands in when there is no session or no boost map, so the costs are still
    // converted, just without boosts.
    const Core::BoostMap unboosted;
    const auto costs = Core::Data::DictionaryExtensions::Convert(definition->dynamicRefreshCost,
                                                                 boosts != nullptr ? *boosts : unboosted);
    if (!Actions::TestAffordability(*systems, costs, nullptr, std::string()))
    {
        return;
    }
    static_cast<void>(AskToRefresh(HandleAs<VillageStoresScreen>(), std::move(store)));
}

// Expects a store that exists and has a definition, both tested by PaidDynamicItemRefresh. The
// wait for the conversion comes before the intent event, so nothing is published if the screen has
// gone by then.
Core::Task<> VillageStoresScreen::AskToRefresh(Engine::Handle<VillageStoresScreen> self,
                                               std::shared_ptr<Core::StoreInstance> store)
{
    const auto definition = store->GetData();
    // A display-only token gives the popup something to show for the refresh. A definition named
    // "Baker" gives the id of "BakerRefresh" with amount 1; the token plays no part in the cost
    // test.
    const Core::Data::Obtainable token(Core::Data::Consts::DisplayOnly, Core::GetID(definition->name.str() + "Refresh"),
                                       1);
    const ModelBinding::DisplayDictionary shown =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(token);
    VillageStoresScreen* screen = self.Get();
    if (screen == nullptr)
    {
        co_return;
    }
    PublishPurchaseEvent(screen, Messages::PurchaseStoreType::InGame, ItemType::Dynamic,
                         Messages::PurchaseMessageType::Intent);
    PurchaseConfirmationPopUp::SetupParameters parameters;
    parameters.storeType = Messages::PurchaseStoreType::InGame;
    parameters.itemType = ItemType::Dynamic;
    // The callbacks hold a handle instead of the screen pointer, as the screen may be gone when
    // the player answers. Cancelling needs no ClearCachedData, because a refresh caches no good.
    parameters.OnCancelClicked = [self]
    {
        if (VillageStoresScreen* alive = self.Get())
        {
            alive->ClosePopup();
        }
    };
    // Capturing the shared pointer keeps the store alive for as long as the popup can still be
    // confirmed.
    parameters.OnConfirmClicked = [self, store] { static_cast<void>(Refresh(self, store)); };
    parameters.obtainableContext = shown;
    co_await AskToConfirm(self, std::move(parameters));
}

// Applies the refresh locally first and sends the request only if that succeeds. The popup stays
// open during the reply and the conversion, and is closed at the end also when the refresh was
// refused.
Core::Task<> VillageStoresScreen::Refresh(Engine::Handle<VillageStoresScreen> self,
                                          std::shared_ptr<Core::StoreInstance> store)
{
    const auto systems = Registry();
    Core::ContextContainer* player = systems != nullptr ? PlayerContext(*systems) : nullptr;
    if (player != nullptr && store->PaidDynamicRefresh(*player))
    {
        auto request = std::make_shared<Shared::NetMessages::StorePaidRefreshRequest>();
        request->storeId = store->persistentId.value_or(0);
        // The reply is not read here: an error reply is the connection's to handle.
        static_cast<void>(co_await Actions::Send(*systems, request));
        VillageStoresScreen* screen = self.Get();
        if (screen == nullptr)
        {
            co_return;
        }
        // No index is passed: the list may have changed while the request was under way, so the
        // store is looked up by id.
        co_await Reconvert(screen->m_stores.value, store, std::nullopt);
    }
    if (VillageStoresScreen* screen = self.Get())
    {
        screen->ClosePopup();
    }
}

// Starts the regeneration and returns without waiting for it, so targetUpdateTime may still change
// after this call.
void VillageStoresScreen::SetUpdateTime()
{
    static_cast<void>(Regenerate(HandleAs<VillageStoresScreen>()));
}

// Visits the stores in list order, lowers the target time to the nearest calendar change and
// refills each store's inventory. Converting a store takes a wait, so the screen, its listening
// flag and the list are read again for each step.
Core::Task<> VillageStoresScreen::Regenerate(Engine::Handle<VillageStoresScreen> self)
{
    const auto systems = Registry();
    VillageStoresScreen* screen = self.Get();
    if (systems == nullptr || screen == nullptr)
    {
        co_return;
    }
    const auto calendars = Actions::Optional<Core::Calendar::ICalendarService>(*systems);
    const auto gameData = ModelBinding::Conversions::GameData();
    Core::ContextContainer* player = PlayerContext(*systems);
    if (calendars == nullptr || gameData == nullptr || player == nullptr)
    {
        co_return;
    }
    const StoreList first = screen->m_stores ? screen->m_stores->value() : nullptr;
    const std::size_t count = first != nullptr ? first->size() : 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        screen = self.Get();
        if (screen == nullptr || !screen->m_listening)
        {
            co_return;
        }
        // A replacement list may have been published while an earlier store was converted.
        const StoreList list = screen->m_stores ? screen->m_stores->value() : nullptr;
        // The count comes from the list as it was at the start; a list that has become shorter
        // ends the loop here.
        if (list == nullptr || i >= list->size())
        {
            break;
        }
        const auto store = StoreOf((*list)[i]);
        if (store == nullptr)
        {
            continue;
        }
        const double now = screen->Manager().Clock().time;
        for (const auto& bucket : store->dynamicInventory)
        {
            if (bucket == nullptr || !bucket->data.has_value())
            {
                continue;
            }
            const auto calendar = gameData->GetData<Core::Data::CalendarData>(bucket->data->Calendar.str());
            std::int64_t untilNext = 0;
            std::int64_t elapsed = 0;
            const auto state = calendars->GetState(calendar.get(), untilNext, elapsed);
            // A finished calendar never changes again; scheduling on it would refresh four times a second.
            if (state == Core::Calendar::CalendarState::Finished || state == Core::Calendar::CalendarState::Error ||
                untilNext <= 0)
            {
                continue;
            }
            // The remaining time is in milliseconds and the clock in seconds. With now at 10 and
            // 1500 left, the store is due at 10 + 1.5 + 0.25 = 11.75, so the look falls just after
            // the change and not just before it.
            const double due = now + static_cast<double>(untilNext) * 0.001 + 0.25;
            // The minimum over all buckets and stores, so one timer serves the whole screen.
            screen->m_targetUpdateTime = std::min(screen->m_targetUpdateTime, static_cast<float>(due));
        }
        // Only a store that reports a change is converted again, which spares the others the
        // conversion and the tab rebuild it causes.
        if (store->PopulateInventory(*player, false))
        {
            co_await Reconvert(screen->m_stores.value, store, i);
        }
    }
}

} // namespace Scripts
