/*
 * Gathers the handlers of the client's action families by name and registers them in the order of
 * one fixed table. The table's flags also decide which names a button may use. A handler missing
 * from the table is left out, and a table name without a handler is skipped.
 */
#include "Scripts/Actions/QuarrinActionLibrary.h"

#include <map>
#include <string>

#include "Scripts/Actions/ClientActions.h"

namespace Scripts
{

namespace
{
// The client's names in the order of its table. Names whose services the client does not have yet are
// registered by those services' owners, not here, so that no name runs nothing.
struct ClientName
{
    std::string_view name;
    /// Whether a button may name it.
    bool exposed;
};
constexpr ClientName TABLE_ORDER[] = {
    {"PopScreen", true},
    {"PopStage", true},
    {"PushScreen", false},
    {"PushScreenDebug", false},
    {"SetEnvironment", false},
    {"SelectCurrentTargetContext", false},
    {"CopyCurrentTargetBlackboard", false},
    {"EngineEntityEquip", true},
    {"EngineEntityUnEquip", false},
    {"ClearCurrentContextKey", false},
    {"SetTrueCurrentContextKey", false},
    {"SetFalseCurrentContextKey", false},
    {"EngineBuildingCollect", true},
    {"EngineBuildingUpgrade", true},
    {"EnginePaidEntityLevel", true},
    {"EngineRefreshInventory", true},
    {"EngineStorePurchaseStatic", true},
    {"EngineStorePurchaseStaticPremium", true},
    {"EngineStorePurchaseDynamic", true},
    {"EngineStorePurchaseDynamicPremium", true},
    {"OpenChoiceBox", true},
    {"EngineGuaranteedCraft", true},
    {"EngineGuaranteedCraftPremium", true},
    {"EngineClaimLeaderboardRewards", true},
    {"StartExpedition", true},
    {"EnginePushIAPStoreScreen", true},
};
} // namespace

void QuarrinActionLibrary::Describe(Core::Systems::SystemDescription& description)
{
    ActionLibrary::Describe(description);
}

QuarrinActionLibrary::QuarrinActionLibrary(Core::Systems::IGameSystems* gameSystems) : ActionLibrary(gameSystems)
{
    // The transparent comparison lets the table's string views be looked up without building
    // strings.
    std::map<std::string, std::shared_ptr<Core::Actions::IAction>, std::less<>> handlers;
    // Elements of an initializer list are const, so `family` is a copy, and its entries can be
    // moved out below.
    for (auto family : {Actions::ScreenActions(), Actions::BuildingActions(), Actions::StoreActions(),
                        Actions::EntityActions(), Actions::CraftActions(), Actions::ExpeditionActions()})
    {
        for (auto& [name, handler] : family)
        {
            // The first handler for a name wins; emplace ignores a later one.
            handlers.emplace(std::move(name), std::move(handler));
        }
    }
    for (const ClientName& entry : TABLE_ORDER)
    {
        if (const auto found = handlers.find(entry.name); found != handlers.end())
        {
            AddAction(std::string(entry.name), found->second);
        }
    }
    // This name is not in TABLE_ORDER, so it is handled by hand both here and in ExposedToUI.
    ReplaceAction("UserGuide", Actions::EngineUserGuide());
}

const std::vector<std::string_view>& QuarrinActionLibrary::ExposedToUI()
{
    // Built once, on the first call. The views refer to string literals, so they stay valid for
    // the whole run.
    static const std::vector<std::string_view> NAMES = []
    {
        std::vector<std::string_view> names;
        for (const ClientName& entry : TABLE_ORDER)
        {
            if (entry.exposed)
            {
                names.push_back(entry.name);
            }
        }
        // The rules' tutorial step, which the client replaces with its own.
        names.push_back("UserGuide");
        return names;
    }();
    return NAMES;
}

} // namespace Scripts
