#pragma once
/// The actions that put statuses on entities, time them, copy them and take
/// them off again.
///
/// Most name a status definition (or a status tag) in the rule's
/// `valueString` and a count in its `value`: the rule's number through
/// `GetValue`, truncated toward zero, or 1 when the rule has none. That number
/// may roll the critical draw, so each action asks for it once, at the step
/// the server asks for it too. A missing definition, target or source is
/// logged with the action's message and changes nothing.
///
/// Context keys read: "Target", "Source", "Value", "Random", and "Origin" in a
/// status's own context. Written: "Origin", "Target" and "Value" where each
/// action says.

#include <cstdint>

#include "SharedLib/Actions/RuleAction.h"

namespace Core::Actions
{

/// The count of a status action: the rule's number truncated toward zero, 1 when the rule has no value.
std::int32_t StatusCount(const Data::RuleDefinition& rule, ContextContainer& context);

/// Adds the status the count of times to the target (a count below 1 adds none but still plays).
class AddStatus final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Adds the status once and gives it a "Value" of this context's "Value" hundredths of the parent's.
class AddStatusRelativeValue final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Adds the status to the target on behalf of the source (the equipment), which keeps it so that taking the
/// equipment off removes it. `PlayEvent` marks the twin that writes "Origin" into the new status's own context
/// after adding it, rather than into the rule's context before.
class EquipStatus final : public RuleAction
{
public:
    explicit EquipStatus(bool originOnStatus = false) : m_originOnStatus(originOnStatus) {}

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

private:
    bool m_originOnStatus;
};

/// Adds the count of statuses to the target (`OnSelf`: to the source) while the child rules run, then removes
/// exactly those.
class TemporaryStatusRules final : public RuleAction
{
public:
    explicit TemporaryStatusRules(bool onSelf = false) : m_onSelf(onSelf) {}

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

private:
    bool m_onSelf;
};

/// Removes the count of the target's statuses carrying the tag `valueString`, newest first.
class RemoveStatus final : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Adds the count to the duration of every (`Random`: of one drawn) status of the target carrying the tag,
/// removing those whose duration runs out.
class StatusDuration final : public RuleAction
{
public:
    explicit StatusDuration(bool drawOne = false) : m_drawOne(drawOne) {}

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

private:
    bool m_drawOne;
};

/// Copies up to the count of the newest statuses carrying the tag from the target to the source (`To`: from the
/// source to the target, writing the number copied as "Value"), with their durations, cooldowns and values.
class CopyStatus final : public RuleAction
{
public:
    explicit CopyStatus(bool toTarget = false) : m_toTarget(toTarget) {}

protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;

private:
    bool m_toTarget;
};

} // namespace Core::Actions
