/*
 * Keeps one named state current by switching the objects of all entries on or off.
 * SetToDefaultState, SetToNextState and SetToRandomState only choose a name and pass it, forced,
 * to SetState, the one place that writes the current name and its flag. Where entries share a
 * name, the lookups by name and by current state settle on the last of them. The entry pointers
 * they return point into stateEntries and are good only until that list changes.
 */
#include "ModelBinding/States/StatefulObject.h"

#include <algorithm>
#include <cctype>

#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Templates/FieldKinds.h"

namespace ModelBinding
{

namespace
{
// Compares bytes as unsigned char, since std::tolower is undefined for negative values; texts of
// different length are unequal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
} // namespace

bool StatefulObject::SetState(const std::string& name, bool force)
{
    if (!force && m_hasCurrent && m_currentState == name)
    {
        return true;
    }
    // Cleared before the search, so a name that no entry has leaves no current state behind.
    m_hasCurrent = false;
    // Runs through every entry without stopping at a match, because the others must be hidden and
    // entries sharing the name shown together.
    for (auto it = stateEntries.rbegin(); it != stateEntries.rend(); ++it)
    {
        // An entry without a name never matches, so its object is hidden on every switch.
        const bool matches = !it->StateName.empty() && it->StateName == name;
        if (matches)
        {
            m_hasCurrent = true;
            m_currentState = name;
        }
        if (Engine::SceneObject* object = it->StateObject.Get())
        {
            object->SetActive(matches);
        }
    }
    if (m_hasCurrent)
    {
        return true;
    }
    // The default name in another letter case is refused rather than asked for again, which would loop.
    if (SetDefaultStateOnBadStateRequest && !EqualsIgnoringCase(name, defaultStateName))
    {
        // Goes one level deep at most: with default "Idle", a request for "Missing" asks for
        // "Idle", and if no entry has that either, the second call returns false.
        return SetState(defaultStateName, force);
    }
    return false;
}

void StatefulObject::SetToDefaultState()
{
    if (defaultStateName.empty())
    {
        if (stateEntries.empty())
        {
            return;
        }
        // The choice is written to the field, so it stays the default even if the entries are
        // reordered later.
        defaultStateName = stateEntries.front().StateName;
    }
    SetState(defaultStateName, true);
}

void StatefulObject::SetToNextState()
{
    if (stateEntries.empty())
    {
        return;
    }
    const int current = GetCurrentStateIndex();
    // With three entries, index 2 gives 3 % 3 = 0, and no current state (-1) gives 0 as well. For
    // entries A, A, B with A current the index is 1, so B comes next.
    const auto next = static_cast<std::size_t>(current + 1) % stateEntries.size();
    SetState(stateEntries[next].StateName, true);
}

void StatefulObject::SetToRandomState()
{
    if (stateEntries.empty())
    {
        return;
    }
    // The draw does not leave out the current state, which is then simply applied again.
    const int drawn = Engine::PresentationRandom::Range(0, StateCount());
    SetState(stateEntries[static_cast<std::size_t>(drawn)].StateName, true);
}

// Only rebuilds the list: the children keep their active flags and the current state name stays as
// it was until a state is set.
void StatefulObject::SetupValuesFromTarget(Engine::SceneObject& target)
{
    target.SetActive(true);
    stateEntries.clear();
    for (std::size_t i = 0; i < target.ChildCount(); ++i)
    {
        Engine::SceneObject& child = target.Child(i);
        StateEntry entry;
        entry.StateName = child.Name();
        entry.StateObject = child.GetHandle();
        stateEntries.push_back(std::move(entry));
    }
    defaultStateName = stateEntries.empty() ? std::string() : stateEntries.front().StateName;
}

bool StatefulObject::IsEntry(const Engine::SceneObject& target) const
{
    return std::ranges::any_of(stateEntries, [&target](const StateEntry& e) { return e.StateObject.Get() == &target; });
}

const StateEntry* StatefulObject::GetStateFromIndex(int index) const
{
    return index >= 0 && index < StateCount() ? &stateEntries[static_cast<std::size_t>(index)] : nullptr;
}

const StateEntry* StatefulObject::GetStateFromName(std::string_view name) const
{
    for (auto it = stateEntries.rbegin(); it != stateEntries.rend(); ++it)
    {
        if (it->StateName == name)
        {
            return &*it;
        }
    }
    return nullptr;
}

bool StatefulObject::HasState(std::string_view name) const
{
    return std::ranges::any_of(stateEntries, [name](const StateEntry& e) { return e.StateName == name; });
}

// Searches by name each time, so it also gives -1 when the entries were replaced and none has the
// current name any more.
int StatefulObject::GetCurrentStateIndex() const
{
    if (!m_hasCurrent)
    {
        return -1;
    }
    for (int i = static_cast<int>(stateEntries.size()) - 1; i >= 0; --i)
    {
        if (stateEntries[static_cast<std::size_t>(i)].StateName == m_currentState)
        {
            return i;
        }
    }
    return -1;
}

const StateEntry* StatefulObject::GetCurrentState() const
{
    const int index = GetCurrentStateIndex();
    return index >= 0 ? &stateEntries[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<std::string> StatefulObject::GetStateNames() const
{
    std::vector<std::string> names;
    names.reserve(stateEntries.size());
    for (const StateEntry& entry : stateEntries)
    {
        names.push_back(entry.StateName);
    }
    return names;
}

void StatefulObject::OnEnable()
{
    // A state chosen earlier survives disabling and enabling; the default is forced only when
    // there is no current state or its entry has lost its object.
    const StateEntry* current = GetCurrentState();
    if (current == nullptr || !current->IsValid())
    {
        SetToDefaultState();
    }
}

QUARRIN_DEFINE_RECORD(StateEntry, "ModelBinding.StateEntry", void,
                      {Field<&StateEntry::StateName>("StateName", 1),
                       Field<&StateEntry::StateObject>("StateObject", 2)})

QUARRIN_DEFINE_COMPONENT(
    StatefulObject, "ModelBinding.StatefulObject", Engine::Component,
    QUARRIN_FIELDS(Field<&StatefulObject::defaultStateName>("defaultStateName", 0),
                   Field<&StatefulObject::stateEntries>("stateEntries", 0),
                   Field<&StatefulObject::SetDefaultStateOnBadStateRequest>("SetDefaultStateOnBadStateRequest", 0)),
    QUARRIN_OPERATIONS(Operation<&StatefulObject::SetToDefaultState>("SetToDefaultState"),
                       Operation<&StatefulObject::SetToNextState>("SetToNextState"),
                       Operation<&StatefulObject::SetToRandomState>("SetToRandomState")))

} // namespace ModelBinding
