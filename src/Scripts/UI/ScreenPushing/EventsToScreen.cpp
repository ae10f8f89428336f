/*
 * Turns changes of shared variables into screen pushes on the default layer. Once the game has
 * loaded, an enabled component registers a listener for each entry that has a variable, and the
 * listener's key decides which of two paths a change takes. Simple entries start a routine that
 * waits for the variable's value, while context entries are handled within the callback. Both
 * paths find their entries again by variable name, so a callback carries no entry of its own. The
 * m_listening flag pairs registration with removal, and m_alive turns a callback that outlives the
 * component into a no-op.
 */
#include "Scripts/UI/ScreenPushing/EventsToScreen.h"

#include "CoreLib/Log/Debug.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_RECORD(EventsToScreen::EventToScreen, "Scripts.EventsToScreen.EventToScreen", void,
                      {Field<&EventToScreen::scriptableVariable>("scriptableVariable", 0),
                       Field<&EventToScreen::screenTemplate>("screenTemplate", 0)})
QUARRIN_DEFINE_RECORD(EventsToScreen::EventToAestehticKey, "Scripts.EventsToScreen.EventToAestehticKey", void,
                      {Field<&EventToAestehticKey::scriptableVariable>("scriptableVariable", 0),
                       Field<&EventToAestehticKey::key>("key", 0)})

QUARRIN_DEFINE_COMPONENT(
    EventsToScreen, "Scripts.EventsToScreen", Engine::Component,
    QUARRIN_FIELDS(Field<&EventsToScreen::m_simpleEventToScreen>("m_simpleEventToScreen", 0),
                   Field<&EventsToScreen::m_eventToScreenFromAestheticKey>("m_eventToScreenFromAestheticKey", 0)),
    QUARRIN_OPERATIONS())

namespace
{
// Listener keys: the simple entries' listener, then the context entries'.
constexpr std::uint64_t SIMPLE_KEY = 1;
constexpr std::uint64_t CONTEXT_KEY = 2;

// Null without a screen manager, as well as without the layer, so callers test the result and skip
// the push.
IScreenStack* DefaultLayer()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    return manager != nullptr ? manager->GetLayer({}) : nullptr;
}
} // namespace

std::string EventsToScreen::ScreenName(std::string_view templatePath)
{
    // A reference that yields no asset name gives an empty string rather than an error.
    const EngineLib::IndirectTemplate reference(templatePath);
    return reference.assetName().value_or(std::string());
}

Core::ActionSet<EngineLib::ScriptableVariableBase*>::Callback EventsToScreen::Listener(std::uint64_t key)
{
    // The component holds the only lasting owner of m_alive, so this weak pointer expires with it.
    // The callback tests it before it touches `this`, which would dangle by then.
    std::weak_ptr<bool> alive = m_alive;
    return {this, key, [this, alive, key](EngineLib::ScriptableVariableBase* variable)
            {
                if (alive.expired())
                {
                    return;
                }
                key == SIMPLE_KEY ? PushScreenFromTemplate(variable) : PushScreenFromAestheticKey(variable);
            }};
}

void EventsToScreen::OnEnable()
{
    // The callback may run long after this call, so it holds a handle and looks the component up
    // again instead of keeping `this`.
    Engine::Handle<EventsToScreen> self = HandleAs<EventsToScreen>();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self]
        {
            EventsToScreen* component = self.Get();
            // Covers what can happen before loading ends: the component is gone, it was disabled
            // again, or it was enabled twice. In the last case two callbacks are waiting; the
            // first sets m_listening and the second stops here, so nothing is registered twice.
            if (component == nullptr || !component->IsActiveAndEnabled() || component->m_listening)
            {
                return;
            }
            component->m_listening = true;
            for (const EventToScreen& entry : component->m_simpleEventToScreen)
            {
                if (entry.scriptableVariable.value != nullptr)
                {
                    entry.scriptableVariable.value->RegisterVariableChangeListener(component->Listener(SIMPLE_KEY));
                }
            }
            for (const EventToAestehticKey& entry : component->m_eventToScreenFromAestheticKey)
            {
                if (entry.scriptableVariable.value != nullptr)
                {
                    entry.scriptableVariable.value->RegisterVariableChangeListener(component->Listener(CONTEXT_KEY));
                }
            }
        });
}

void EventsToScreen::OnDisable()
{
    // A disable that comes before the post-load callback has registered anything has nothing to
    // remove.
    if (!m_listening)
    {
        return;
    }
    m_listening = false;
    for (const EventToScreen& entry : m_simpleEventToScreen)
    {
        if (entry.scriptableVariable.value != nullptr)
        {
            // Listener builds a new callback here, and functions cannot be compared, so the owner
            // and key are what tie it to the one registered in OnEnable. Both calls must keep
            // using the same key for the same list.
            entry.scriptableVariable.value->UnregisterVariableChangeListener(Listener(SIMPLE_KEY));
        }
    }
    for (const EventToAestehticKey& entry : m_eventToScreenFromAestheticKey)
    {
        if (entry.scriptableVariable.value != nullptr)
        {
            entry.scriptableVariable.value->UnregisterVariableChangeListener(Listener(CONTEXT_KEY));
        }
    }
}

void EventsToScreen::PushScreenFromTemplate(EngineLib::ScriptableVariableBase* variable)
{
    if (variable == nullptr || !Object().ActiveInHierarchy())
    {
        return;
    }
    // The routine gets shared ownership of the variable because it goes on using it after this
    // callback has returned.
    StartRoutine(PushWhenValued(variable->shared_from_this()));
}

Engine::Routine EventsToScreen::PushWhenValued(std::shared_ptr<EngineLib::ScriptableVariableBase> variable)
{
    Core::Task<Core::Value> value = variable->GetVariableValue();
    co_yield EngineLib::Coroutines::Await(value);
    if (value.IsFaulted())
    {
        Core::Debug::LogException(value.Exception());
        co_return;
    }
    // A cancelled read ends here without a log, unlike a faulted one. The test is for none and not
    // for a false value: a variable set to 0 still pushes its screen.
    if (!value.IsCompletedSuccessfully() || value.Get().IsNone())
    {
        co_return;
    }
    // There is no break after a match: two entries whose variables share a name push two screens,
    // in list order. The list is read after the wait, so it counts as it stands then.
    for (const EventToScreen& entry : m_simpleEventToScreen)
    {
        if (entry.scriptableVariable.value == nullptr || entry.scriptableVariable.value->Name() != variable->Name())
        {
            continue;
        }
        const std::string name = ScreenName(entry.screenTemplate);
        Core::Debug::Log("Screen [" + name + "] pushed from variable event [" + variable->Name() + "]");
        if (IScreenStack* layer = DefaultLayer())
        {
            layer->PushScreen(name);
        }
    }
}

void EventsToScreen::PushScreenFromAestheticKey(EngineLib::ScriptableVariableBase* variable)
{
    for (const EventToAestehticKey& entry : m_eventToScreenFromAestheticKey)
    {
        EngineLib::ModelContextVariable* contextVariable = entry.scriptableVariable.value.get();
        if (contextVariable == nullptr || variable == nullptr || contextVariable->Name() != variable->Name())
        {
            continue;
        }
        EngineLib::ModelContext* context = contextVariable->Context();
        if (context == nullptr)
        {
            continue;
        }
        std::shared_ptr<EngineLib::IndirectTemplate> reference;
        // A change while the context lacks the key, or holds a null reference under it, skips this
        // entry and goes on to the next.
        if (!context->SearchWithKey(entry.key, reference, true) || reference == nullptr)
        {
            continue;
        }
        IScreenStack* layer = DefaultLayer();
        if (layer == nullptr)
        {
            continue;
        }
        Engine::Handle<EngineLib::ModelContext> source = context->HandleAs<EngineLib::ModelContext>();
        // Asking for the base type UIScreen accepts whatever screen class the template carries.
        // The setup runs when the instance is ready, not during this call, so it holds the source
        // context by handle. If that context has gone by then, the screen still opens but receives
        // no entries; otherwise it gets the values the context has at that moment.
        layer->PushScreen<UIScreen>(reference->assetName().value_or(std::string()),
                                    [source](UIScreen& screen)
                                    {
                                        EngineLib::ModelContext* from = source.Get();
                                        EngineLib::ModelContext* to = screen.modelContext();
                                        if (from != nullptr && to != nullptr)
                                        {
                                            to->SetValues(*from);
                                        }
                                    });
    }
}

} // namespace Scripts
