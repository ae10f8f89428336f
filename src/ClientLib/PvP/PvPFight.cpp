/*
 * Builds a combat between two loadouts from a seed, runs it, reads off the result and lets go of
 * what it holds. BuildPvPFight fills the context first, because both max-level copies and the
 * simulation parameters are made with it. On the returned object Run comes first, PlayerWon after
 * the simulation has ended, and Release last, since the first two reach the simulator through the
 * parameters.
 */
#include "ClientLib/PvP/PvPFight.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Entities/IEntityManager.h"

namespace Core
{

namespace Consts = Data::Consts;

std::unique_ptr<PvPFight> BuildPvPFight(std::uint64_t seed, const EntityInstance& playerLoadout,
                                        const Shared::DTO::EntityLoadoutDTO& opponentLoadout,
                                        std::shared_ptr<ICombatAesthetic> aesthetic, std::shared_ptr<BoostMap> boostMap,
                                        Quarrin::UtilityFunctions& utility, Systems::IGameSystems& gameSystems)
{
    const std::shared_ptr<IEntityManager> entities = gameSystems.GetSystem<IEntityManager>();
    if (entities == nullptr)
    {
        throw std::logic_error("A PvP fight needs an entity manager");
    }
    auto fight = std::make_unique<PvPFight>();
    fight->callingContext = std::make_unique<ContextContainer>();
    ContextContainer& context = *fight->callingContext;
    context.Set(Consts::Aesthetic, Value(std::move(aesthetic)));
    context.Set(Consts::Value, Value(seed));
    context.Set(Consts::Seed, Value(seed));
    context.Set(Consts::Random, Value(std::make_shared<CoreRandom>(seed)));
    context.Set(Consts::PvP, Value(true));
    if (boostMap != nullptr)
    {
        context.Set(Consts::BoostMap, Value(std::move(boostMap)));
    }
    try
    {
        fight->playerTeam = utility.GetMaxLevelCopy(playerLoadout, "Unit", context, nullptr);
        // Only a source for the copy below: the fight keeps the copy, so this tree is released
        // whether the copying succeeds or throws.
        const EntityPtr sent = utility.CreateFromDTO(opponentLoadout, gameSystems);
        try
        {
            fight->opponentTeam = utility.GetMaxLevelCopy(*sent, "Unit", context, nullptr);
        }
        catch (...)
        {
            sent->ReleaseTree();
            throw;
        }
        sent->ReleaseTree();
        entities->FullyRecover(*fight->playerTeam, "ClearStatuses");
        entities->FullyRecover(*fight->opponentTeam, "ClearStatuses");
        utility.BuildCombatSimulationParameters(fight->playerTeam, fight->opponentTeam, context, gameSystems,
                                                fight->parameters);
    }
    catch (...)
    {
        // Works for a half-built fight, because Release skips a team that was not made yet.
        fight->Release();
        throw;
    }
    return fight;
}

Task<ICombatSimulation*> PvPFight::Run()
{
    return parameters.simulator->Start({});
}

bool PvPFight::PlayerWon()
{
    ContextContainer& combat = parameters.simulator->GetContext();
    // Tested first, because in a stalemate the player's units may still be standing and would
    // otherwise count as a win.
    if (combat.GetValueAs<bool>(Consts::Stalemate))
    {
        return false;
    }
    return !parameters.simulator->GetTargetContainer().GetAllies(*parameters.playerInstance, "Unit").empty();
}

void PvPFight::Release()
{
    // The parameters let go of the opponent's side; the player's copy is this fight's own as well.
    parameters.Release();
    if (playerTeam != nullptr)
    {
        playerTeam->ReleaseTree();
    }
    if (opponentTeam != nullptr)
    {
        opponentTeam->ReleaseTree();
    }
    // Cleared after their trees are released, so a second call skips both teams and does not
    // release a tree twice.
    playerTeam.reset();
    opponentTeam.reset();
    if (callingContext != nullptr)
    {
        callingContext->Dispose();
    }
}

} // namespace Core
