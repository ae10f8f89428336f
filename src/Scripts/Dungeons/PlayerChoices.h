#pragma once
/// The questions the rules put to the player, each answered on a screen:
/// which status to take in a status room ("StatusChoice"), which option to
/// take out of an opened choice box ("BoxChoice"), and which ability a unit
/// leaves out when a new one does not fit ("AbilityChoice").
///
/// The rules ask from a room's thread; the screens are pushed on the main
/// thread once the current stage allows it, and the answer comes back when
/// the player accepts. An accept without a pick answers -1, no choice.

#include <memory>

namespace Quarrin
{
class QuarrinChoiceLibrary;
}

namespace Core::Systems
{
class IGameSystems;
}

namespace Scripts::Dungeons
{

/// Puts the three screen questions into `library`.
void AddPlayerChoices(Quarrin::QuarrinChoiceLibrary& library, Core::Systems::IGameSystems& gameSystems);

} // namespace Scripts::Dungeons
