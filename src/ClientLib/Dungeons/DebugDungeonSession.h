#pragma once
/// A walk for looking at a generated map without playing it: stepping on a
/// tile runs no room, and nothing is recorded, stored or sent. It never
/// becomes the dungeon manager's current walk.

#include "ClientLib/Dungeons/QuarrinDungeonSession.h"

namespace Quarrin
{

class DebugDungeonSession final : public QuarrinDungeonSession
{
public:
    DebugDungeonSession(std::shared_ptr<Core::DungeonMap> dungeonInstance, Core::Systems::IGameSystems& gameSystems,
                        std::shared_ptr<Core::PartyVariable> playerLoadout);

    void OnEnterDungeon() override {}
    /// 0 at once.
    std::optional<Core::Task<std::int32_t>> OnEnterTile(std::int32_t index) override;
    Core::Task<> OnExitDungeon() override;
    Core::Task<> OnPlayerDeath() override;
    /// False at once.
    Core::Task<bool> OnPaidExit() override;
};

} // namespace Quarrin
