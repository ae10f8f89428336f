#pragma once
// Wires an inventory world for a player's set-up: the registry holds the game data, the inventory, the entity
// manager and the rules, and the inventory equips a new player's first entities through the set-up utilities.

#include <memory>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"

namespace Testing
{

inline void ConnectPlayerSetUp(InventoryWorld& world, Core::Systems::GameSystems& registry,
                               const std::shared_ptr<Core::IEntityManager>& entities,
                               Quarrin::UtilityFunctions& utilities)
{
    registry.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(world.data.reference, false);
    registry.RegisterSystem<Core::IInventoryManager>(
        std::shared_ptr<Core::IInventoryManager>(&world.inventory, [](Core::IInventoryManager*) {}), false);
    registry.RegisterSystem<Core::IEntityManager>(entities, false);
    registry.RegisterSystem<Core::IRulesSystem>(
        std::shared_ptr<Core::IRulesSystem>(&world.rules, [](Core::IRulesSystem*) {}), false);
    utilities.SetCollaborators(registry);

    Core::InventoryCollaborators collaborators;
    collaborators.gameDataRef = world.data.reference;
    collaborators.rulesManager = &world.rules;
    collaborators.gameSystems = &registry;
    collaborators.objectiveSystem = &world.objectives;
    collaborators.entityManager = entities.get();
    collaborators.utilityFunctions = &utilities;
    world.inventory.SetCollaborators(collaborators);
}

} // namespace Testing
