#pragma once
/// One expedition of the player's party through one dungeon map: it readies
/// the party and the dungeon context when the walk starts, runs the room of
/// every tile entered, and settles the walk when the party leaves, pays to
/// leave or falls.
///
/// The server replays a walk from the tiles entered and the choices recorded
/// with these same operations in the same order, drawing from the map's
/// generator. The caller awaits each room before entering the next tile, so
/// the dungeon context is never used by two rooms at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreLib/Events/ObservedVariable.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Dungeons/DungeonMap.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

class EntityInstance;
class ITargetContainer;
using PartyVariable = ObservedVariable<std::shared_ptr<EntityInstance>>;

class IDungeonSession
{
public:
    virtual ~IDungeonSession() = default;

    virtual DungeonMap& dungeonInstance() = 0;
    virtual void OnEnterDungeon() = 0;
    virtual Task<> OnExitDungeon() = 0;
    /// The room's result, or none for a tile without a room.
    virtual std::optional<Task<std::int32_t>> OnEnterTile(std::int32_t index) = 0;
    virtual void OnViewAllTiles() = 0;
    virtual Task<> OnPlayerDeath() = 0;
    /// False when the exit cost cannot be paid: nothing is paid, and the party is healed fully. Fails when the
    /// dungeon names no exit cost.
    virtual Task<bool> OnPaidExit() = 0;
    virtual ContextContainer& GetContext() = 0;
};

class DungeonSession : public IDungeonSession
{
public:
    static constexpr std::string_view DEBUG_FILTER = "Dungeon";

    /// One entry of a walk's debug trail.
    struct DebugHistory
    {
        std::string eventName;
        ValueMap data;
    };

    DungeonSession(std::int64_t itemOriginId, std::shared_ptr<DungeonMap> dungeon, Systems::IGameSystems& gameSystems,
                   std::shared_ptr<PartyVariable> playerLoadout);
    ~DungeonSession() override;

    DungeonSession(const DungeonSession&) = delete;
    DungeonSession& operator=(const DungeonSession&) = delete;

    std::int64_t itemCreatedFromID() const { return m_itemCreatedFromID; }
    /// The row the walk started from, or null once it is gone from the inventory.
    std::shared_ptr<Storage::InventoryInstance> itemCreatedFrom() const;
    const std::vector<std::int32_t>& TilesEntered() const { return m_tilesEnteredHistory; }

    DungeonMap& dungeonInstance() override { return *m_dungeonInstance; }
    void OnEnterDungeon() override;
    Task<> OnExitDungeon() override;
    std::optional<Task<std::int32_t>> OnEnterTile(std::int32_t index) override;
    void OnViewAllTiles() override {}
    Task<> OnPlayerDeath() override;
    Task<bool> OnPaidExit() override;
    ContextContainer& GetContext() override { return m_dungeonInstance->context(); }

    /// Registers `entity` and, depth first, every piece of its equipment with `container`.
    static void RegisterWithTargetContainer(const std::shared_ptr<EntityInstance>& entity, ITargetContainer& container,
                                            ContextContainer& context);

    /// Adds an entry to the walk's debug trail.
    void DebugTrack(std::string eventName, ValueMap data);
    const std::vector<DebugHistory>& DebugTrail() const { return m_debugHistory; }
    /// A snapshot for diagnostics: "DungeonHistory" (the trail, each entry's name and data), "Random" (the debug
    /// object of the walk's generator, none when the context's "Random" holds something else) and "TileHistory"
    /// (the tiles entered). Fails when the context has no "Random" at all.
    Value ToDebugObject() const;

private:
    std::shared_ptr<EntityInstance> Party() const;
    Data::DefinitionPtr<Data::DungeonDefinition> Definition() const;
    std::int32_t ItemLevel() const;
    void RaiseDungeonComplete();
    /// Stores `success`, spends the scroll, applies and clears the insecure rewards, then raises
    /// "DungeonComplete"; the caller holds the save scope.
    void SettleWithLoot(std::int32_t success);
    void RecoverParty();

    std::int64_t m_itemCreatedFromID = 0;
    Systems::IGameSystems& m_gameSystems;
    std::shared_ptr<PartyVariable> m_playerloadout;
    std::shared_ptr<DungeonMap> m_dungeonInstance;
    std::vector<DebugHistory> m_debugHistory;
    std::vector<std::int32_t> m_tilesEnteredHistory;
};

/// Readies the map of a walk for the dungeon item `item`: the pre-made map named like the item's display package
/// when the repository holds one (initialised with its stored seed), else a map generated from the item's dungeon
/// definition with the item's id as seed; then fills the dungeon context (`RewardMultiplier`, `Level`,
/// `BoostMap`, an empty `Choices`), lets `configureContextContainer` add to it and heals the party.
std::shared_ptr<DungeonMap> PrepareDungeonMap(const Storage::InventoryInstance& item, EntityInstance& party,
                                              Systems::IGameSystems& gameSystems,
                                              const std::function<void(ContextContainer&)>& configureContextContainer,
                                              const std::shared_ptr<ValueList>& randomLogs);

/// The session of type T (constructed with the item's id, the map, the registry and the party) for a walk of
/// `item`.
template <typename T = DungeonSession>
std::shared_ptr<T> CreateDungeonSession(const Storage::InventoryInstance& item,
                                        std::shared_ptr<PartyVariable> playerLoadout,
                                        Systems::IGameSystems& gameSystems,
                                        const std::function<void(ContextContainer&)>& configureContextContainer = {},
                                        const std::shared_ptr<ValueList>& randomLogs = nullptr)
{
    auto map = PrepareDungeonMap(item, *playerLoadout->Value(), gameSystems, configureContextContainer, randomLogs);
    return std::make_shared<T>(item.id, std::move(map), gameSystems, std::move(playerLoadout));
}

/// The same for a party root held by no observed variable yet: it is wrapped in a new one.
template <typename T = DungeonSession>
std::shared_ptr<T> CreateDungeonSession(const Storage::InventoryInstance& item, std::shared_ptr<EntityInstance> party,
                                        Systems::IGameSystems& gameSystems,
                                        const std::function<void(ContextContainer&)>& configureContextContainer = {},
                                        const std::shared_ptr<ValueList>& randomLogs = nullptr)
{
    return CreateDungeonSession<T>(item, std::make_shared<PartyVariable>(std::move(party)), gameSystems,
                                   configureContextContainer, randomLogs);
}

} // namespace Core
