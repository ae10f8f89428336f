#pragma once
/// Plays a combat room's fight in front of the player, on the main thread: a
/// loading transition hides the switch to the combat stage, the fight is set
/// up from the room exactly as the server sets it up, the combat HUD plays
/// its opening, the fight runs while the stage shows it, and the HUD plays
/// its closing.
///
/// The token always completes: with the fight's set-up once it has been
/// played to its end, or with a failure when the load failed (the transition
/// still ends) or the fight faulted (the combat stage is popped again). The
/// room then fails rather than counting a fight that never finished.

#include <memory>

#include "CoreLib/Tasks/AwaitToken.h"
#include "Engine/Frame/Routine.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Rooms/IRoomLibrary.h"

namespace Core::Systems
{
class IGameSystems;
}

namespace Scripts::Dungeons
{

using CombatToken = Core::AwaitToken<std::shared_ptr<Quarrin::UtilityFunctions::CombatSimulationParameters>>;

/// The routine, to be started on the scheduler. The set-up draws from the room context's generator exactly as
/// the shared combat room does; the routine itself draws nothing.
Engine::Routine LoadCombatRoutine(Core::Systems::IGameSystems* gameSystems,
                                  Core::RoomExecutionParameters roomParameters, CombatToken combatToken);

} // namespace Scripts::Dungeons
