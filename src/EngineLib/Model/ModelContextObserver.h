#pragma once
/// Pipes values from one model context into another: one key's value under a
/// receiving key, or every entry of the whole context. A button hands a list
/// entry's context to the screen's observer this way, so a detail panel
/// follows whichever entry was tapped last.
///
/// `ModelContextInspectorValue` names what is read: a key of a context, or,
/// with an empty key, the context itself.

#include <string>

#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Fields/Record.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Model/ModelContext.h"

namespace EngineLib
{

class ModelContextObserver final : public Engine::Component
{
    QUARRIN_COMPONENT(ModelContextObserver)

public:
    std::string m_listenKey;
    Engine::Handle<ModelContext> m_listenTarget;
    std::string m_receiverKey;
    Engine::Handle<ModelContext> m_receiverTarget;

    /// Follows one key; its present value is piped at once when the receiver is set. Listening again to the
    /// same context keeps the stored key.
    void ListenTo(const std::string& key, ModelContext* context);
    /// Follows every entry of `context`, piped now and after each of its flushes.
    void ListenFrom(ModelContext* context);
    void PipeTo(const std::string& key, ModelContext* context);
    void UnregisterFromListener();

    /// For bound calls: follows the whole context of the given component's object.
    void ListenFromContext(ModelContext* context) { ListenFrom(context); }

protected:
    /// A disabled observer lets its context go and follows it again once enabled.
    void OnDisable() override;
    void OnEnable() override;

private:
    void OnValueChanged(const BlackboardValueEventData& eventData);
    void Pipe(const Core::Value& value);
    void OnAnyChange();
    ContextKeyChangedCallback KeyCallback() { return {this, &ModelContextObserver::OnValueChanged}; }

    Core::Subscription m_anyChange;
    /// What was followed when the observer was disabled (a key, or the whole context when the key is empty).
    Engine::Handle<ModelContext> m_resumeTarget;
    std::string m_resumeKey;
};

struct ModelContextInspectorValue : Core::Record
{
    QUARRIN_RECORD(ModelContextInspectorValue)

    ModelContextInspectorValue() = default;
    explicit ModelContextInspectorValue(ModelContext* context, std::string key = {});

    Engine::Handle<ModelContext> m_modelContext;
    std::string m_key;

    ModelContext* modelContext() const { return m_modelContext.Get(); }
    const std::string& key() const { return m_key; }
    void SetTarget(ModelContext* context);

    /// No context: false. An empty key: the context's entries, as a map. Otherwise the key's value, found
    /// without descending into nested maps.
    bool TryGetValue(Core::Value& value) const;
    /// The value, or none.
    Core::Value GetValue() const;
};

} // namespace EngineLib
