/*
 * Binds a view to a model context and keeps its key listeners, pending waits and binding in step.
 * OnEnable leads to Bind, which finds the context and calls StartView, where a view registers its
 * listeners; OnDisable leads to EndView, which takes them off again. Both ends work through
 * m_modelContext, so it must still name the old context while EndView runs. ReadKey builds the
 * events for the first fetch and for ForceUpdate, and ModelKeySearchView applies the whole cycle
 * to one key.
 */
#include "ModelBinding/Views/ModelView.h"

#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/SceneObjects/SceneObjectExtensions.h"

namespace ModelBinding
{

void ModelView::OnEnable()
{
    Bind();
}

void ModelView::OnDisable()
{
    EndView();
}

void ModelView::Bind()
{
    ModelContext* context = modelOverride.Get();
    if (context == nullptr)
    {
        // From the parent up: a context on the view's own object is the one it fills, not the one it shows.
        context = EngineLib::SceneObjectExtensions::GetComponentInParents<ModelContext>(&Object());
    }
    // Stored before StartView, because registration reads m_modelContext. With no context found
    // the handle is emptied and StartView is not called.
    m_modelContext = context != nullptr ? context->HandleAs<ModelContext>() : Engine::Handle<ModelContext>();
    if (context != nullptr)
    {
        StartView();
    }
}

void ModelView::SetModelOverride(ModelContext* context)
{
    modelOverride = context != nullptr ? context->HandleAs<ModelContext>() : Engine::Handle<ModelContext>();
    // Listeners have to leave the old context before Bind replaces m_modelContext; afterwards
    // UnregisterKeyChangeListener would look for them in the new one.
    if (m_modelContext.Get() != nullptr)
    {
        EndView();
    }
    Bind();
}

void ModelView::RegisterKeyChangeListener(const std::string& key, ContextKeyChangedCallback callback,
                                          bool attemptValueFetchImmediately)
{
    ModelContext* context = m_modelContext.Get();
    if (context == nullptr)
    {
        return;
    }
    context->RegisterForKeyChanged(key, callback);
    // Recorded even when no first fetch is wanted, since ForceUpdate finds its listeners here.
    auto& recorded = m_callbackListenersByKey[key];
    recorded.push_back(callback);
    if (!attemptValueFetchImmediately || !Object().ActiveInHierarchy())
    {
        return;
    }
    // A routine of the view: a view destroyed before the end of the frame never fetches.
    StartRoutine(EngineLib::Coroutines::WaitForEndOfFrame(
        [this, key, callback]
        {
            try
            {
                // The key is read when the routine runs, not when it was registered, so a value
                // set later in the same frame is the one delivered.
                callback(ReadKey(key));
            }
            catch (...)
            {
                Core::Debug::LogException(std::current_exception());
            }
        }));
}

void ModelView::UnregisterKeyChangeListener(const std::string& key, const ContextKeyChangedCallback& callback)
{
    ModelContext* context = m_modelContext.Get();
    if (context == nullptr || key.empty())
    {
        return;
    }
    context->UnregisterForKeyChanged(key, callback);
    const auto found = m_callbackListenersByKey.find(key);
    if (found != m_callbackListenersByKey.end())
    {
        // Takes out one record per call, matching the one added by each registration: a callback
        // recorded twice under a key is still recorded once afterwards.
        const auto at = std::find(found->second.begin(), found->second.end(), callback);
        if (at != found->second.end())
        {
            found->second.erase(at);
        }
    }
}

void ModelView::ForceUpdate()
{
    // Works on a copy, because a callback may register or unregister listeners and so change the
    // map and its vectors during the loop.
    const auto listeners = m_callbackListenersByKey;
    for (const auto& [key, callbacks] : listeners)
    {
        const BlackboardValueEventData state = ReadKey(key);
        for (const auto& callback : callbacks)
        {
            callback(state);
        }
    }
}

BlackboardValueEventData ModelView::ReadKey(const std::string& key)
{
    ModelContext* context = m_modelContext.Get();
    Core::Value value;
    if (context != nullptr && context->SearchWithKey(key, value, enableRecursiveSearch))
    {
        // A key that is found is reported as Modified even if its value has not changed, so
        // handlers treat a fetch like a real change.
        return {EngineLib::UpdateValueEventType::Modified, key, value};
    }
    return {EngineLib::UpdateValueEventType::NonExistent, key, std::nullopt};
}

void ModelView::CancelPending(int slot)
{
    const auto found = m_pending.find(slot);
    if (found != m_pending.end())
    {
        StopRoutine(found->second);
        m_pending.erase(found);
    }
}

void ModelView::KeepBinding()
{
    if (modelOverride.Get() == nullptr && m_modelContext.Get() != nullptr)
    {
        // Bind looks at modelOverride before it searches the parents, so storing the found context
        // there fixes it for later enables.
        modelOverride = m_modelContext;
    }
}

ModelContext* ModelView::OwnContextUnlessSet(Engine::Handle<ModelContext>& target)
{
    if (target.Get() == nullptr)
    {
        if (auto* own = Object().GetComponent<ModelContext>())
        {
            target = own->HandleAs<ModelContext>();
        }
    }
    return target.Get();
}

bool ModelView::DisabledWhenAbsent(Engine::Component* widget, const BlackboardValueEventData& eventData, int slot)
{
    if (widget == nullptr)
    {
        return true;
    }
    if (eventData.IsModified())
    {
        // The caller goes on to show the value; a widget disabled by an earlier event is not
        // enabled again here.
        return false;
    }
    CancelPending(slot);
    widget->SetEnabled(false);
    return true;
}

Engine::Routine ModelView::WaitForPending(Core::Task<Core::Value> task, std::function<void(const Core::Value&)> then)
{
    // The task and the callback are taken by value so that they live in the coroutine's frame
    // across this wait. A task that ends neither well nor faulted calls nothing and logs nothing.
    co_yield EngineLib::Coroutines::Await(task);
    if (task.IsCompletedSuccessfully())
    {
        then(task.Get());
    }
    else if (task.IsFaulted())
    {
        // The view is told nothing; the error is not lost.
        Core::Debug::LogException(task.Exception());
    }
}

void ModelKeySearchView::EditorReset()
{
    QuickSetup();
    // Set after QuickSetup, so a key chosen there is replaced by the default.
    m_key = defaultKeyValue();
}

void ModelKeySearchView::StartView()
{
    RegisterKeyChangeListener(m_key, MainCallback(), true);
}

void ModelKeySearchView::EndView()
{
    // MainCallback builds a new callback each time, and the record is found by equality. m_key
    // must still be the key used in StartView, or the lookup goes to another entry.
    UnregisterKeyChangeListener(m_key, MainCallback());
}

QUARRIN_DEFINE_COMPONENT(ModelView, "ModelBinding.ModelView", Engine::Component,
                         QUARRIN_FIELDS(Field<&ModelView::modelOverride>("modelOverride", 0),
                                        Field<&ModelView::enableRecursiveSearch>("enableRecursiveSearch", 0)),
                         QUARRIN_OPERATIONS(Operation<&ModelView::ForceUpdate>("ForceUpdate")))

QUARRIN_DEFINE_COMPONENT(ModelKeySearchView, "ModelBinding.ModelKeySearchView", ModelView,
                         QUARRIN_FIELDS(Field<&ModelKeySearchView::m_key>("m_key", 0)), QUARRIN_OPERATIONS())

} // namespace ModelBinding
