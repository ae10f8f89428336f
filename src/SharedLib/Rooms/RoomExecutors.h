#pragma once
/// The eight room types shared with the server. Executors keep no per-run
/// state; each fetches what it needs from the registry when it runs.

#include <functional>
#include <memory>
#include <string>

#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Rooms/IRoomLibrary.h"

namespace Quarrin
{
class UtilityFunctions;
}

namespace Core
{

class EntityInstance;

using TreasureAnnouncer = std::function<void(const RoomTreasureGrantedMessage&)>;

/// The room's `content` names the opponents' loadout; the result is the number of the party's units standing at
/// the end, or 0 after a stalemate. The fight runs headless.
class CombatRoomExecutor final : public IRoomExecutor
{
public:
    explicit CombatRoomExecutor(Systems::IGameSystems& gameSystems);
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;

    /// The combat set-up's diagnostic of a party, offered where the room's fights are run.
    static std::string LogEntitiesStatus(const EntityInstance& loadout);

private:
    Systems::IGameSystems& m_gameSystems;
    std::shared_ptr<Quarrin::UtilityFunctions> m_utility;
};

/// Heals the party ("ClearNegative"); 1.
class FullyRecoverRoom final : public IRoomExecutor
{
public:
    explicit FullyRecoverRoom(Systems::IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;

private:
    Systems::IGameSystems& m_gameSystems;
};

/// Grants the choice box named by `content`, opens it at once and equips the entities it gave into the party;
/// the number of rows the box gave.
class ChoiceBoxRoomSession final : public IRoomExecutor
{
public:
    explicit ChoiceBoxRoomSession(Systems::IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;

private:
    Systems::IGameSystems& m_gameSystems;
};

/// Holds the obtainables list named by `content`, scaled by level, as insecure rewards; their number.
class ObtainableTreasure final : public IRoomExecutor
{
public:
    ObtainableTreasure(Systems::IGameSystems& gameSystems, TreasureAnnouncer announce)
        : m_gameSystems(gameSystems), m_announce(std::move(announce))
    {
    }
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;

private:
    Systems::IGameSystems& m_gameSystems;
    TreasureAnnouncer m_announce;
};

/// Holds what the probability tree named by `content` gives as insecure rewards; their number.
class ProbabilityTreasure final : public IRoomExecutor
{
public:
    ProbabilityTreasure(Systems::IGameSystems& gameSystems, TreasureAnnouncer announce)
        : m_gameSystems(gameSystems), m_announce(std::move(announce))
    {
    }
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;

private:
    Systems::IGameSystems& m_gameSystems;
    TreasureAnnouncer m_announce;
};

/// Offers the statuses that `content` names (a tree's "StatusName" leaves, or an ordered name list) through the
/// choice "StatusChoice" and adds the one taken to the party; 1, or 0 when none was taken.
class PlayerStatusRoom final : public IRoomExecutor
{
public:
    static constexpr std::string_view CHOICE_NAME = "StatusChoice";
    static constexpr std::string_view STATUS_LEAF_TYPE = "StatusName";

    explicit PlayerStatusRoom(Systems::IGameSystems& gameSystems) : m_gameSystems(gameSystems) {}
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;

private:
    Systems::IGameSystems& m_gameSystems;
};

/// "Empty" and "Exit": only their rules run; 1.
class PassRoom final : public IRoomExecutor
{
public:
    Task<std::int32_t> Execute(RoomExecutionParameters parameters) override;
};

} // namespace Core
