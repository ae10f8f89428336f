#pragma once
/// The start flows that lead into a dungeon: a new player's first walk, a
/// stored walk rebuilt after a restart, and a dungeon row without a stored
/// walk started again from its entrance.

#include <memory>

#include "ClientLib/Dungeons/QuarrinDungeonManager.h"
#include "Scripts/Flows/GameFlows.h"
#include "SharedLib/Inventory/InventoryBag.h"

namespace Core
{
class IInventoryManager;
}

namespace Scripts
{

/// A new player who holds the introductory scroll starts in its dungeon.
class FirstTimeFlow final : public IGameFlow
{
public:
    static constexpr std::string_view INTRO_SCROLL = "ScrollVillageIntro";

    Engine::Routine ApplicationStart() override;
};

/// A walk that was cut short, rebuilt from what was stored: its tiles are entered again in order, its rooms
/// computed unseen and its questions answered from the stored answers. A dungeon whose content is optional
/// asks the player first, who may give the walk up instead.
class DungeonRestorationFlow final : public IGameFlow
{
public:
    explicit DungeonRestorationFlow(Quarrin::StoredWalk walk) : m_walk(std::move(walk)) {}
    Engine::Routine ApplicationStart() override;

private:
    Quarrin::StoredWalk m_walk;
};

/// A dungeon row without a stored walk: the walk starts again from its entrance.
class DungeonRestorationFromErrorFlow final : public IGameFlow
{
public:
    explicit DungeonRestorationFromErrorFlow(Core::InventoryRow item) : item(std::move(item)) {}
    Engine::Routine ApplicationStart() override;

    Core::InventoryRow item;
};

/// The flow into a dungeon that the player's state calls for: the restoration of a stored walk whose row is
/// held; without a stored walk, the restart of the first dungeon row; null otherwise, also for a stored walk
/// that cannot be replayed.
std::shared_ptr<IGameFlow> ChooseDungeonFlow(Core::IInventoryManager& inventory);

} // namespace Scripts
