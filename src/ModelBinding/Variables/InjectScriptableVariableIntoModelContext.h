#pragma once
/// Copies chosen scriptable variables into a model context and keeps them
/// there: each pair's variable is written under its key (an empty key spreads
/// a map's entries, or a record's public fields, as top-level keys) when the
/// component starts and whenever it is enabled after loading, and a variable's
/// key is rewritten on each change of the variable.
///
/// A pass goes through the pairs in their order and writes each before it reads
/// the next; a read or a write that fails ends the pass, and the pass's task
/// logs it. Passes belong to the component, not to its object's activity: a
/// read still pending when the object is deactivated is written when it ends,
/// and nothing is written once the component is gone. Of overlapping writes of
/// one pair (a slow display value followed by a quick one) the last started is
/// the one written.

#include <cstdint>
#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Scene/Component.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Variables/ScriptableVariable.h"

namespace ModelBinding
{

/// One pair: where a variable goes in the context. Only the variable's name is kept; the registry has it.
struct KeyToVariable : Core::Record
{
    QUARRIN_RECORD(KeyToVariable)

    std::string key;
    std::string variable;
};

class InjectScriptableVariableIntoModelContext final : public Engine::Component
{
    QUARRIN_COMPONENT(InjectScriptableVariableIntoModelContext)

public:
    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    bool m_executeOnEnable = true;
    std::vector<KeyToVariable> m_variables;

    /// Writes every pair once.
    void Execute();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    using Self = Engine::Handle<InjectScriptableVariableIntoModelContext>;

    void OnVariableChanged(EngineLib::ScriptableVariableBase* variable);
    /// Every pair in order, each written before the next is read; with `subscribe`, each pair's variable is
    /// subscribed once its pair has been written.
    static Core::Task<> Pass(Self self, bool subscribe);
    static Core::Task<> WritePair(Self self, std::size_t index,
                                  std::shared_ptr<EngineLib::ScriptableVariableBase> variable);
    void Subscribe(const std::shared_ptr<EngineLib::ScriptableVariableBase>& variable);

    Core::ActionSet<EngineLib::ScriptableVariableBase*>::Callback Listener()
    {
        return {this, &InjectScriptableVariableIntoModelContext::OnVariableChanged};
    }

    std::vector<std::uint64_t> m_writeStarted;
    std::vector<std::shared_ptr<EngineLib::ScriptableVariableBase>> m_subscribed;
};

} // namespace ModelBinding
