#include "Scripts/Dungeons/QuarrinRoomLibrary.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Systems/SystemDescription.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Frame/FrameRoutine.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Dungeons/CombatLoading.h"
#include "Scripts/Dungeons/CombatOutcome.h"
#include "Scripts/Dungeons/ICombatPresenter.h"
#include "Scripts/Stages/StageManager.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Rooms/RoomExecutors.h"

namespace Scripts::Dungeons
{

namespace
{

namespace Keys = Core::Data::Consts;
using Core::Systems::IGameSystems;

std::shared_ptr<ModelBinding::SessionData> FindSessionData(IGameSystems& gameSystems)
{
    return gameSystems.SystemExists<ModelBinding::SessionData>() ? gameSystems.GetSystem<ModelBinding::SessionData>()
                                                                 : nullptr;
}

/// Runs `work` on the main thread; at once where there is no scheduler (a registry without an engine).
void OnMainThread(IGameSystems& gameSystems, std::function<void()> work)
{
    if (gameSystems.SystemExists<Core::IBehaviourUtility>())
    {
        gameSystems.GetSystem<Core::IBehaviourUtility>()->RunOnMainThread(std::move(work), 0);
        return;
    }
    work();
}

/// A combat shown on the combat stage. The room's result, the experience and every draw are those of the
/// shared executor: the fight is built from the room the same way, and the experience is granted here, right
/// after the fight and before the room's exit rules, where the server grants it.
class ClientCombatRoomExecutor final : public Core::IRoomExecutor
{
public:
    ClientCombatRoomExecutor(IGameSystems& gameSystems, QuarrinRoomLibrary& library)
        : m_gameSystems(gameSystems), m_library(library), m_headless(gameSystems)
    {
    }

    Core::Task<std::int32_t> Execute(Core::RoomExecutionParameters parameters) override
    {
        if (m_library.isFastForwarding() || !HasCombatStage())
        {
            co_return co_await m_headless.Execute(parameters);
        }
        CombatToken token;
        m_gameSystems.GetSystem<Core::IBehaviourUtility>()->StartCoroutineEx(
            std::make_shared<Core::FrameRoutine>(LoadCombatRoutine(&m_gameSystems, parameters, token)));
        // A load that failed or a fight that faulted fails the token, and with it the room: nothing is counted,
        // no experience is granted and no rewards screen follows.
        const std::shared_ptr<Quarrin::UtilityFunctions::CombatSimulationParameters> fight = co_await token;

        auto outcome = std::make_shared<CombatOutcome>(std::move(*fight));
        const auto& simulation = outcome->simulation();
        outcome->stalemate = simulation->GetContext().GetValueAs<bool>(Keys::Stalemate);
        if (!outcome->stalemate)
        {
            outcome->standingUnits = static_cast<std::int32_t>(
                simulation->GetTargetContainer().GetAllies(*parameters.playerLoadout, "Unit").size());
        }
        outcome->victory = outcome->standingUnits > 0;
        std::vector<Core::EntityPtr> units;
        parameters.playerLoadout->GetChildren("Unit", units);
        for (const Core::EntityPtr& unit : units)
        {
            outcome->startingExperienceById[unit->instanceId] = unit->experience;
            outcome->startingLevelById[unit->instanceId] = unit->level;
        }
        co_await m_gameSystems.GetSystem<Quarrin::UtilityFunctions>()->ApplyQuarrinExperience(parameters.playerLoadout,
                                                                                              simulation);

        const std::int32_t standing = outcome->standingUnits;
        if (const auto session = FindSessionData(m_gameSystems))
        {
            OnMainThread(m_gameSystems, [session, outcome] { session->quarrinCombatSim.SetValue(outcome); });
        }
        co_return standing;
    }

private:
    /// A client without a combat stage (a build without its scene) computes the fight unseen, as the server does.
    bool HasCombatStage() const
    {
        const auto stages = m_gameSystems.SystemExists<Scripts::IStageManager>()
                                ? m_gameSystems.GetSystem<Scripts::IStageManager>()
                                : nullptr;
        return stages != nullptr && stages->GetStageInstance(ICombatPresenter::STAGE_NAME) != nullptr;
    }

    IGameSystems& m_gameSystems;
    QuarrinRoomLibrary& m_library;
    Core::CombatRoomExecutor m_headless;
};

/// What a room that changed the party or the inventory refreshes in the session data, on the main thread.
using SessionRefresh = std::function<void(ModelBinding::SessionData& session, const Core::EntityPtr& party)>;

/// A shared executor whose room is followed by a refresh of the session data's views, queued for the main
/// thread where their listeners live; the room's result does not wait for it.
template <typename Shared>
class RefreshingRoom final : public Core::IRoomExecutor
{
public:
    RefreshingRoom(IGameSystems& gameSystems, SessionRefresh refresh)
        : m_gameSystems(gameSystems), m_shared(gameSystems), m_refresh(std::move(refresh))
    {
    }

    Core::Task<std::int32_t> Execute(Core::RoomExecutionParameters parameters) override
    {
        const std::int32_t result = co_await m_shared.Execute(parameters);
        if (const auto session = FindSessionData(m_gameSystems))
        {
            OnMainThread(m_gameSystems, [refresh = m_refresh, session, party = parameters.playerLoadout]
                         { refresh(*session, party); });
        }
        co_return result;
    }

private:
    IGameSystems& m_gameSystems;
    Shared m_shared;
    SessionRefresh m_refresh;
};

} // namespace

void QuarrinRoomLibrary::Describe(Core::Systems::SystemDescription& description)
{
    RoomLibrary::Describe(description);
    description.Stop("StopFastForwarding", &QuarrinRoomLibrary::StopSystem);
}

void QuarrinRoomLibrary::OnPostInjection()
{
    RoomLibrary::OnPostInjection();
    IGameSystems& systems = *GameSystems();
    SetExecutor("Combat", std::make_shared<ClientCombatRoomExecutor>(systems, *this));
    // The healed party is set again, so the views bound to it show the new health.
    SetExecutor("FullyRecover", std::make_shared<RefreshingRoom<Core::FullyRecoverRoom>>(
                                    systems, [](ModelBinding::SessionData& session, const Core::EntityPtr& party)
                                    { session.playerLoadout.SetValue(party); }));
    SetExecutor("ChoiceBox", std::make_shared<RefreshingRoom<Core::ChoiceBoxRoomSession>>(
                                 systems, [](ModelBinding::SessionData& session, const Core::EntityPtr&)
                                 { static_cast<void>(session.UpdateInventoryScriptables()); }));
    SetExecutor("PlayerStatus", std::make_shared<RefreshingRoom<Core::PlayerStatusRoom>>(
                                    systems, [](ModelBinding::SessionData& session, const Core::EntityPtr&)
                                    { session.playerLoadout.InvokeOnValueChanged(); }));
}

void QuarrinRoomLibrary::StopSystem(Core::ResetSettings /*reset*/)
{
    m_isFastForwarding = false;
}

} // namespace Scripts::Dungeons
