#pragma once
/// The handlers of the client's own actions, one factory per family.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SharedLib/Actions/IAction.h"

namespace Scripts::Actions
{

using NamedAction = std::pair<std::string, std::shared_ptr<Core::Actions::IAction>>;

/// PopScreen, PushScreen, PushScreenDebug and the current-context actions.
std::vector<NamedAction> ScreenActions();
/// EngineBuildingCollect and EngineBuildingUpgrade.
std::vector<NamedAction> BuildingActions();
/// The four store purchases.
std::vector<NamedAction> StoreActions();
/// EngineEntityEquip, EngineEntityUnEquip and EnginePaidEntityLevel.
std::vector<NamedAction> EntityActions();
/// OpenChoiceBox, the two guaranteed crafts and EngineClaimLeaderboardRewards.
std::vector<NamedAction> CraftActions();
/// StartExpedition.
std::vector<NamedAction> ExpeditionActions();
/// The client's "UserGuide": a rule starts the tutorial its `valueString` names, unless a stored walk is being
/// replayed.
std::shared_ptr<Core::Actions::IAction> EngineUserGuide();

} // namespace Scripts::Actions
