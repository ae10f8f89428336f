#include "Scripts/Dungeons/CombatLoading.h"

#include <optional>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Scripts::Dungeons
{

namespace
{

namespace Keys = Core::Data::Consts;
using Core::Systems::IGameSystems;
using FightSetUp = Quarrin::UtilityFunctions::CombatSimulationParameters;

template <typename T>
std::shared_ptr<T> Find(IGameSystems& gameSystems)
{
    return gameSystems.SystemExists<T>() ? gameSystems.GetSystem<T>() : nullptr;
}

/// One load of a combat room's fight, shared by the routine, its loading action and its condition.
struct CombatLoad
{
    IGameSystems* systems = nullptr;
    Core::RoomExecutionParameters room;
    std::shared_ptr<IStageManager> stages;
    std::shared_ptr<IScreenManager> screens;
    IStage* stage = nullptr;
    /// Owns the fight's set-up from the moment it is made (see ICombatPresenter::KeepFight).
    ICombatPresenter* presenter = nullptr;
    std::optional<Core::Task<>> work;

    bool Ended() const { return work.has_value() && work->IsCompleted(); }
    bool Failed() const { return Ended() && !work->IsCompletedSuccessfully(); }

    void PopCombatStage()
    {
        if (stage != nullptr && stages != nullptr && stages->GetCurrentStage() == stage)
        {
            stages->PopStage();
        }
    }
};

/// A definition's presentation data; none, with a warning, when it has none, since the fight can be shown
/// without it.
Core::Task<std::shared_ptr<EngineLib::AestheticData>>
AestheticOf(ModelBinding::ToModeContextConversions::Definition<Core::Data::NamedResource> resource)
{
    if (resource == nullptr || resource->aesthetic.str().empty())
    {
        co_return nullptr;
    }
    try
    {
        co_return co_await ModelBinding::ToModeContextConversions::GetAestheticData(resource);
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogWarningF("The fight is shown without the looks of {}: {}", resource->name.str(), error.what());
    }
    co_return nullptr;
}

/// The loading action: behind the cover, the combat stage replaces the dungeon's screens and is given the fight,
/// built from the room as the shared combat room builds it. A failure pops the stage again before it shows,
/// which releases the fight.
Core::Task<> LoadCombat(std::shared_ptr<CombatLoad> load)
{
    std::exception_ptr failure;
    try
    {
        if (load->screens != nullptr)
        {
            load->screens->GetLayer({})->PopAllScreensAbove(IExpeditionScreen::SCREEN_NAME, false);
        }
        load->stage = load->stages != nullptr ? load->stages->PushStage(ICombatPresenter::STAGE_NAME) : nullptr;
        load->presenter = dynamic_cast<ICombatPresenter*>(load->stage);
        if (load->presenter == nullptr)
        {
            throw std::logic_error("There is no combat stage to show the fight on");
        }
        Core::ContextContainer& context = *load->room.context;
        context.Set(Keys::Aesthetic, Core::Value(load->presenter->Aesthetic()));
        const auto built = std::make_shared<FightSetUp>();
        load->presenter->KeepFight(built);
        const auto utility = load->systems->GetSystem<Quarrin::UtilityFunctions>();
        utility->BuildCombatSimulationParameters(load->room.roomDefinition->content.str(), load->room.roomLevel,
                                                 context, load->room.playerLoadout, *load->systems, *built);

        const auto gameData = Core::SharedGameDataReference(*load->systems)->Ref();
        const auto dungeon = gameData->GetData<Core::Data::DungeonDefinition>(load->room.dungeonDefinitionName, false);
        const std::shared_ptr<EngineLib::AestheticData> dungeonLooks = co_await AestheticOf(dungeon);
        const std::shared_ptr<EngineLib::AestheticData> roomLooks = co_await AestheticOf(load->room.roomDefinition);
        const FightSetUp& fight = *built;
        co_await load->presenter->Setup(dungeonLooks, roomLooks, fight.simulator, *fight.combatContextContainer,
                                        fight.playerInstance, fight.enemyInstance);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure != nullptr)
    {
        load->PopCombatStage();
        std::rethrow_exception(failure);
    }
}

/// The combat HUD found on top of the default layer, held for as long as its screen exists.
struct RememberedHud
{
    Engine::Handle<Engine::Component> screen;
    ICombatPresentationScreen* hud = nullptr;

    /// The HUD, or null when none was on top or its screen has been destroyed since.
    ICombatPresentationScreen* Get() const { return screen ? hud : nullptr; }
};

RememberedHud TopHud(const std::shared_ptr<IScreenManager>& screens)
{
    IScreenStack* layer = screens != nullptr ? screens->GetLayer({}) : nullptr;
    UIScreen* top = layer != nullptr ? layer->GetTop() : nullptr;
    auto* hud = dynamic_cast<ICombatPresentationScreen*>(top);
    return hud != nullptr ? RememberedHud{top->GetHandle(), hud} : RememberedHud{};
}

Engine::Routine Transition(const std::shared_ptr<ITransitionManager>& transitions,
                           ITransitionManager::LoadingAction action, ITransitionManager::LoadingCondition condition)
{
    if (transitions != nullptr)
    {
        co_yield transitions->PlayTransitionRoutine(std::move(action), std::move(condition));
        co_return;
    }
    action();
    if (condition)
    {
        co_yield Engine::Waits::Until{std::move(condition)};
    }
}

} // namespace

Engine::Routine LoadCombatRoutine(IGameSystems* gameSystems, Core::RoomExecutionParameters roomParameters,
                                  CombatToken combatToken)
{
    auto load = std::make_shared<CombatLoad>();
    load->systems = gameSystems;
    load->room = roomParameters;
    load->stages = Find<IStageManager>(*gameSystems);
    load->screens = Find<IScreenManager>(*gameSystems);
    const auto transitions = Find<ITransitionManager>(*gameSystems);
    const auto catalog = Find<EngineLib::IAssetCatalogManager>(*gameSystems);

    co_yield Transition(
        transitions, [load] { load->work = LoadCombat(load); },
        [load, catalog]
        {
            if (!load->Ended())
            {
                return false;
            }
            return load->Failed() ||
                   (load->presenter->isReady() && (catalog == nullptr || catalog->GetPendingLoadCount() == 0));
        });
    if (!load->Ended() || load->Failed())
    {
        combatToken.Fail(load->work.has_value() && load->work->Exception() != nullptr
                             ? load->work->Exception()
                             : std::make_exception_ptr(std::runtime_error("The fight's load never ended")));
        co_return;
    }

    co_yield Engine::Waits::Until{[load]
                                  { return load->screens == nullptr || !load->screens->AnyScreenTransitioning(); }};
    // The HUD found on top now is the one that closes the fight too, also when another screen (its information
    // screen) covers it by then; one pushed only during the fight played no opening and plays no closing.
    const RememberedHud hud = TopHud(load->screens);
    if (ICombatPresentationScreen* opening = hud.Get())
    {
        co_yield opening->CombatStartPresentation();
    }
    Core::Task<Core::ICombatSimulation*> fight = load->presenter->StartCombat();
    co_yield Engine::Waits::Until{[fight] { return fight.IsCompleted(); }};
    if (!fight.IsCompletedSuccessfully())
    {
        // The fight never reached its end, so there is nothing to count: the stage goes and the room fails.
        load->presenter->Clear();
        co_yield Transition(transitions, [load] { load->PopCombatStage(); }, {});
        combatToken.Fail(fight.Exception() != nullptr ? fight.Exception()
                                                      : std::make_exception_ptr(Core::TaskCanceled()));
        co_return;
    }
    if (ICombatPresentationScreen* closing = hud.Get())
    {
        co_yield closing->CombatFinishedPresentation();
    }
    // The room owns the fight from here; a stage cleared meanwhile has released it, and there is nothing to count.
    std::shared_ptr<FightSetUp> setUp = load->presenter->TakeFight();
    if (setUp == nullptr)
    {
        combatToken.Fail(std::make_exception_ptr(Core::TaskCanceled()));
        co_return;
    }
    combatToken.SetResult(std::move(setUp));
}

} // namespace Scripts::Dungeons
