/*
 * Runs a state machine over the states of a controller. Each Update takes at most one transition,
 * moves the clip time on, writes the pose and then sends the events passed on the way. Parameter
 * values of every type live in one float array, indexed like the controller's parameter list; the
 * bindings are indexed like its states. Reset builds these arrays and has to run whenever the
 * controller changes, which SetController does at once and Update does when it finds a different
 * pointer.
 */
#include "Engine/Animation/Animator.h"

#include <cmath>

#include "CoreLib/Log/Debug.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

// The playing state, its time and the parameter values are not among these fields; Reset rebuilds
// them from the controller.
QUARRIN_DEFINE_COMPONENT(Animator, "Engine.Animator", Component,
                         QUARRIN_FIELDS(Field<&Animator::controller>("controller", 0),
                                        Field<&Animator::speed>("speed", 0),
                                        Field<&Animator::unscaledTime>("unscaledTime", 0)),
                         QUARRIN_OPERATIONS(Operation<&Animator::SetTrigger>("SetTrigger"),
                                            Operation<&Animator::ResetTrigger>("ResetTrigger")))

namespace
{
const char* ParameterTypeName(ParameterType type)
{
    switch (type)
    {
    case ParameterType::Bool:
        return "bool";
    case ParameterType::Float:
        return "float";
    case ParameterType::Int:
        return "integer";
    case ParameterType::Trigger:
        return "trigger";
    }
    return "parameter";
}
} // namespace

void Animator::OnCreate()
{
    Reset();
}

void Animator::OnEnable()
{
    AnimationSystem::Of(Manager()).Add(*this);
    m_registered = true;
}

void Animator::OnDisable()
{
    if (m_registered)
    {
        // Looked up with Find rather than Of, so that disabling an animator does not join a system
        // to the frame order.
        if (auto* system = Manager().Services().Find<AnimationSystem>())
        {
            system->Remove(*this);
        }
        m_registered = false;
    }
}

void Animator::SetController(std::shared_ptr<AnimatorController> value)
{
    controller = std::move(value);
    Reset();
}

// Drops all playing state and starts the controller afresh. Event listeners are kept, since they
// belong to the animator and not to the controller.
void Animator::Reset()
{
    m_values.clear();
    m_bindings.clear();
    m_bound.clear();
    // Recorded even when null, so Update resets only once for each change.
    m_boundController = controller.get();
    m_state = -1;
    m_time = 0.0F;
    m_entered = false;
    if (controller == nullptr)
    {
        return;
    }
    for (const AnimatorParameter& parameter : controller->parameters)
    {
        m_values.push_back(parameter.defaultValue);
    }
    m_bindings.resize(controller->states.size());
    m_bound.assign(controller->states.size(), false);
    // Comes last because Enter clears the state's reset parameters in m_values, which must be
    // filled by then. A controller without states gives -1 here, and Update then does nothing.
    Enter(controller->DefaultState(), 0.0F);
}

// Turns a name into an index into m_values, or -1 after a warning, so the setters and getters need
// only test the sign. The type check is one-sided: SetBool works on a trigger, but SetTrigger on a
// bool is refused.
int Animator::Parameter(std::string_view name, ParameterType type) const
{
    const int index = controller != nullptr ? controller->FindParameter(name) : -1;
    if (index < 0)
    {
        Core::Debug::LogWarningF("The animator of {} has no parameter '{}'", Object().Name(), name);
        return -1;
    }
    const ParameterType actual = controller->parameters[static_cast<std::size_t>(index)].type;
    // A trigger is set and read like a bool.
    const bool compatible = actual == type || (actual == ParameterType::Trigger && type == ParameterType::Bool);
    if (!compatible)
    {
        Core::Debug::LogWarningF("The parameter '{}' of the animator of {} is a {}, not a {}", name, Object().Name(),
                                 ParameterTypeName(actual), ParameterTypeName(type));
        return -1;
    }
    return index;
}

bool Animator::HasParameter(std::string_view name) const
{
    return controller != nullptr && controller->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (const int index = Parameter(name, ParameterType::Bool); index >= 0)
    {
        m_values[static_cast<std::size_t>(index)] = value ? 1.0F : 0.0F;
    }
}

bool Animator::GetBool(std::string_view name) const
{
    const int index = Parameter(name, ParameterType::Bool);
    return index >= 0 && m_values[static_cast<std::size_t>(index)] != 0.0F;
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (const int index = Parameter(name, ParameterType::Float); index >= 0)
    {
        m_values[static_cast<std::size_t>(index)] = value;
    }
}

float Animator::GetFloat(std::string_view name) const
{
    const int index = Parameter(name, ParameterType::Float);
    return index >= 0 ? m_values[static_cast<std::size_t>(index)] : 0.0F;
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (const int index = Parameter(name, ParameterType::Int); index >= 0)
    {
        // Stored as a float like every other parameter, so whole numbers are exact only up to
        // 16777216 either way.
        m_values[static_cast<std::size_t>(index)] = static_cast<float>(value);
    }
}

int Animator::GetInteger(std::string_view name) const
{
    const int index = Parameter(name, ParameterType::Int);
    // Rounds to the nearest whole number instead of cutting off, so a default of 2.9 reads as 3.
    return index >= 0 ? static_cast<int>(std::lround(m_values[static_cast<std::size_t>(index)])) : 0;
}

void Animator::SetTrigger(std::string_view name)
{
    if (const int index = Parameter(name, ParameterType::Trigger); index >= 0)
    {
        m_values[static_cast<std::size_t>(index)] = 1.0F;
    }
}

void Animator::ResetTrigger(std::string_view name)
{
    if (const int index = Parameter(name, ParameterType::Trigger); index >= 0)
    {
        m_values[static_cast<std::size_t>(index)] = 0.0F;
    }
}

// Skips the transitions and their conditions, and leaves triggers as they are. An unknown name
// keeps the current state playing. The pose is not written until the next Update, which first
// tries the new state's transitions.
void Animator::Play(std::string_view stateName, float normalizedTime)
{
    const int state = controller != nullptr ? controller->FindState(stateName) : -1;
    if (state < 0)
    {
        Core::Debug::LogWarningF("The animator of {} has no state '{}'", Object().Name(), stateName);
        return;
    }
    const AnimationClip* clip = controller->states[static_cast<std::size_t>(state)].clip.get();
    // The fraction becomes seconds: 0.5 of a clip 2 seconds long starts at 1. A state without a
    // clip starts at 0.
    Enter(state, clip != nullptr ? normalizedTime * clip->length : 0.0F);
}

std::string_view Animator::CurrentState() const
{
    if (controller == nullptr || m_state < 0)
    {
        return {};
    }
    return controller->states[static_cast<std::size_t>(m_state)].name;
}

float Animator::NormalizedTime() const
{
    if (controller == nullptr || m_state < 0)
    {
        return 0.0F;
    }
    const AnimationClip* clip = controller->states[static_cast<std::size_t>(m_state)].clip.get();
    // A state without a clip counts as fully played, so an exit time of up to 1 is met at once.
    return clip != nullptr ? m_time / clip->length : 1.0F;
}

// Shared by Reset, Play and TryTransition; a state of -1 means that nothing plays.
void Animator::Enter(int state, float time)
{
    m_state = state;
    m_time = time;
    // Makes the next Update include events that lie exactly on the entry time. Without it an event
    // at time 0 would be missed, as later steps leave out their starting point.
    m_entered = true;
    if (state < 0)
    {
        return;
    }
    for (const std::string& reset : controller->states[static_cast<std::size_t>(state)].resets)
    {
        // Asking for a bool also accepts a trigger. A name that is unknown or of another type is
        // logged and passed over.
        if (const int index = Parameter(reset, ParameterType::Bool); index >= 0)
        {
            m_values[static_cast<std::size_t>(index)] = 0.0F;
        }
    }
}

// Builds a state's binding the first time it is needed and keeps it, so tracks are not looked up
// every frame. The pointer refers into m_bindings and holds until Reset clears that list. The
// state must be a valid index.
const ClipBinding* Animator::Binding(int state)
{
    const AnimatorState& data = controller->states[static_cast<std::size_t>(state)];
    if (data.clip == nullptr)
    {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(state);
    if (!m_bound[index])
    {
        m_bindings[index] = ClipBinding(*data.clip, Object());
        m_bound[index] = true;
    }
    return &m_bindings[index];
}

void Animator::Rebind()
{
    // Only marks the bindings as stale; each is built again when its state next plays.
    m_bound.assign(m_bound.size(), false);
}

// All conditions must be true, and a condition on an unknown parameter makes the whole transition
// fail. It changes nothing, so a trigger survives tests that fail and is spent only by Consume.
bool Animator::Holds(const AnimatorTransition& transition) const
{
    for (const TransitionCondition& condition : transition.conditions)
    {
        const int index = controller->FindParameter(condition.parameter);
        if (index < 0)
        {
            return false;
        }
        const float value = m_values[static_cast<std::size_t>(index)];
        bool holds = false;
        switch (condition.mode)
        {
        case ConditionMode::If:
            holds = value != 0.0F;
            break;
        case ConditionMode::IfNot:
            holds = value == 0.0F;
            break;
        case ConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case ConditionMode::Less:
            holds = value < condition.threshold;
            break;
        case ConditionMode::Equals:
            // An exact float comparison, which suits bools and integers; a computed float may miss
            // its threshold by a rounding error.
            holds = value == condition.threshold;
            break;
        case ConditionMode::NotEqual:
            holds = value != condition.threshold;
            break;
        }
        if (!holds)
        {
            return false;
        }
    }
    // Looping clips count beyond 1, so an exit time of 2.5 waits for two and a half rounds.
    if (transition.exitTime >= 0.0F && NormalizedTime() < transition.exitTime)
    {
        return false;
    }
    // A transition with neither conditions nor exit time would fire every step.
    return !transition.conditions.empty() || transition.exitTime >= 0.0F;
}

// Clears only the triggers that the taken transition tested. Bools keep their value until a caller
// or a state's resets clear them.
void Animator::Consume(const AnimatorTransition& transition)
{
    for (const TransitionCondition& condition : transition.conditions)
    {
        const int index = controller->FindParameter(condition.parameter);
        if (index >= 0 && controller->parameters[static_cast<std::size_t>(index)].type == ParameterType::Trigger)
        {
            m_values[static_cast<std::size_t>(index)] = 0.0F;
        }
    }
}

// Takes the first transition that holds, in the controller's order, and returns whether the state
// changed. The new state starts at time 0.
bool Animator::TryTransition()
{
    const std::string_view current = CurrentState();
    // The current state's own transitions first, then those from any state.
    for (const bool fromAny : {false, true})
    {
        for (const AnimatorTransition& transition : controller->transitions)
        {
            const bool any = transition.from == "*";
            if (any != fromAny || (!any && transition.from != current))
            {
                continue;
            }
            // Without this check, a "*" transition whose bool stays set would restart its target
            // on every step.
            if (any && transition.to == current && !transition.toSelf)
            {
                continue;
            }
            if (!Holds(transition))
            {
                continue;
            }
            const int target = controller->FindState(transition.to);
            if (target < 0)
            {
                Core::Debug::LogErrorF("The controller {} has a transition to '{}', which is no state of it",
                                       controller->name, transition.to);
                // The search goes on and the triggers are not consumed, so the error is logged
                // again on each step in which the transition holds.
                continue;
            }
            Consume(transition);
            Enter(target, 0.0F);
            return true;
        }
    }
    return false;
}

void Animator::Update(float seconds)
{
    if (controller.get() != m_boundController)
    {
        // Set through the field (by a template or a copy) rather than SetController.
        Reset();
    }
    if (controller == nullptr || m_state < 0)
    {
        return;
    }
    // Runs before the time moves, so exit times are judged by what the previous step reached. A
    // clip that just got to its end is shown there for a frame before its state is left, and the
    // state entered now receives the whole step.
    TryTransition();
    const AnimatorState& state = controller->states[static_cast<std::size_t>(m_state)];
    const AnimationClip* clip = state.clip.get();
    // The starting point and the entry mark are saved before they change, because FireEvents needs
    // the exact stretch covered by this step.
    const float from = m_time;
    const bool includeFrom = m_entered;
    m_entered = false;
    m_time += seconds * speed * state.speed;
    if (clip == nullptr)
    {
        return;
    }
    if (!clip->loop)
    {
        // Holding the time at the end keeps the last pose. It also stops the end event from
        // repeating, since the following steps cover no time.
        m_time = std::min(m_time, clip->length);
    }
    if (const ClipBinding* binding = Binding(m_state))
    {
        // A looping clip's time is never wrapped, so that rounds can be counted; only the pose
        // uses the remainder. Time 5 in a clip of length 2 shows second 1.
        binding->Apply(clip->loop ? std::fmod(m_time, clip->length) : m_time);
    }
    // Comes last because a listener may change the state or the controller, and the pose of this
    // step is already written by then.
    FireEvents(from, m_time, includeFrom);
}

// Sends the events after `from` and up to `to`, both in unwrapped clip time. In a looping clip of
// length 2, a step from 1.5 to 4.5 covers rounds 0 to 2, so an event at 0.5 falls at 0.5, 2.5 and
// 4.5, and the last two are sent. Time that runs backwards sends nothing.
void Animator::FireEvents(float from, float to, bool includeFrom)
{
    const AnimatorController* current = controller.get();
    const AnimatorState& state = current->states[static_cast<std::size_t>(m_state)];
    const std::shared_ptr<AnimationClip> clip = state.clip; // kept alive if a listener swaps the controller
    if (clip == nullptr || clip->events.empty() || to < from)
    {
        return;
    }
    const int state0 = m_state;
    const float length = clip->length;
    // Each round of a looping clip sends its events again.
    const auto firstRound = static_cast<long>(std::floor(from / length));
    const auto lastRound = clip->loop ? static_cast<long>(std::floor(to / length)) : firstRound;
    for (long round = firstRound; round <= lastRound; ++round)
    {
        const float base = static_cast<float>(round) * length;
        for (const AnimationEvent& event : clip->events)
        {
            const float at = base + event.time;
            const bool after = includeFrom ? at >= from : at > from;
            if (after && at <= to)
            {
                Send(event);
                // A listener that changed state or controller ends this step's events.
                if (controller.get() != current || m_state != state0)
                {
                    return;
                }
            }
        }
    }
}

void Animator::Send(const AnimationEvent& event)
{
    if (const auto* registry = Manager().Services().Find<ComponentRegistry>())
    {
        registry->CallOnComponents(Object(), "animation event", event.name, event.argument);
    }
    // Copied because a listener may add or remove listeners while being called. One removed during
    // the round is still told of this event.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners)
    {
        listener.listener(event);
    }
}

std::uint32_t Animator::AddEventListener(EventListener listener)
{
    // Numbers start at 1 and count up, so a removed listener's number is not given to the next
    // one.
    const std::uint32_t id = m_nextListener++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void Animator::RemoveEventListener(std::uint32_t id)
{
    std::erase_if(m_listeners, [id](const Listener& listener) { return listener.listener && listener.id == id; });
}

} // namespace Engine
