#pragma once
/// The screens of a dungeon's exit tile: for a dungeon that may be left early
/// the exit popup first, which names the scroll the walk came from, and then
/// the results screen, whose return button ends the walk as completed.

#include <memory>

#include "SharedLib/Dungeons/DungeonSession.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Scripts::DungeonExits
{

/// The walk's end runs through the dungeon stage's playback, after whatever room is still running.
void OfferExit(const Core::IDungeonSession& session, std::shared_ptr<const Core::Data::DungeonDefinition> definition);

/// The popup's text: "DungeonRewardDesc" with the scroll's level and localised name.
std::string ExitDescription(const Core::IDungeonSession& session);

} // namespace Scripts::DungeonExits
