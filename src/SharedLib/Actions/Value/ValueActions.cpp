#include "SharedLib/Actions/Value/ValueActions.h"

#include <cstdint>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Actions/BaseActions.h"

namespace Core::Actions
{
namespace
{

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
    MarkAncestors(context, count,
                  [&cancel](ContextContainer& ancestor) { ancestor.Set(Data::Consts::Cancel, cancel); });
}

} // namespace Core::Actions

namespace Core::Actions
{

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
    if (name == "MultiplyValue")
    {
        return std::make_shared<MultiplyValue>();
    }
    return nullptr;
}

} // namespace Core::Actions
