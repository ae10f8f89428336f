#pragma once
/// The base of every key-bound view: a component that shows one part of the
/// nearest model context above it (never one on its own object, so a view can
/// sit beside the context it fills for its children).
///
/// A view binds when it is enabled and lets go when disabled. A listener
/// registered with the immediate fetch hears the key's present state at the
/// end of that frame. A value that is still pending (a task) is waited for by
/// a routine of the view, so a view destroyed mid-load simply never hears of
/// it; and a newer event of the view drops the wait of an older one, so the
/// last update started is the one shown.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Model/ModelContext.h"

namespace ModelBinding
{

using EngineLib::BlackboardValueEventData;
using EngineLib::ContextKeyChangedCallback;
using EngineLib::ModelContext;

/// A designer's note on a view class, for the tools that list views and what they are for.
struct ModelViewNoteAttribute
{
    explicit ModelViewNoteAttribute(std::string note) : Note(std::move(note)) {}

    std::string Note;
};

class ModelView : public Engine::Component
{
    QUARRIN_COMPONENT(ModelView)

public:
    /// What an authoring tool runs when it resets the component: `QuickSetup`.
    virtual void EditorReset() { QuickSetup(); }
    /// Fills the view's settings from its surroundings for an authoring tool; nothing in the base.
    virtual void QuickSetup() {}

    Engine::Handle<ModelContext> modelOverride;
    bool enableRecursiveSearch = false;

    ModelContext* GetModelContext() const { return m_modelContext.Get(); }
    void SetModelOverride(ModelContext* context);

    void RegisterKeyChangeListener(const std::string& key, ContextKeyChangedCallback callback,
                                   bool attemptValueFetchImmediately);
    virtual void UnregisterKeyChangeListener(const std::string& key, const ContextKeyChangedCallback& callback);
    /// Every recorded listener hears its key's present state now.
    void ForceUpdate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void StartView() {}
    virtual void EndView() {}

    /// The key's present state, as the immediate fetch and ForceUpdate read it.
    BlackboardValueEventData ReadKey(const std::string& key);

    /// Hands the event's value to `handler` as T: at once, or once a pending value has come, on the main
    /// thread and only while this view lives. A later call for the same `slot` drops the wait of an earlier
    /// one; a view that follows several keys gives each its own slot.
    template <typename T>
    void UnBoxValue(const BlackboardValueEventData& event, std::function<void(T)> handler,
                    bool attemptConversion = false, int slot = 0);

    /// Calls `then` with the task's result on the main thread, once it has completed well and only while this
    /// view lives; a later call for the same slot drops the earlier wait, so the last load started is shown.
    template <typename T>
    void AwaitLatest(int slot, Core::Task<T> task, std::function<void(T)> then);
    /// Drops the wait of a slot.
    void CancelPending(int slot);
    /// The binding found now stays the view's binding, even when the view later moves under another context.
    void KeepBinding();
    /// `target`, set to the context on the view's own object when it is unset.
    ModelContext* OwnContextUnlessSet(Engine::Handle<ModelContext>& target);
    /// True when there is nothing to show: no widget, or no value, which disables the widget and drops the
    /// slot's wait.
    bool DisabledWhenAbsent(Engine::Component* widget, const BlackboardValueEventData& eventData, int slot);

private:
    void Bind();
    static Engine::Routine WaitForPending(Core::Task<Core::Value> task, std::function<void(const Core::Value&)> then);
    template <typename T>
    static Engine::Routine WaitFor(Core::Task<T> task, std::function<void(T)> then);

    Engine::Handle<ModelContext> m_modelContext;
    std::unordered_map<std::string, std::vector<ContextKeyChangedCallback>> m_callbackListenersByKey;
    std::unordered_map<int, Engine::RoutineHandle> m_pending;
};

/// A view of one main key.
class ModelKeySearchView : public ModelView
{
    QUARRIN_COMPONENT(ModelKeySearchView)

public:
    std::string m_key;

    const std::string& GetKey() const { return m_key; }
    /// `QuickSetup`, then `m_key` back to the view's default key.
    void EditorReset() override;
    /// The key a reset view starts from; none in the base.
    virtual std::string defaultKeyValue() const { return {}; }

protected:
    void StartView() override;
    void EndView() override;
    virtual void HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData) = 0;

private:
    void OnMainKey(const BlackboardValueEventData& eventData) { HandleMainSearchKeyUpdated(eventData); }
    ContextKeyChangedCallback MainCallback() { return {this, &ModelKeySearchView::OnMainKey}; }
};

template <typename T>
void ModelView::UnBoxValue(const BlackboardValueEventData& event, std::function<void(T)> handler,
                           bool attemptConversion, int slot)
{
    CancelPending(slot);
    if (std::optional<Core::Task<Core::Value>> pending = event.PendingTask())
    {
        m_pending[slot] =
            StartRoutine(WaitForPending(std::move(*pending),
                                        [handler, attemptConversion](const Core::Value& value)
                                        {
                                            if (std::optional<T> result =
                                                    EngineLib::ModelContextUtility::UnBox<T>(value, attemptConversion))
                                            {
                                                handler(std::move(*result));
                                            }
                                        }));
        return;
    }
    if (!event.value.has_value())
    {
        return;
    }
    if (std::optional<T> result = EngineLib::ModelContextUtility::UnBox<T>(*event.value, attemptConversion))
    {
        handler(std::move(*result));
    }
}

template <typename T>
void ModelView::AwaitLatest(int slot, Core::Task<T> task, std::function<void(T)> then)
{
    CancelPending(slot);
    m_pending[slot] = StartRoutine(WaitFor<T>(std::move(task), std::move(then)));
}

template <typename T>
Engine::Routine ModelView::WaitFor(Core::Task<T> task, std::function<void(T)> then)
{
    co_yield EngineLib::Coroutines::Await(task);
    if (task.IsCompletedSuccessfully())
    {
        then(task.Get());
    }
    else if (task.IsFaulted())
    {
        Core::Debug::LogException(task.Exception());
    }
}

} // namespace ModelBinding
