/*
 * Runs rules by checking the condition through one library and handing the action to another, on
 * the same context. The public Run overloads and RunBypassCondition end in the private Run, which
 * alone decides whether an action starts. The object also owns the context pool and two id
 * counters, which stopping the system leaves as they are.
 */
#include "SharedLib/Rules/RulesSystem.h"

namespace Core
{

void RulesSystem::Describe(Systems::SystemDescription& description)
{
    description.Inject(&RulesSystem::m_actionLibrary);
    description.Inject(&RulesSystem::m_conditionLibrary);
    description.InjectOptional(&RulesSystem::m_syncManager);
    description.Start("StartSystem", &RulesSystem::StartSystem);
    description.Stop("EndSystem", &RulesSystem::EndSystem);
}

RulesSystem::RulesSystem(Actions::IActionLibrary* actionLibrary, IConditionLibrary* conditionLibrary)
    : m_actionLibrary(actionLibrary), m_conditionLibrary(conditionLibrary), m_contextPool(CONTEXT_POOL_BUFFER_SIZE)
{
    m_contextPool.Stock(CONTEXT_POOL_BUFFER_SIZE);
}

void RulesSystem::Run(const Data::RuleDefinition& rule, ContextContainer& context)
{
    Run(rule, Actions::ActionArgument(rule), context, true);
}

void RulesSystem::RunBypassCondition(const Data::RuleDefinition& rule, ContextContainer& context)
{
    Run(rule, Actions::ActionArgument(rule), context, false);
}

void RulesSystem::Run(const Data::DefinitionList<Data::RuleDefinition>& rules, ContextContainer& context)
{
    // Actions may append to the very list being run; only the rules there at the start run, and by index,
    // since an append may move the items.
    const std::size_t count = rules.size();
    // The second bound covers a list that shrinks: if it starts with 3 rules and an action removes
    // one, the loop ends at the new size instead of reading past it.
    for (std::size_t i = 0; i < count && i < rules.size(); ++i)
    {
        const Data::DefinitionPtr<Data::RuleDefinition> rule = rules[i];
        if (rule != nullptr)
        {
            // An exception from a rule leaves the loop, so the rules after it do not run; a
            // condition that fails only skips its own rule.
            Run(*rule, Actions::ActionArgument(rule), context, true);
        }
    }
}

void RulesSystem::Run(const Data::RuleDefinition& rule, const Actions::ActionArgument& argument,
                      ContextContainer& context, bool checkCondition)
{
    // A rule without a condition set goes straight to its action. The libraries are checked only
    // where they are needed, so a rule with neither condition nor function runs without them.
    if (checkCondition && rule.condition != nullptr)
    {
        if (m_conditionLibrary == nullptr)
        {
            throw std::logic_error("The rules system evaluated a condition before it was given a condition library");
        }
        if (!m_conditionLibrary->Evaluate(rule.condition.get(), context))
        {
            return;
        }
    }
    // A rule that names no function does nothing, though its condition has been evaluated by now.
    if (rule.function.empty())
    {
        return;
    }
    if (m_actionLibrary == nullptr)
    {
        throw std::logic_error("The rules system ran an action before it was given an action library");
    }
    // The rule's own context is the action's business: the protocol takes a child of this one.
    m_actionLibrary->RunAction(rule.function, argument, context);
}

ContextHandle RulesSystem::RequestPooledContext()
{
    return m_contextPool.Request();
}

ContextHandle RulesSystem::RequestPooledContext(ContextContainer& copyFrom)
{
    ContextHandle handle = m_contextPool.Request();
    copyFrom.CopyTo(*handle);
    return handle;
}

std::int64_t RulesSystem::GetDisposableUniqueId()
{
    if (m_nextDisposableUniqueId > LAST_DISPOSABLE_UNIQUE_ID)
    {
        m_nextDisposableUniqueId = 1;
    }
    return m_nextDisposableUniqueId++;
}

std::int32_t RulesSystem::GetUniqueId()
{
    // Tested before the increment, so the counter never overflows. After 2147483637 is handed out
    // the counter holds 2147483638; the next call resets it, returns 1 and leaves 2. The 0 of the
    // first call does not come back.
    if (m_nextUniqueId > LAST_UNIQUE_ID)
    {
        m_nextUniqueId = 1;
    }
    return m_nextUniqueId++;
}

std::shared_ptr<Dependency::JobExecutionState> RulesSystem::StartSystem()
{
    return Dependency::JobExecutionState::Completed();
}

void RulesSystem::EndSystem(ResetSettings) {}

} // namespace Core
