/*
 * Turns loadout definitions, transfer records and live entities into trees of equipped entities,
 * and prepares the player's root context, first party, analytics summary and experience figure.
 * The builders share one pattern: make the parent, build each child by recursion, equip it, and
 * release a child that finds no place. Loadout and record builds hand their context to the
 * finished root, while a max-level copy lives in its caller's context. The loadout, record and
 * clone builders work from the registry they are given. The other instance methods use the member
 * pointers, so injection or SetCollaborators has to come first.
 */
#include "SharedLib/Combat/UtilityFunctions.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Quarrin
{

using Core::ContextContainer;
using Core::EntityList;
using Core::EntityPtr;
using Core::Value;
using Simulation::QuarrinCombatSimulation;
namespace Combatants = Simulation::Combatants;
namespace Consts = Core::Data::Consts;
namespace Data = Core::Data;

namespace
{

// Takes the Health stat as it stands at the call; this assignment does not follow a stat that
// changes afterwards, so the place of the call among the bonus steps matters.
void SetFullHealth(Core::EntityInstance& entity)
{
    entity.health = static_cast<double>(entity.GetStat("Health"));
}

} // namespace

// Null when no data reference is registered or when it holds no data yet. The shared pointer keeps
// the data alive for a caller in the middle of a build.
std::shared_ptr<Data::IGameData> UtilityFunctions::GameDataOf(Core::Systems::IGameSystems& gameSystems)
{
    const auto reference = gameSystems.GetSystem<Core::DataRef<Data::IGameData>>();
    return reference != nullptr ? reference->Ref() : nullptr;
}

// Each collaborator is optional, so its field can stay null. The methods therefore either go
// through Require, which throws, or test the pointer and return a neutral result.
void UtilityFunctions::Describe(Core::Systems::SystemDescription& description)
{
    description.InjectOptional(&UtilityFunctions::m_gameData);
    description.InjectOptional(&UtilityFunctions::m_gameSystems);
    description.InjectOptional(&UtilityFunctions::m_inventory);
    description.InjectOptional(&UtilityFunctions::m_rewardContainer);
    description.InjectOptional(&UtilityFunctions::m_objectiveSystem);
    description.InjectOptional(&UtilityFunctions::m_probability);
    description.InjectOptional(&UtilityFunctions::m_entityManager);
    description.InjectOptional(&UtilityFunctions::m_syncManager);
}

UtilityFunctions::UtilityFunctions() = default;
UtilityFunctions::~UtilityFunctions() = default;

// Stores plain pointers taken out of the registry's shared ones, so the registry has to keep its
// systems alive for as long as this object uses them.
void UtilityFunctions::SetCollaborators(Core::Systems::IGameSystems& gameSystems)
{
    m_gameSystems = &gameSystems;
    m_gameData = gameSystems.GetSystem<Core::DataRef<Data::IGameData>>().get();
    // The field's type selects the system: m_inventory makes T Core::IInventoryManager. HasSystem
    // is asked first, so a system the registry lacks leaves its field null instead of being
    // requested.
    const auto fetch = [&gameSystems]<typename T>(T*& field)
    { field = gameSystems.HasSystem(Core::Systems::SystemNameOf<T>()) ? gameSystems.GetSystem<T>().get() : nullptr; };
    fetch(m_inventory);
    fetch(m_rewardContainer);
    fetch(m_objectiveSystem);
    fetch(m_probability);
    fetch(m_entityManager);
    fetch(m_syncManager);
}

bool UtilityFunctions::GetCurrentUserData(Core::ValueMap& currentUserData)
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameData != nullptr ? m_gameData->Ref() : nullptr;
    if (gameData == nullptr || !gameData->HasData())
    {
        // Analytics events come from the first frame on; until the data is loaded there is nothing to sum up.
        return false;
    }
    // Without an inventory, Require throws before anything is assigned, so m_userData stays null
    // and a later call tries again.
    if (m_userData == nullptr)
    {
        m_userData = std::make_unique<Core::Economy::UserDataSummary>(Require(m_inventory, "an inventory"));
    }
    return m_userData->GetCurrentUserData(currentUserData, *gameData);
}

// Hands back a context in every normal case, never a null pointer. With no root row or no live
// root entity it comes back without "Source" and "Target", so callers have to allow for their
// absence.
std::shared_ptr<ContextContainer> UtilityFunctions::CreateRootContext()
{
    auto context = std::make_shared<ContextContainer>();
    Core::IInventoryManager& inventory = Require(m_inventory, "an inventory");
    Core::InventoryRow root;
    if (!inventory.GetUniqueInstance(Consts::Entity, Consts::DefaultPlayer, root) || root == nullptr)
    {
        return context;
    }
    const EntityPtr player =
        inventory.GetPersistentEntity(root, m_gameSystems, *context, inventory.SessionData()->GetBoostMap(), true);
    if (player == nullptr)
    {
        return context;
    }
    context->Set(Consts::Source, Value(player));
    context->Set(Consts::Target, Value(player));
    // The map comes from the entity rather than from the session, so rules see the same boosts as
    // the player entity itself.
    context->Set(Consts::BoostMap, Value(player->boostMap));
    return context;
}

// The references point into systems owned by the registry, and the struct lives for one
// CreateFromLoadout call. Holding the game data here makes the whole tree resolve against the same
// data, even if the registry's reference is renewed meanwhile.
struct UtilityFunctions::LoadoutSystems
{
    Core::Systems::IGameSystems& gameSystems;
    std::shared_ptr<Data::IGameData> gameData;
    Core::IRulesSystem& rules;
    Core::IEntityManager& entities;
};

EntityPtr UtilityFunctions::CreateFromLoadout(const Data::EntityLoadoutDefinition& loadout, std::int32_t level,
                                              Core::Systems::IGameSystems& gameSystems, ContextContainer* context,
                                              const Core::BoostMap* boostMap)
{
    // A missing rules system or entity manager fails here, before anything is built. Game data may
    // be null at this point: it is demanded later, and only if an equipment tree yields a nested
    // loadout.
    const LoadoutSystems systems{gameSystems, GameDataOf(gameSystems),
                                 Require(gameSystems.GetSystem<Core::IRulesSystem>(), "a rules system"),
                                 Require(gameSystems.GetSystem<Core::IEntityManager>(), "an entity manager")};
    return BuildFromLoadout(systems, loadout, level, context, boostMap);
}

// Works in a fixed order: the root and its level bonuses, then the listed equipment, then the
// results of the equipment tree. Ids and draws are taken along the way, so reordering these steps
// changes both. Listed loadouts are built without any stopping condition of their own, so the data
// must not nest them in a circle.
EntityPtr UtilityFunctions::BuildFromLoadout(const LoadoutSystems& systems,
                                             const Data::EntityLoadoutDefinition& loadout, std::int32_t level,
                                             ContextContainer* context, const Core::BoostMap* boostMap)
{
    Core::Systems::IGameSystems& gameSystems = systems.gameSystems;
    const std::shared_ptr<Data::IGameData>& gameData = systems.gameData;
    Core::IRulesSystem& rules = systems.rules;
    Core::IEntityManager& entities = systems.entities;

    // The built entities' own contexts are children of this one, so the root keeps it for as long as the tree
    // lives. It belongs to no pool: a tree may outlive the rules system whose pool it would go back to.
    Core::ContextHandle build(std::make_unique<ContextContainer>());
    // The caller's values are copied, not shared, because "Source" and "Target" are set to this
    // root below and the caller's own entries must stay as they are.
    if (context != nullptr)
    {
        context->CopyTo(*build);
    }

    // Only the root gets the modifier. With level 10 and a modifier of 3 the root is built at 13,
    // while its listed equipment and the tree scaling below still start from 10. Nested builds
    // pass no boost map, so their own modifiers count at the plain value.
    std::int32_t rootLevel = level;
    if (loadout.levelModifier.has_value())
    {
        const double modifier =
            boostMap != nullptr ? boostMap->GetValue(*loadout.levelModifier) : loadout.levelModifier->value;
        rootLevel = Core::Math::WrappingAdd(rootLevel, Core::Math::Saturate<std::int32_t>(modifier));
    }
    const std::int64_t rootId = rules.GetDisposableUniqueId();
    const EntityPtr root =
        entities.CreateEntityInstance(Core::GetID(loadout.entity.str()), rootId, rootLevel, *build, 1, nullptr);
    root->startLevel = 1;
    // Both entries must be in place before the level bonuses run, as that call is given this
    // context.
    build->Set(Consts::Source, Value(root));
    build->Set(Consts::Target, Value(root));
    entities.EquipEntityLevelBonuses(*root, *build, false);

    for (const Data::DefinitionPtr<Data::EntityLoadoutDefinition>& nested : loadout.equipment)
    {
        if (nested == nullptr)
        {
            continue;
        }
        // The root's level modifier is not passed down: equipment is built at the level asked for.
        const EntityPtr child = BuildFromLoadout(systems, *nested, level, build.Get(), nullptr);
        const bool equipped = entities.Equip(*root, child);
        if (equipped)
        {
            // A child context makes the equipment the "Target" while "Source" stays the root, and
            // leaves the root as "Target" in the shared context for the next items. The item's
            // bonuses already ran once inside its own build, with the item as "Source"; this run
            // has the root in that role.
            const Core::ContextHandle bonusContext = build->CreateChild();
            bonusContext->Set(Consts::Target, Value(child));
            entities.EquipEntityLevelBonuses(*child, *bonusContext, false);
        }
        // Comes after the bonuses, so a Health stat they raised is counted.
        SetFullHealth(*child);
        if (!equipped)
        {
            // Left out of the tree, and nobody else holds it: break its self-references so it is freed.
            child->ReleaseTree();
        }
    }

    if (!loadout.equipmentTree.str().empty())
    {
        // Probability trees are demanded only by a loadout that names one; other loadouts build
        // without that system.
        Core::IProbability& probability = Require(gameSystems.GetSystem<Core::IProbability>(), "probability trees");
        const Core::IProbability::ResultList results =
            probability.Generate(loadout.equipmentTree.str(), *build, nullptr, nullptr);
        // The level is taken through a single-precision float first, as the server converts it.
        const auto levelScale = static_cast<double>(static_cast<float>(level));
        for (const Data::ProbabilityData& result : results)
        {
            const Core::ContextHandle resultContext = build->CreateChild();
            resultContext->Set(Consts::Target, Value(root));
            const double value = Combatants::Boosted(*root, result.Value, "tree result value");
            // The result value is a share of the requested level, not of the modified root level.
            // At level 10 a boosted value of 0.5 gives 5, and 0.01 gives 0.1, which the lower
            // bound lifts to 1.
            const std::int32_t childLevel = std::max(1, Core::Math::Saturate<std::int32_t>(value * levelScale));

            EntityPtr child;
            const std::string_view type = result.type.str();
            if (type == "Entity")
            {
                const std::int64_t childId = rules.GetDisposableUniqueId();
                // The entity is made in the build context, which the root keeps. The result
                // context ends with this pass of the loop, so it serves just for the bonus run and
                // as a source of values to copy.
                child = entities.CreateEntityInstance(Core::GetID(result.Reference.str()), childId, childLevel, *build,
                                                      1, nullptr);
                child->startLevel = 1;
                SetFullHealth(*child);
                entities.EquipEntityLevelBonuses(*child, *resultContext, false);
            }
            else if (type == "EntityLoadout")
            {
                const auto nested =
                    Require(gameData, "game data").GetData<Data::EntityLoadoutDefinition>(result.Reference.str());
                if (nested == nullptr)
                {
                    throw std::runtime_error("No entity loadout named " + std::string(result.Reference.str()));
                }
                child = BuildFromLoadout(systems, *nested, childLevel, resultContext.Get(), nullptr);
            }
            // Reached with null when the result's type is neither of the two above. Such a result
            // is passed over and uses up no id.
            if (child == nullptr)
            {
                continue;
            }
            // The slot is looked up first and equipping is tried only with one in hand. Either
            // failure leaves the child outside the tree, so its self-references are broken as for
            // listed equipment.
            Core::SlotInstance* slot = entities.GetEquipmentSlot(*root, child);
            if (slot == nullptr || !entities.Equip(*root, child, *slot))
            {
                child->ReleaseTree();
            }
        }
    }
    // Handed over last, because every step above still works with this context.
    root->buildContext = std::move(build);
    return root;
}

EntityPtr UtilityFunctions::CreateFromDTO(const Shared::DTO::EntityLoadoutDTO& loadoutDTO,
                                          Core::Systems::IGameSystems& gameSystems)
{
    Core::IRulesSystem& rules = Require(gameSystems.GetSystem<Core::IRulesSystem>(), "a rules system");
    if (loadoutDTO.playerEntity == nullptr)
    {
        throw std::invalid_argument("A loadout record without its player entity");
    }
    // The tree's contexts are children of this one; the root keeps it, as it does for a loadout.
    Core::ContextHandle context(std::make_unique<ContextContainer>());
    const EntityPtr root =
        CreateFromDTO(*loadoutDTO.playerEntity, loadoutDTO.playerId, gameSystems, rules, loadoutDTO.boostMap, *context);
    root->buildContext = std::move(context);
    return root;
}

// Makes this node first, then its equipped records depth first, all in the one context passed in.
// Each node takes a new id and is stamped with the same player id, while level and definition come
// from the record.
EntityPtr UtilityFunctions::CreateFromDTO(const Shared::DTO::EntityDTO& dto, std::int64_t playerId,
                                          Core::Systems::IGameSystems& gameSystems, Core::IRulesSystem& rulesSystem,
                                          const std::shared_ptr<Core::BoostMap>& boostMap, ContextContainer& context)
{
    Core::IEntityManager& entities = Require(gameSystems.GetSystem<Core::IEntityManager>(), "an entity manager");
    const std::int64_t id = rulesSystem.GetDisposableUniqueId();
    const EntityPtr entity = entities.CreateEntityInstance(dto.definitionId, id, dto.level, context, 1, boostMap);
    entity->playerId = playerId;
    for (const std::shared_ptr<Shared::DTO::EntityDTO>& childRecord : dto.equipped)
    {
        // Empty entries in the record are tolerated and use up no id.
        if (childRecord == nullptr)
        {
            continue;
        }
        // Children receive the map the new parent actually holds, not the argument, so a parent
        // given no map still passes on whatever it ended up with.
        const EntityPtr child =
            CreateFromDTO(*childRecord, playerId, gameSystems, rulesSystem, entity->boostMap, context);
        if (!entities.Equip(*entity, child))
        {
            child->ReleaseTree();
        }
    }
    return entity;
}

// Goes through a transfer record, so the copy has only what CreateFromDTO reads back: definitions,
// levels, equipment, player id and boost map. Current health, for one, is not carried over by this
// route.
EntityPtr UtilityFunctions::CloneEntity(const Core::EntityInstance& entity, Core::Systems::IGameSystems& gameSystems)
{
    return CreateFromDTO(*entity.ConvertToLoadoutDTO(), gameSystems);
}

// Recurses over the equipment and raises just the tagged entities; the others keep their level.
// Unlike CloneEntity, it reuses the original instance ids, so a copy and its source cannot be told
// apart by id. The copy does not take over `context`, which the caller must keep for as long as
// the copy lives.
EntityPtr UtilityFunctions::GetMaxLevelCopy(const Core::EntityInstance& loadout, std::string_view tag,
                                            ContextContainer& context, const std::shared_ptr<Core::BoostMap>& boostMap)
{
    Core::Systems::IGameSystems& gameSystems = Require(m_gameSystems, "a registry");
    Core::IEntityManager& entities = Require(m_entityManager, "an entity manager");
    const std::shared_ptr<Core::BoostMap> map = boostMap != nullptr ? boostMap : loadout.boostMap;
    const Data::DefinitionPtr<Data::EntityDefinition> definition = loadout.GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("An entity without its definition cannot be copied");
    }
    std::int32_t level = loadout.level;
    const bool tagged = std::find(definition->tags.begin(), definition->tags.end(), tag) != definition->tags.end();
    if (tagged && !definition->levelDataName.str().empty())
    {
        const auto table = Require(GameDataOf(gameSystems), "game data")
                               .GetData<Data::EntityLevelDefinition>(definition->levelDataName.str());
        if (table == nullptr)
        {
            throw std::runtime_error("No level table named " + std::string(definition->levelDataName.str()));
        }
        // The number of entries stands for the highest level, which relies on tables numbered from
        // 1 without gaps: 20 entries give level 20.
        level = table->levels.has_value() ? static_cast<std::int32_t>(table->levels->Count()) : 0;
    }
    const EntityPtr copy =
        entities.CreateEntityInstance(Core::GetID(definition->name.str()), loadout.instanceId, level, context, 1, map);
    try
    {
        for (const EntityPtr& equipment : loadout.AllEquipment())
        {
            // The copies below share the map this copy was given, or the copied root's when none was.
            const EntityPtr child = GetMaxLevelCopy(*equipment, tag, context, map);
            if (!entities.Equip(*copy, child))
            {
                child->ReleaseTree();
            }
        }
    }
    catch (...)
    {
        // The copy made so far holds itself through its contexts and equipment: let it go before the failure
        // goes on, or it would never be freed.
        copy->ReleaseTree();
        throw;
    }
    return copy;
}

// Loads the rows first, since everything after works from them, then makes the root, equips the
// remaining entities on it and writes the results back. A missing root row or root entity is an
// error here, whereas CreateRootContext accepts it.
void UtilityFunctions::NewPlayerSetup(std::int64_t playerId, const std::shared_ptr<Core::BoostMap>& boostMap)
{
    Core::IInventoryManager& inventory = Require(m_inventory, "an inventory");
    Core::IEntityManager& entities = Require(m_entityManager, "an entity manager");
    inventory.LoadFromLocalStorage(playerId, boostMap);
    Core::InventoryRow rootRow;
    if (!inventory.GetUniqueInstance(Consts::Entity, Consts::DefaultPlayer, rootRow) || rootRow == nullptr)
    {
        throw std::logic_error("A new player has no root entity row");
    }
    ContextContainer context;
    // Lives until the method ends, by return or by exception, so it spans every Update below and
    // is destroyed before `context`.
    const Core::InventoryContext saveScope(inventory);
    context.Set("SpawnedScope", Value(std::make_shared<Core::ValueMap>()));
    const EntityPtr root = inventory.GetPersistentEntity(rootRow, m_gameSystems, context, boostMap, true);
    if (root == nullptr)
    {
        throw std::logic_error("The new player's root entity could not be made");
    }
    for (const Core::InventoryRow& row : inventory.GetInstances(Consts::Entity))
    {
        // The root's own row is among the entity rows and must be skipped, or the root would be
        // equipped on itself.
        if (row == nullptr || row->id == rootRow->id)
        {
            continue;
        }
        const EntityPtr entity =
            inventory.GetPersistentEntity(row, m_gameSystems, *root->context, root->boostMap, true);
        // An entity that cannot be made or finds no place is left out, and its row is not updated
        // here.
        if (entity != nullptr && entities.Equip(*root, entity))
        {
            inventory.Update(entity->ConvertToInventory());
        }
    }
    // Written after the loop, so the root is converted with its equipment already in place.
    inventory.Update(root->ConvertToInventory());
    context.Dispose();
}

// Any missing link on the way from item to definition to level table to entry gives 0 instead of
// an error, so 0 can also mean that nothing is known.
double UtilityFunctions::GetTotalEntityExperienceForNextLevel(const Core::Storage::InventoryInstance& entityItem,
                                                              const Core::BoostMap* boostMap)
{
    const std::shared_ptr<Data::IGameData> gameData = m_gameData != nullptr ? m_gameData->Ref() : nullptr;
    if (gameData == nullptr)
    {
        return 0.0;
    }
    const auto definition = gameData->GetData<Data::EntityDefinition>(entityItem.subType);
    if (definition == nullptr || definition->levelDataName.str().empty())
    {
        return 0.0;
    }
    const auto table = gameData->GetData<Data::EntityLevelDefinition>(definition->levelDataName.str());
    if (table == nullptr || !table->levels.has_value())
    {
        return 0.0;
    }
    // An item at level 4 reads the entry for level 5. At the end of the table there is no next
    // entry, so the item's own level is used: level 20 of 20 reports the figure of entry 20.
    const Data::EntityProgression* entry = table->levels->Find(entityItem.level + 1);
    if (entry == nullptr)
    {
        entry = table->levels->Find(entityItem.level);
    }
    if (entry == nullptr || !entry->experienceRequired.has_value())
    {
        return 0.0;
    }
    return boostMap != nullptr ? boostMap->GetValue(*entry->experienceRequired) : entry->experienceRequired->value;
}

// Units at zero health or below count as dead and add nothing to the total. Units at 30, 50 and 0
// give total 80, average 40, alive 2 and dead 1.
std::string UtilityFunctions::LogEntitiesStatus(const Core::EntityInstance& loadout)
{
    EntityList leaders;
    loadout.GetChildren("Leader", leaders);
    std::string names;
    for (std::size_t i = 0; i < leaders.size(); ++i)
    {
        names += (i == 0 ? "" : ",") + Combatants::DefinitionName(*leaders[i]);
    }
    EntityList units;
    loadout.GetChildren("Unit", units);
    double totalHealth = 0.0;
    std::int32_t alive = 0;
    std::int32_t dead = 0;
    for (const EntityPtr& unit : units)
    {
        if (unit->health > 0.0)
        {
            totalHealth += unit->health;
            ++alive;
        }
        else
        {
            ++dead;
        }
    }
    // The average is taken over living units only; the test avoids a division by zero when the
    // party has no units or all are dead.
    const double average = alive > 0 && totalHealth > 0.0 ? totalHealth / alive : 0.0;
    return Core::Format("Leaders [{0}] Total Health {1}, Average Health {2}, Alive {3}, Dead {4}", names, totalHealth,
                        average, alive, dead);
}

} // namespace Quarrin
