/*
 * Changes an entity's current health for a rule and handles the death or revival that can follow.
 * RuleExecute reads the target, asks the virtual Amount for a number and hands it to the static
 * DealDamage or DoHeal, so the variants differ in Amount alone. Those two steps store the new
 * health and overwrite "Value" with what really changed before the presentation and the child
 * rules run. ExecutePost has to come after the blows, because it judges death by the health they
 * left. The "Dead" flag in the target's own context links both families: ExecutePost sets it and
 * DoHeal clears it.
 */
#include "SharedLib/Actions/Health/HealthActions.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Actions/Value/ValueActions.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"

namespace Core::Actions
{
namespace
{

// Names the stat that holds the maximum; the current health is the entity's separate `health`
// field.
constexpr std::string_view HEALTH = "Health";
constexpr int HEALTH_DIGITS = 4;
// A double has no bits left for a fraction from 2^52, about 4.5e15, so at this size rounding to
// four digits has nothing to change.
constexpr double WHOLE_FROM = 1e16;
const StringId TARGET_CONTAINER = GetID("TargetContainer");

EntityPtr TargetOf(const ContextContainer& context, const char* action)
{
    EntityPtr target = context.GetValueAs<EntityInstance>(Data::Consts::Target);
    if (target == nullptr)
    {
        throw std::invalid_argument(std::string(action) + " needs an entity under \"Target\"");
    }
    return target;
}

double MaximumHealth(const EntityInstance& target)
{
    return static_cast<double>(target.GetStat(HEALTH));
}

// The "Value" of the context the rule was called with (or, for an element of a target list, of the rule context).
double ParentValue(const ContextContainer& context)
{
    // Without a parent the result is 0, so a relative blow or heal comes to 0 and its children do
    // not run.
    const ContextContainer* parent = context.GetParent();
    return parent != nullptr ? parent->GetValueAs<double>(Data::Consts::Value) : 0.0;
}

struct StatusShare
{
    double value;
    double duration;
};

// The "Value" a status carries in its own context, and the duration it is spread over.
StatusShare OriginStatusShare(const ContextContainer& context, const char* action)
{
    const StatusPtr status = context.GetValueAs<StatusInstance>(Data::Consts::OriginStatus);
    if (status == nullptr)
    {
        throw std::invalid_argument(std::string(action) + " needs a status under \"OriginStatus\"");
    }
    // A removed status has no context left to read, and the rule fails there as the server's does.
    const ContextContainer* own = status->Context();
    if (own == nullptr)
    {
        throw std::invalid_argument(std::string(action) + " found a removed status under \"OriginStatus\"");
    }
    return {own->GetValueAs<double>(Data::Consts::Value), static_cast<double>(status->duration)};
}

// The amount per target when "TargetNum" counts the targets; the share is written back so that the
// children and the presentation see it before the blow or the heal.
double Distributed(ContextContainer& context)
{
    // A "Value" of 90 with "TargetNum" 3 returns 30 and leaves 30 in the context. A second call on
    // the same context would divide again, 30 to 10, so it must run once per blow or heal. When
    // the count is absent, 0 or negative, the full value is returned and nothing is written.
    const double value = context.GetValueAs<double>(Data::Consts::Value);
    std::int32_t targetCount = 0;
    if (context.TryGetValueAs<std::int32_t>(Data::Consts::TargetNum, targetCount) && targetCount > 0)
    {
        const double share = value / static_cast<double>(targetCount);
        context.Set(Data::Consts::Value, share);
        return share;
    }
    return value;
}

std::shared_ptr<ITargetContainer> TargetContainerOf(const ContextContainer& context, const char* action)
{
    std::shared_ptr<ITargetContainer> targets;
    context.TryGetValueAs<ITargetContainer>(TARGET_CONTAINER, targets);
    if (targets == nullptr)
    {
        throw std::invalid_argument(std::string(action) + " needs a target container under \"TargetContainer\"");
    }
    return targets;
}

// Null is a normal answer here: callers check for it and skip the presentation, whereas a missing
// target container is an error.
std::shared_ptr<ICombatAesthetic> AestheticOf(const ContextContainer& context)
{
    std::shared_ptr<ICombatAesthetic> aesthetic;
    context.TryGetValueAs<ICombatAesthetic>(Data::Consts::Aesthetic, aesthetic);
    return aesthetic;
}

void RunChildren(const Data::RuleDefinition& rule, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    // The rule runner is looked up only when there are children, so a rule without them does not
    // depend on it.
    if (!rule.rules.empty())
    {
        RuleAction::RulesOf(gameSystems).Run(rule.rules, context);
    }
}

} // namespace

double RoundHealth(double health)
{
    // Infinities and values that are not a number fail this comparison too and come back
    // unchanged.
    return std::fabs(health) < WHOLE_FROM ? Math::RoundHalfEvenDigits(health, HEALTH_DIGITS) : health;
}

void Damage::DealDamage(const Data::RuleDefinition& rule, EntityInstance& target, double value,
                        Systems::IGameSystems& gameSystems, ContextContainer& context)
{
    // Only the stored health is rounded, not the reported amount: at 100 health a blow of 30.00004
    // leaves 69.99996, stored as 70, and reports 30.00004. A blow of 250 stores 0 and reports 100.
    const double health = target.health;
    double dealt = 0.0;
    // Written as "more than enough?" so that a blow that is not a number takes the lethal branch too.
    if (health > value)
    {
        // Rounding can finish a target in this branch as well: 10 less 9.99999 is stored as 0, and
        // ExecutePost then treats the target as dead.
        target.health = RoundHealth(health - value);
        dealt = value;
    }
    else
    {
        target.health = 0.0;
        dealt = health;
    }
    // Written before the presentation and the children, so both see the amount taken and not the
    // amount asked for.
    context.Set(Data::Consts::Value, dealt);
    PlayAesthetic(rule, context, gameSystems);
    // A blow on a target already at 0 takes nothing: its presentation has played, but its children
    // stay out.
    if (dealt > 0.0)
    {
        RunChildren(rule, context, gameSystems);
    }
}

void Damage::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                         Systems::IGameSystems& gameSystems)
{
    // This pointer keeps the entity alive for the whole call, whatever the children do to the
    // context's "Target".
    const EntityPtr target = TargetOf(context, "Damage");
    DealDamage(rule, *target, Amount(*target, context), gameSystems, context);
}

double Damage::Amount(EntityInstance&, ContextContainer& context)
{
    return context.GetValueAs<double>(Data::Consts::Value);
}

void Damage::ExecutePost(const ActionArgument&, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    // A list of targets does not read as one entity: the read reports the cast and fails, after every element
    // has taken its blow, as the server's does.
    const EntityPtr dead = context.GetValueAs<EntityInstance>(Data::Consts::Target);
    if (dead == nullptr)
    {
        throw std::invalid_argument("Damage found no entity under \"Target\" after its work");
    }
    if (dead->health > 0.0)
    {
        return;
    }
    // A further blow on a target at 0 stops here, so one death is announced once until DoHeal
    // clears the flag.
    bool alreadyDead = false;
    if (dead->context && dead->context->TryGetValueAs<bool>(Data::Consts::Dead, alreadyDead) && alreadyDead)
    {
        return;
    }
    // The flag goes up before any event is raised: a handler of "Kill" or "Death" that damages the
    // same target again then finds it already dead and does not start these steps anew.
    if (dead->context)
    {
        dead->context->Set(Data::Consts::Dead, true);
    }
    // Outside a fight there is no container: the target stays marked dead and the action fails here, before
    // "Kill" and "Death", as the server's does.
    TargetContainerOf(context, "Damage")->Death(dead, context);

    // Read only now, so a missing source raises its error after the target has been marked and
    // handed to the container.
    const EntityPtr killer = context.GetValueAs<EntityInstance>(Data::Consts::Source);
    if (killer == nullptr)
    {
        throw std::invalid_argument("Damage found no entity under \"Source\" to credit with a kill");
    }
    killer->statusContainer.Event("Kill", context, gameSystems);

    const auto definition = dead->GetData();
    {
        // The roles are swapped for "Death": the dead entity is the source and its killer the
        // target. The swap goes into a child context, so the objective event below still gets the
        // rule's own source and target.
        const ContextHandle death = context.CreateChild();
        death->Set(Data::Consts::Source, dead);
        death->Set(Data::Consts::Target, killer);
        dead->statusContainer.Event("Death", *death, gameSystems);
        if (const auto aesthetic = AestheticOf(context); aesthetic != nullptr)
        {
            aesthetic->Play(definition != nullptr ? definition->aesthetic.str() : std::string(), "Death", *death);
        }
    }

    // The whole team value is compared, so 1 alone counts and a combined value such as 3 reports
    // no defeat. The objective system is required only on this path.
    if (killer->team == 1)
    {
        const auto objectives = gameSystems.GetSystem<IObjectiveSystem>();
        if (objectives == nullptr)
        {
            throw std::logic_error("A defeat on the player's side needs an objective system in the registry");
        }
        objectives->Event("EntityDefeated", 1, &context, GetID(definition != nullptr ? definition->name.str() : ""));
    }
}

double DamageRelative::Amount(EntityInstance&, ContextContainer& context)
{
    // A "Value" of 25 under a parent holding 80 gives a blow of 20.
    return context.GetValueAs<double>(Data::Consts::Value) * ParentValue(context) * HUNDREDTH;
}

double DamageStatus::Amount(EntityInstance&, ContextContainer& context)
{
    const StatusShare share = OriginStatusShare(context, "DamageStatus");
    // With "Value" 50, a status "Value" of 120 and a duration of 3, the blow is 50 hundredths of
    // 120, divided by 3: 20.
    return context.GetValueAs<double>(Data::Consts::Value) * HUNDREDTH * share.value / share.duration;
}

double DamageHealthBased::Amount(EntityInstance&, ContextContainer& context)
{
    // The health is read before this blow lands, so a source that strikes itself is measured at
    // its health beforehand.
    const EntityPtr source = context.GetValueAs<EntityInstance>(Data::Consts::Source);
    if (source == nullptr)
    {
        throw std::invalid_argument("DamageHealthBased needs an entity under \"Source\"");
    }
    return context.GetValueAs<double>(Data::Consts::Value) * HUNDREDTH * source->health;
}

double DamageDistributed::Amount(EntityInstance&, ContextContainer& context)
{
    return Distributed(context);
}

void Heal::DoHeal(double finalAmount, const Data::RuleDefinition& rule, EntityInstance& target,
                  Systems::IGameSystems& gameSystems, ContextContainer& context)
{
    // Read once, so that the cap, the amount healed and the excess all rest on the same maximum.
    const double maximum = MaximumHealth(target);
    const double health = target.health;
    const double sum = health + finalAmount;
    double healed = 0.0;
    // At 95 of 100 a heal of 30 stores 100, reports 5 and raises "Overhealed" with 25. Landing
    // exactly on the maximum takes the other branch and raises nothing.
    if (sum > maximum)
    {
        // Also taken by a target above its maximum: it drops to the maximum and the loss shows as a negative heal.
        target.health = maximum;
        healed = maximum - health;
        context.Set(Data::Consts::Value, healed);
        PlayAesthetic(rule, context, gameSystems);
        // The excess travels in a child context, so the rule's own "Value" remains the amount
        // healed for its children.
        const ContextHandle overheal = context.CreateChild();
        overheal->Set(Data::Consts::Value, sum - maximum);
        target.statusContainer.Event("Overhealed", *overheal, gameSystems);
    }
    else
    {
        target.health = RoundHealth(sum);
        healed = finalAmount;
        context.Set(Data::Consts::Value, finalAmount);
        PlayAesthetic(rule, context, gameSystems);
    }
    // A target already full ends here after its "Overhealed" event, and a heal of 0 or less does
    // not revive a dead one.
    if (healed <= 0.0)
    {
        return;
    }
    bool dead = false;
    if (target.context && target.context->TryGetValueAs<bool>(Data::Consts::Dead, dead) && dead)
    {
        // Cleared before the container is told, so that a later blow to 0 counts as a new death in
        // ExecutePost. If there is no container, the error below comes with the flag already off
        // and the children not run.
        target.context->Set(Data::Consts::Dead, false);
        if (const auto aesthetic = AestheticOf(context); aesthetic != nullptr && !rule.aesthetic.empty())
        {
            aesthetic->Play(rule.aesthetic.str(), "Revive", context);
        }
        // shared_from_this needs an entity already owned by a shared pointer, which callers of
        // DoHeal must ensure, as it takes a plain reference.
        TargetContainerOf(context, "Heal")->Revive(target.shared_from_this(), context);
    }
    RunChildren(rule, context, gameSystems);
}

void Heal::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    const EntityPtr target = TargetOf(context, "Heal");
    DoHeal(Amount(*target, context), rule, *target, gameSystems, context);
}

double Heal::Amount(EntityInstance&, ContextContainer& context)
{
    return context.GetValueAs<double>(Data::Consts::Value);
}

// The result ignores how much health is missing; DoHeal applies the cap. At 240 of 250 a "Value"
// of 10 gives about 25, of which 10 heals and about 15 is overheal.
double HealPercent::Amount(EntityInstance& target, ContextContainer& context)
{
    // The server scales by the single-precision hundredth here, so a tenth of 250 heals 24.999999441206455.
    return context.GetValueAs<double>(Data::Consts::Value) * MaximumHealth(target) * SINGLE_HUNDREDTH;
}

double HealRelative::Amount(EntityInstance&, ContextContainer& context)
{
    return context.GetValueAs<double>(Data::Consts::Value) * ParentValue(context) * HUNDREDTH;
}

double HealStatus::Amount(EntityInstance&, ContextContainer& context)
{
    // The single-precision hundredth again, where the damage twin uses the double one.
    const StatusShare share = OriginStatusShare(context, "HealStatus");
    return context.GetValueAs<double>(Data::Consts::Value) * SINGLE_HUNDREDTH * share.value / share.duration;
}

double HealDistributed::Amount(EntityInstance&, ContextContainer& context)
{
    // Health a target cannot use is not passed on to the others: with a share of 30 and 10
    // missing, 20 becomes that target's overheal.
    return Distributed(context);
}

// Names match exactly, and each call makes a new object. Null means the name is none of the ten
// handled here, so the result must be checked before use.
std::shared_ptr<IAction> MakeHealthAction(std::string_view name)
{
    if (name == "Damage")
    {
        return std::make_shared<Damage>();
    }
    if (name == "DamageRelative")
    {
        return std::make_shared<DamageRelative>();
    }
    if (name == "DamageStatus")
    {
        return std::make_shared<DamageStatus>();
    }
    if (name == "DamageHealthBased")
    {
        return std::make_shared<DamageHealthBased>();
    }
    if (name == "DamageDistributed")
    {
        return std::make_shared<DamageDistributed>();
    }
    if (name == "Heal")
    {
        return std::make_shared<Heal>();
    }
    if (name == "HealPercent")
    {
        return std::make_shared<HealPercent>();
    }
    if (name == "HealRelative")
    {
        return std::make_shared<HealRelative>();
    }
    if (name == "HealStatus")
    {
        return std::make_shared<HealStatus>();
    }
    if (name == "HealDistributed")
    {
        return std::make_shared<HealDistributed>();
    }
    return nullptr;
}

} // namespace Core::Actions
