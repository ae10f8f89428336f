/*
 * Carries changes from a listened context to a receiver in one of two modes, told apart by
 * m_listenKey. A non-empty key uses a key callback that ends in Pipe or a clear; an empty key uses
 * the any-change subscription and hands over the whole context. PipeTo sets just the destination,
 * so it has to come before ListenTo or ListenFrom if the present values are to arrive at once.
 * OnDisable stores what was followed and OnEnable resumes it through the same two calls.
 */
#include "EngineLib/Model/ModelContextObserver.h"

#include "Engine/Templates/FieldKinds.h"

namespace EngineLib
{

namespace
{
Engine::Handle<ModelContext> HandleOf(ModelContext* context)
{
    return context != nullptr ? context->HandleAs<ModelContext>() : Engine::Handle<ModelContext>();
}
} // namespace

void ModelContextObserver::ListenTo(const std::string& key, ModelContext* context)
{
    ModelContext* current = m_listenTarget.Get();
    if (context == nullptr && current == nullptr)
    {
        return;
    }
    if (context != current)
    {
        // This has to come before the two assignments below, as it needs the old key and target to
        // take the old callback back.
        UnregisterFromListener();
        m_listenKey = key;
        m_listenTarget = HandleOf(context);
        if (context != nullptr)
        {
            context->RegisterForKeyChanged(m_listenKey, KeyCallback());
        }
    }
    // This part also runs when the context is unchanged. Calling with "b" while "a" of the same
    // context is followed pipes the value of "a" again.
    ModelContext* listened = m_listenTarget.Get();
    Core::Value value;
    if (m_receiverTarget.Get() != nullptr && listened != nullptr && listened->SearchWithKey(m_listenKey, value))
    {
        Pipe(value);
    }
}

void ModelContextObserver::ListenFrom(ModelContext* context)
{
    UnregisterFromListener();
    // Cleared here as well because UnregisterFromListener leaves the key alone when the old target
    // is gone, and a leftover key would make this listening look like the keyed mode.
    m_listenKey.clear();
    m_listenTarget = HandleOf(context);
    if (context == nullptr)
    {
        return;
    }
    // The callback holds a handle instead of a bare this, so it looks the observer up when called
    // and does nothing if the lookup gives null.
    m_anyChange = context->SubscribeAnyChange(
        [handle = HandleAs<ModelContextObserver>()]
        {
            if (ModelContextObserver* self = handle.Get())
            {
                self->OnAnyChange();
            }
        });
    OnAnyChange();
}

void ModelContextObserver::PipeTo(const std::string& key, ModelContext* context)
{
    m_receiverKey = key;
    m_receiverTarget = HandleOf(context);
}

void ModelContextObserver::UnregisterFromListener()
{
    ModelContext* listened = m_listenTarget.Get();
    if (listened == nullptr)
    {
        // There is no context left to take a key callback back from, but the subscription is still
        // released.
        m_anyChange.Reset();
        m_listenTarget = {};
        return;
    }
    if (m_listenKey.empty())
    {
        m_anyChange.Reset();
    }
    else
    {
        // The key and the callback pair have to be the ones given at registration; KeyCallback
        // builds the same pair of object and method for both.
        listened->UnregisterForKeyChanged(m_listenKey, KeyCallback());
        m_listenKey.clear();
    }
    m_listenTarget = {};
}

void ModelContextObserver::OnDisable()
{
    // Both are saved first, since UnregisterFromListener resets them.
    m_resumeTarget = m_listenTarget;
    m_resumeKey = m_listenKey;
    UnregisterFromListener();
}

void ModelContextObserver::OnEnable()
{
    // What changed while the observer was off is caught up at once: a stage shown again shows today's values.
    ModelContext* resumed = m_resumeTarget.Get();
    // The stored state is taken out before use, so a second enable without a disable in between
    // resumes nothing.
    const std::string key = std::move(m_resumeKey);
    m_resumeTarget = {};
    m_resumeKey.clear();
    // A context that was chosen while the observer was off wins over the remembered one.
    if (resumed == nullptr || m_listenTarget.Get() != nullptr)
    {
        return;
    }
    if (key.empty())
    {
        ListenFrom(resumed);
    }
    else
    {
        ListenTo(key, resumed);
    }
}

void ModelContextObserver::OnValueChanged(const BlackboardValueEventData& eventData)
{
    if (eventData.IsModified())
    {
        // A modification without a value reaches the receiver as none; an event that is not a
        // modification clears the receiving key instead.
        Pipe(eventData.value.value_or(Core::Value()));
        return;
    }
    if (ModelContext* receiver = m_receiverTarget.Get())
    {
        receiver->ClearValue(m_receiverKey);
    }
}

void ModelContextObserver::Pipe(const Core::Value& value)
{
    if (ModelContext* receiver = m_receiverTarget.Get())
    {
        receiver->SetValue(m_receiverKey, value);
    }
}

void ModelContextObserver::OnAnyChange()
{
    // The receiver key plays no part in this mode, as the context is passed on whole.
    ModelContext* receiver = m_receiverTarget.Get();
    ModelContext* listened = m_listenTarget.Get();
    if (receiver == nullptr || listened == nullptr)
    {
        return;
    }
    if (listened->Empty())
    {
        receiver->ClearValues(true);
        return;
    }
    receiver->SetValues(*listened);
}

ModelContextInspectorValue::ModelContextInspectorValue(ModelContext* context, std::string key)
    : m_modelContext(HandleOf(context)), m_key(std::move(key))
{
}

void ModelContextInspectorValue::SetTarget(ModelContext* context)
{
    m_modelContext = HandleOf(context);
}

bool ModelContextInspectorValue::TryGetValue(Core::Value& value) const
{
    // Reset first, so that a missing context leaves none in the caller's value; GetValue ignores
    // the returned flag and relies on this.
    value = {};
    ModelContext* context = m_modelContext.Get();
    if (context == nullptr)
    {
        return false;
    }
    if (m_key.empty())
    {
        value = std::make_shared<ModelContextBlackboard>(context->GetBlackboardCopy());
        return true;
    }
    return context->SearchWithKey(m_key, value);
}

Core::Value ModelContextInspectorValue::GetValue() const
{
    Core::Value value;
    TryGetValue(value);
    return value;
}

QUARRIN_DEFINE_RECORD(ModelContextInspectorValue, "EngineLib.ModelContextInspectorValue", void,
                      {Field<&ModelContextInspectorValue::m_modelContext>("m_modelContext", 1),
                       Field<&ModelContextInspectorValue::m_key>("m_key", 2)})

QUARRIN_DEFINE_COMPONENT(
    ModelContextObserver, "EngineLib.ModelContextObserver", Engine::Component,
    QUARRIN_FIELDS(Field<&ModelContextObserver::m_listenKey>("m_listenKey", 0),
                   Field<&ModelContextObserver::m_listenTarget>("m_listenTarget", 0),
                   Field<&ModelContextObserver::m_receiverKey>("m_receiverKey", 0),
                   Field<&ModelContextObserver::m_receiverTarget>("m_receiverTarget", 0)),
    QUARRIN_OPERATIONS(Operation<&ModelContextObserver::ListenFromContext>("ListenFrom"),
                       Operation<&ModelContextObserver::UnregisterFromListener>("UnregisterFromListener")))

} // namespace EngineLib
