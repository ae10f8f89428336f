#pragma once
/// Actions that change the contexts of enclosing rules rather than entities:
/// they scale the "Value" of flagged ancestors, or set marks (flags, "Cancel")
/// on a number of ancestors.
///
/// A rule context holds its rule's tags as true flags and is the parent of the
/// contexts its before events run in, so a status rule run by those events
/// reaches the raising rule's context through the parent links and can change
/// its value, or ask it to exit or cancel, before its work reads them. None of
/// these actions draws a number.

#include "SharedLib/Actions/RuleAction.h"

namespace Core::Actions
{

/// The double nearest to one hundredth, by which most shares are scaled.
inline constexpr double HUNDREDTH = 0.01;

/// The single-precision one hundredth widened to double: the bonus actions scale by it, not by 0.01, as the
/// server does.
inline constexpr double SINGLE_HUNDREDTH = static_cast<double>(0.01F);

/// Multiplies the "Value" of each flagged ancestor by this context's "Value" (read after the child rules).
class MultiplyValue : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Writes the flag `valueString` true into the next `value` ancestors.
class SetTrueOnParent : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Writes "Cancel" = `valueString` into the next `value` ancestors.
class SetRuleCancel : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Writes the flag `valueString` true into the Target entity's own context.
class SetTrueOnContext : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// The value actions that weigh the Source's health: its share of the maximum ("Health" stat), or the share
/// it has lost. Nothing happens without a Source entity, and nothing is changed when the maximum is below 1.
class HealthShareAction : public RuleAction
{
protected:
    /// The share of health the action weighs, from the Source's current share `healthShare`.
    virtual double Share(double healthShare) const = 0;
    /// Changes the flagged ancestors by this context's "Value" `value` and the share.
    virtual void Apply(double value, double share, ContextContainer& context, StringId flag) const = 0;

private:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) final;
};

/// Multiplies the flagged ancestors' "Value" by "Value" times the Source's health share.
class MultiplyValueFromHealth : public HealthShareAction
{
protected:
    double Share(double healthShare) const override { return healthShare; }
    void Apply(double value, double share, ContextContainer& context, StringId flag) const override;
};

/// Multiplies the flagged ancestors' "Value" by "Value" times the share of health the Source has lost.
class MultiplyValueFromLowHealth : public MultiplyValueFromHealth
{
protected:
    double Share(double healthShare) const override { return 1.0 - healthShare; }
};

/// Sets every flagged ancestor's "Value" to the parent's "Value" raised by "Value" hundredths of it, weighed
/// by the Source's health share; all of them get the same number, whatever they held.
class BonusValueFromHealth : public HealthShareAction
{
protected:
    double Share(double healthShare) const override { return healthShare; }
    void Apply(double value, double share, ContextContainer& context, StringId flag) const override;
};

/// The same bonus weighed by the share of health the Source has lost.
class BonusValueFromLowHealth : public BonusValueFromHealth
{
protected:
    double Share(double healthShare) const override { return 1.0 - healthShare; }
};

/// Walks the ancestors of `context` that hold `flag` as a true flag, from the parent up, stopping at the
/// first that does not, and hands each to `change`.
template <typename Change>
void ForEachFlaggedAncestor(ContextContainer& context, StringId flag, Change&& change)
{
    for (ContextContainer* ancestor = context.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        bool flagged = false;
        if (!ancestor->TryGetValueAs<bool>(flag, flagged) || !flagged)
        {
            return;
        }
        change(*ancestor);
    }
}

} // namespace Core::Actions
