/*
 * Takes the player from a finished fight back to the walk, as one routine that waits at its
 * closing screens. CombatSimulationEndedRoutine turns the fight's figures into display values
 * through PartyValues, pushes its screens one after another with UntilClosed holding it until the
 * one shown has gone, and last hands the stage changes to a transition. The combat stage and the
 * screens can disappear during a wait, so they are held by handles that are tested again after it.
 * The outcome is shared, so it stays alive for the task, the routine and the wind-up alike.
 */
#include "Scripts/Stages/Dungeon/DungeonCombatReturn.h"

#include <algorithm>

#include "ClientLib/Events/EventMessages.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystems.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Dungeons/CombatOutcome.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/Screens/Expedition/DungeonResultsScreen.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts::DungeonCombatReturn
{

namespace
{
using Core::Systems::GameSystems;

// Null while there is no screen manager. The callbacks below ask again when they run instead of
// keeping the pointer, since they run later than the code that made them.
IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer({}) : nullptr;
}

using Stats = std::vector<std::pair<std::string, ModelBinding::UnitStat>>;

/// The stage the fight was shown on, while it is still the current stage.
const CombatStage* ShownOn()
{
    const auto stages = GameSystems::Get<IStageManager>();
    // The cast gives null when another kind of stage is current, so callers treat "no stage" and
    // "not a combat stage" alike.
    return stages != nullptr ? dynamic_cast<const CombatStage*>(stages->GetCurrentStage()) : nullptr;
}

/// The statistics the stage recorded for `entities`, added up by name in the order the names first come.
Stats StatTotals(const CombatStage& stage, const std::vector<Core::EntityPtr>& entities)
{
    // A vector searched by name keeps the order of first appearance, which a map would lose. Two
    // units that hold the same name with 2 times and a value of 30, and 1 time and a value of 12,
    // give one entry with 3 times and 42.
    Stats totals;
    for (const Core::EntityPtr& entity : entities)
    {
        // A unit the stage recorded nothing for adds no entries, so the result is empty when none
        // of the units has statistics.
        const auto found = stage.unitStatsById().find(entity->instanceId);
        if (found == stage.unitStatsById().end())
        {
            continue;
        }
        for (const auto& [name, stat] : found->second)
        {
            auto total =
                std::find_if(totals.begin(), totals.end(), [&](const auto& entry) { return entry.first == name; });
            if (total == totals.end())
            {
                // Inserting can move the vector's storage, so the iterator is taken from the
                // insertion itself. The new entry starts from a default statistic and receives
                // this unit's numbers below.
                total = totals.insert(totals.end(), {name, {}});
            }
            total->second.numTimes += stat.numTimes;
            total->second.totalValue += stat.totalValue;
        }
    }
    return totals;
}

/// What the rewards screen shows: the party's units with what the fight changed (experience and level before
/// it, the levels and experience gained, abilities won, what each did), and what each side did in all.
struct Results
{
    ModelBinding::DisplayList entities;
    ModelBinding::DisplayList friendlyStats;
    ModelBinding::DisplayList enemyStats;
};

// Builds the values in two steps, first one dictionary per unit and then the totals of both sides.
// It stops early with what it has when a source is missing, so a result can hold units without
// team totals.
Core::Task<Results> PartyValues(std::shared_ptr<Dungeons::CombatOutcome> outcome)
{
    // The three lists are made up front, so the early returns hand back empty lists rather than
    // null ones.
    Results results{std::make_shared<Core::ValueList>(), std::make_shared<Core::ValueList>(),
                    std::make_shared<Core::ValueList>()};
    const auto data = GameSystems::Get<ModelBinding::SessionData>();
    const auto party = data != nullptr ? data->playerLoadout.Value() : nullptr;
    if (party == nullptr)
    {
        co_return results;
    }
    const CombatStage* stage = ShownOn();
    // The conversions below suspend this task, and the stage can be destroyed meanwhile. A plain
    // pointer would then dangle, so the stage is reached through a handle that is resolved anew
    // after a wait. The const_cast is there for taking the handle; the stage is not changed
    // through it.
    const Engine::Handle<CombatStage> shown =
        stage != nullptr ? const_cast<CombatStage*>(stage)->HandleAs<CombatStage>() : Engine::Handle<CombatStage>();
    // The units the fight told their starting experience of, in the order it told them; the list is copied, as
    // the stage may go while the conversions are awaited.
    std::vector<Core::EntityPtr> units;
    if (stage != nullptr)
    {
        for (const auto& [unit, experience] : stage->startingExperienceByEntity())
        {
            units.push_back(unit);
        }
    }
    for (const Core::EntityPtr& unit : units)
    {
        ModelBinding::DisplayDictionary values = co_await ModelBinding::ToModeContextConversions::ToModelContext(unit);
        if (values == nullptr)
        {
            // A unit that could not be converted is left out of the list, and the others are still
            // shown.
            continue;
        }
        if (const auto experience = outcome->startingExperienceById.find(unit->instanceId);
            experience != outcome->startingExperienceById.end())
        {
            values->insert_or_assign("StartingExperience", Core::Value(experience->second));
        }
        if (const auto level = outcome->startingLevelById.find(unit->instanceId);
            level != outcome->startingLevelById.end())
        {
            values->insert_or_assign("StartingLevel", Core::Value(level->second));
            // The gain is the unit's present level less the one it started with: a unit that began
            // at level 3 and now stands at 5 gets 2. This relies on the experience having been
            // granted to the unit before the task runs.
            values->insert_or_assign("GainedLevels", Core::Value(unit->level - level->second));
        }
        if (const CombatStage* at = shown.Get())
        {
            if (const auto earned = at->totalExperienceById().find(unit->instanceId);
                earned != at->totalExperienceById().end())
            {
                values->insert_or_assign("TotalExperienceEarned", Core::Value(earned->second));
            }
            if (const auto won = at->newEquipmentById().find(unit->instanceId); won != at->newEquipmentById().end())
            {
                // The abilities are copied out of the stage's map before the conversion is
                // awaited, because the iterator points into a stage that may be gone when the task
                // resumes.
                std::vector<Core::EntityPtr> abilities = won->second;
                values->insert_or_assign("HasNewAbility", Core::Value(true));
                values->insert_or_assign(
                    "NewAbilities",
                    Core::Value(co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(abilities))));
            }
        }
        // Resolved a second time, as the conversion of the abilities may have suspended the task
        // since the last look.
        if (const CombatStage* at = shown.Get())
        {
            // The key is left out when the unit has no statistics, so its absence means that
            // nothing was recorded.
            if (Stats own = StatTotals(*at, {unit}); !own.empty())
            {
                values->insert_or_assign(
                    "CombatStats",
                    Core::Value(co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(own))));
            }
        }
        results.entities->push_back(Core::Value(values));
    }
    const CombatStage* at = shown.Get();
    const auto simulation = outcome->simulation();
    // Team totals need both the stage, which holds the statistics, and the simulation, which knows
    // the sides. Without either one the units gathered so far are returned with empty team lists.
    if (at == nullptr || simulation == nullptr)
    {
        co_return results;
    }
    // Each side's standing units first, then its fallen.
    Core::ITargetContainer& fighters = simulation->GetTargetContainer();
    // Sides are told from the party's point of view. The fallen are appended to the same list, so
    // what a unit did before it died still counts towards its side.
    Core::EntityList friendlyUnits = fighters.GetAllies(*party, "Unit");
    fighters.GetDeadAllies(*party, "Unit", &friendlyUnits);
    Core::EntityList enemies = fighters.GetEnemies(*party, "Unit");
    fighters.GetDeadEnemies(*party, "Unit", &enemies);
    // Both totals are worked out before the first await below. Once the task has been suspended
    // the stage pointer may no longer be valid, and the enemy totals could not be read from it.
    Stats friendly = StatTotals(*at, friendlyUnits);
    Stats enemy = StatTotals(*at, enemies);
    results.friendlyStats = co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(friendly));
    results.enemyStats = co_await ModelBinding::ToModeContextConversions::ToModelContext(std::move(enemy));
    co_return results;
}

/// Waits until the screen of the token has been shown and closed again; at once when it could not be shown.
Engine::Routine UntilClosed(ScreenToken shown)
{
    co_yield EngineLib::Coroutines::Await(shown);
    // A push that failed gives an empty handle, which the wait below takes as already closed, so a
    // failure does not hold up the caller.
    const Engine::Handle<UIScreen> screen = shown.Failure() == nullptr ? shown.Get() : Engine::Handle<UIScreen>();
    co_yield Engine::Waits::Until{std::function<bool()>(
        [screen]() -> bool
        {
            UIScreen* alive = screen.Get();
            // A closing screen is no longer pushed while its transition still plays, so both are
            // tested. A destroyed screen counts as closed.
            return alive == nullptr || (!alive->isPushed() && !alive->transitioner().isTransitioning());
        })};
}
} // namespace

Engine::Routine CombatSimulationEndedRoutine(std::shared_ptr<Dungeons::CombatOutcome> outcome)
{
    // A stalemate counts as a defeat from here on, whatever the victory flag says, both for the
    // value shown and for the wind-up.
    const bool victory = outcome->victory && !outcome->stalemate;
    // The room has granted the fight's experience by now; setting the party again tells the views bound to it.
    if (const auto data = GameSystems::Get<ModelBinding::SessionData>(); data != nullptr)
    {
        if (Core::EntityPtr party = data->playerLoadout.Value())
        {
            data->playerLoadout.SetValue(std::move(party));
        }
    }
    // The task stays in a local variable so that its result can still be read once the wait is
    // over.
    Core::Task<Results> party = PartyValues(outcome);
    co_yield EngineLib::Coroutines::Await(party);
    co_yield Engine::Waits::Seconds{1.0};
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr)
    {
        co_return;
    }
    // Must be taken before the pushes below, which put other screens on top. The handle is empty
    // when the layer has no screen, and then the wait near the end finishes at once.
    const Engine::Handle<UIScreen> underneath =
        layer->GetTop() != nullptr ? layer->GetTop()->HandleAs<UIScreen>() : Engine::Handle<UIScreen>();

    // The explanation is shown and closed before the rewards are pushed, so the two do not lie on
    // top of each other.
    if (outcome->stalemate)
    {
        AlertScreen::SetupParameters setup(Core::Data::GameText::Get("stalemateExplainTitle"),
                                           Core::Data::GameText::Get("stalemateExplainDesc"));
        // Closing works by popping the top of the layer, so the button relies on the alert being
        // the topmost screen when it is pressed. UntilClosed then sees the alert leave and lets
        // the routine go on.
        setup.AddButton("Okay",
                        []
                        {
                            if (IScreenStack* alive = DefaultLayer())
                            {
                                alive->PopScreen();
                            }
                        });
        ScreenRequest alert;
        alert.name = ScreenType<AlertScreen>::Name();
        alert.find = &ScreenType<AlertScreen>::Find;
        // The parameters are captured by value, since the callback is kept in the request and may
        // run after this block's own copy is out of reach.
        alert.setup = [setup](UIScreen& screen)
        {
            if (auto* typed = dynamic_cast<AlertScreen*>(&screen))
            {
                typed->Setup(setup);
            }
        };
        co_yield UntilClosed(layer->PushScreen(std::move(alert)));
    }

    // When the conversion failed, a default Results stands in: the rewards screen still opens,
    // with the victory flag but without lists.
    const Results results = party.IsCompletedSuccessfully() ? party.Get() : Results{};
    ScreenRequest rewards = ScreenRequest::Named(REWARDS_SCREEN);
    // Lists and flag are captured by value for the same reason as the alert's parameters. A screen
    // without a model is shown without these values.
    rewards.setup = [results, victory](UIScreen& screen)
    {
        if (EngineLib::ModelContext* model = screen.modelContext())
        {
            model->SetValue("Entities", Core::Value(results.entities));
            model->SetValue("Victory", Core::Value(victory));
            model->SetValue("FriendlyTeamStats", Core::Value(results.friendlyStats));
            model->SetValue("EnemyTeamStats", Core::Value(results.enemyStats));
        }
    };
    co_yield UntilClosed(layer->PushScreen(std::move(rewards)));
    // Follows the rewards screen and is waited for in the same way, so a defeat goes through both
    // screens before the wind-up starts.
    if (!victory)
    {
        co_yield UntilClosed(layer->PushScreen(ScreenRequest::Named(DungeonResultsScreen::FAIL_SCREEN)));
    }
    if (const auto stages = GameSystems::Get<IStageManager>())
    {
        // Yielded rather than just called, so the stages are not popped until this routine has
        // finished.
        co_yield stages->ProcessSafeActionsRoutine();
    }
    co_yield Engine::Waits::NextFrame{};
    // The screen that was on top when the fight ended comes back once the closing screens have gone. The combat
    // stage's own screen may have gone with the fight, and then the wait is only for the transitions.
    co_yield Engine::Waits::Until{[underneath]
                                  {
                                      ScreenManager* manager = ScreenManager::Instance().Get();
                                      IScreenStack* game = DefaultLayer();
                                      const UIScreen* under = underneath.Get();
                                      // With the manager, the layer or the remembered screen gone
                                      // there is nothing left to wait for, and waiting on would
                                      // hang the routine before the wind-up.
                                      if (manager == nullptr || game == nullptr || under == nullptr)
                                      {
                                          return true;
                                      }
                                      // A screen that is still in the layer must be on top again.
                                      // One that has been removed can't come back, so it counts as
                                      // done and just the transitions are waited for.
                                      const bool back = game->GetTop() == under || !game->ContainsScreen(*under);
                                      return back && !manager->AnyScreenTransitioning();
                                  }};

    // Captures by value because the transition may call it after this routine has ended; the
    // shared outcome is needed then for the comparison at its end.
    const auto windUp = [outcome, victory]
    {
        const auto stages = GameSystems::Get<IStageManager>();
        // The fight's stage is popped just when it is the current one. If it has gone already, a
        // pop here would take away whatever stage lies beneath it.
        if (stages != nullptr &&
            stages->GetCurrentStage() == stages->GetStageInstance(Dungeons::ICombatPresenter::STAGE_NAME))
        {
            stages->PopStage();
        }
        if (!victory && stages != nullptr)
        {
            // The dungeon stage is fetched by type, since it need not be the current one. The
            // death is started before the stage is popped below, as it goes through that stage's
            // playback, and its result is dropped without waiting.
            if (auto* dungeon = stages->GetStageInstance<DungeonStage>())
            {
                static_cast<void>(dungeon->Playback().PlayerDeath());
            }
            // Tested after the first pop, which may have made the dungeon stage current. On a
            // victory this whole block is skipped and the dungeon stage stays.
            if (dynamic_cast<DungeonStage*>(stages->GetCurrentStage()) != nullptr)
            {
                stages->PopStage();
            }
            if (IScreenStack* game = DefaultLayer())
            {
                game->PopAllScreensAbove<ExpeditionScreen>(true);
            }
        }
        // Cleared just while it still holds this outcome, so a fight that has been published since
        // is not wiped out.
        if (const auto data = GameSystems::Get<ModelBinding::SessionData>();
            data != nullptr && data->quarrinCombatSim.Value() == outcome)
        {
            data->quarrinCombatSim.SetValue(nullptr);
        }
    };
    // The transition chooses the moment to run the wind-up. Without a transition manager it runs
    // directly, so the stages are cleaned up either way.
    if (const auto transitions = GameSystems::Get<ITransitionManager>())
    {
        transitions->PlayTransition(windUp, nullptr);
    }
    else
    {
        windUp();
    }
    if (const auto hub = GameSystems::Get<Core::MessageHub>())
    {
        // The routine does not wait for the transition, so listeners can't assume that the stages
        // have already been popped. The sender is null when there is no stage manager.
        const auto stages = GameSystems::Get<IStageManager>();
        const void* sender = stages != nullptr ? stages->GetStageInstance<DungeonStage>() : nullptr;
        hub->Publish(Core::EventBus::Messages::CombatEventMessage{
            sender, Core::EventBus::Messages::CombatMessageType::Finished});
    }
}

} // namespace Scripts::DungeonCombatReturn
