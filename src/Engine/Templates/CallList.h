#pragma once
/// Bound calls: an event's list of calls to make (a button's clicks, a
/// slider's changes, an animation's events), editable in templates and code.
///
/// A bound call names a target (a component, or a scene object for the
/// object's own operations), one of the target's registered operations, and
/// where the operation's argument comes from: nothing, a constant, a
/// referenced component or object, or the value that the event passes on.
/// Code may add plain listeners too. A call whose target or referenced
/// argument has been destroyed is skipped.

#include <cstdint>
#include <functional>
#include <vector>

#include "CoreLib/Values/Value.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{

class Component;
class SceneObject;
struct OperationInfo;

struct BoundCall
{
    enum class Source : std::uint8_t
    {
        None,
        Constant,
        Reference,
        EventValue,
    };

    /// The target: a component, or else a scene object.
    Handle<Component> target;
    Handle<SceneObject> targetObject;
    const OperationInfo* operation = nullptr;
    Source source = Source::None;
    Core::Value constant;
    /// Source::Reference: the component, or else the object, passed on.
    Handle<Component> componentArgument;
    Handle<SceneObject> objectArgument;
};

class CallList
{
public:
    using Listener = std::function<void(const Core::Value& eventValue)>;

    void Add(BoundCall call) { m_calls.push_back(std::move(call)); }
    /// Adds a plain listener; the number removes it again.
    std::uint32_t AddListener(Listener listener);
    void RemoveListener(std::uint32_t id);
    void Clear();
    bool Empty() const { return m_calls.empty() && m_listeners.empty(); }

    std::vector<BoundCall>& Calls() { return m_calls; }
    const std::vector<BoundCall>& Calls() const { return m_calls; }

    /// Makes every bound call in order, then tells the listeners. The list may be edited meanwhile; the
    /// edit counts from the next run. A call that cannot be made (a destroyed target, an argument that does
    /// not convert) is logged and skipped.
    void Invoke(const Core::Value& eventValue = {}) const;

private:
    struct Entry
    {
        std::uint32_t id = 0;
        Listener listener;
    };

    std::vector<BoundCall> m_calls;
    std::vector<Entry> m_listeners;
    std::uint32_t m_nextId = 1;
};

} // namespace Engine
