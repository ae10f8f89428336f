#pragma once
/// The actions that call into a running combat or change entities
/// themselves: summoning ("Spawn", "SpawnRandom"), turn order ("InstantTurn",
/// "CombatTurnProgress"), named resources, and equipment trees (running rules
/// over the pieces, cloning them, taking an entity off its holder).
///
/// The two summoning actions take any argument and skip the rule protocol,
/// even for a rule: no events, no exit or cancel, no objective progress.
/// Entities they and "CloneEquipment" make take their ids from the rules
/// system's disposable ids, not from the inventory, and live in the
/// equipment tree of the entity they were equipped to; one that finds no
/// place is released at once.
///
/// Context keys: "Source", "Target", "Value", "CombatSim" (the running
/// combat), "Aesthetic", "Spawn" (an entity to summon), "Random" (through the
/// probability service), and "TurnProgress" in the target's own context.

#include "SharedLib/Actions/RuleAction.h"

namespace Core::Actions
{

/// With a rule: makes an entity of `valueString` at level 1 with full health, equips it to the target and
/// lets it join the target's side of the combat. With a team number: summons the context's "Spawn" entity.
class Spawn final : public IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems) override;
};

/// Draws the probability tree `valueString` and does nothing with the result.
class SpawnRandom final : public IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems) override;
};

/// Gives the target a turn at once.
class InstantTurn final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Moves the target's turn gauge by "Value", truncated toward zero.
class CombatTurnProgress final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Adds to (`Remove`: takes from) the target's resource `valueString`.
class EntityResource final : public RuleAction
{
public:
    explicit EntityResource(bool remove) : m_remove(remove) {}

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

private:
    bool m_remove;
};

/// Runs the child rules once for each piece of the target's equipment, with the piece as the target: the direct
/// pieces (those tagged `valueString` when it is set) for a `value` below 2, else every piece at every depth.
class RunEquipmentRules final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Gives the source a fresh copy of each piece of the target's equipment at every depth, at the piece's level.
class CloneEquipment final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Takes the target off the entity that holds it.
class UnequipSelf final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

} // namespace Core::Actions
