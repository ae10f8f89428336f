#pragma once
/// Switches among named child objects, its states, so that exactly the objects
/// of the current state are active. Several entries may share a name: they
/// are shown together, and the first of them is the current state.

#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"

namespace ModelBinding
{

struct StateEntry : Core::Record
{
    QUARRIN_RECORD(StateEntry)

    std::string StateName;
    Engine::Handle<Engine::SceneObject> StateObject;

    bool IsValid() const { return !StateName.empty() && StateObject.Get() != nullptr; }
};

class StatefulObject : public Engine::Component
{
    QUARRIN_COMPONENT(StatefulObject)

public:
    std::string defaultStateName;
    std::vector<StateEntry> stateEntries;
    bool SetDefaultStateOnBadStateRequest = false;

    /// Without `force`, asking for the current state changes nothing. False (every state object hidden) for a
    /// name no entry has, unless the default is taken instead.
    bool SetState(const std::string& name, bool force);
    void SetState(std::string_view name) { SetState(std::string(name), false); }
    void SetToDefaultState();
    /// The state after the current one, wrapping to the first (the first from none); forced.
    void SetToNextState();
    /// A state drawn from the presentation's random numbers; forced.
    void SetToRandomState();
    /// Replaces the entries by one per child of `target`, named like the child, the first child the default.
    void SetupValuesFromTarget(Engine::SceneObject& target);

    int StateCount() const { return static_cast<int>(stateEntries.size()); }
    bool HasState(std::string_view name) const;
    bool IsEntry(const Engine::SceneObject& target) const;
    /// None outside the list.
    const StateEntry* GetStateFromIndex(int index) const;
    /// The last entry of the name, or none.
    const StateEntry* GetStateFromName(std::string_view name) const;
    const StateEntry* GetCurrentState() const;
    /// The index of the last entry named like the current state, or -1.
    int GetCurrentStateIndex() const;
    std::vector<std::string> GetStateNames() const;

protected:
    void OnEnable() override;

private:
    std::string m_currentState;
    bool m_hasCurrent = false;
};

} // namespace ModelBinding
