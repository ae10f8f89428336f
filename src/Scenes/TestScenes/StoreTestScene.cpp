/*
 * Runs the store tests along two separate paths. The store page waits in a routine for the
 * purchasing manager to be registered and initialized, subscribes to its purchase events, keeps
 * raw pointers to it and its controller, and builds product rows whose texts are filled in by
 * further routines. A buy click turns a row's context into a product id and passes it to the
 * controller; the answer comes back through the manager's events, which release the page for the
 * next purchase. The listener component instead creates its own sandbox store in OnStart and is
 * called back by that store directly.
 */
#include "Scenes/TestScenes/StoreTestScene.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/UI/Collections/UICollection.h"

namespace Core::IAPUtils
{
// Sits in the namespace of TestStoreType, where argument-dependent lookup can find it from code
// that only knows the enum's type.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(TestStoreType)
{
    // The numbers pair each name with an enum value, so they have to follow TestStoreType if its
    // values change. The array is static because the returned span only points at it.
    static constexpr Core::Fields::EnumName NAMES[] = {{"GooglePlay", 0}, {"iTunes", 1}};
    return NAMES;
}
} // namespace Core::IAPUtils

namespace Scenes
{

// The strings are the names under which the members are registered. They are separate from the C++
// names, so renaming a member leaves its string as it was, and whatever refers to the string keeps
// working only while the string is kept. PurchaseButtonClick is not registered below; a row
// reaches it through BuyRow.
QUARRIN_DEFINE_COMPONENT(IAPStoreTestButton, "Scenes.IAPStoreTestButton", Engine::Component,
                         QUARRIN_FIELDS(Field<&IAPStoreTestButton::storeType>("storeType", 0)),
                         QUARRIN_OPERATIONS(Operation<&IAPStoreTestButton::OnClick>("OnClick")))

QUARRIN_DEFINE_COMPONENT(IAPStoreTest, "Scenes.IAPStoreTest", Engine::Component,
                         QUARRIN_FIELDS(Field<&IAPStoreTest::m_rows>("m_rows", 0),
                                        Field<&IAPStoreTest::m_restoreButton>("m_restoreButton", 0),
                                        Field<&IAPStoreTest::m_exitButton>("m_exitButton", 0),
                                        Field<&IAPStoreTest::m_loginButton>("m_loginButton", 0),
                                        Field<&IAPStoreTest::m_validationButton>("m_validationButton", 0),
                                        Field<&IAPStoreTest::m_versionLabel>("m_versionLabel", 0),
                                        Field<&IAPStoreTest::m_statusLabel>("m_statusLabel", 0)),
                         QUARRIN_OPERATIONS(Operation<&IAPStoreTest::BuyRow>("BuyRow"),
                                            Operation<&IAPStoreTest::RestoreButtonClick>("RestoreButtonClick"),
                                            Operation<&IAPStoreTest::LoginButtonClick>("LoginButtonClick"),
                                            Operation<&IAPStoreTest::ExitButtonClick>("ExitButtonClick")))

QUARRIN_DEFINE_COMPONENT(EngineIAPTest, "Scenes.EngineIAPTest", Engine::Component,
                         QUARRIN_FIELDS(Field<&EngineIAPTest::m_statusLabel>("m_statusLabel", 0)),
                         QUARRIN_OPERATIONS(Operation<&EngineIAPTest::PurchaseFirst>("PurchaseFirst")))

namespace
{

namespace Keys = ModelBinding::DisplayKeys;

// Returns null in three cases: there is no system registry, no IIAPManager is registered, or the
// registered one is not a Core::IAPManager, which the dynamic_cast finds out. The pointer does not
// own the manager, so callers that wait a frame ask again instead of trusting the old one.
Core::IAPManager* RegisteredManager()
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto registered = systems != nullptr && systems->SystemExists<Core::IIAPManager>()
                                ? systems->GetSystem<Core::IIAPManager>()
                                : nullptr;
    return dynamic_cast<Core::IAPManager*>(registered.get());
}

// A handle that no longer resolves, or was never set, is passed over, so a template may leave out
// any of the buttons.
void SetActive(const Engine::Handle<Engine::SceneObject>& object, bool active)
{
    if (Engine::SceneObject* shown = object.Get())
    {
        shown->SetActive(active);
    }
}

// Joins title, description, currency code, the bare price and the store's own price text with
// dashes. A product "Gems" described as "A bag" and priced in EUR starts "Gems - A bag - EUR - ".
std::string ProductLine(const Core::IAPProductInfo& info)
{
    return info.localizedTitle + " - " + info.localizedDescription + " - " + info.isoCurrencyCode + " - " +
           Core::Format("{0}", info.localizedPrice) + " - " + info.localizedPriceString;
}

} // namespace

// The button

void IAPStoreTestButton::OnClick()
{
    // A click counts only while the object is active along with its parents and the component is
    // enabled. OpenStore itself does not check this, so code that calls it directly gets past the
    // condition.
    if (Object().ActiveInHierarchy() && Enabled())
    {
        OpenStore();
    }
}

// Without a registered manager the click has no effect and nothing is logged.
void IAPStoreTestButton::OpenStore()
{
    if (Core::IAPManager* manager = RegisteredManager())
    {
        manager->OpenTestStore(storeType);
    }
}

// The test store's page

void IAPStoreTest::OnCreate()
{
    // The manager may not exist yet when the page is created, so setting up is left to a routine
    // that can wait over several frames.
    StartRoutine(InitializeAsync());
}

void IAPStoreTest::OnDestroy()
{
    // m_manager is still null if the page goes before InitializeAsync got through, and then there
    // is nothing to undo. Comparing it with the manager registered now means the stored pointer is
    // never followed once that manager has been replaced or removed.
    if (m_manager != nullptr && RegisteredManager() == m_manager)
    {
        // The owner and the numbers 1 and 2 have to match the delegates added in InitializeAsync;
        // the callable is left null here because only the identity is wanted.
        m_manager->PurchaseSuccess.Remove(Core::Delegate<void(Platform::PurchaseRecord)>(this, 1, nullptr));
        m_manager->PurchaseFailure.Remove(Core::Delegate<void(Core::PurchaseFailureEvent)>(this, 2, nullptr));
        // The deferred listener captures this page, so it is taken off, but only from the
        // controller the page put it on. If the manager has moved to another controller, that one
        // is left alone.
        if (Platform::IPurchaseStore* controller = m_manager->Controller(); controller == m_controller && controller)
        {
            controller->SetDeferredPurchaseListener(nullptr);
        }
    }
}

Engine::Routine IAPStoreTest::InitializeAsync()
{
    SetStatus("Waiting for the store…");
    Core::IAPManager* manager = nullptr;
    // Polls once a frame, with no limit, until a manager is registered.
    while ((manager = RegisteredManager()) == nullptr)
    {
        co_yield Engine::Waits::NextFrame{};
    }
    while (!manager->Initialized())
    {
        co_yield Engine::Waits::NextFrame{};
        // The manager can be taken down while the routine sleeps, so it is looked up again after
        // each frame before the loop condition uses it. If it is gone, the setup ends here.
        manager = RegisteredManager();
        if (manager == nullptr)
        {
            co_return;
        }
    }
    // No wait lies between these subscriptions and Initialize, which sets m_manager. OnDestroy
    // therefore finds either both handlers and the pointer, or none of them.
    manager->PurchaseSuccess.Add(Core::Delegate<void(Platform::PurchaseRecord)>(
        this, 1, [this](const Platform::PurchaseRecord& purchase) { OnProcessPurchase(purchase); }));
    manager->PurchaseFailure.Add(Core::Delegate<void(Core::PurchaseFailureEvent)>(
        this, 2, [this](const Core::PurchaseFailureEvent& failure) { OnPurchaseFailed(failure); }));
    Initialize(*manager);
}

void IAPStoreTest::Initialize(Core::IAPManager& manager)
{
    m_manager = &manager;
    // Has to be set before InitUI, which reads the store's name and version from it.
    m_controller = manager.Controller();
    InitUI();
    if (m_controller != nullptr)
    {
        m_controller->SetDeferredPurchaseListener([this](const Platform::StoreProduct& product)
                                                  { OnDeferred(product); });
    }
    const std::vector<Core::IAPProductInfo> products = manager.FetchAvailableProductInformation();
    Core::Debug::Log("Available items:");
    for (const Core::IAPProductInfo& product : products)
    {
        Core::Debug::Log(ProductLine(product));
    }
    SetStatus({});
    // The routine takes its own copy of the products, because this local list is gone when the
    // routine resumes in a later frame.
    StartRoutine(AddProductUIs(products));
}

void IAPStoreTest::InitUI()
{
    SetActive(m_restoreButton, true);
    SetActive(m_exitButton, true);
    // The login and validation buttons are switched off whichever store is in use.
    SetActive(m_loginButton, false);
    SetActive(m_validationButton, false);
    if (Scripts::UICollection* rows = m_rows.Get())
    {
        rows->Clear();
    }
    // Cleared together with the rows so that no id keeps a handle to a row of an earlier list.
    m_productRows.clear();
    if (Engine::UILabel* label = m_versionLabel.Get())
    {
        // With a controller of version "1.2" named "Test" the label reads "Quarrin 1.2 / store:
        // Test"; without a controller the version is empty and the store is "none".
        const std::string store = m_controller != nullptr ? std::string(m_controller->StoreName()) : "none";
        label->SetText("Quarrin " + std::string(m_controller != nullptr ? m_controller->Version() : "") +
                       " / store: " + store);
    }
}

// Works in two passes: first all rows appear with id and price, then each row's texts are filled
// in, one product after another. Without a row collection it stops at once, and the product
// definitions are not logged either.
Engine::Routine IAPStoreTest::AddProductUIs(std::vector<Core::IAPProductInfo> products)
{
    Scripts::UICollection* rows = m_rows.Get();
    if (rows == nullptr)
    {
        co_return;
    }
    rows->Clear();
    m_productRows.clear();
    rows->Generate<Core::IAPProductInfo>(products,
                                         [this](const Core::IAPProductInfo& info, Engine::SceneObject& row, int)
                                         {
                                             // Rows are found again by product id, so ids should
                                             // be unique: with two products of the same id the map
                                             // keeps the later row, and only that one gets its
                                             // texts.
                                             m_productRows[info.product.id] = row.GetHandle();
                                             if (auto* model = row.GetComponent<EngineLib::ModelContext>())
                                             {
                                                 model->SetValue(PRODUCT_ID_KEY, Core::Value(info.product.id));
                                                 // The price is written only here; UpdateProductUI
                                                 // sets the id, the name and the description.
                                                 model->SetValue("Price", Core::Value(info.localizedPriceString));
                                             }
                                         });
    for (const Core::IAPProductInfo& info : products)
    {
        // Waits for one row's texts before starting on the next, so the definitions are logged
        // after the last row is done.
        co_yield UpdateProductUI(info.product);
    }
    LogProductDefinitions();
}

// Takes the product by value because the routine outlives the call that started it. An id without
// a row ends it quietly, for example after a purchase of something the page does not list.
Engine::Routine IAPStoreTest::UpdateProductUI(Platform::StoreProduct product)
{
    const auto found = m_productRows.find(product.id);
    if (found == m_productRows.end())
    {
        co_return;
    }
    // The handle is copied out of the map because the map may be cleared during the wait below,
    // which would leave the iterator dangling.
    const Engine::Handle<Engine::SceneObject> row = found->second;
    Core::Task<std::pair<std::string, std::string>> text = GenerateOverrideText(product);
    co_yield EngineLib::Coroutines::Await(text);
    // The row is resolved only after the wait, since it may have been removed meanwhile. In that
    // case, or if the task failed, nothing is written and the row keeps what it showed.
    Engine::SceneObject* shown = row.Get();
    auto* model = shown != nullptr ? shown->GetComponent<EngineLib::ModelContext>() : nullptr;
    if (model == nullptr || !text.IsCompletedSuccessfully())
    {
        co_return;
    }
    model->SetValue(PRODUCT_ID_KEY, Core::Value(product.id));
    // The first text comes from the dictionary's title entry but is stored under the name key,
    // which differs from the key it was read with.
    model->SetValue(std::string(Keys::NAME), Core::Value(text.Get().first));
    model->SetValue(std::string(Keys::DESCRIPTION), Core::Value(text.Get().second));
}

Core::Task<std::pair<std::string, std::string>> IAPStoreTest::GenerateOverrideText(Platform::StoreProduct product)
{
    // The product's own conversion builds both texts from the offer it sells; a product that sells no offer has
    // neither.
    std::pair<std::string, std::string> text;
    ModelBinding::DisplayDictionary dictionary;
    // Only a runtime_error is turned into two empty texts. Any other exception ends up in the
    // task, and UpdateProductUI then leaves the row unchanged.
    try
    {
        dictionary = co_await ModelBinding::ToModeContextConversions::ToModelContext(product);
    }
    catch (const std::runtime_error&)
    {
        co_return text;
    }
    // A key that is missing, or whose value is not text, leaves its half of the pair empty without
    // affecting the other.
    if (const auto title = dictionary->find(std::string(Keys::TITLE)); title != dictionary->end())
    {
        if (const std::string* value = title->second.GetText())
        {
            text.first = *value;
        }
    }
    if (const auto description = dictionary->find(std::string(Keys::DESCRIPTION)); description != dictionary->end())
    {
        if (const std::string* value = description->second.GetText())
        {
            text.second = *value;
        }
    }
    co_return text;
}

void IAPStoreTest::BuyRow(EngineLib::ModelContext* rowContext)
{
    std::string productId;
    // A null context, or one in which no product id is found, makes the click do nothing.
    if (rowContext != nullptr && rowContext->SearchWithKey(PRODUCT_ID_KEY, productId))
    {
        PurchaseButtonClick(productId);
    }
}

void IAPStoreTest::PurchaseButtonClick(const std::string& productId)
{
    // One purchase at a time: the flag is set just before the store is asked and cleared when a
    // success or a failure is reported.
    if (m_purchaseInProgress)
    {
        Core::Debug::Log("Please wait, purchase in progress");
        return;
    }
    if (m_controller == nullptr || m_manager == nullptr)
    {
        Core::Debug::LogError("Purchasing is not initialized");
        return;
    }
    const std::vector<Platform::StoreProduct> products = m_controller->Products();
    // The id comes from a row, so it is checked against what the controller sells now; an unknown
    // id is logged and leaves the flag unset, so the next click still works.
    const auto product = std::find_if(products.begin(), products.end(),
                                      [&](const Platform::StoreProduct& known) { return known.id == productId; });
    if (product == products.end())
    {
        Core::Debug::LogError("No product has id " + productId);
        return;
    }
    // Set before the store is asked, because the answer may arrive inside InitiatePurchase. Set
    // afterwards, the flag would overwrite that answer and block every later purchase.
    m_purchaseInProgress = true;
    SetStatus("Buying " + productId + "…");
    m_controller->InitiatePurchase(product->id, DEVELOPER_PAYLOAD);
}

void IAPStoreTest::OnProcessPurchase(const Platform::PurchaseRecord& purchase)
{
    Core::Debug::Log("Purchase OK: " + purchase.productId);
    m_purchaseInProgress = false;
    m_lastTransactionId = purchase.transactionId;
    SetStatus("Bought " + purchase.productId);
    // Only the id is filled in; it is what UpdateProductUI uses to find the row.
    Platform::StoreProduct product;
    product.id = purchase.productId;
    StartRoutine(UpdateProductUI(product));
}

void IAPStoreTest::OnPurchaseFailed(const Core::PurchaseFailureEvent& failure)
{
    Core::Debug::Log("Purchase failed: " + failure.product.id);
    Core::Debug::Log(std::string(Platform::PurchaseFailureReasonName(failure.reason)));
    // The event carries just a product and a reason; the store's own error code and description
    // come from its history. Without a controller a default history stands in, so the lines below
    // need no null check.
    const Platform::TransactionHistory history =
        m_controller != nullptr ? m_controller->History() : Platform::TransactionHistory{};
    Core::Debug::Log("Store specific error code: " + history.lastStoreSpecificPurchaseErrorCode);
    if (history.lastPurchaseFailureDescription.has_value())
    {
        Core::Debug::Log("Purchase failure description message: " + *history.lastPurchaseFailureDescription);
    }
    m_purchaseInProgress = false;
    SetStatus("Not bought: " + std::string(Platform::PurchaseFailureReasonName(failure.reason)));
}

void IAPStoreTest::OnDeferred(const Platform::StoreProduct& product)
{
    Core::Debug::Log("Purchase deferred: " + product.id);
}

void IAPStoreTest::RestoreButtonClick()
{
    if (m_controller == nullptr)
    {
        Core::Debug::LogError("Purchasing is not initialized");
        return;
    }
    m_controller->RestoreTransactions([this](bool success) { OnTransactionsRestored(success); });
}

void IAPStoreTest::OnTransactionsRestored(bool success)
{
    Core::Debug::Log(std::string("Transactions restored.") + (success ? "True" : "False"));
}

void IAPStoreTest::LoginButtonClick()
{
    Core::Debug::Log("Login is only required for the Xiaomi store");
}

void IAPStoreTest::ExitButtonClick()
{
    // The scene is looked up by its fixed name, so the button does nothing if no scene of that
    // name is found.
    if (Engine::Scene* scene = Manager().FindScene(SCENE_NAME))
    {
        Manager().UnloadScene(*scene);
    }
}

void IAPStoreTest::LogProductDefinitions() const
{
    if (m_controller == nullptr)
    {
        return;
    }
    for (const Platform::StoreProduct& product : m_controller->Products())
    {
        Core::Debug::Log(Core::Format("id: {0}\nstore-specific id: {1}\ntype: {2}\nenabled: {3}\n", product.id,
                                      product.id, std::string(Platform::ProductTypeName(product.type)),
                                      std::string(product.availableToPurchase ? "enabled" : "disabled")));
    }
}

void IAPStoreTest::SetStatus(const std::string& text)
{
    if (Engine::UILabel* label = m_statusLabel.Get())
    {
        label->SetText(text);
    }
}

// The stand-alone listener

void EngineIAPTest::OnStart()
{
    const Scripts::ClientEnvironment& environment = Scripts::GameLoader::Environment();
    std::vector<Platform::CatalogProduct> catalog;
    try
    {
        catalog = Platform::LoadProductCatalog(environment.pack / Scripts::GameLoader::PRODUCT_CATALOG_FILE);
    }
    catch (const std::runtime_error& failure)
    {
        Core::Debug::LogError(std::string("The product catalogue cannot be read: ") + failure.what());
    }
    auto store = std::make_unique<Platform::SandboxPurchaseStore>(catalog, environment.dataFolder / PENDING_FILE);
    // Only the products with an id for the Google Play store, under that id.
    std::vector<Platform::CatalogProduct> products;
    // Each product is a copy, so its id can be replaced and the product moved on without touching
    // the store's catalogue. One with id "gems" and Google Play id "gems_gp" is registered as
    // "gems_gp"; one with a missing or empty Google Play id is dropped.
    for (Platform::CatalogProduct product : store->DefaultCatalog())
    {
        const auto id = product.storeIds.find("GooglePlay");
        if (id != product.storeIds.end() && !id->second.empty())
        {
            product.id = id->second;
            products.push_back(std::move(product));
        }
    }
    // The store has to be in place before Initialize, which may call OnInitialized at once, and
    // ShowProducts then reads m_store. The local variable kept the concrete type until here
    // because DefaultCatalog was called on it.
    m_store = std::move(store);
    m_store->Initialize(std::move(products), *this);
}

void EngineIAPTest::OnInitialized()
{
    // Set before the event, so that handlers asking for Controller() get the store and not null.
    m_initialized = true;
    EnginePurchasingInitialized.Invoke();
    // Says so in the log when the store sells nothing.
    static_cast<void>(FetchAvailableProductInformation());
    ShowProducts({});
}

void EngineIAPTest::OnInitializeFailed(Platform::InitializationFailureReason reason)
{
    Core::Debug::LogError("The store test could not start purchasing: " +
                          std::string(Platform::InitializationFailureReasonName(reason)));
}

Platform::ProcessingResult EngineIAPTest::ProcessPurchase(const Platform::PurchaseRecord& purchase)
{
    Core::Debug::Log("Purchase OK: " + purchase.productId);
    // Handlers run before Complete is returned, so what they do for the purchase is done by the
    // time the store gets its answer.
    PurchaseSuccess.Invoke(purchase);
    ShowProducts("Purchase OK: " + purchase.productId);
    return Platform::ProcessingResult::Complete;
}

void EngineIAPTest::OnPurchaseFailed(const Platform::StoreProduct& product, Platform::PurchaseFailureReason reason)
{
    Core::Debug::LogError("Purchase Failed -- Product Id: " + product.id +
                          " Reason: " + std::string(Platform::PurchaseFailureReasonName(reason)));
    PurchaseFailure.Invoke(Core::PurchaseFailureEvent{product, reason});
}

// Lists only products that can be bought now: of three products with one unavailable, two come
// back. The error is logged when the store has none at all, or does not exist yet, but not when
// all of them are unavailable.
std::vector<Core::IAPProductInfo> EngineIAPTest::FetchAvailableProductInformation()
{
    const std::vector<Platform::StoreProduct> products =
        m_store != nullptr ? m_store->Products() : std::vector<Platform::StoreProduct>();
    if (products.empty())
    {
        Core::Debug::LogError("There are no products for IAP");
        return {};
    }
    std::vector<Core::IAPProductInfo> infos;
    for (const Platform::StoreProduct& product : products)
    {
        if (product.availableToPurchase)
        {
            infos.push_back(Core::IAPProductInfo::Of(product));
        }
    }
    return infos;
}

void EngineIAPTest::Purchase(const Platform::StoreProduct& product)
{
    if (m_store != nullptr)
    {
        m_store->InitiatePurchase(product.id);
    }
}

void EngineIAPTest::PurchaseFirst()
{
    const std::vector<Core::IAPProductInfo> products = FetchAvailableProductInformation();
    if (!products.empty())
    {
        // The first entry is the first available product, which need not be the first in the
        // store's list.
        Purchase(products.front().product);
    }
}

void EngineIAPTest::OpenStore(const std::string& screenName)
{
    if (Core::IAPManager* manager = RegisteredManager())
    {
        manager->OpenStore(screenName);
    }
}

void EngineIAPTest::OpenTestStore(Core::IAPUtils::TestStoreType storeType)
{
    if (Core::IAPManager* manager = RegisteredManager())
    {
        manager->OpenTestStore(storeType);
    }
}

// Needs m_store to be set; that holds because it is called only from the store's own callbacks,
// after OnStart has stored it. The text is rebuilt whole each time, one line per product, with the
// last message after a blank line if there is one.
void EngineIAPTest::ShowProducts(const std::string& last)
{
    if (Engine::UILabel* label = m_statusLabel.Get())
    {
        std::string text = "Purchasing ready: " + std::string(m_store->StoreName());
        for (const Platform::StoreProduct& product : m_store->Products())
        {
            text += "\n" + product.id + " - " + product.localizedPriceString;
        }
        if (!last.empty())
        {
            text += "\n\n" + last;
        }
        label->SetText(text);
    }
}

std::span<const Engine::ComponentTypeGetter> StoreTestComponentTypes()
{
    // Static, because the span returned refers to the array after the call. A component added to
    // this scene code has to be entered here as well to be part of the list.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {&IAPStoreTestButton::StaticComponentType,
                                                            &IAPStoreTest::StaticComponentType,
                                                            &EngineIAPTest::StaticComponentType};
    return TYPES;
}

} // namespace Scenes
