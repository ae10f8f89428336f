#pragma once
/// The shared room library: one executor per room type name ("Combat",
/// "FullyRecover", "ChoiceBox", "ObtainableTreasure", "ProbabilityTreasure",
/// "PlayerStatus", "Empty", "Exit"), filled once after injection. A client
/// library replaces entries by name afterwards.

#include <map>
#include <memory>
#include <string>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "SharedLib/Rooms/IRoomLibrary.h"

namespace Core
{

class IObjectiveSystem;
class IRulesSystem;

class RoomLibrary : public IRoomLibrary, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(RoomLibrary, "Core.RoomLibrary")

    static constexpr std::string_view ROOM_COMPLETE_EVENT = "RoomComplete";

    RoomLibrary();
    ~RoomLibrary() override;

    Task<std::int32_t> RunRoom(RoomExecutionParameters parameters) override;

    /// Nothing to wait for: the table is filled after injection.
    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings reset);

    /// Fills the executor table; a subclass calls it first and then replaces entries by type name.
    virtual void OnPostInjection();
    /// For a registry-free set-up (the server's re-run, tests): the collaborators otherwise injected, then the
    /// table.
    void SetCollaborators(Systems::IGameSystems& gameSystems);
    /// The hub on which treasure rooms announce their rewards; none by default.
    void SetMessageHub(MessageHub* hub) { m_messageHub = hub; }

protected:
    void SetExecutor(std::string typeName, std::shared_ptr<IRoomExecutor> executor);
    Systems::IGameSystems* GameSystems() const { return m_gameSystems; }

private:
    static Task<std::int32_t> Run(RoomLibrary* self, std::shared_ptr<IRoomExecutor> executor,
                                  RoomExecutionParameters parameters);

    /// Ordinal, case-sensitive room type names.
    std::map<std::string, std::shared_ptr<IRoomExecutor>, std::less<>> m_roomSessionHandlersByName;
    IRulesSystem* m_rulesSystem = nullptr;
    Systems::IGameSystems* m_gameSystems = nullptr;
    IObjectiveSystem* m_objectiveSystem = nullptr;
    MessageHub* m_messageHub = nullptr;
};

} // namespace Core
