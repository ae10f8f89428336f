/*
 * Builds a small combat stage for tests and drives it frame by frame. The constructor registers
 * the fight's services, defines the fighters and their looks, then instantiates the stage from its
 * template. From there a test calls Push, SetUp and PlayToTheEnd in that order: Push waits for the
 * HUD, SetUp joins a fresh fight to a presenter, and PlayToTheEnd starts it and runs frames until
 * its task completes. Events reach the presenter through the fight's trace, which records them on
 * the way. Every wait goes through FramesUntil, because the main thread has to keep running frames
 * for the work to advance.
 */
#include "Scripts/Stages/Combat/CombatStageWorld.h"

#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"

namespace Testing
{

namespace
{
std::shared_ptr<EngineLib::AestheticData> Look(const std::string& name, const std::string& text)
{
    return EngineLib::AestheticData::Parse(name, text, nullptr);
}

/// An ability whose blow shows itself as an "Action" of the look `look`.
void DefineBrawl(FightWorld& fights, const std::string& name, double damage, const std::string& look)
{
    // The parts take their names from `name`: "Punch" gives "PunchAim", "PunchBlow",
    // "PunchAbility" and the look "PunchSwing", while the status that carries the ability is plain
    // "Punch". The swing and the blow's look are found by name, so `looks` needs an entry for
    // both.
    auto target = std::make_shared<Core::Data::TargetDefinition>();
    target->SetName(name + "Aim");
    target->type.Set("Enemy");
    target->tag.Set("Unit");
    target->amount = Core::Data::BoostableNumber(1.0);
    auto blow = FightWorld::Rule(name + "Blow", "Strike", damage, {"Hit"});
    blow->aesthetic.Set(look);
    auto ability = std::make_shared<Core::Data::AbilityDefinition>();
    ability->SetName(name + "Ability");
    ability->aesthetic.Set(name + "Swing");
    ability->target = target;
    ability->rules.push_back(blow);
    auto choice = std::make_shared<Core::Data::AbilityAutoChoiceDefinition>();
    choice->weight = 3;
    ability->autoChoice = choice;
    auto status = std::make_shared<Core::Data::StatusDefinition>();
    status->SetName(name);
    status->activeAbility = ability;
    fights.world.game.Put(status);
    fights.Kind("Brawler", {"Unit"}, {{"Health", 30.0}}, {status});
}
} // namespace

CombatStageWorld::CombatStageWorld() : fights(10)
{
    Engine::SceneManager& scenes = screens.stage.app.Scenes();
    auto& utility = EngineLib::BehaviourUtility::CreateInstance(scenes);
    // Its start job runs the end-of-frame work, which model contexts flush their views in.
    utility.StartSystem();
    screens.systems->RegisterSystem<Core::IBehaviourUtility>(utility.AsShared(), false);
    effects = std::make_shared<EngineLib::FXManager>(scenes);
    screens.systems->RegisterSystem<EngineLib::IFXManager>(effects, false);
    // The conversions and the stage read the fight's own services through the registry.
    screens.systems->RegisterSystem<Core::Data::IGameData>(fights.world.game.data, false);
    screens.systems->RegisterSystem<Core::DataRef<Core::Data::IGameData>>(fights.world.game.reference, false);
    screens.systems->RegisterSystem<Core::IRulesSystem>(fights.world.rules, false);
    screens.systems->RegisterSystem<Core::IConditionLibrary>(fights.world.conditions, false);
    screens.systems->RegisterSystem<Core::IEntityManager>(fights.entities, false);

    // Goes first because it defines the "Brawler" kind, which the loadouts name and the look loop
    // below fetches and dereferences.
    DefineBrawl(fights, "Punch", 7.0, "PunchLook");
    fights.Loadout("BrawlerLoadout", "Brawler", {});
    // Three brawlers of 30 health each, which is where the 90 on their leader's card comes from.
    // With the band's leader they make four of the eight visuals a fight places.
    fights.Loadout("BrawlBand", "Warband", {"BrawlerLoadout", "BrawlerLoadout", "BrawlerLoadout"});
    fights.Loadout("Brawlers", "Party", {"BrawlBand"});
    looks["PunchSwing"] = Look("PunchSwing", "animTime\tString\t0.3\n");
    // The goblins' bite plays its swing too; a look the stage cannot find is logged as missing.
    looks["BiteSwing"] = Look("BiteSwing", "animTime\tString\t0.3\n");
    looks["PunchLook"] = Look("PunchLook", "animBool\tString\tattack\nmovingAttack\tBoolean\ttrue\n"
                                           "movingReturn\tBoolean\ttrue\nvfx\tString\tvfx/hit\n"
                                           "kickerLength\tString\t0.5\nPlayHitAnimation\tBoolean\ttrue\n");
    // The fighters wear looks of the pack, so their visuals find them; the fight's timings come from the
    // stage's own copies.
    for (const auto& [kind, look] : std::map<std::string, std::string>{{"Brawler", "PuddlekinLook"},
                                                                       {"Goblin", "PebbletLook"},
                                                                       {"Warband", "WrenLook"},
                                                                       {"Raiders", "LeaderLook"}})
    {
        // Works on a copy, so the definition that the game data handed out stays as it was; Put
        // then stores the changed one.
        auto definition = std::make_shared<Core::Data::EntityDefinition>(
            *fights.world.game.data->GetData<Core::Data::EntityDefinition>(kind));
        definition->aesthetic.Set(look);
        fights.world.game.Put(definition);
        // Keyed by the same name as the definition's aesthetic, so the loader set below finds it.
        looks[look] = Look(look, "icon\tSprite\tart/characters/critter\t\tasset\nanimTime\tString\t0.4\n"
                                 "movingAttackTime\tString\t0.25\n");
    }
    for (const char* kind : {"Party", "Horde"})
    {
        auto definition = std::make_shared<Core::Data::EntityDefinition>(
            *fights.world.game.data->GetData<Core::Data::EntityDefinition>(kind));
        // `looks` has no entry of this name, so the loader would answer null for it.
        definition->aesthetic.Set("BASE");
        fights.world.game.Put(definition);
    }

    // The load needs frames to finish, and its result is read only after they have run.
    auto load = screens.catalog->LoadAssetAsync<Engine::TemplateAsset>("scenes/combatstage");
    screens.Frames(2);
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    Engine::SceneObject& made = load.Get()->source.Instantiate(scenes.CreateScene("CombatStage", true));
    stage = made.GetComponent<Scripts::CombatStage>();
    // Looks come from the `looks` map, with null for an unknown name. The name is taken by value,
    // so the coroutine owns its text.
    stage->aesthetics().SetLoader(
        [this](std::string name) -> Core::Task<std::shared_ptr<EngineLib::AestheticData>>
        {
            auto found = looks.find(name);
            co_return found != looks.end() ? found->second : nullptr;
        });
    // Pauses are noted down instead of slept, so a fight costs no real time for them and a test
    // can check their lengths once the task is done. A test that needs real waiting sets an empty
    // sleeper.
    stage->pacing().SetSleeper([this](std::int32_t milliseconds) { waits.push_back(milliseconds); });
    screens.Frames(1);
}

CombatStageWorld::~CombatStageWorld()
{
    // The order matters: Clear ends a fight still under way and wakes its worker, and the frames
    // that follow let its task complete. Only then may the effects and the fights go, since a
    // running worker still uses them.
    if (stage != nullptr)
    {
        stage->Clear();
    }
    if (task.IsValid())
    {
        FramesUntil([this] { return task.IsCompleted(); });
    }
    // Conversions still on their way finish while the registry is there.
    screens.Frames(3);
    effects->Purge();
    fights.Discard();
}

// Runs at most `frames` frames and tells whether `done` came true. It is asked before and after
// each frame and once more at the end, so it must bear repeated calls; if it holds at once, no
// frame runs.
bool CombatStageWorld::FramesUntil(const std::function<bool()>& done, int frames, float seconds)
{
    for (int i = 0; i < frames; ++i)
    {
        if (done())
        {
            return true;
        }
        screens.stage.Frames(1, seconds);
        if (!done())
        {
            // Gives the worker up to 2 ms to post something for the main thread; otherwise the
            // frames could run out before it has got anywhere.
            Core::MainThreadContext::WaitForWork(std::chrono::milliseconds(2));
        }
    }
    return done();
}

void CombatStageWorld::Push()
{
    stage->OnStagePushed();
    EXPECT_TRUE(FramesUntil([this] { return stage->hud() != nullptr; }));
}

bool CombatStageWorld::SetUp(std::uint32_t seed)
{
    return SetUp(*stage, seed);
}

bool CombatStageWorld::SetUp(Scripts::Dungeons::ICombatPresenter& presenter, std::uint32_t seed)
{
    // Kept for PlayToTheEnd, which starts the fight on whichever presenter was set up last.
    m_presenter = &presenter;
    // The trace stands between fight and presenter: the fight reports to the trace, and the trace
    // passes each event on to this aesthetic.
    fights.trace->shownBy = presenter.Aesthetic();
    fights.aesthetic = fights.trace;
    fight = &fights.Fight(fights.Party("Brawlers"), "Horde", seed);
    Core::Task<> setup = presenter.Setup(dungeonLook, nullptr, fight->simulator, *fight->combatContextContainer,
                                         fight->playerInstance, fight->enemyInstance);
    // The presenter has put itself in the fight's context; the trace goes back in front of it.
    fight->combatContextContainer->Set(Core::Data::Consts::Aesthetic, Core::Value(fights.aesthetic));
    // Both are needed, as the teams are placed some frames after Setup was called. False means the
    // frames ran out first.
    return FramesUntil([&presenter, setup] { return setup.IsCompleted() && presenter.isReady(); });
}

bool CombatStageWorld::PlayToTheEnd()
{
    // Needs a SetUp before it. The task is kept in the member so that the destructor can wait for
    // a fight that outlasts the 5000 frames.
    task = m_presenter->StartCombat();
    return FramesUntil([this] { return task.IsCompleted(); }, 5000);
}

std::vector<std::string> CombatStageWorld::Outcome(FightWorld::Parameters& fight)
{
    // One line per unit with its name and health, fallen ones showing what they ended on, then a
    // last line for the verdict.
    std::vector<std::string> lines;
    for (const Core::EntityPtr& unit : fight.simulator->GetTargetContainer().GetAll("Unit"))
    {
        lines.push_back(unit->GetDataName().value_or("?") + " " + std::to_string(unit->health));
    }
    lines.push_back(fight.simulator->GetContext().GetValueAs<bool>(Core::Data::Consts::Stalemate) ? "stalemate"
                                                                                                  : "decided");
    return lines;
}

} // namespace Testing
