/*
 * Builds a world in which inventory and entity manager call each other, so that granting a row
 * creates an entity and an entity can be rebuilt from its row. The constructor fills the registry,
 * adds the definitions and policies, creates the manager and hands it to the inventory last. It
 * grants nothing itself: a test calls world.StartNewPlayer() first, then Hero() for the live
 * entity and Describe() to compare whole trees as text.
 */
#pragma once
// The real inventory, condition library and entity manager over one registry. A new player is granted a hero
// whose weapon comes with a gem of its own, and whose first level bonus grants a spell that has no row.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Systems/GameSystems.h"
#include "SharedLib/Conditions/ConditionLibrary.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/InventoryWorld.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"

namespace Testing
{

// The id of the same type name that the first-run grant uses, so rows granted as "Entity" are
// found under it.
inline constexpr std::int32_t ENTITY = Core::GetID("Entity");

// Base for fixtures; it owns every part, and the parts refer to each other through raw pointers
// into this object.
class OwnedEntityWorld
{
public:
    OwnedEntityWorld()
    {
        systems.RegisterSystem<Core::DataRef<Core::Data::IGameData>>(world.data.reference, false);
        // The rules object is a member of world, so the shared pointer gets a deleter that does
        // nothing; a normal one would delete a member.
        systems.RegisterSystem<Core::IRulesSystem>(
            std::shared_ptr<Core::IRulesSystem>(&world.rules, [](Core::IRulesSystem*) {}), false);
        conditions = std::make_shared<Core::ConditionLibrary>(
            Core::ConditionLibrary::Services{world.data.reference.get(), &systems, &world.inventory});

        auto hero = world.data.Add<Core::Data::EntityDefinition>("Hero");
        // Slot order matters: the sword could also lie in Spells, which has no condition, but
        // Hands comes first and accepts it. Spark lacks the Weapon tag and ends up in Spells.
        hero->slotData = Slots("HeroSlots", {{"Hands", "Weapons"}, {"Spells", ""}});
        hero->onAcquireEquipment = {"Sword"};
        // Refers by name to the table that AddLevels registers further down; the two names must
        // stay equal.
        hero->levelDataName = Core::RecordText("HeroLevels");
        hero->levelModifier = Core::Data::BoostableNumber(0.0);
        Core::Data::EntityLevelBonus spell;
        spell.equipEntity = world.data.Add<Core::Data::EntityDefinition>("Spark");
        hero->levelBonuses = {spell};
        auto sword = world.data.Add<Core::Data::EntityDefinition>("Sword");
        sword->tags = {"Weapon"};
        sword->slotData = Slots("SwordSlots", {{"Socket", ""}});
        sword->onAcquireEquipment = {"Ruby"};
        world.data.Add<Core::Data::EntityDefinition>("Ruby");
        auto weapons = std::make_shared<Core::Data::Condition>("Tag", "Weapon", "Equal", 1);
        // Registered under the name that the Hands slot gives as its condition.
        world.data.Put(std::make_shared<Core::Data::ConditionData>(
            "Weapons", std::vector<Core::Data::DefinitionPtr<Core::Data::Condition>>{weapons}, false));
        AddLevels();
        // These are the kinds that get rows of their own; Spark is left out. Under this policy a
        // granted amount becomes the level of a single row, so the 3 in the grant below means one
        // hero at level 3, not three heroes.
        for (const char* name : {"Hero", "Sword", "Ruby"})
        {
            world.SetPolicy(ENTITY, Core::GetID(name), 1, 10);
        }
        world.newPlayer->obtainables = {
            Core::Data::BoostableObtainable("Entity", "Hero", Core::Data::BoostableNumber(3))};

        Core::EntityManager::Services services;
        services.gameDataRef = world.data.reference;
        services.gameSystems = &systems;
        services.conditionLibrary = conditions.get();
        services.rulesSystem = &world.rules;
        services.inventoryManager = &world.inventory;
        // Must exist before the collaborators are filled in, because they take its raw pointer.
        manager = std::make_shared<Core::EntityManager>(services);

        Core::InventoryCollaborators collaborators;
        collaborators.gameDataRef = world.data.reference;
        collaborators.rulesManager = &world.rules;
        collaborators.gameSystems = &systems;
        collaborators.objectiveSystem = &world.objectives;
        collaborators.entityManager = manager.get();
        // Does nothing, so this world adds nothing of its own to the first-run grant.
        collaborators.newPlayerSetup = [](std::int64_t, const std::shared_ptr<Core::BoostMap>&) {};
        world.inventory.SetCollaborators(collaborators);
    }

    // Builds a slot definition that the caller assigns straight to an entity definition; it is not
    // added to the game data. Each pair is a slot name and the name of a condition set, and a slot
    // without such a name keeps its condition unset.
    std::shared_ptr<Core::Data::SlotsDefinition> Slots(std::string name,
                                                       std::vector<std::pair<std::string, std::string>> slots)
    {
        auto definition = std::make_shared<Core::Data::SlotsDefinition>();
        definition->SetName(std::move(name));
        for (const auto& [slotName, condition] : slots)
        {
            Core::Data::SlotData slot;
            slot.slotName = Core::RecordText(slotName);
            slot.limit = Core::Data::BoostableNumber(5);
            if (!condition.empty())
            {
                slot.condition = Core::RecordText(condition);
            }
            definition->slots.push_back(slot);
        }
        return definition;
    }

    // Adds levels 1 to 5 with 100 health per level, so level 3 has 300 and level 4 has 400.
    void AddLevels()
    {
        auto table = world.data.Add<Core::Data::EntityLevelDefinition>("HeroLevels");
        table->levels.emplace();
        for (std::int32_t level = 1; level <= 5; ++level)
        {
            Core::Data::EntityProgression progression;
            progression.stats.emplace();
            progression.stats->Add("Health", Core::Data::BoostableNumber(100.0 * level));
            auto cost = std::make_shared<Core::Data::ObtainablesDefinition>();
            // Two entries of 30 for the same pair instead of one of 60, so that a payment can fail
            // halfway: 50 gold covers the first and leaves 20.
            cost->obtainables = {Core::Data::BoostableObtainable("Resource", "Gold", Core::Data::BoostableNumber(30)),
                                 Core::Data::BoostableObtainable("Resource", "Gold", Core::Data::BoostableNumber(30))};
            progression.cost = cost;
            table->levels->Add(level, std::move(progression));
        }
    }

    // Needs a started player, since it takes the front of the hero's rows. Calls between two loads
    // give the same live entity; after a load, call it again to get the one built from the stored
    // rows.
    Core::EntityPtr Hero()
    {
        const Core::InventoryRowList rows = world.inventory.GetInstances(ENTITY, Core::GetID("Hero"));
        EXPECT_EQ(rows->size(), 1u);
        Core::ContextContainer context;
        return world.inventory.GetPersistentEntity(rows->front(), &systems, context, nullptr, true);
    }

    /// The tree as text: each entity's definition, its row and level when it has a row, and its slots.
    static std::string Describe(const Core::EntityInstance& entity)
    {
        std::string text = entity.GetDataName().value_or("?");
        if (entity.persententId.has_value())
        {
            // Drops the player id in the upper 32 bits, so the expected texts can use the small
            // counter part alone.
            text += "#" + std::to_string(*entity.persententId & 0xffffffff) + "@" + std::to_string(entity.level);
        }
        text += "[";
        for (const Core::SlotInstance& slot : entity.equipmentSlots)
        {
            text += slot.data->slotName.str() + ":";
            for (const Core::EntityPtr& held : slot.entities)
            {
                // Each step down also checks the link back up, so comparing two texts covers both
                // directions of the tree.
                EXPECT_EQ(held->EquippedBy().get(), &entity);
                text += Describe(*held);
            }
            text += ";";
        }
        return text + "]";
    }

    // Members are destroyed in reverse order: manager and conditions go before the registry and
    // the world they point into, and the registry goes before the rules object it refers to.
    InventoryWorld world;
    Core::Systems::GameSystems systems;
    std::shared_ptr<Core::ConditionLibrary> conditions;
    std::shared_ptr<Core::EntityManager> manager;
};

} // namespace Testing
