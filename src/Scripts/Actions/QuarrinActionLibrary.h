#pragma once
/// The client's action library: the shared rule actions plus the actions that
/// exist only in the client (screens, the current model context, and the
/// player operations that are applied locally and then sent to the server).
///
/// Every client action reads the item it acts on from "Source" and "Target",
/// each a model context handed over as a `ModelContextValue`. Actions that go
/// on after a wait work on a copy of the context they were given, since the
/// caller releases its context as soon as `Execute` returns.

#include <memory>
#include <string_view>
#include <vector>

#include "SharedLib/Actions/ActionLibrary.h"

namespace Scripts
{

class QuarrinActionLibrary final : public Core::Actions::ActionLibrary
{
public:
    QUARRIN_SYSTEM(QuarrinActionLibrary, "Scripts.QuarrinActionLibrary")

    /// Marks an action that a button may name in its template.
    static constexpr std::string_view EXPOSE_TO_UI = "ExposeToUI";
    static constexpr std::string_view STORE_PURCHASE_STATIC_PREMIUM = "EngineStorePurchaseStaticPremium";
    static constexpr std::string_view STORE_PURCHASE_DYNAMIC_PREMIUM = "EngineStorePurchaseDynamicPremium";

    explicit QuarrinActionLibrary(Core::Systems::IGameSystems* gameSystems = nullptr);

    /// The client names whose classes carry the "ExposeToUI" tag, in table order.
    static const std::vector<std::string_view>& ExposedToUI();
};

} // namespace Scripts
