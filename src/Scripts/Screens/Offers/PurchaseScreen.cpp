/*
 * Lists real-money products and takes a chosen one through a confirmation to the purchase; a
 * separate button component opens a named store. A routine started at initialization waits for the
 * purchase manager to come up or fail. A listener on the session's inventory is registered from
 * push to pop, and OnUpdate calls RefreshProductDisplay once the nearest offer calendar has
 * changed. Pressing a product publishes the intent, pushes a popup and hands it two callbacks, of
 * which the confirming one calls Purchase.
 */
#include "Scripts/Screens/Offers/PurchaseScreen.h"

#include <algorithm>

#include "ClientLib/Events/EventMessages.h"
#include "ClientLib/Purchases/IAPManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Platform/Purchases/IPurchaseStore.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Stores/PurchaseConfirmationPopUp.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    PurchaseScreen, "Scripts.PurchaseScreen", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&PurchaseScreen::OnPurchaseButtonPressed>("OnPurchaseButtonPressed")))

QUARRIN_DEFINE_COMPONENT(IAPStoreButton, "Scripts.IAPStoreButton", Engine::Component,
                         QUARRIN_FIELDS(Field<&IAPStoreButton::storeScreenName>("storeScreenName", 0)),
                         QUARRIN_OPERATIONS(Operation<&IAPStoreButton::OnClick>("OnClick"),
                                            Operation<&IAPStoreButton::OpenStore>("OpenStore")))

namespace Messages = Core::EventBus::Messages;

void PurchaseScreen::Initialize()
{
    UIScreen::Initialize();
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        m_iapManager = Actions::Optional<Core::IIAPManager>(*systems);
        m_calendarService = Actions::Optional<Core::Calendar::ICalendarService>(*systems);
        m_gameData = Actions::Optional<Core::DataRef<Core::Data::IGameData>>(*systems);
        m_session = Actions::Optional<ModelBinding::SessionData>(*systems);
    }
    // Started after the services are fetched, because the routine ends at once when m_iapManager
    // is null.
    StartRoutine(InitializeAsync());
}

Engine::Routine PurchaseScreen::InitializeAsync()
{
    if (m_iapManager == nullptr)
    {
        co_return;
    }
    // Looks once per frame until one of the two states is reached. Waiting for Initialized alone
    // would never end with a store that could not start.
    while (!m_iapManager->Initialized() && !m_iapManager->Unavailable())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    if (!m_iapManager->Initialized())
    {
        // The store could not start: nothing can be bought, and the screen says so rather than wait.
        if (EngineLib::ModelContext* model = modelContext())
        {
            model->SetValue(UNAVAILABLE_KEY, Core::Value(true));
        }
        co_return;
    }
    m_iapManager->PurchaseSuccess.Add(Core::Delegate<void(Platform::PurchaseRecord)>(
        this, 1, [](const Platform::PurchaseRecord&) { Core::Debug::Log("Breakpoint purchase success"); }));
    m_iapManager->PurchaseFailure.Add(Core::Delegate<void(Core::PurchaseFailureEvent)>(
        this, 2, [](const Core::PurchaseFailureEvent&) { Core::Debug::Log("Breakpoint purchase failure"); }));
}

void PurchaseScreen::OnPush()
{
    UIScreen::OnPush();
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("IAPBundleTitle", Core::Value(std::string()));
        // Told again at every push: a pooled screen's values go when it is popped.
        if (m_iapManager != nullptr && m_iapManager->Unavailable())
        {
            model->SetValue(UNAVAILABLE_KEY, Core::Value(true));
        }
    }
    if (m_session != nullptr)
    {
        // Registers and invokes the listener in one call, so it does not have to wait for the
        // first inventory change of this visit.
        m_session->playerInventory.RegisterAndInvoke(m_listener);
    }
}

void PurchaseScreen::OnPop()
{
    if (m_session != nullptr)
    {
        m_session->playerInventory.Unregister(m_listener);
    }
    // Drops the pending refresh, so that a time worked out during this visit cannot fire in the
    // next one.
    targetUpdateTime = NEVER;
    UIScreen::OnPop();
}

void PurchaseScreen::OnUpdate()
{
    UIScreen::OnUpdate();
    if (targetUpdateTime < NEVER && Manager().Clock().time > targetUpdateTime)
    {
        // Cleared before the refresh, which only lowers the value through std::min; the time just
        // passed would otherwise remain and trigger again on the next frame.
        targetUpdateTime = NEVER;
        RefreshProductDisplay(nullptr);
    }
}

// The inventory is not read, which is why OnUpdate can pass nullptr: the products come from the
// purchase manager and the refresh time from the offers' calendars.
void PurchaseScreen::RefreshProductDisplay(const Inventory&)
{
    const auto data = m_gameData != nullptr ? m_gameData->Ref() : nullptr;
    if (data == nullptr || m_iapManager == nullptr)
    {
        return;
    }
    // Loaded on first use and kept for later refreshes. While the game data yields no definitions,
    // the list stays empty and each refresh tries again.
    if (allRealMoneyDefinitions.empty())
    {
        data->GetAllOfType(allRealMoneyDefinitions);
    }
    if (m_calendarService != nullptr)
    {
        const double now = Manager().Clock().time;
        for (const auto& offer : allRealMoneyDefinitions)
        {
            if (offer->calendar.str().empty())
            {
                continue;
            }
            const auto calendar = data->GetData<Core::Data::CalendarData>(offer->calendar.str(), false);
            std::int64_t untilNext = 0;
            std::int64_t elapsed = 0;
            const auto state = m_calendarService->GetState(calendar.get(), untilNext, elapsed);
            // A calendar that is missing, finished or has no next change would bring the refresh back at once.
            if (calendar == nullptr || state == Core::Calendar::CalendarState::Finished || untilNext <= 0)
            {
                continue;
            }
            // At time 40, offers that change in 30000 and 50000 milliseconds give 70.25 and 90.25,
            // and 70.25 is kept. The extra quarter second lets the refresh run after the change.
            // Any state but Finished gets this far, not just a running calendar.
            targetUpdateTime =
                std::min(targetUpdateTime, static_cast<float>(now + static_cast<double>(untilNext) * 0.001 + 0.25));
        }
    }
    std::vector<Core::IAPProductInfo> products = m_iapManager->FetchAvailableProductInformation();
    // Taken by reference, so the price text is replaced in the list that is passed on below.
    for (Core::IAPProductInfo& product : products)
    {
        // A platform store names its prices in the player's language; the sandbox store's is a fixed text.
        if (product.localizedPriceString == Platform::SandboxPurchaseStore::PRICE_TEXT)
        {
            product.localizedPriceString = Core::Data::GameText::Get(SANDBOX_PRICE_TEXT_ID);
        }
    }
    if (EngineLib::ModelContext* model = modelContext())
    {
        // The list is a parameter and not a capture, because a coroutine's frame keeps its
        // parameters but not the lambda's captures. The lambda object ends with this block, while
        // the task may still be running inside the PendingValue.
        auto pending = [](std::vector<Core::IAPProductInfo> list) -> Core::Task<Core::Value>
        {
            const ModelBinding::DisplayList shown =
                co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(list));
            co_return Core::Value(shown);
        };
        model->SetValue(PRODUCTS_KEY, Core::Value(std::make_shared<EngineLib::PendingValue>(pending(products))));
    }
}

void PurchaseScreen::OnPurchaseButtonPressed(EngineLib::ModelContext* productContext)
{
    std::shared_ptr<Core::IAPProductInfo> product;
    // The product is read from the pressed widget's context under "Instance"; without a context or
    // a product there, nothing is published and no popup opens.
    if (productContext == nullptr || !productContext->SearchWithKey("Instance", product) || product == nullptr)
    {
        return;
    }
    PurchaseConfirmationPopUp::SetupParameters parameters;
    parameters.storeType = Messages::PurchaseStoreType::RealMoney;
    parameters.itemType = Messages::PurchaseItemType::Unknown;
    parameters.OnCancelClicked = [] { Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME); };
    // The confirm callback holds its own copies of the manager and the product and not `this`, so
    // it works even if this screen is gone when the player answers.
    const auto iap = m_iapManager;
    const Platform::StoreProduct bought = product->product;
    parameters.OnConfirmClicked = [iap, bought]
    {
        // The popup is taken off before the purchase starts, so whatever the purchase puts on the
        // layer is not what gets popped.
        Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME);
        if (iap != nullptr)
        {
            iap->Purchase(bought);
        }
    };
    parameters.context = productContext->HandleAs<EngineLib::ModelContext>();
    std::shared_ptr<Core::ValueMap> highlight;
    // Optional: without this key the popup is set up with no obtainable context.
    if (productContext->SearchWithKey("HighlightObtainable", highlight))
    {
        parameters.obtainableContext = highlight;
    }
    ScreenManager* manager = ScreenManager::Instance().Get();
    // The intent goes out before the popup is requested, so it is published even if the player
    // then cancels. Without a screen manager or a hub the message is skipped and the confirmation
    // still follows.
    if (manager != nullptr && manager->messageHub != nullptr)
    {
        manager->messageHub->Publish(
            Messages::PurchaseEventMessage{.sender = this,
                                           .storeType = Messages::PurchaseStoreType::RealMoney,
                                           .itemType = Messages::PurchaseItemType::Unknown,
                                           .messageType = Messages::PurchaseMessageType::Intent});
    }
    static_cast<void>(AskToConfirm(std::move(parameters)));
}

Core::Task<> PurchaseScreen::AskToConfirm(PurchaseConfirmationPopUp::SetupParameters parameters)
{
    IScreenStack* layer = Alerts::Layer(ScreenManager::DEFAULT_LAYER_NAME);
    if (layer == nullptr)
    {
        co_return;
    }
    // The push gets an empty callback, and Setup runs after the await on the popup that the handle
    // resolves to. If it has already gone, the parameters are dropped and nothing is bought.
    const Engine::Handle<PurchaseConfirmationPopUp> popup =
        co_await layer->PushScreen<PurchaseConfirmationPopUp>(std::function<void(PurchaseConfirmationPopUp&)>());
    if (PurchaseConfirmationPopUp* shown = popup.Get())
    {
        shown->Setup(std::move(parameters));
    }
}

// Ignores clicks while the object is inactive or the component disabled. OpenStore is bound as an
// operation of its own and does not make this check.
void IAPStoreButton::OnClick()
{
    if (Object().ActiveInHierarchy() && Enabled())
    {
        OpenStore();
    }
}

void IAPStoreButton::OpenStore()
{
    if (storeScreenName.empty())
    {
        Core::Debug::LogError("Store screen name is not valid!");
        return;
    }
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto registered = systems != nullptr ? Actions::Optional<Core::IIAPManager>(*systems) : nullptr;
    // OpenStore is called on the concrete IAPManager, so a missing manager or another
    // implementation makes the cast null and the call ends silently. The shared pointer above
    // keeps the manager alive while the raw one is used.
    if (auto* iap = dynamic_cast<Core::IAPManager*>(registered.get()))
    {
        iap->OpenStore(storeScreenName);
    }
}

} // namespace Scripts
