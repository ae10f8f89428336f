#pragma once
/// A PvP fight set up from the seed of its reply. The PvP screen replays a
/// challenge this way and the offline server decides one this way, so that
/// the verdict and the fight the player watches come from the same draws.
///
/// The calling context holds the seed as "Value" and "Seed", a generator
/// seeded with it under "Random" (the combat's own seed is one draw of it),
/// and "PvP". The player's side is the max-level copy of its loadout; the
/// opponent's is the max-level copy of the party built from its transfer
/// record, so an opponent decided elsewhere is rebuilt exactly as it was sent.
/// Both sides start fully recovered.

#include <cstdint>
#include <memory>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ICombatSimulation.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

struct PvPFight
{
    std::unique_ptr<ContextContainer> callingContext;
    Quarrin::UtilityFunctions::CombatSimulationParameters parameters;
    EntityPtr playerTeam;
    EntityPtr opponentTeam;

    /// Runs the simulation to its end on the pool; the task ends with it.
    Task<ICombatSimulation*> Run();
    /// Whether the player's side won: no stalemate, and a unit of the player's side still standing.
    bool PlayerWon();
    /// Lets go of the simulation, both sides and the contexts.
    void Release();
};

/// `aesthetic` is what the fight is shown to (a stage, or nothing for a fight no one watches); `boostMap`, when
/// given, is written as "BoostMap" for the rules of the fight.
std::unique_ptr<PvPFight> BuildPvPFight(std::uint64_t seed, const EntityInstance& playerLoadout,
                                        const Shared::DTO::EntityLoadoutDTO& opponentLoadout,
                                        std::shared_ptr<ICombatAesthetic> aesthetic, std::shared_ptr<BoostMap> boostMap,
                                        Quarrin::UtilityFunctions& utility, Systems::IGameSystems& gameSystems);

} // namespace Core
