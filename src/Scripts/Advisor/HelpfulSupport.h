#pragma once
/// What the advisor's strategies share: the systems they read, the loadout as
/// it is now, costs resolved with the player's boosts, and the ways they write
/// a suggestion into the advisor's context (cleared first, "HelpfulName" last).
///
/// The context is held by handle while a suggestion is prepared: a look or a
/// display conversion may come after the advisor has gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Value.h"
#include "Engine/Scene/Handle.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace EngineLib
{
class ModelContext;
}

namespace Core
{
class EntityInstance;
}

namespace Scripts::Advice
{

template <typename T>
std::shared_ptr<T> System()
{
    std::shared_ptr<T> system;
    return Core::Systems::GameSystems::TryGet(system) ? system : nullptr;
}

/// The session's loadout entity now, not the one of set-up time; null before there is one.
std::shared_ptr<Core::EntityInstance> Loadout();
/// The slot-size-weighted average level of the loadout's units; 0 without a loadout.
std::int32_t AverageUnitLevel();
/// Whether a condition set holds for the loadout; an empty name always holds, a missing library never.
bool HoldsForLoadout(const std::string& condition);
/// Costs as the player would pay them now: boosted by the inventory's boosts.
std::vector<Core::Data::Obtainable> ResolvedCosts(const std::vector<Core::Data::BoostableObtainable>& costs);
/// Owned over required, the smallest over the costs; the largest float for no costs, 0 when nothing is owned.
float Affordability(const std::vector<Core::Data::Obtainable>& costs);

void PushOnDefaultLayer(const std::string& screenName);

/// Clears the context, writes "Aesthetic" from the named look, then "HelpfulName".
Core::Task<> PrepareWithAesthetic(Engine::Handle<EngineLib::ModelContext> held, std::string aesthetic,
                                  std::string helpfulName);
/// Clears the context, merges in the row's display values, then "HelpfulName".
Core::Task<> PrepareWithRow(Engine::Handle<EngineLib::ModelContext> held, Core::InventoryRow row,
                            std::string helpfulName);
/// Clears the context, merges in `values` (when any), then "HelpfulName".
void PrepareWithValues(EngineLib::ModelContext& context, const std::shared_ptr<Core::ValueMap>& values,
                       const std::string& helpfulName);
/// The second half of a preparation whose clearing came before its wait: merges in `values` (when any), then
/// "HelpfulName", without clearing again, so that listeners hear of one clearing per preparation.
void FillWithValues(EngineLib::ModelContext& context, const std::shared_ptr<Core::ValueMap>& values,
                    const std::string& helpfulName);

} // namespace Scripts::Advice
