#pragma once
/// Turns a scroll row into a walk: the row becomes a "Dungeon" row, the
/// server is told that the dungeon starts, the inventory is synchronised, and
/// the client's walk is created from the row.

#include <memory>

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "SharedLib/Inventory/InventoryBag.h"

namespace Quarrin
{

/// The walk of `scroll`, or null when the server refused the start, the synchronisation failed or the walk
/// could not be made. Always completes, so a screen waiting on it always ends its transition. The row stays a
/// "Dungeon" row whatever the server answers.
Core::Task<std::shared_ptr<QuarrinDungeonSession>>
StartExpeditionRun(Core::Systems::IGameSystems& gameSystems, std::shared_ptr<Core::PartyVariable> playerLoadout,
                   Core::InventoryRow scroll);

} // namespace Quarrin
