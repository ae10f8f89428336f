/*
 * Maps a room type name to an executor and wraps its run in shared steps: entry rules, the
 * executor, the result stored in the context, exit rules, exit events, then the objective event.
 * The table must be filled before a room runs, after injection or through SetCollaborators; both
 * ways go through OnPostInjection. RunRoom checks the input and picks the executor, and the
 * coroutine Run does the rest on the caller's context and party.
 */
#include "SharedLib/Rooms/RoomLibrary.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/SystemDescription.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rooms/RoomExecutors.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Core
{

namespace Keys = Data::Consts;

void RoomLibrary::Describe(Systems::SystemDescription& description)
{
    description.Inject(&RoomLibrary::m_rulesSystem);
    description.Inject(&RoomLibrary::m_gameSystems);
    description.InjectOptional(&RoomLibrary::m_objectiveSystem);
    description.PostInjection(&RoomLibrary::OnPostInjection);
    description.Start("StartSystem", &RoomLibrary::StartSystem);
    description.Stop("StopSystem", &RoomLibrary::StopSystem);
}

std::shared_ptr<Dependency::JobExecutionState> RoomLibrary::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

void RoomLibrary::StopSystem(ResetSettings /*reset*/) {}

RoomLibrary::RoomLibrary() = default;
RoomLibrary::~RoomLibrary() = default;

void RoomLibrary::OnPostInjection()
{
    if (m_gameSystems == nullptr)
    {
        throw std::logic_error("The room library is filled once the registry is known");
    }
    Systems::IGameSystems& systems = *m_gameSystems;
    // The hub is looked up when a reward is announced, not when the table is filled, so
    // SetMessageHub may be called later. The lambda captures this, so the library must outlive
    // executors that still announce.
    const TreasureAnnouncer announce = [this](const RoomTreasureGrantedMessage& message)
    {
        if (m_messageHub != nullptr)
        {
            m_messageHub->Publish(message);
        }
    };
    SetExecutor("Combat", std::make_shared<CombatRoomExecutor>(systems));
    SetExecutor("FullyRecover", std::make_shared<FullyRecoverRoom>(systems));
    SetExecutor("ChoiceBox", std::make_shared<ChoiceBoxRoomSession>(systems));
    SetExecutor("ObtainableTreasure", std::make_shared<ObtainableTreasure>(systems, announce));
    SetExecutor("ProbabilityTreasure", std::make_shared<ProbabilityTreasure>(systems, announce));
    SetExecutor("PlayerStatus", std::make_shared<PlayerStatusRoom>(systems));
    SetExecutor("Empty", std::make_shared<PassRoom>());
    SetExecutor("Exit", std::make_shared<PassRoom>());
}

void RoomLibrary::SetCollaborators(Systems::IGameSystems& gameSystems)
{
    // Must be set before OnPostInjection, which throws on a null registry. That call is virtual,
    // so a subclass's replacements are made here too.
    m_gameSystems = &gameSystems;
    m_rulesSystem = gameSystems.GetSystem<IRulesSystem>().get();
    m_objectiveSystem =
        gameSystems.SystemExists<IObjectiveSystem>() ? gameSystems.GetSystem<IObjectiveSystem>().get() : nullptr;
    OnPostInjection();
}

void RoomLibrary::SetExecutor(std::string typeName, std::shared_ptr<IRoomExecutor> executor)
{
    // Replaces an entry of the same name. A room already running keeps its old executor, because
    // Run holds its own shared pointer.
    m_roomSessionHandlersByName.insert_or_assign(std::move(typeName), std::move(executor));
}

Task<std::int32_t> RoomLibrary::RunRoom(RoomExecutionParameters parameters)
{
    if (parameters.roomDefinition == nullptr || parameters.context == nullptr || parameters.playerLoadout == nullptr)
    {
        // RunRoom is not a coroutine, so this throws at the call itself and not when the task is
        // awaited.
        throw std::invalid_argument("A room runs with its definition, its context and the party");
    }
    const std::string& type = parameters.roomDefinition->type.str();
    const auto found = m_roomSessionHandlersByName.find(type);
    if (found == m_roomSessionHandlersByName.end())
    {
        Debug::LogError(Format("Unable to find Room type of name {0}", type));
        // An unknown type gives 0 without running entry rules, exit rules or events, and Success
        // is not set.
        return Tasks::FromResult(std::int32_t{0});
    }
    return Run(this, found->second, std::move(parameters));
}

// Executor and parameters are taken by value so that they live in the coroutine frame after
// RunRoom has returned.
Task<std::int32_t> RoomLibrary::Run(RoomLibrary* self, std::shared_ptr<IRoomExecutor> executor,
                                    RoomExecutionParameters parameters)
{
    const Data::RoomDefinition& definition = *parameters.roomDefinition;
    ContextContainer& context = *parameters.context;
    if (!definition.entryRules.empty())
    {
        self->m_rulesSystem->Run(definition.entryRules, context);
    }

    std::int32_t result = 0;
    // When the executor throws, the steps after this block are skipped, so the room is not
    // reported as complete.
    try
    {
        result = co_await executor->Execute(parameters);
    }
    catch (const TaskCanceled&)
    {
        // A restart or a reset stopped the room: no fault.
        throw;
    }
    catch (const std::exception& error)
    {
        Debug::LogException(error);
        throw;
    }
    // Set before the exit rules so that they can read it. A result of 0 skips nothing below: a
    // combat stalemate still runs exit rules and events and raises RoomComplete.
    context.Set(Keys::Success, result);

    if (!definition.exitRules.empty())
    {
        // The exit rules see the result but write into a copy: nothing they set reaches the room context.
        ContextHandle exitContext = context.CreateChild();
        self->m_rulesSystem->Run(definition.exitRules, *exitContext);
        exitContext.Dispose();
    }
    const std::size_t eventCount = definition.exitEvents.size();
    for (std::size_t i = 0; i < eventCount; ++i)
    {
        parameters.playerLoadout->statusContainer.Event(definition.exitEvents[i], context, *self->m_gameSystems);
    }
    if (self->m_objectiveSystem != nullptr)
    {
        self->m_objectiveSystem->Event(ROOM_COMPLETE_EVENT, 1, &context, GetID(definition.name.str()));
    }
    co_return result;
}

} // namespace Core
