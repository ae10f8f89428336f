#pragma once
/// The village's merchant stores, one tab per store (the owned salvagers come
/// last, shown as stores). The screen holds no stock of its own: a good's
/// widget names the purchase action to run, and the screen only puts the
/// affordability test and the confirmation popup in front of it. The paid
/// refresh of a store's drawn offers is applied and sent by the screen itself.
///
/// While pushed, the screen regenerates the stores whose calendars have ticked,
/// a quarter of a second after the nearest calendar change.

#include <cstdint>
#include <limits>
#include <memory>

#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Tasks/Task.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "Scripts/Actions/RunActionLibrary.h"
#include "Scripts/Screens/Stores/PurchaseConfirmationPopUp.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Tabs/UITabController.h"

namespace Core
{
class StoreInstance;
}

namespace Scripts
{

class VillageStoresScreen final : public UIScreen
{
    QUARRIN_COMPONENT(VillageStoresScreen)

public:
    static constexpr float NO_UPDATE = std::numeric_limits<float>::max();
    static inline const char* const SELECTED_INDEX_KEY = "SelectedIndex";
    static inline const char* const STORES_VARIABLE = "villageStores";
    static inline const char* const COST_OBTAINABLES_KEY = "CostObtainables";
    static inline const char* const STATIC_PREMIUM_ACTION = "EngineStorePurchaseStaticPremium";
    static inline const char* const DYNAMIC_PREMIUM_ACTION = "EngineStorePurchaseDynamicPremium";

    // Set on the template.
    Engine::Handle<UITabController> m_tabController;
    /// The stores' display dictionaries, as the session keeps them ("villageStores"); unset, the market is empty.
    Engine::Shared<EngineLib::ModelContextDataListVariable> m_stores;

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    /// Opens on the tab at `preSelectedIndex`; called from an opener's push setup.
    void Setup(int preSelectedIndex);

    /// Bound to a good's widget: buys the good of its fixed stock, or of its drawn offers.
    void PurchaseStaticMerchantItem(Engine::SceneObject* item);
    void PurchaseDynamicMerchantItem(Engine::SceneObject* item);
    /// Bound to a store's refresh button: pays for new drawn offers.
    void PaidDynamicItemRefresh(Engine::SceneObject* store);
    /// Bound: forgets the good being bought.
    void ClearCachedData();

    /// The confirmation popup's answers for a good: confirmed closes the popup and buys once the screens are
    /// still; cancelled closes it and buys nothing.
    void HandleStaticPurchaseConfirmed();
    void HandleDynamicPurchaseConfirmed();
    void HandlePurchaseCancelled();
    /// The pre-pop step of a confirmed good's popup: the good is bought once no screen is on its way.
    void OnPurchaseConfirmationPopupClose(UIScreen& popup);

    void OnTabClicked(const UITabController::CategoryData& category, int index);
    void OnStoresChanged(const std::shared_ptr<Core::ValueList>& stores);
    /// Regenerates the stores whose calendars ticked and schedules the next look; finishes on later frames.
    void SetUpdateTime();

    int selectedIndex() const { return m_selectedIndex; }
    float targetUpdateTime() const { return m_targetUpdateTime; }

protected:
    void OnUpdate() override;

private:
    using ItemType = PurchaseConfirmationPopUp::ItemType;

    void MarkSelectedTab();
    void StartPurchase(Engine::SceneObject* item, ItemType type);
    void HandlePurchaseConfirmed();
    /// Pops the confirmation popup this screen opened, only while it is the top of the default layer.
    void ClosePopup(const std::function<void(UIScreen&)>& prePop = {});
    Engine::Routine ClosePurchaseConfirmationPopupRoutine();
    static Core::Task<> AskToConfirm(Engine::Handle<VillageStoresScreen> self,
                                     PurchaseConfirmationPopUp::SetupParameters parameters);
    static Core::Task<> AskToRefresh(Engine::Handle<VillageStoresScreen> self,
                                     std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<> Refresh(Engine::Handle<VillageStoresScreen> self, std::shared_ptr<Core::StoreInstance> store);
    static Core::Task<> Regenerate(Engine::Handle<VillageStoresScreen> self);

    int m_selectedIndex = 0;
    Engine::Handle<EngineLib::ModelContext> m_purchaseItemContext;
    Engine::Handle<RunActionLibrary> m_itemAction;
    Engine::Handle<PurchaseConfirmationPopUp> m_popup;
    float m_targetUpdateTime = NO_UPDATE;
    /// From push to pop.
    bool m_listening = false;
    std::uint32_t m_tabListener = 0;
    Core::ActionSet<std::shared_ptr<Core::ValueList>>::Callback m_storesListener;
};

} // namespace Scripts
