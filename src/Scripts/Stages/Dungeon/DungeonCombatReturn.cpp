#include "Scripts/Stages/Dungeon/DungeonCombatReturn.h"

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
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts::DungeonCombatReturn
{

namespace
{
using Core::Systems::GameSystems;

IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer({}) : nullptr;
}

/// The party's units with what the fight changed: experience and level before it, and the levels gained.
Core::Task<ModelBinding::DisplayList> PartyValues(std::shared_ptr<Dungeons::CombatOutcome> outcome)
{
    auto list = std::make_shared<Core::ValueList>();
    const auto data = GameSystems::Get<ModelBinding::SessionData>();
    const auto party = data != nullptr ? data->playerLoadout.Value() : nullptr;
    if (party == nullptr)
    {
        co_return list;
    }
    std::vector<Core::EntityPtr> units;
    party->GetChildren("Unit", units);
    for (const Core::EntityPtr& unit : units)
    {
        ModelBinding::DisplayDictionary values = co_await ModelBinding::ToModeContextConversions::ToModelContext(unit);
        if (values == nullptr)
        {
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
            values->insert_or_assign("GainedLevels", Core::Value(unit->level - level->second));
        }
        list->push_back(Core::Value(values));
    }
    co_return list;
}

/// Waits until the screen of the token has been shown and closed again; at once when it could not be shown.
Engine::Routine UntilClosed(ScreenToken shown)
{
    co_yield EngineLib::Coroutines::Await(shown);
    const Engine::Handle<UIScreen> screen = shown.Failure() == nullptr ? shown.Get() : Engine::Handle<UIScreen>();
    co_yield Engine::Waits::Until{std::function<bool()>(
        [screen]() -> bool
        {
            UIScreen* alive = screen.Get();
            return alive == nullptr || (!alive->isPushed() && !alive->transitioner().isTransitioning());
        })};
}
} // namespace

Engine::Routine CombatSimulationEndedRoutine(std::shared_ptr<Dungeons::CombatOutcome> outcome)
{
    const bool victory = outcome->victory && !outcome->stalemate;
    Core::Task<ModelBinding::DisplayList> party = PartyValues(outcome);
    co_yield EngineLib::Coroutines::Await(party);
    co_yield Engine::Waits::Seconds{1.0};
    IScreenStack* layer = DefaultLayer();
    if (layer == nullptr)
    {
        co_return;
    }
    const Engine::Handle<UIScreen> underneath =
        layer->GetTop() != nullptr ? layer->GetTop()->HandleAs<UIScreen>() : Engine::Handle<UIScreen>();

    if (outcome->stalemate)
    {
        AlertScreen::SetupParameters setup(Core::Data::GameText::Get("stalemateExplainTitle"),
                                           Core::Data::GameText::Get("stalemateExplainDesc"));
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
        alert.setup = [setup](UIScreen& screen)
        {
            if (auto* typed = dynamic_cast<AlertScreen*>(&screen))
            {
                typed->Setup(setup);
            }
        };
        co_yield UntilClosed(layer->PushScreen(std::move(alert)));
    }

    ModelBinding::DisplayList entities = party.IsCompletedSuccessfully() ? party.Get() : nullptr;
    ScreenRequest rewards = ScreenRequest::Named(REWARDS_SCREEN);
    rewards.setup = [entities, victory](UIScreen& screen)
    {
        if (EngineLib::ModelContext* model = screen.modelContext())
        {
            model->SetValue("Entities", Core::Value(entities));
            model->SetValue("Victory", Core::Value(victory));
        }
    };
    co_yield UntilClosed(layer->PushScreen(std::move(rewards)));
    if (!victory)
    {
        co_yield UntilClosed(layer->PushScreen(ScreenRequest::Named(DungeonResultsScreen::FAIL_SCREEN)));
    }
    if (const auto stages = GameSystems::Get<IStageManager>())
    {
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
                                      if (manager == nullptr || game == nullptr || under == nullptr)
                                      {
                                          return true;
                                      }
                                      const bool back = game->GetTop() == under || !game->ContainsScreen(*under);
                                      return back && !manager->AnyScreenTransitioning();
                                  }};

    const auto windUp = [outcome, victory]
    {
        const auto stages = GameSystems::Get<IStageManager>();
        if (stages != nullptr &&
            stages->GetCurrentStage() == stages->GetStageInstance(Dungeons::ICombatPresenter::STAGE_NAME))
        {
            stages->PopStage();
        }
        if (!victory && stages != nullptr)
        {
            if (auto* dungeon = stages->GetStageInstance<DungeonStage>())
            {
                static_cast<void>(dungeon->Playback().PlayerDeath());
            }
            if (dynamic_cast<DungeonStage*>(stages->GetCurrentStage()) != nullptr)
            {
                stages->PopStage();
            }
            if (IScreenStack* game = DefaultLayer())
            {
                game->PopAllScreensAbove<ExpeditionScreen>(true);
            }
        }
        if (const auto data = GameSystems::Get<ModelBinding::SessionData>();
            data != nullptr && data->quarrinCombatSim.Value() == outcome)
        {
            data->quarrinCombatSim.SetValue(nullptr);
        }
    };
    if (const auto transitions = GameSystems::Get<ITransitionManager>())
    {
        transitions->PlayTransition(windUp, nullptr);
    }
    else
    {
        windUp();
    }
}

} // namespace Scripts::DungeonCombatReturn
