/*
 * Moves variable values into the context through one static coroutine, WritePair, which serves
 * both the full passes and the single rewrites after a change. A pass looks each name up in the
 * registry, awaits the variable's value and stores it; only the pass begun by OnStart also
 * subscribes. The coroutines hold a handle instead of the component and resolve it again after
 * each wait. m_writeStarted, one counter per pair, settles overlapping writes, and m_subscribed
 * keeps what OnDestroy must unsubscribe.
 */
#include "ModelBinding/Variables/InjectScriptableVariableIntoModelContext.h"

#include <algorithm>

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"

namespace ModelBinding
{

using EngineLib::ScriptableVariableBase;
using EngineLib::ScriptableVariableDatabase;

namespace
{
std::shared_ptr<ScriptableVariableBase> Registered(const KeyToVariable& pair)
{
    std::shared_ptr<ScriptableVariableBase> variable;
    ScriptableVariableDatabase::TryGetVariableObject(pair.variable, variable);
    return variable;
}

// A variable without a value leaves the context as it was: what an earlier write stored is kept,
// not cleared.
void Store(EngineLib::ModelContext& context, const std::string& key, const Core::Value& value)
{
    if (value.IsNone())
    {
        return;
    }
    if (key.empty())
    {
        context.SetValuesOf(value);
        return;
    }
    context.SetValue(key, value);
}
} // namespace

void InjectScriptableVariableIntoModelContext::OnEnable()
{
    // The callback may run after the component is gone, so it holds a handle and not `this`. The
    // flag is read when the callback runs, so a change made since enabling still counts.
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [handle = HandleAs<InjectScriptableVariableIntoModelContext>()]
        {
            auto* self = handle.Get();
            if (self != nullptr && self->m_executeOnEnable)
            {
                self->Execute();
            }
        });
}

void InjectScriptableVariableIntoModelContext::OnStart()
{
    // Runs whatever m_executeOnEnable says, because no other pass subscribes. It can overlap the
    // pass from OnEnable; the counters in WritePair settle that.
    Pass(HandleAs<InjectScriptableVariableIntoModelContext>(), true).Detach();
}

void InjectScriptableVariableIntoModelContext::OnDestroy()
{
    // The listener carries a bare `this`, so it must be withdrawn before the component goes.
    // m_subscribed shares ownership of the variables, so they still exist here even if the
    // registry has let them go.
    for (const auto& variable : m_subscribed)
    {
        variable->UnregisterVariableChangeListener(Listener());
    }
    m_subscribed.clear();
}

void InjectScriptableVariableIntoModelContext::Execute()
{
    Pass(HandleAs<InjectScriptableVariableIntoModelContext>(), false).Detach();
}

void InjectScriptableVariableIntoModelContext::OnVariableChanged(ScriptableVariableBase* variable)
{
    // Only the first pair naming the variable is rewritten.
    for (std::size_t i = 0; i < m_variables.size(); ++i)
    {
        std::shared_ptr<ScriptableVariableBase> registered = Registered(m_variables[i]);
        if (registered.get() == variable)
        {
            WritePair(HandleAs<InjectScriptableVariableIntoModelContext>(), i, std::move(registered)).Detach();
            return;
        }
    }
}

void InjectScriptableVariableIntoModelContext::Subscribe(const std::shared_ptr<ScriptableVariableBase>& variable)
{
    // Two pairs may name the same variable; it is subscribed once, so one change gives one call of
    // OnVariableChanged.
    if (std::find(m_subscribed.begin(), m_subscribed.end(), variable) == m_subscribed.end())
    {
        variable->RegisterVariableChangeListener(Listener());
        m_subscribed.push_back(variable);
    }
}

Core::Task<> InjectScriptableVariableIntoModelContext::Pass(Self self, bool subscribe)
{
    for (std::size_t i = 0;; ++i)
    {
        // Resolved anew on each round, because the component can go, or its list change length,
        // during the await below.
        const InjectScriptableVariableIntoModelContext* component = self.Get();
        if (component == nullptr || i >= component->m_variables.size())
        {
            co_return;
        }
        std::shared_ptr<ScriptableVariableBase> variable = Registered(component->m_variables[i]);
        if (variable == nullptr)
        {
            // A name that is not registered is neither written nor subscribed, and the pass goes
            // on with the next pair.
            continue;
        }
        co_await WritePair(self, i, variable);
        if (InjectScriptableVariableIntoModelContext* alive = self.Get(); alive != nullptr && subscribe)
        {
            alive->Subscribe(variable);
        }
    }
}

Core::Task<> InjectScriptableVariableIntoModelContext::WritePair(Self self, std::size_t index,
                                                                 std::shared_ptr<ScriptableVariableBase> variable)
{
    InjectScriptableVariableIntoModelContext* component = self.Get();
    if (component == nullptr)
    {
        co_return;
    }
    component->m_writeStarted.resize(component->m_variables.size(), 0);
    // Marks this read as the pair's latest. If a slow read takes 1 and a quick one then takes 2,
    // the quick one stores its value; the slow one later finds 2 instead of 1 and stores nothing.
    const std::uint64_t started = ++component->m_writeStarted[index];
    const Core::Value value = co_await variable->GetVariableValue();
    component = self.Get();
    // A later read of the same pair was started: its value is the one to show.
    if (component == nullptr || index >= component->m_writeStarted.size() ||
        component->m_writeStarted[index] != started)
    {
        co_return;
    }
    if (EngineLib::ModelContext* context = component->m_modelContext.Get())
    {
        Store(*context, component->m_variables.at(index).key, value);
    }
}

QUARRIN_DEFINE_RECORD(KeyToVariable, "ModelBinding.KeyToVariable", void,
                      {Field<&KeyToVariable::key>("key", 1), Field<&KeyToVariable::variable>("variable", 2)})

QUARRIN_DEFINE_COMPONENT(
    InjectScriptableVariableIntoModelContext, "ModelBinding.InjectScriptableVariableIntoModelContext",
    Engine::Component,
    QUARRIN_FIELDS(Field<&InjectScriptableVariableIntoModelContext::m_modelContext>("m_modelContext", 0),
                   Field<&InjectScriptableVariableIntoModelContext::m_executeOnEnable>("m_executeOnEnable", 0),
                   Field<&InjectScriptableVariableIntoModelContext::m_variables>("m_variables", 0)),
    QUARRIN_OPERATIONS(Operation<&InjectScriptableVariableIntoModelContext::Execute>("Execute")))

} // namespace ModelBinding
