/*
 * Tests whether the player can pay and, when not, queues the resource-missing popup on the default
 * screen layer. The inventory both answers the test and reports what is missing. That list is
 * copied into a setup callback which the screen stack runs later, so the callback owns its data
 * and holds the origin context by handle only. A false result does not prove that a popup was
 * pushed: without an inventory or a layer the answer is false and nothing is shown.
 */
#include "Scripts/Actions/TestAffordability.h"

#include <optional>

#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Scripts::Actions
{

namespace
{
// Turns an optional context into a handle that a delayed callback can keep: null gives an empty
// handle. HandleAs is called through a non-const pointer, hence the cast.
Engine::Handle<EngineLib::ModelContext> HandleOf(const EngineLib::ModelContext* context)
{
    return context != nullptr ? const_cast<EngineLib::ModelContext*>(context)->HandleAs<EngineLib::ModelContext>()
                              : Engine::Handle<EngineLib::ModelContext>();
}
} // namespace

bool TestAffordability(Core::Systems::IGameSystems& systems, const std::vector<Core::Data::Obtainable>& costs,
                       const EngineLib::ModelContext* originContext, const std::string& premiumPurchaseActionName)
{
    const auto inventory = systems.GetSystem<Core::IInventoryManager>();
    std::vector<Core::Data::Obtainable> missing;
    if (inventory == nullptr || inventory->CanAfford(costs, missing))
    {
        // Two cases meet here: a payable cost returns true, a missing inventory returns false
        // without a popup, because nothing is known about the shortage.
        return inventory != nullptr;
    }
    IScreenStack* layer = DefaultLayer(systems);
    if (layer == nullptr)
    {
        return false;
    }
    // The popup is set up frames later, when the origin may be gone.
    layer->PushScreen<ResourceMissingScreen>(std::string(),
                                             [missing, origin = HandleOf(originContext),
                                              name = premiumPurchaseActionName,
                                              hadOrigin = originContext != nullptr](ResourceMissingScreen& screen)
                                             {
                                                 // The flag is kept beside the handle because an
                                                 // empty handle cannot tell "no origin given" from
                                                 // "origin gone since". In the second case the named
                                                 // premium action is still passed on, with a null
                                                 // origin.
                                                 if (hadOrigin)
                                                 {
                                                     screen.Setup(missing, name, origin.Get());
                                                 }
                                                 else
                                                 {
                                                     screen.Setup(missing);
                                                 }
                                             });
    return false;
}

bool TestAffordability(Core::Systems::IGameSystems& systems, const Core::Data::Obtainable& costs)
{
    const auto inventory = systems.GetSystem<Core::IInventoryManager>();
    std::optional<Core::Data::Obtainable> missing;
    if (inventory == nullptr || inventory->CanAfford(costs, missing))
    {
        return inventory != nullptr;
    }
    IScreenStack* layer = DefaultLayer(systems);
    // The overload for one cost reports an optional amount. It must hold a value before the
    // capture below dereferences it.
    if (layer == nullptr || !missing.has_value())
    {
        return false;
    }
    // The popup's costs are a list, as the collection under "CostsMissing" reads them: the one missing amount.
    layer->PushScreen<ResourceMissingScreen>(
        std::string(), [shown = std::vector{*missing}](ResourceMissingScreen& screen) { screen.Setup(shown); });
    return false;
}

// Makes no test of its own, so the caller decides that something is missing. Without a layer the
// call does nothing and `premiumAction` is dropped uncalled.
void ShowMissingResources(Core::Systems::IGameSystems& systems, std::vector<Core::Data::Obtainable> missing,
                          std::function<void()> premiumAction, const EngineLib::ModelContext* originContext)
{
    IScreenStack* layer = DefaultLayer(systems);
    if (layer == nullptr)
    {
        return;
    }
    layer->PushScreen<ResourceMissingScreen>(std::string(),
                                             [missing = std::move(missing), premiumAction = std::move(premiumAction),
                                              origin = HandleOf(originContext)](ResourceMissingScreen& screen)
                                             { screen.Setup(missing, premiumAction, origin.Get()); });
}

} // namespace Scripts::Actions
