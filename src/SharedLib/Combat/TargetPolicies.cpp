/*
 * Scores and filters candidate targets through small policy objects that are registered by name in
 * two tables. A weight policy reads the candidate from "Target" in its context and changes the
 * running weight in the record it is handed. A filter policy gets the candidate directly, may
 * append entities to the list, and answers true when the candidate is to be removed; the removing
 * is left to the caller. One object of each class serves all runs, so a policy keeps no state of
 * its own and works only on its arguments.
 */
#include "SharedLib/Combat/TargetPolicies.h"

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Quarrin::Simulation::TargetPolicies
{

using Core::ContextContainer;
using Core::EntityList;
using Core::EntityPtr;
using Core::IConditionLibrary;
using Core::TargetPolicyInstance;
using Core::Data::TargetFilterPolicy;
using Core::Data::TargetWeightPolicy;

namespace
{

// Null when the context has nothing under "Target"; the policies that call this then leave the
// weight as it was.
EntityPtr CandidateOf(const ContextContainer& context)
{
    const Core::Value* stored = context.Find(Core::Data::Consts::Target);
    return stored != nullptr ? stored->GetObject<Core::EntityInstance>() : nullptr;
}

// Tests the condition in the context as it stands, so "Target" is still the candidate being
// weighed. `HoldsFor` is the variant for testing some other entity.
bool Holds(IConditionLibrary& conditions, const Core::Data::DefinitionPtr<Core::Data::ConditionData>& condition,
           ContextContainer& context)
{
    return conditions.Evaluate(condition.get(), context);
}

/// The condition, tested with `entity` as "Target" in a child of `context`.
bool HoldsFor(IConditionLibrary& conditions, const Core::Data::DefinitionPtr<Core::Data::ConditionData>& condition,
              ContextContainer& context, const EntityPtr& entity)
{
    // The tested entity goes into a child context, so the caller's own context is not the one
    // written to. `EquippedWeight` depends on this: it tests one item after another while the
    // context it was given belongs to the candidate.
    const Core::ContextHandle child = context.CreateChild();
    child->Set(Core::Data::Consts::Target, Core::Value(entity));
    return conditions.Evaluate(condition.get(), *child);
}

class AddWeight final : public Core::IWeightPolicy
{
public:
    void Execute(const TargetWeightPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 TargetPolicyInstance& instance) override
    {
        if (Holds(conditions, policy.condition, context))
        {
            instance.currentWeight += policy.weight;
        }
    }
};

// Policies act on the same running weight in turn, so their order in the data matters. From a
// weight of 1, adding 3 and then multiplying by 2 gives 8, while multiplying first gives 5.
class MultiplyWeight final : public Core::IWeightPolicy
{
public:
    void Execute(const TargetWeightPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 TargetPolicyInstance& instance) override
    {
        if (Holds(conditions, policy.condition, context))
        {
            instance.currentWeight *= policy.weight;
        }
    }
};

class LowerHealthWeight final : public Core::IWeightPolicy
{
public:
    void Execute(const TargetWeightPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 TargetPolicyInstance& instance) override
    {
        const EntityPtr candidate = CandidateOf(context);
        if (candidate == nullptr || !Holds(conditions, policy.condition, context))
        {
            return;
        }
        const auto maxHealth = static_cast<double>(candidate->GetStat("Health"));
        const double health = candidate->health;
        // Health must be above 0 because the bonus divides by it. Health above the stat gets no
        // bonus either, since the formula would turn it into a penalty; a "Health" stat of 0 fails
        // the same test.
        if (health > 0.0 && health <= maxHealth)
        {
            instance.currentWeight = LowerHealthBonus(policy.weight, maxHealth, health, instance.currentWeight);
        }
    }
};

// Applies the missing-health bonus to a candidate's equipment as a whole. Maximum and current
// health are summed over the items first, and the bonus is worked out once from the sums. Items at
// 50 of 100 and 50 of 50 count as 100 of 150, which adds exactly one times the policy's weight.
class LowerEquippedHealthWeight final : public Core::IWeightPolicy
{
public:
    void Execute(const TargetWeightPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 TargetPolicyInstance& instance) override
    {
        const EntityPtr candidate = CandidateOf(context);
        if (candidate == nullptr || !Holds(conditions, policy.condition, context))
        {
            return;
        }
        double maxHealth = 0.0;
        double health = 0.0;
        for (const EntityPtr& equipped : candidate->AllEquipment())
        {
            const std::int64_t stat = equipped->GetStat("Health");
            // An item without a positive "Health" stat is left out of both sums, so its current
            // health cannot distort the ratio.
            if (stat >= 1)
            {
                maxHealth += static_cast<double>(stat);
                health += equipped->health;
            }
        }
        // Fails when no item counted, as both sums are then 0, which also keeps the division in
        // the bonus away from zero.
        if (health > 0.0 && maxHealth >= health)
        {
            instance.currentWeight = LowerHealthBonus(policy.weight, maxHealth, health, instance.currentWeight);
        }
    }
};

// Applies the weight once for each equipped item that meets the condition, not once per candidate.
// With a weight of 2 and three matching items, the adding form gives 6 more and the multiplying
// form gives 8 times as much. The condition sees the item as "Target", not its wearer.
template <bool MULTIPLY>
class EquippedWeight final : public Core::IWeightPolicy
{
public:
    void Execute(const TargetWeightPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 TargetPolicyInstance& instance) override
    {
        const EntityPtr candidate = CandidateOf(context);
        if (candidate == nullptr)
        {
            return;
        }
        for (const EntityPtr& equipped : candidate->AllEquipment())
        {
            if (!HoldsFor(conditions, policy.condition, context, equipped))
            {
                continue;
            }
            if constexpr (MULTIPLY)
            {
                instance.currentWeight *= policy.weight;
            }
            else
            {
                instance.currentWeight += policy.weight;
            }
        }
    }
};

// Here `filter` is a context key. The result of the read is not checked; callers test the returned
// pointer for null instead.
EntityPtr KeyedEntity(const TargetFilterPolicy& policy, const ContextContainer& context)
{
    Core::ContextRead<Core::EntityInstance> keyed;
    context.TryGetValueAs<Core::EntityInstance>(Core::GetID(policy.filter.str()), keyed);
    return keyed;
}

class Include final : public Core::IFilterPolicy
{
public:
    bool Execute(const TargetFilterPolicy& policy, ContextContainer& context, IConditionLibrary&, Core::IRulesSystem&,
                 const EntityPtr&, EntityList& entities) override
    {
        // Appended once for every candidate the walk visits, so a list of three ends with it three times: the
        // server's policy has the same shape, and the extra copies weigh in the draw.
        if (EntityPtr keyed = KeyedEntity(policy, context))
        {
            entities.push_back(std::move(keyed));
        }
        // False keeps the visited candidate: this policy only adds. On an empty list it is never
        // run, so it adds nothing there.
        return false;
    }
};

class Exclude final : public Core::IFilterPolicy
{
public:
    bool Execute(const TargetFilterPolicy& policy, ContextContainer& context, IConditionLibrary&, Core::IRulesSystem&,
                 const EntityPtr& entity, EntityList&) override
    {
        const EntityPtr keyed = KeyedEntity(policy, context);
        // Compares with the candidate itself, so another entity of the same definition stays.
        // Without an entity under the key, nothing is removed.
        return keyed != nullptr && keyed == entity;
    }
};

// Here `filter` selects children of `root` and is not a context key. Without a condition, all the
// children found are appended. Nothing checks whether a child is already in the list.
void AppendMatchingChildren(const TargetFilterPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                            const Core::EntityInstance& root, EntityList& entities)
{
    EntityList children;
    root.GetChildren(policy.filter.str(), children);
    for (const EntityPtr& child : children)
    {
        if (policy.condition == nullptr || HoldsFor(conditions, policy.condition, context, child))
        {
            entities.push_back(child);
        }
    }
}

class ReplaceWithChildren final : public Core::IFilterPolicy
{
public:
    bool Execute(const TargetFilterPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 Core::IRulesSystem&, const EntityPtr& entity, EntityList& entities) override
    {
        AppendMatchingChildren(policy, context, conditions, *entity, entities);
        // True even when no child matched, so a candidate without matching children simply drops
        // out.
        return true;
    }
};

// Swaps a candidate for the matching children of its holder, which can include the candidate
// itself. Two candidates with the same holder each append the full set, so three matching children
// end up as six entries. A candidate without a holder is removed with no replacement.
class ReplaceWithParentChildren final : public Core::IFilterPolicy
{
public:
    bool Execute(const TargetFilterPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 Core::IRulesSystem&, const EntityPtr& entity, EntityList& entities) override
    {
        if (const EntityPtr holder = Combatants::Holder(*entity))
        {
            AppendMatchingChildren(policy, context, conditions, *holder, entities);
        }
        return true;
    }
};

class Condition final : public Core::IFilterPolicy
{
public:
    bool Execute(const TargetFilterPolicy& policy, ContextContainer& context, IConditionLibrary& conditions,
                 Core::IRulesSystem&, const EntityPtr& entity, EntityList&) override
    {
        // Negated because true means removal: candidates that meet the condition stay.
        return !HoldsFor(conditions, policy.condition, context, entity);
    }
};

} // namespace

// Works out to 2 w (M / h - 1) on top of the current weight. With weight 3, maximum 100, health 25
// and current weight 1, q goes 4, 3, 6, 7 and the result is 21 - 3 + 1 = 19. `health` must not be
// 0; both callers check that first.
double LowerHealthBonus(double weight, double maxHealth, double health, double currentWeight)
{
    double q = maxHealth / health;
    q = q - 1.0;
    q = q + q;
    q = q + 1.0;
    return (weight * q - weight) + currentWeight;
}

// The names are the ones that `type` in the data is matched against, so renaming one here cuts off
// the data that uses it. A name already in the table keeps its policy, since `emplace` does not
// overwrite.
void AddWeightPolicies(WeightTable& table)
{
    table.emplace("AddWeight", std::make_unique<AddWeight>());
    table.emplace("MultiplyWeight", std::make_unique<MultiplyWeight>());
    table.emplace("LowerHealthWeight", std::make_unique<LowerHealthWeight>());
    table.emplace("LowerEquippedHealthWeight", std::make_unique<LowerEquippedHealthWeight>());
    table.emplace("EquippedAddWeight", std::make_unique<EquippedWeight<false>>());
    table.emplace("EquippedMultiplyWeight", std::make_unique<EquippedWeight<true>>());
}

void AddFilterPolicies(FilterTable& table)
{
    table.emplace("Include", std::make_unique<Include>());
    table.emplace("Exclude", std::make_unique<Exclude>());
    table.emplace("ReplaceWithChildren", std::make_unique<ReplaceWithChildren>());
    table.emplace("ReplaceWithParentChildren", std::make_unique<ReplaceWithParentChildren>());
    table.emplace("Condition", std::make_unique<Condition>());
}

} // namespace Quarrin::Simulation::TargetPolicies
