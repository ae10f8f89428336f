#pragma once
/// What shows one seeded fight: the combat stage, or a headless stand-in that
/// runs the same fight without drawing (see HeadlessCombatPresenter).
///
/// The combat loading routine pushes the presenter's stage, hands it the
/// fight with `Setup`, waits until `isReady`, plays the HUD's opening, runs
/// `StartCombat` to its end and plays the closing. Whatever a presenter
/// shows, it never draws from the fight's generator, so every presenter gives
/// the same fight for the same seed.

#include <memory>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ICombatSimulation.h"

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

    virtual ~ICombatPresenter() = default;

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
    /// Forgets the fight: wakes the worker's wait and ignores every later event of it. Main thread.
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
