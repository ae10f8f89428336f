#pragma once
/// The way back from a shown fight to the walk: once a combat room's fight is
/// over (its outcome is published in the session's combat value), the rewards
/// screen shows how the party fared; after a defeat (a stalemate included) the
/// fail screen follows, and then the walk is wound up behind a loading
/// transition: the fight's stage goes, the party's death runs through the
/// walk's playback, and the dungeon stage and the walk's screens go too. After
/// a victory only the fight's stage goes, and the room's entry resumes.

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
