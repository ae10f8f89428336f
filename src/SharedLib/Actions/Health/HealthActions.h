#pragma once
/// The actions that change an entity's current health: five ways of working
/// out a blow and five of working out a heal, each family applying its amount
/// through one shared step.
///
/// A blow never takes health below 0; the step reports what it really took
/// under "Value", plays the rule's presentation and runs the rule's children
/// when anything was taken. After the rule has hit every target, the post
/// step turns a target left at 0 into a dead one, once. A heal never raises
/// health above the "Health" stat (the overheal is raised as "Overhealed"),
/// and brings a dead target back. Every sum, product and quotient is in
/// double precision in the order written here, as the server computes them;
/// none of these actions draws a number.
///
/// Context keys read: "Target" (the entity), "Value" (the base amount), and as
/// each action says "Source", "OriginStatus", "TargetNum", the parent's
/// "Value", "TargetContainer" and "Aesthetic". Written: "Value", and "Dead" in
/// the target's own context.

#include "SharedLib/Actions/RuleAction.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Core::Actions
{

/// Health kept to four decimals, halves to even; magnitudes from 1e16 up are already whole and stay as they are.
double RoundHealth(double health);

/// A blow of "Value".
class Damage : public RuleAction, public IPostAction
{
public:
    /// Takes `value` off `target`'s health, or all of it when `value` is at least as much (or either is not a
    /// number); writes the amount taken as "Value", plays the presentation and, when something was taken, runs
    /// the rule's children.
    static void DealDamage(const Data::RuleDefinition& rule, EntityInstance& target, double value,
                           Systems::IGameSystems& gameSystems, ContextContainer& context);

    /// Marks a target at 0 health dead, once: the target container's death, "Kill" on the source, "Death" on the
    /// target, and "EntityDefeated" for a source on the player's side.
    void ExecutePost(const ActionArgument& action, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

    /// The amount of the blow on the context's "Target".
    virtual double Amount(EntityInstance& target, ContextContainer& context);
};

/// A share, in hundredths, of the parent context's "Value".
class DamageRelative final : public Damage
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// A share, in hundredths, of the "Value" of the status under "OriginStatus", spread over its duration.
class DamageStatus final : public Damage
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// A share, in hundredths, of the source's current health.
class DamageHealthBased final : public Damage
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// "Value" split evenly over "TargetNum" targets.
class DamageDistributed final : public Damage
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// A heal of "Value".
class Heal : public RuleAction
{
public:
    /// Adds `finalAmount` to `target`'s health up to its "Health" stat; writes the amount healed as "Value",
    /// raises "Overhealed" with the excess, revives a dead target and runs the rule's children when something
    /// was healed.
    static void DoHeal(double finalAmount, const Data::RuleDefinition& rule, EntityInstance& target,
                       Systems::IGameSystems& gameSystems, ContextContainer& context);

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

    /// The amount of the heal on the context's "Target".
    virtual double Amount(EntityInstance& target, ContextContainer& context);
};

/// A share of the target's "Health" stat, scaled by the single-precision hundredth.
class HealPercent final : public Heal
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// A share, in hundredths, of the parent context's "Value".
class HealRelative final : public Heal
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// A share of the origin status's "Value" spread over its duration, scaled by the single-precision hundredth.
class HealStatus final : public Heal
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

/// "Value" split evenly over "TargetNum" targets.
class HealDistributed final : public Heal
{
protected:
    double Amount(EntityInstance& target, ContextContainer& context) override;
};

} // namespace Core::Actions
