#include "Engine/Templates/CallList.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/ComponentType.h"

namespace Engine
{

namespace
{

std::string TargetName(const BoundCall& call)
{
    if (const Component* component = call.target.Get())
    {
        return component->Object().Name() + "/" + component->TypeName();
    }
    if (const SceneObject* object = call.targetObject.Get())
    {
        return object->Name();
    }
    return "a destroyed target";
}

void Make(const BoundCall& call, const Core::Value& eventValue)
{
    void* target = call.target.Get();
    if (target == nullptr)
    {
        target = call.targetObject.Get();
    }
    if (target == nullptr || call.operation == nullptr)
    {
        // A target destroyed since the list was made: the call has nothing left to do.
        return;
    }
    CallArgument argument;
    switch (call.source)
    {
    case BoundCall::Source::None:
        break;
    case BoundCall::Source::Constant:
        argument.value = &call.constant;
        break;
    case BoundCall::Source::EventValue:
        argument.value = &eventValue;
        break;
    case BoundCall::Source::Reference:
        argument.component = call.componentArgument.Get();
        argument.object = call.objectArgument.Get();
        if (argument.component != nullptr && argument.object == nullptr)
        {
            argument.object = &argument.component->Object();
        }
        break;
    }
    if (!call.operation->invoke(target, argument))
    {
        Core::Debug::LogErrorF("The call of {} on {} was skipped: its argument is missing or of another type",
                               call.operation->name, TargetName(call));
    }
}

} // namespace

std::uint32_t CallList::AddListener(Listener listener)
{
    const std::uint32_t id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void CallList::RemoveListener(std::uint32_t id)
{
    std::erase_if(m_listeners, [id](const Entry& entry) { return entry.id == id; });
}

void CallList::Clear()
{
    m_calls.clear();
    m_listeners.clear();
}

void CallList::Invoke(const Core::Value& eventValue) const
{
    if (Empty())
    {
        return;
    }
    // Copies: a call may edit this list, or destroy the object that holds it.
    const std::vector<BoundCall> calls = m_calls;
    const std::vector<Entry> listeners = m_listeners;
    // A call that fails is the error log's to report, as a routine's failure is; the calls after it still run,
    // and the frame goes on.
    for (const BoundCall& call : calls)
    {
        try
        {
            Make(call, eventValue);
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
    }
    for (const Entry& entry : listeners)
    {
        try
        {
            entry.listener(eventValue);
        }
        catch (...)
        {
            Core::Debug::LogException(std::current_exception());
        }
    }
}

} // namespace Engine
