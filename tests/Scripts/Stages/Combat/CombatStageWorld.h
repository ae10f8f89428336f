#pragma once
/// The combat stage of the user interface pack, on a screen world, with the
/// services a fight needs in the registry and a small bestiary whose blows
/// have looks of their own. Waits of the fight's worker are written down
/// instead of slept, so a whole fight plays in a few frames.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineLib/Scheduling/BehaviourUtility.h"
#include "EngineLib/Stages/FXManager.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/UI/ScreenWorld.h"
#include "SharedLib/Combat/FightWorld.h"

namespace Testing
{

class CombatStageWorld
{
public:
    CombatStageWorld();
    ~CombatStageWorld();
    CombatStageWorld(const CombatStageWorld&) = delete;
    CombatStageWorld& operator=(const CombatStageWorld&) = delete;

    /// Pushes the stage and waits for its HUD.
    void Push();
    /// Builds a fight of the brawlers against the horde and sets the stage up for it; true once it is ready.
    /// Every event of the fight is written down in `fights.trace` before the stage sees it.
    bool SetUp(std::uint32_t seed);
    /// The same on another presenter, which then plays the fight.
    bool SetUp(Scripts::Dungeons::ICombatPresenter& presenter, std::uint32_t seed);
    /// Starts the fight on the presenter set up last and pumps frames until it ends; true when it did.
    bool PlayToTheEnd();
    /// Pumps frames of `seconds` each until `done`, waking for the worker's posts; false after `frames` frames.
    bool FramesUntil(const std::function<bool()>& done, int frames = 600, float seconds = 1.0F / 60.0F);

    /// Every unit's health, then the stalemate flag: what a fight's outcome comes to.
    static std::vector<std::string> Outcome(FightWorld::Parameters& fight);

    ScreenWorld screens;
    FightWorld fights;
    Scripts::CombatStage* stage = nullptr;
    std::shared_ptr<EngineLib::FXManager> effects;
    FightWorld::Parameters* fight = nullptr;
    Core::Task<Core::ICombatSimulation*> task;
    std::vector<std::int32_t> waits;
    std::map<std::string, std::shared_ptr<EngineLib::AestheticData>> looks;
    /// The dungeon's look that SetUp hands the presenter; none by default.
    std::shared_ptr<EngineLib::AestheticData> dungeonLook;

private:
    Scripts::Dungeons::ICombatPresenter* m_presenter = nullptr;
};

} // namespace Testing
