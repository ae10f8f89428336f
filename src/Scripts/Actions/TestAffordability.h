#pragma once
/// The screen side of the affordability test: when the player cannot pay,
/// the missing amounts are shown on the resource-missing popup, with the
/// premium alternative the caller offers.

#include <functional>
#include <string>
#include <vector>

#include "CoreLib/Systems/IGameSystems.h"
#include "EngineLib/Model/ModelContext.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Scripts::Actions
{

/// True when the player can pay `costs`. Otherwise pushes the popup with what is missing: with the origin's
/// values and the named premium action when an origin is given, without an alternative when not.
bool TestAffordability(Core::Systems::IGameSystems& systems, const std::vector<Core::Data::Obtainable>& costs,
                       const EngineLib::ModelContext* originContext, const std::string& premiumPurchaseActionName);

/// True when the player can pay the one cost. Otherwise pushes the popup with the missing amount as its costs,
/// without an alternative.
bool TestAffordability(Core::Systems::IGameSystems& systems, const Core::Data::Obtainable& costs);

/// Pushes the popup with `missing` and a premium callback (none: no alternative).
void ShowMissingResources(Core::Systems::IGameSystems& systems, std::vector<Core::Data::Obtainable> missing,
                          std::function<void()> premiumAction, const EngineLib::ModelContext* originContext);

} // namespace Scripts::Actions
