#pragma once
// One seeded fight of WalkWorld's band against the horde, shown by any combat presenter: the combat stage, or a
// headless one. Whatever shows it, the same seed must leave the same fighters behind.

#include <functional>
#include <string>
#include <vector>

#include "CoreLib/Text/Format.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/Dungeons/ShownWalkWorld.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"

namespace Testing
{

/// Every fighter's health, the party's first, and whether the fight was called a stalemate.
struct FightSummary
{
    std::vector<std::string> fighters;
    bool stalemate = false;

    bool operator==(const FightSummary&) const = default;
};

/// Runs the fight from `seed` on `presenter`; `frames` pumps frames until its condition holds (false when it
/// never did). `walk` must hold the ambush (PrepareAmbush).
inline FightSummary RunSeededFight(WalkWorld& walk, Scripts::Dungeons::ICombatPresenter& presenter, std::uint32_t seed,
                                   const std::function<bool(const std::function<bool()>&)>& frames)
{
    Core::ContextHandle roomContext = RoomContext(walk, seed);
    roomContext->Set(Core::Data::Consts::Aesthetic, Core::Value(presenter.Aesthetic()));
    Quarrin::UtilityFunctions::CombatSimulationParameters fight;
    walk.utility.BuildCombatSimulationParameters("Horde", WalkWorld::LEVEL, *roomContext, walk.party, walk.systems,
                                                 fight);
    Core::Task<> setup = presenter.Setup(nullptr, nullptr, fight.simulator, *fight.combatContextContainer,
                                         fight.playerInstance, fight.enemyInstance);
    FightSummary summary;
    if (!frames([&] { return setup.IsCompleted() && presenter.isReady(); }))
    {
        summary.fighters.push_back("never ready");
        return summary;
    }
    Core::Task<Core::ICombatSimulation*> run = presenter.StartCombat();
    if (!frames([&run] { return run.IsCompleted(); }) || !run.IsCompletedSuccessfully())
    {
        summary.fighters.push_back("never ended");
        presenter.Clear();
        fight.Release();
        return summary;
    }
    for (const Core::EntityPtr& side : {fight.playerInstance, fight.enemyInstance})
    {
        std::vector<Core::EntityPtr> units;
        side->GetChildren("Unit", units);
        for (const Core::EntityPtr& unit : units)
        {
            summary.fighters.push_back(Core::Format("{0} hp={1}", unit->GetDataName().value_or("?"), unit->health));
        }
    }
    summary.stalemate = fight.simulator->GetContext().GetValueAs<bool>(Core::Data::Consts::Stalemate);
    fight.Release();
    return summary;
}

} // namespace Testing
