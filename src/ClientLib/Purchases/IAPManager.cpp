/*
 * Carries store purchases from catalogue registration to inventory grants. StartSystem hands the
 * product list to the store, whose answers come back through the listener callbacks. A delivered
 * purchase is only queued in m_waiting; the scheduler's update later drains that queue into Grant
 * once Ready allows it. Grant resolves the offer, adds its obtainables, reads the stored rows
 * back, and then records the transaction id before confirming it. The ids in m_granted outlive a
 * run through the preferences, which is how a repeated delivery is recognised.
 */
#include "ClientLib/Purchases/IAPManager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Inventory/IInventoryManagerSessionData.h"
#include "SharedLib/Inventory/InternalInventoryStorageData.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"

namespace Core
{

IAPProductInfo IAPProductInfo::Of(const Platform::StoreProduct& product)
{
    IAPProductInfo info;
    info.product = product;
    info.localizedTitle = product.localizedTitle;
    info.localizedDescription = product.localizedDescription;
    info.isoCurrencyCode = product.isoCurrencyCode;
    info.localizedPrice = product.localizedPrice;
    info.localizedPriceString = product.localizedPriceString;
    return info;
}

void IAPManager::Describe(Systems::SystemDescription& description)
{
    description.Inject(&IAPManager::m_inventory);
    description.Start("StartSystem", &IAPManager::StartSystem);
    description.Stop("StopSystem", &IAPManager::StopSystem);
}

// The inventory pointer is read from m_services, not from the moved-from argument, so m_services
// must stay declared before m_inventory. Granted ids are loaded before the update is subscribed,
// so the first drain can already recognise repeats. Without a scheduler nothing drains the queue.
IAPManager::IAPManager(Services services) : m_services(std::move(services)), m_inventory(m_services.inventory)
{
    LoadGranted();
    if (m_services.scheduler != nullptr)
    {
        m_drain = m_services.scheduler->SubscribeUpdate([this] { DrainIfReady(); });
    }
}

IAPManager::~IAPManager() = default;

std::shared_ptr<Dependency::JobExecutionState> IAPManager::StartSystem()
{
    m_job = std::make_shared<Dependency::JobExecutionState>();
    m_initialized = false;
    m_unavailable = false;
    std::vector<Platform::CatalogProduct> products;
    for (Platform::CatalogProduct product : m_services.store->DefaultCatalog())
    {
        // A non-empty id under ID_STORE wins over the catalogue's own: a product "gems" whose
        // entry there is "com.example.gems" is registered as "com.example.gems". The loop variable
        // is a copy, so the catalogue keeps its id.
        const auto storeId = product.storeIds.find(ID_STORE);
        if (storeId != product.storeIds.end() && !storeId->second.empty())
        {
            product.id = storeId->second;
        }
        if (product.id.empty())
        {
            Debug::LogError("No product Id specified");
            continue;
        }
        products.push_back(std::move(product));
    }
    // The task is added before Initialize because the store may answer inside that call, and the
    // callbacks remove a task only from a job that is not complete yet.
    m_job->AddPendingTask();
    const auto job = m_job;
    m_services.store->Initialize(std::move(products), *this);
    return job;
}

void IAPManager::StopSystem(ResetSettings) {}

void IAPManager::OnInitialized()
{
    m_initialized = true;
    // The flag is already set here, so a handler of this event can list products and get the
    // controller. The fetch that follows drops its result; it serves to log a store that came up
    // without products.
    EnginePurchasingInitialized.Invoke();
    (void)FetchAvailableProductInformation();
    if (m_job != nullptr && !m_job->IsComplete())
    {
        m_job->RemovePendingTask();
    }
}

void IAPManager::OnInitializeFailed(Platform::InitializationFailureReason reason)
{
    Debug::LogError("EngineIAP Failed to initialize: " +
                    std::string(Platform::InitializationFailureReasonName(reason)));
    m_unavailable = true;
    // A failure releases the job just as success does, so whatever waits on the start is not held
    // up by a store that cannot be reached. The check keeps an answer that arrives after
    // completion from removing a task again.
    if (m_job != nullptr && !m_job->IsComplete())
    {
        m_job->RemovePendingTask();
    }
}

void IAPManager::OpenStore(const std::string& screenName)
{
    if (m_services.pushScreen)
    {
        m_services.pushScreen(screenName);
    }
}

void IAPManager::OpenTestStore(IAPUtils::TestStoreType storeType)
{
    switch (storeType)
    {
    case IAPUtils::TestStoreType::GooglePlay:
        if (m_services.loadSceneAdditive)
        {
            m_services.loadSceneAdditive(std::string(TEST_STORE_SCENE));
        }
        return;
    case IAPUtils::TestStoreType::iTunes:
        return;
    }
    // Reached only by a value outside the enumerators, such as 2 cast to the type, since both
    // named cases return.
    Debug::LogError("There is no store setup for platform: " + std::to_string(static_cast<std::int32_t>(storeType)));
}

// An empty result has three causes: the store is not initialised, it has no products, or none of
// them can be bought now. Only the second is logged.
std::vector<IAPProductInfo> IAPManager::FetchAvailableProductInformation()
{
    if (!m_initialized)
    {
        return {};
    }
    const std::vector<Platform::StoreProduct> products = m_services.store->Products();
    if (products.empty())
    {
        Debug::LogError("There are no products for IAP");
        return {};
    }
    std::vector<IAPProductInfo> infos;
    for (const Platform::StoreProduct& product : products)
    {
        if (product.availableToPurchase)
        {
            infos.push_back(IAPProductInfo::Of(product));
        }
    }
    return infos;
}

// Only the id is passed on. The outcome arrives later through ProcessPurchase or OnPurchaseFailed,
// not from this call.
void IAPManager::Purchase(const Platform::StoreProduct& product)
{
    m_services.store->InitiatePurchase(product.id);
}

void IAPManager::OnPurchaseFailed(const Platform::StoreProduct& product, Platform::PurchaseFailureReason reason)
{
    Debug::LogError("Purchase Failed -- Product Id: " + product.id +
                    " Reason: " + std::string(Platform::PurchaseFailureReasonName(reason)));
    PurchaseFailure.Invoke(PurchaseFailureEvent{product, reason});
}

Platform::ProcessingResult IAPManager::ProcessPurchase(const Platform::PurchaseRecord& purchase)
{
    // Never answered Complete: the store may forget a transaction only once its grant is saved.
    // Granted at the next update rather than inside the store's callback, so a store that delivers during its own
    // initialisation has finished it first.
    m_waiting.push_back(purchase);
    return Platform::ProcessingResult::Pending;
}

// A missing inventory blocks grants even when a ready callback is supplied. That callback replaces
// the remaining checks, so it must not answer true before the game data is loaded: Grant uses the
// data without testing it.
bool IAPManager::Ready() const
{
    if (m_inventory == nullptr)
    {
        return false;
    }
    if (m_services.ready)
    {
        return m_services.ready();
    }
    if (m_services.gameData->Ref() == nullptr)
    {
        return false;
    }
    const auto session = m_inventory->SessionData();
    return session != nullptr && session->PlayerId() != IInventoryManagerSessionData::NO_PLAYER;
}

void IAPManager::DrainIfReady()
{
    if (m_waiting.empty() || !Ready())
    {
        return;
    }
    // The queue is emptied before the first grant, so a purchase delivered while granting joins a
    // fresh queue for the next update instead of disturbing this loop.
    std::vector<Platform::PurchaseRecord> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const Platform::PurchaseRecord& purchase : waiting)
    {
        Grant(purchase);
    }
}

// With the application id "Com.Example.Game" the prefix is "com.example.game.", and
// "com.example.game.gems_100" becomes "gems_100". The product id's own case is left alone, so an
// upper-case prefix in it does not match. The prefix holds at least the point, so each pass
// shortens the name and the loop ends.
std::string IAPManager::OfferName(std::string_view productId) const
{
    std::string prefix = m_services.applicationId;
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    prefix += '.';
    std::string name(productId);
    for (std::size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
    {
        name.erase(at, prefix.size());
    }
    return name;
}

// The purchase has already left the queue, so an early return without confirmation means it is
// tried again only when the store delivers it again.
void IAPManager::Grant(const Platform::PurchaseRecord& purchase)
{
    if (std::find(m_granted.begin(), m_granted.end(), purchase.transactionId) != m_granted.end())
    {
        // Granted and saved in an earlier run whose confirmation did not reach the store.
        m_services.store->ConfirmPendingPurchase(purchase.transactionId);
        return;
    }
    // The failure events carry a product, but the record supplies just its id; the other fields
    // keep their defaults.
    Platform::StoreProduct product;
    product.id = purchase.productId;
    const auto gameData = m_services.gameData->Ref();
    const auto offer = gameData->GetData<Data::RealMoneyDefinition>(OfferName(purchase.productId));
    if (offer == nullptr)
    {
        Debug::LogError("Purchase failed to apply obtainables because [" + purchase.productId +
                        "] is not what we thought it was?");
        PurchaseFailure.Invoke(PurchaseFailureEvent{product, Platform::PurchaseFailureReason::ProductUnavailable});
        return;
    }

    std::vector<Data::Obtainable> granted;
    InventoryRows rows;
    {
        const InventoryContext scope = m_inventory->GetContext();
        const auto session = m_inventory->SessionData();
        // Stands in when the session has no boosts. It is declared outside the conditional because
        // boostMap refers to it for the rest of the block.
        const BoostMap noBoosts;
        const std::shared_ptr<BoostMap> boosts = session != nullptr ? session->GetBoostMap() : nullptr;
        const BoostMap& boostMap = boosts != nullptr ? *boosts : noBoosts;
        for (const auto* list : {&offer->highlightObtainables, &offer->obtainables})
        {
            for (Data::Obtainable& obtainable : Data::DictionaryExtensions::Convert(
                     std::vector<Data::BoostableObtainable>(list->begin(), list->end()), boostMap))
            {
                granted.push_back(std::move(obtainable));
            }
        }
        ContextContainer context;
        context.Set(Data::Consts::Source, Value("IAP"));
        context.Set(Data::Consts::Token, Value(purchase.productId));
        // Add gets its own copy, so whatever it does to the list, showGranted still receives the
        // converted obtainables, highlights first.
        std::vector<Data::Obtainable> adding = granted;
        rows = m_inventory->Add(adding, context);
    }

    if (!StoredAsInMemory(rows))
    {
        Debug::LogError("The grant of purchase [" + purchase.productId +
                        "] was not saved; it stays unconfirmed and is granted when the store delivers it again");
        PurchaseFailure.Invoke(PurchaseFailureEvent{product, Platform::PurchaseFailureReason::Unknown});
        return;
    }
    // Recording comes first: if the run ends between the two calls, the next delivery finds the id
    // and is merely confirmed. In the other order, a lost confirmation could lead to a second
    // grant.
    RememberGranted(purchase.transactionId);
    m_services.store->ConfirmPendingPurchase(purchase.transactionId);
    if (m_services.showGranted)
    {
        m_services.showGranted(granted);
    }
    PurchaseSuccess.Invoke(purchase);
}

// Rows are matched by id and compared by value: a row worth 150 in memory but 100 in the store
// makes the grant count as unsaved, as does a row the store lacks. Null rows are skipped, and an
// empty list passes. A storage of another type cannot be read back, so it also answers false.
bool IAPManager::StoredAsInMemory(const InventoryRows& rows) const
{
    // Read back from the store: a write that failed, or one the store refused after an inconsistency, leaves the
    // stored rows behind the memory ones.
    const auto storage = std::dynamic_pointer_cast<InternalInventoryStorageData>(m_inventory->StorageData());
    const auto session = m_inventory->SessionData();
    if (storage == nullptr || session == nullptr)
    {
        return false;
    }
    const InventoryRows stored = storage->Retrieve(session->PlayerId());
    for (const InventoryRow& row : rows)
    {
        if (row == nullptr)
        {
            continue;
        }
        const auto match = std::find_if(stored.begin(), stored.end(),
                                        [&](const InventoryRow& candidate) { return candidate->id == row->id; });
        if (match == stored.end() || (*match)->value != row->value)
        {
            return false;
        }
    }
    return true;
}

void IAPManager::LoadGranted()
{
    if (m_services.preferences == nullptr || !m_services.preferences->HasKey(GRANTED_KEY))
    {
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is not an array
    // and so ends in the logged branch below rather than throwing.
    const nlohmann::json stored = nlohmann::json::parse(m_services.preferences->GetString(GRANTED_KEY), nullptr, false);
    if (!stored.is_array())
    {
        Debug::LogError("The granted purchases could not be read; redelivered purchases are granted again");
        return;
    }
    for (const nlohmann::json& id : stored)
    {
        if (id.is_string())
        {
            m_granted.push_back(id.get<std::string>());
        }
    }
}

void IAPManager::RememberGranted(const std::string& transactionId)
{
    m_granted.push_back(transactionId);
    // New ids go to the back, so the oldest are dropped from the front. Loading does not trim: 300
    // stored ids plus this one make 301, and 45 are erased to leave 256.
    if (m_granted.size() > GRANTED_KEPT)
    {
        m_granted.erase(m_granted.begin(),
                        m_granted.begin() + static_cast<std::ptrdiff_t>(m_granted.size() - GRANTED_KEPT));
    }
    m_services.preferences->SetString(GRANTED_KEY, nlohmann::json(m_granted).dump());
    m_services.preferences->Save();
}

} // namespace Core
