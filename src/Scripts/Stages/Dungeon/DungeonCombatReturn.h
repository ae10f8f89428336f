#pragma once
/// The way back from a shown fight to the walk: once a combat room's fight is
/// over (its outcome is published in the session's combat value), the rewards
/// screen shows how the party fared; after a defeat (a stalemate included) the
/// fail screen follows, and then the walk is wound up behind a loading
/// transition: the fight's stage goes, the party's death runs through the
/// walk's playback, and the dungeon stage and the walk's screens go too. After
/// a victory only the fight's stage goes, and the room's entry resumes. The
/// party is set again in the session first, so the views bound to it show the
/// experience the fight earned, and once the wind-up has begun the fight's end
/// is announced on the message hub.

#include <memory>

#include "Engine/Frame/Routine.h"

namespace Scripts::Dungeons
{
class CombatOutcome;
}

namespace Scripts
{

class DungeonStage;

namespace DungeonCombatReturn
{

inline constexpr const char* REWARDS_SCREEN = "CombatRewardsScreen";

/// To be started on the scheduler: the dungeon stage goes away during it.
Engine::Routine CombatSimulationEndedRoutine(std::shared_ptr<Dungeons::CombatOutcome> outcome);

} // namespace DungeonCombatReturn

} // namespace Scripts
