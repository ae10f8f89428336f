#pragma once
/// The popup that lists what the player lacks for a purchase, and may offer
/// to pay in the premium currency instead: a named client action run on the
/// values of the thing being bought, or the opener's own callback.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Scripts
{

class ResourceMissingScreen final : public UIScreen
{
    QUARRIN_COMPONENT(ResourceMissingScreen)

public:
    static inline const char* const COSTS_MISSING_KEY = "CostsMissing";
    static inline const char* const CAN_AFFORD_PREMIUM_KEY = "CanAffordPremium";
    /// True while the popup keeps a premium alternative for its gem button.
    static inline const char* const OFFERS_PREMIUM_KEY = "OffersPremium";

    void Setup(const std::vector<Core::Data::Obtainable>& costs, std::string purchaseActionName,
               const EngineLib::ModelContext* originContext);
    void Setup(const std::vector<Core::Data::Obtainable>& costs, std::function<void()> premiumAction,
               const EngineLib::ModelContext* originContext);
    /// No premium alternative.
    void Setup(const std::vector<Core::Data::Obtainable>& costs);

    /// The premium button: runs the alternative, then closes the popup. Nothing without an alternative.
    void PremiumPurchaseCurrent();

    void OnPop() override;

private:
    void ShowCosts(const std::vector<Core::Data::Obtainable>& costs, const EngineLib::ModelContext* originContext,
                   bool premium);

    std::optional<std::string> m_purchaseActionName;
    std::function<void()> m_premiumAction;
};

} // namespace Scripts
