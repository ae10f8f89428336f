/*
 * Gives each step of a walk an answer that is ready at once, so a caller can await it like a
 * played walk while no room runs.
 */
#include "ClientLib/Dungeons/DebugDungeonSession.h"

namespace Quarrin
{

DebugDungeonSession::DebugDungeonSession(std::shared_ptr<Core::DungeonMap> dungeonInstance,
                                         Core::Systems::IGameSystems& gameSystems,
                                         std::shared_ptr<Core::PartyVariable> playerLoadout)
    : QuarrinDungeonSession(0, std::move(dungeonInstance), gameSystems, std::move(playerLoadout))
{
}

// The optional holds a finished task rather than being empty, so a caller that tests it first
// still finds something to await.
std::optional<Core::Task<std::int32_t>> DebugDungeonSession::OnEnterTile(std::int32_t /*index*/)
{
    return Core::Tasks::FromResult<std::int32_t>(0);
}

Core::Task<> DebugDungeonSession::OnExitDungeon()
{
    return Core::Tasks::Completed();
}

Core::Task<> DebugDungeonSession::OnPlayerDeath()
{
    return Core::Tasks::Completed();
}

Core::Task<bool> DebugDungeonSession::OnPaidExit()
{
    return Core::Tasks::FromResult(false);
}

} // namespace Quarrin
