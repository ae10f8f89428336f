#include "ModelBinding/Variables/InjectScriptableVariableIntoModelContext.h"

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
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

void Store(EngineLib::ModelContext& context, const std::string& key, const Core::Value& value)
{
    if (value.IsNone())
    {
        return;
    }
    if (!key.empty())
    {
        context.SetValue(key, value);
        return;
    }
    if (const auto* map = value.GetMap(); map != nullptr && *map != nullptr)
    {
        context.SetValues(**map);
    }
}

Engine::Routine WhenDone(Core::Task<Core::Value> task, std::function<void(const Core::Value&)> then)
{
    co_yield EngineLib::Coroutines::Await(task);
    if (task.IsCompletedSuccessfully())
    {
        then(task.Get());
    }
    else if (task.IsFaulted())
    {
        // A cancelled read (a soft restart ends every wait) writes nothing and is no error.
        Core::Debug::LogException(task.Exception());
    }
}
} // namespace

void InjectScriptableVariableIntoModelContext::OnEnable()
{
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
    for (std::size_t i = 0; i < m_variables.size(); ++i)
    {
        std::shared_ptr<ScriptableVariableBase> variable = Registered(m_variables[i]);
        if (variable == nullptr)
        {
            continue;
        }
        WritePair(i, variable);
        if (std::find(m_subscribed.begin(), m_subscribed.end(), variable) == m_subscribed.end())
        {
            variable->RegisterVariableChangeListener(Listener());
            m_subscribed.push_back(variable);
        }
    }
}

void InjectScriptableVariableIntoModelContext::OnDestroy()
{
    for (const auto& variable : m_subscribed)
    {
        variable->UnregisterVariableChangeListener(Listener());
    }
    m_subscribed.clear();
}

void InjectScriptableVariableIntoModelContext::Execute()
{
    for (std::size_t i = 0; i < m_variables.size(); ++i)
    {
        if (std::shared_ptr<ScriptableVariableBase> variable = Registered(m_variables[i]))
        {
            WritePair(i, variable);
        }
    }
}

void InjectScriptableVariableIntoModelContext::OnVariableChanged(ScriptableVariableBase* variable)
{
    // Only the first pair naming the variable is rewritten.
    for (std::size_t i = 0; i < m_variables.size(); ++i)
    {
        std::shared_ptr<ScriptableVariableBase> registered = Registered(m_variables[i]);
        if (registered.get() == variable)
        {
            WritePair(i, registered);
            return;
        }
    }
}

Core::Task<Core::Value> InjectScriptableVariableIntoModelContext::Read(std::shared_ptr<ScriptableVariableBase> variable)
{
    co_return co_await variable->GetVariableValue();
}

void InjectScriptableVariableIntoModelContext::WritePair(std::size_t index,
                                                         const std::shared_ptr<ScriptableVariableBase>& variable)
{
    m_writeStarted.resize(m_variables.size(), 0);
    const std::uint64_t started = ++m_writeStarted[index];
    auto write =
        [handle = HandleAs<InjectScriptableVariableIntoModelContext>(), index, started](const Core::Value& value)
    {
        auto* self = handle.Get();
        // A later read of the same pair was started: its value is the one to show.
        if (self == nullptr || self->m_writeStarted[index] != started)
        {
            return;
        }
        if (EngineLib::ModelContext* context = self->m_modelContext.Get())
        {
            Store(*context, self->m_variables[index].key, value);
        }
    };
    Core::Task<Core::Value> read = Read(variable);
    if (read.IsCompletedSuccessfully())
    {
        write(read.Get());
        return;
    }
    if (Object().ActiveInHierarchy())
    {
        StartRoutine(WhenDone(std::move(read), std::move(write)));
        return;
    }
    // A disabled component still follows its variables; the read is awaited without a routine.
    read.OnEnded(
        [read, write]
        {
            Core::MainThreadContext::Post(
                [read, write]
                {
                    if (read.IsCompletedSuccessfully())
                    {
                        write(read.Get());
                    }
                });
        });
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
