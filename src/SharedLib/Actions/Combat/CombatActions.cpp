/*
 * Turns rule data into changes on entities and on the combat held by the context: summons, turn
 * order, named resources and equipment trees. MakeCombatAction hands out one handler per name, and
 * because the library keeps that handler for its whole life, what a run needs comes from the
 * context and the registry, not from the handler. The helpers at the top fetch these: EntityAt
 * answers null and leaves the decision to its caller, while Required and CombatOf throw. Entities
 * made here follow one path: create, equip, then stay with the holder or be released.
 */
#include "SharedLib/Actions/Combat/CombatActions.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ICombatSimulation.h"
#include "SharedLib/Data/RuleValues.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Probability/IProbability.h"

namespace Core::Actions
{
namespace
{

constexpr std::string_view HEALTH = "Health";
const StringId SPAWN = GetID("Spawn");

// Puts the action's name into the message, so a registry set up without the service can be traced
// to the action that asked. The result is never null, and callers use it unchecked.
template <typename T>
std::shared_ptr<T> Required(Systems::IGameSystems& gameSystems, const char* who)
{
    auto system = gameSystems.GetSystem<T>();
    if (system == nullptr)
    {
        throw std::logic_error(std::string(who) + " needs its service in the registry");
    }
    return system;
}

// The lookup's own answer is ignored because a null result says the same. What null means differs
// by caller: InstantTurn throws, EntityResource logs, and UnequipSelf quietly returns.
EntityPtr EntityAt(const ContextContainer& context, StringId key)
{
    EntityPtr entity;
    context.TryGetValueAs<EntityInstance>(key, entity);
    return entity;
}

// The reference does not own the combat: the local pointer ends with this call, so the context's
// entry has to keep the combat alive while the caller uses it.
ICombatSimulation& CombatOf(const ContextContainer& context, const char* who)
{
    std::shared_ptr<ICombatSimulation> combat;
    if (!context.TryGetValueAs<ICombatSimulation>(Data::Consts::CombatSim, combat) || combat == nullptr)
    {
        throw std::logic_error(std::string(who) + " needs a combat under \"CombatSim\"");
    }
    return *combat;
}

bool HasTag(const EntityInstance& entity, std::string_view tag)
{
    // An entity without a definition counts as untagged, so a tag filter leaves it out.
    const auto definition = entity.GetData();
    return definition != nullptr &&
           std::find(definition->tags.begin(), definition->tags.end(), tag) != definition->tags.end();
}

// The order of steps matters: filling the child context, taking the id and drawing the level each
// move shared state on, so swapping them changes what the later steps receive.
void SpawnFromRule(const Data::RuleDefinition& rule, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    IRulesSystem& rules = RuleAction::RulesOf(gameSystems);
    const auto entities = Required<IEntityManager>(gameSystems, "Spawn");

    // The rule's values and the summon are written to a child, so the caller's own "Target" is
    // still the holder when this returns.
    const ContextHandle spawnContext = context.CreateChild();
    Data::RuleValues::PopulateContext(rule, *spawnContext);
    EntityPtr source;
    spawnContext->TryGetValueAs<EntityInstance>(Data::Consts::Source, source);
    // Has to be read before the summon replaces "Target" below; afterwards only this pointer still
    // leads to the holder.
    const EntityPtr holder = EntityAt(*spawnContext, Data::Consts::Target);

    const std::int32_t definitionId = GetID(rule.valueString.str());
    const std::int64_t instanceId = rules.GetDisposableUniqueId();
    // The level is asked of the caller's context, not of the one just filled: with a critical rule this is a
    // second critical draw after the one of the filling, and the server draws both.
    const std::int32_t level = Math::Saturate<std::int32_t>(Data::RuleValues::GetValue(rule, context));
    const EntityPtr spawned =
        entities->CreateEntityInstance(definitionId, instanceId, level, *spawnContext, 1, nullptr);
    // The level is then put back to 1 before the level bonuses are equipped, so a summon fights at level 1
    // whatever the rule's value; the server does the same, and the value only shapes the entity's creation.
    spawned->level = 1;
    entities->EquipEntityLevelBonuses(*spawned, *spawnContext, false);
    // The combat and the presentation are given this context, so for them the "Target" is the
    // summon and not its holder.
    spawnContext->Set(Data::Consts::Target, spawned);
    // Health is read from the stat only once the level and its bonuses are settled; read earlier,
    // it would miss any change they make to that stat.
    spawned->health = static_cast<double>(spawned->GetStat(HEALTH));

    // Without a holder the summon is made (its id taken, its level drawn) and only the equip fails, as on the
    // server.
    if (holder == nullptr)
    {
        spawned->ReleaseTree();
        throw std::invalid_argument("Spawn of rule [" + rule.name.str() + "] needs an entity under \"Target\"");
    }
    // Only a summon that found a place joins the fight, on its holder's team. A refused one never
    // reaches the combat.
    if (entities->Equip(*holder, spawned))
    {
        CombatOf(*spawnContext, "Spawn").Spawn(spawned, holder->team, *spawnContext);
    }
    else
    {
        // Nowhere to go: nothing holds the summon, so it lets go of itself now.
        spawned->ReleaseTree();
    }

    // Played even for a rule that names no presentation, as the server reports it.
    std::shared_ptr<ICombatAesthetic> aesthetic;
    if (context.TryGetValueAs<ICombatAesthetic>(Data::Consts::Aesthetic, aesthetic) && aesthetic != nullptr)
    {
        const std::string eventName = rule.aestheticEvent.empty() ? std::string("Action") : rule.aestheticEvent.str();
        aesthetic->Play(rule.aesthetic.str(), eventName, *spawnContext);
    }
}

} // namespace

// The argument picks the path: a rule builds a new entity, anything else is read as a team number
// for the entity already under "Spawn". The entity is checked first, so without one even a wrong
// argument is only logged, and with one a wrong argument throws.
void Spawn::Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    if (const Data::RuleDefinition* rule = action.Rule(); rule != nullptr)
    {
        SpawnFromRule(*rule, context, gameSystems);
        return;
    }
    const EntityPtr summon = EntityAt(context, SPAWN);
    if (summon == nullptr)
    {
        ActionLibrary::LogError(action);
        return;
    }
    const std::uint32_t* team = action.Plain().Get<std::uint32_t>();
    if (team == nullptr)
    {
        throw std::invalid_argument("Spawn of an entity needs a team number, not a " + action.TypeName());
    }
    // Nothing is created or equipped on this path; the entity goes to the combat as the caller
    // prepared it, with the caller's own context.
    CombatOf(context, "Spawn").Spawn(summon, *team, context);
}

void SpawnRandom::Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    // Fetched before the argument is looked at, so a registry without the service fails for a
    // plain argument too.
    const auto probability = Required<IProbability>(gameSystems, "SpawnRandom");
    const Data::RuleDefinition* rule = action.Rule();
    if (rule == nullptr)
    {
        return;
    }
    // Only the draw: the server draws the tree here and summons nothing, so the generator moves on while the
    // fight stays as it is. What was drawn is dropped on purpose.
    probability->Generate(rule->valueString.str(), context, nullptr, nullptr);
}

// The checks follow the presentation, so it has already played when a missing combat or target
// throws. With both missing, the combat is the one reported.
void InstantTurn::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                              Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    PlayAesthetic(rule, context, gameSystems);
    ICombatSimulation& combat = CombatOf(context, "InstantTurn");
    if (target == nullptr)
    {
        throw std::invalid_argument("InstantTurn needs an entity under \"Target\"");
    }
    // Whether the turn was taken is of no interest to the rule.
    static_cast<void>(combat.InstantTurn(target, context));
}

// The gauge lives in the target's own context, while the change comes from the running one. If
// either is absent the action ends quietly, with no presentation and without creating a gauge.
void CombatTurnProgress::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                     Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    std::int32_t gauge = 0;
    double change = 0.0;
    if (target == nullptr || !target->context ||
        !target->context->TryGetValueAs<std::int32_t>(Data::Consts::TurnProgress, gauge) ||
        !context.TryGetValueAs<double>(Data::Consts::Value, change))
    {
        return;
    }
    // The change becomes a whole number before it is added: a gauge of 40 with a change of -12.7
    // gives 40 - 12 = 28.
    target->context->Set(Data::Consts::TurnProgress, Math::WrappingAdd(gauge, Math::Saturate<std::int32_t>(change)));
    PlayAesthetic(rule, context, gameSystems);
}

// Serves both the adding and the removing name; the flag set at construction picks the direction,
// and the amount is passed on with its sign unchanged.
void EntityResource::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                 Systems::IGameSystems& gameSystems)
{
    const auto reference = SharedGameDataReference(gameSystems);
    const auto gameData = reference != nullptr ? reference->Ref() : nullptr;
    // No reference, no game data and an unknown name all end as a null resource, so the single
    // check below covers the three.
    const auto resource =
        gameData != nullptr ? gameData->GetData<Data::EntityResourceDefinition>(rule.valueString.str()) : nullptr;
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    if (resource == nullptr || target == nullptr)
    {
        // The status actions' message: the server logs the same text for both.
        Debug::LogError("AddStatus Action failed, breakpoint here");
        return;
    }
    const double amount = context.GetValueAs<double>(Data::Consts::Value);
    if (m_remove)
    {
        target->RemoveResourceAmount(*resource, amount);
    }
    else
    {
        target->AddResourceAmount(*resource, amount);
    }
    PlayAesthetic(rule, context, gameSystems);
}

// The pieces are gathered before any child rule runs, so a rule that equips or removes something
// does not change which pieces this run visits. The presentation plays once for the whole action,
// even when no piece matches.
void RunEquipmentRules::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                    Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    if (rule.rules.empty() || target == nullptr)
    {
        return;
    }
    PlayAesthetic(rule, context, gameSystems);

    const std::string tag = rule.valueString.str();
    // With a value of 1.5 only direct pieces are taken; with 2, or with no value at all, the walk
    // covers every depth. An empty tag lets each piece through in both cases.
    std::vector<EntityPtr> pieces;
    // The raw value, unscaled: below 2 means the direct pieces only.
    if (rule.value.has_value() && *rule.value < 2.0)
    {
        for (EntityPtr& piece : target->AllEquipment())
        {
            if (tag.empty() || HasTag(*piece, tag))
            {
                pieces.push_back(std::move(piece));
            }
        }
    }
    else if (tag.empty())
    {
        target->GetChildren(pieces);
    }
    else
    {
        target->GetChildren(tag, pieces);
    }

    IRulesSystem& rules = RulesOf(gameSystems);
    for (const EntityPtr& piece : pieces)
    {
        // Each piece gets its own child context, so the "Target" set for one piece does not carry
        // over to the next or back to the caller.
        const ContextHandle pieceContext = context.CreateChild();
        pieceContext->Set(Data::Consts::Target, piece);
        rules.Run(rule.rules, *pieceContext);
    }
}

// Copies go to the source while the pieces are read from the target. No presentation is played.
void CloneEquipment::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                 Systems::IGameSystems& gameSystems)
{
    const EntityPtr source = EntityAt(context, Data::Consts::Source);
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    if (source == nullptr || target == nullptr)
    {
        return;
    }
    // The list is complete before the first copy is equipped. If source and target are the same
    // entity, the new copies are therefore not copied again in this run.
    std::vector<EntityPtr> pieces;
    if (rule.valueString.empty())
    {
        target->GetChildren(pieces);
    }
    else
    {
        target->GetChildren(rule.valueString.str(), pieces);
    }

    IRulesSystem& rules = RulesOf(gameSystems);
    const auto entities = Required<IEntityManager>(gameSystems, "CloneEquipment");
    for (const EntityPtr& piece : pieces)
    {
        // The id is taken before the equip is tried, so a refused copy still uses one up.
        const EntityPtr copy =
            entities->CreateEntityInstance(piece->DefinitionStringId(), rules.GetDisposableUniqueId(), piece->level,
                                           context, piece->startLevel, nullptr);
        // A refusal concerns this copy only: it is released, its child rules and recovery are
        // skipped, and the walk goes on with the next piece.
        if (!entities->Equip(*source, copy))
        {
            copy->ReleaseTree();
            continue;
        }
        if (!rule.rules.empty())
        {
            const ContextHandle copyContext = context.CreateChild();
            copyContext->Set(Data::Consts::Target, copy);
            rules.Run(rule.rules, *copyContext);
        }
        // Recovery comes after the child rules, so it acts on the copy as those rules left it.
        entities->FullyRecover(*copy, "ClearStatuses");
    }
}

void UnequipSelf::RuleExecute(const Data::RuleDefinition&, ContextContainer& context,
                              Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = EntityAt(context, Data::Consts::Target);
    // A missing target and a target nobody holds both give a null holder, so one check covers
    // them, and past it the target is known to exist.
    const EntityPtr holder = target != nullptr ? target->EquippedBy() : nullptr;
    if (holder == nullptr)
    {
        return;
    }
    Required<IEntityManager>(gameSystems, "UnequipSelf")->UnEquip(*holder, *target);
}

// The names must match BASE_ACTION_NAMES letter for letter: a listed name that every family
// answers with null is left out of the table without an error.
std::shared_ptr<IAction> MakeCombatAction(std::string_view name)
{
    if (name == "Spawn")
    {
        return std::make_shared<Spawn>();
    }
    if (name == "SpawnRandom")
    {
        return std::make_shared<SpawnRandom>();
    }
    if (name == "InstantTurn")
    {
        return std::make_shared<InstantTurn>();
    }
    if (name == "CombatTurnProgress")
    {
        return std::make_shared<CombatTurnProgress>();
    }
    if (name == "AddEntityResource")
    {
        return std::make_shared<EntityResource>(false);
    }
    if (name == "RemoveEntityResource")
    {
        return std::make_shared<EntityResource>(true);
    }
    if (name == "RunEquipmentRules")
    {
        return std::make_shared<RunEquipmentRules>();
    }
    if (name == "CloneEquipment")
    {
        return std::make_shared<CloneEquipment>();
    }
    if (name == "UnequipSelf")
    {
        return std::make_shared<UnequipSelf>();
    }
    return nullptr;
}

} // namespace Core::Actions
