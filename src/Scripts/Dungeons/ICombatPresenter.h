#pragma once
/// What shows one seeded fight: the combat stage, or a headless stand-in that
/// runs the same fight without drawing (see HeadlessCombatPresenter).
///
/// The combat loading routine pushes the presenter's stage, gives it the
/// fight's set-up to own (`KeepFight`), builds the fight into it, hands it the
/// fight with `Setup`, waits until `isReady`, plays the HUD's opening, runs
/// `StartCombat` to its end, plays the closing and takes the set-up back for
/// the room (`TakeFight`). A fight cleared before that (a soft restart, a
/// fault) is released by its presenter. Whatever a presenter
/// shows, it never draws from the fight's generator, so every presenter gives
/// the same fight for the same seed.

#include <memory>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ICombatSimulation.h"
#include "SharedLib/Combat/UtilityFunctions.h"

namespace EngineLib
{
class AestheticData;
}

namespace Quarrin::Simulation
{
class QuarrinCombatSimulation;
}

namespace Scripts::Dungeons
{

class ICombatPresenter
{
public:
    /// The stage name under which the combat stage registers; the loading routine pushes it.
    static constexpr std::string_view STAGE_NAME = "CombatStage";

    using FightSetUp = Quarrin::UtilityFunctions::CombatSimulationParameters;

    virtual ~ICombatPresenter() = default;

    /// Gives the presenter the set-up of the fight it is about to show, to own from then on: `Clear` releases
    /// it, once the fight's worker has ended, unless `TakeFight` handed it on first. Main thread.
    virtual void KeepFight(std::shared_ptr<FightSetUp> fight) = 0;
    /// Hands the set-up of the ended fight to the caller, who then owns it; null when none is held.
    virtual std::shared_ptr<FightSetUp> TakeFight() = 0;

    /// Prepares one fight: writes `Aesthetic()` into `context` under "Aesthetic", loads the presentation data of
    /// both sides, places them and loads the environment. `isReady` stays false until all of that is done, or
    /// has failed and been logged. Main thread; either aesthetic may be null.
    virtual Core::Task<> Setup(std::shared_ptr<EngineLib::AestheticData> dungeonAesthetic,
                               std::shared_ptr<EngineLib::AestheticData> roomAesthetic,
                               std::shared_ptr<Quarrin::Simulation::QuarrinCombatSimulation> simulation,
                               Core::ContextContainer& context, Core::EntityPtr left, Core::EntityPtr right) = 0;
    virtual bool isReady() const = 0;
    /// Starts the fight handed to `Setup`; the task ends with it. Main thread.
    virtual Core::Task<Core::ICombatSimulation*> StartCombat() = 0;
    /// Forgets the fight: wakes the worker's wait, ignores every later event of it and releases the set-up it
    /// still owns. Main thread.
    virtual void Clear() = 0;
    /// What the fight reports its events to.
    virtual std::shared_ptr<Core::ICombatAesthetic> Aesthetic() = 0;
};

/// The screen on top of the default layer while a fight is shown (the combat HUD), when it plays an opening
/// before the fight and a closing after it.
class ICombatPresentationScreen
{
public:
    virtual ~ICombatPresentationScreen() = default;
    virtual Engine::Routine CombatStartPresentation() = 0;
    virtual Engine::Routine CombatFinishedPresentation() = 0;
};

} // namespace Scripts::Dungeons
