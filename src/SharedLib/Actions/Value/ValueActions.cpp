/*
 * Changes "Value" entries and flags on the contexts above a rule and, in one case, a flag on an
 * entity's context. Actions with children run them first, in the action's own context, and read
 * "Value" afterwards, so nested rules can alter the factor. The change then goes to ancestors
 * chosen either by a count or by a flag named in valueString. HealthShareAction does the common
 * health reading and leaves the arithmetic to Apply.
 */
#include "SharedLib/Actions/Value/ValueActions.h"

#include <cstdint>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace Core::Actions
{
namespace
{

// Passes on the given context and not a child of it, so the calling action sees what the children
// leave there.
void RunChildren(const Data::RuleDefinition& rule, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    if (!rule.rules.empty())
    {
        RuleAction::RulesOf(gameSystems).Run(rule.rules, context);
    }
}

// The count of ancestors is the rule's own number, unscaled and without a draw.
std::int32_t AncestorCount(const Data::RuleDefinition& rule, const char* action)
{
    // There is no default of 1 as in StatusCount: a missing value throws.
    if (!rule.value.has_value())
    {
        throw std::invalid_argument(std::string(action) + " of rule [" + rule.name.str() +
                                    "] needs a value: the number of contexts to mark");
    }
    return Math::Saturate<std::int32_t>(*rule.value);
}

template <typename Mark>
void MarkAncestors(ContextContainer& context, std::int32_t count, Mark&& mark)
{
    // Starts at the parent, so the action's own context is not marked. A count of 3 with 2
    // ancestors marks 2 and stops; a count of 0 or less marks none.
    ContextContainer* ancestor = context.GetParent();
    for (std::int32_t i = 0; i < count && ancestor != nullptr; ++i)
    {
        mark(*ancestor);
        ancestor = ancestor->GetParent();
    }
}

} // namespace

void MultiplyValue::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                Systems::IGameSystems& gameSystems)
{
    PlayAesthetic(rule, context, gameSystems);
    RunChildren(rule, context, gameSystems);

    // With 2 here, a flagged ancestor holding 15 ends with 30; each flagged ancestor is scaled
    // from its own number.
    const double factor = context.GetValueAs<double>(Data::Consts::Value);
    ForEachFlaggedAncestor(
        context, GetID(rule.valueString.str()), [factor](ContextContainer& ancestor)
        { ancestor.Set(Data::Consts::Value, factor * ancestor.GetValueAs<double>(Data::Consts::Value)); });
}

void SetTrueOnParent::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                  Systems::IGameSystems& gameSystems)
{
    PlayAesthetic(rule, context, gameSystems);
    RunChildren(rule, context, gameSystems);

    const std::int32_t count = AncestorCount(rule, "SetTrueOnParent");
    const StringId flag = GetID(rule.valueString.str());
    MarkAncestors(context, count, [flag](ContextContainer& ancestor) { ancestor.Set(flag, true); });
}

void SetRuleCancel::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                Systems::IGameSystems& gameSystems)
{
    PlayAesthetic(rule, context, gameSystems);
    RunChildren(rule, context, gameSystems);

    const std::int32_t count = AncestorCount(rule, "SetRuleCancel");
    const std::string cancel = rule.valueString.str();
    // The mark works on a rule that is still at its before events, because RuleAction::Execute
    // tests "Cancel" right after them. The count has to be large enough to reach that rule's
    // context.
    MarkAncestors(context, count,
                  [&cancel](ContextContainer& ancestor) { ancestor.Set(Data::Consts::Cancel, cancel); });
}

void SetTrueOnContext::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                   Systems::IGameSystems& gameSystems)
{
    EntityPtr target;
    if (!context.TryGetValueAs<EntityInstance>(Data::Consts::Target, target) || target == nullptr)
    {
        return;
    }
    // The flag goes on the entity's own context, so it is not lost when the rule's context is
    // released.
    target->context->Set(GetID(rule.valueString.str()), true);
    PlayAesthetic(rule, context, gameSystems);
}

void HealthShareAction::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                    Systems::IGameSystems& gameSystems)
{
    EntityPtr source;
    if (!context.TryGetValueAs<EntityInstance>(Data::Consts::Source, source) || source == nullptr)
    {
        return;
    }
    PlayAesthetic(rule, context, gameSystems);
    RunChildren(rule, context, gameSystems);

    const double value = context.GetValueAs<double>(Data::Consts::Value);
    // Maximum and current health are read after the children have run, so a change they make to
    // either counts.
    const std::int64_t maximum = source->GetStat("Health");
    // Keeps a zero or negative maximum out of the division below; this action then changes no
    // ancestor.
    if (maximum < 1)
    {
        return;
    }
    // With 30 health out of 120 the share is 0.25; Share can turn that into another figure before
    // Apply gets it.
    const double healthShare = source->health / static_cast<double>(maximum);
    Apply(value, Share(healthShare), context, GetID(rule.valueString.str()));
}

void MultiplyValueFromHealth::Apply(double value, double share, ContextContainer& context, StringId flag) const
{
    // A value of 2 at a share of 0.25 gives a factor of 0.5, so a flagged ancestor holding 40 ends
    // with 20.
    const double factor = value * share;
    ForEachFlaggedAncestor(
        context, flag, [factor](ContextContainer& ancestor)
        { ancestor.Set(Data::Consts::Value, factor * ancestor.GetValueAs<double>(Data::Consts::Value)); });
}

void BonusValueFromHealth::Apply(double value, double share, ContextContainer& context, StringId flag) const
{
    // A rule context always has a parent; the parent's "Value" is read once, before any ancestor changes.
    const ContextContainer* parent = context.GetParent();
    const double base = parent != nullptr ? parent->GetValueAs<double>(Data::Consts::Value) : 0.0;
    // With a base of 200, a value of 50 and a share of 0.5, the bonus is 200 + 200 * 0.25 = 250.
    // The flagged ancestors receive this same number in place of their own, unlike the scaling in
    // MultiplyValueFromHealth.
    const double bonus = base + base * ((value * SINGLE_HUNDREDTH) * share);
    ForEachFlaggedAncestor(context, flag,
                           [bonus](ContextContainer& ancestor) { ancestor.Set(Data::Consts::Value, bonus); });
}

} // namespace Core::Actions

namespace Core::Actions
{

// A name outside this set gives null and no log entry, so the caller has to check the result.
std::shared_ptr<IAction> MakeValueAction(std::string_view name)
{
    if (name == "SetTrueOnParent")
    {
        return std::make_shared<SetTrueOnParent>();
    }
    if (name == "SetRuleCancel")
    {
        return std::make_shared<SetRuleCancel>();
    }
    if (name == "SetTrueOnContext")
    {
        return std::make_shared<SetTrueOnContext>();
    }
    if (name == "MultiplyValue")
    {
        return std::make_shared<MultiplyValue>();
    }
    if (name == "MultiplyValueFromHealth")
    {
        return std::make_shared<MultiplyValueFromHealth>();
    }
    if (name == "BonusValueFromHealth")
    {
        return std::make_shared<BonusValueFromHealth>();
    }
    if (name == "MultiplyValueFromLowHealth")
    {
        return std::make_shared<MultiplyValueFromLowHealth>();
    }
    if (name == "BonusValueFromLowHealth")
    {
        return std::make_shared<BonusValueFromLowHealth>();
    }
    return nullptr;
}

} // namespace Core::Actions
