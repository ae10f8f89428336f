#pragma once
/// The real-money offers that the platform store sells, and the button that
/// opens such a store screen.
///
/// The list is rebuilt whenever the player's inventory changes and when the
/// nearest calendar change of an offer has passed; a finished or missing
/// calendar schedules nothing. A purchase is confirmed in the confirmation
/// popup first; the in-app purchasing manager then runs the store's dialog
/// and grants the goods. A store that could not start says so instead of
/// waiting for ever.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "Scripts/Screens/Stores/PurchaseConfirmationPopUp.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{
class IIAPManager;
template <typename T>
class DataRef;
namespace Calendar
{
class ICalendarService;
}
namespace Data
{
class IGameData;
struct RealMoneyDefinition;
} // namespace Data
} // namespace Core

namespace ModelBinding
{
class SessionData;
}

namespace Scripts
{

class PurchaseScreen final : public UIScreen
{
    QUARRIN_COMPONENT(PurchaseScreen)

public:
    using Inventory = std::shared_ptr<std::vector<Core::Data::Obtainable>>;

    static constexpr float NEVER = std::numeric_limits<float>::max();
    static inline const char* const SCREEN_NAME = "PurchaseScreen";
    static inline const char* const PRODUCTS_KEY = "IAPProducts";
    static inline const char* const UNAVAILABLE_KEY = "StoreUnavailable";
    /// The text of the sandbox store's price, in the player's language.
    static inline const char* const SANDBOX_PRICE_TEXT_ID = "SandboxPrice";

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    void RefreshProductDisplay(const Inventory& playerInventory);
    /// A product's button: confirms, then buys that product.
    void OnPurchaseButtonPressed(EngineLib::ModelContext* productContext);

    float TargetUpdateTime() const { return targetUpdateTime; }

protected:
    void OnUpdate() override;

private:
    Engine::Routine InitializeAsync();
    /// Pushes the confirmation popup and sets it up once the push has given it.
    static Core::Task<> AskToConfirm(PurchaseConfirmationPopUp::SetupParameters parameters);

    std::shared_ptr<Core::IIAPManager> m_iapManager;
    std::shared_ptr<Core::Calendar::ICalendarService> m_calendarService;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> m_gameData;
    std::shared_ptr<ModelBinding::SessionData> m_session;
    float targetUpdateTime = NEVER;
    std::vector<std::shared_ptr<const Core::Data::RealMoneyDefinition>> allRealMoneyDefinitions;
    Core::Delegate<void(const Inventory&)> m_listener{this, &PurchaseScreen::RefreshProductDisplay};
};

/// Opens the store screen of its name through the in-app purchasing manager.
class IAPStoreButton final : public Engine::Component
{
    QUARRIN_COMPONENT(IAPStoreButton)

public:
    std::string storeScreenName;

    void OnClick();
    void OpenStore();
};

} // namespace Scripts
