#pragma once
/// Plays an animator controller on its object: holds the parameters, runs the
/// transitions, applies the current state's clip and sends its events.
///
/// Animators step after routines and tweens and before the late update, on
/// scaled time unless `unscaledTime` is set. An event calls the operation of
/// its name (see Engine/Templates/ComponentType.h) on every component of the
/// animator's object that has one, with the event's argument, when the scene
/// manager's services hold the ComponentRegistry; and it tells the event
/// listeners. Parameters that the controller does not have are logged
/// as warnings and ignored.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Scene/Component.h"

namespace Engine
{

class Animator final : public Component
{
    QUARRIN_COMPONENT(Animator)

public:
    using EventListener = std::function<void(const AnimationEvent& event)>;

    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0F;
    bool unscaledTime = false;

    /// Installs a controller: its parameters take their defaults and its default state starts.
    void SetController(std::shared_ptr<AnimatorController> value);
    bool HasController() const { return controller != nullptr; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    /// Enters a state at once, `normalizedTime` into its clip; unknown names are logged.
    void Play(std::string_view stateName, float normalizedTime = 0.0F);
    /// The current state's name, or empty.
    std::string_view CurrentState() const;
    bool IsInState(std::string_view stateName) const { return CurrentState() == stateName; }
    /// How much of the current clip has played: 1 at its end; beyond 1 for looping clips on later rounds.
    float NormalizedTime() const;

    /// Advances by `seconds`, as a frame would.
    void Update(float seconds);
    /// Binds the clips' tracks to the objects now below this one (after a hierarchy was replaced).
    void Rebind();

    /// Listeners of every event; the number removes one again.
    std::uint32_t AddEventListener(EventListener listener);
    void RemoveEventListener(std::uint32_t id);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
    void Enter(int state, float time);
    bool TryTransition();
    bool Holds(const AnimatorTransition& transition) const;
    void Consume(const AnimatorTransition& transition);
    void FireEvents(float from, float to, bool includeFrom);
    void Send(const AnimationEvent& event);
    int Parameter(std::string_view name, ParameterType type) const;
    const ClipBinding* Binding(int state);

    std::vector<float> m_values;
    int m_state = -1;
    float m_time = 0.0F;
    bool m_entered = false;
    std::vector<ClipBinding> m_bindings;
    std::vector<bool> m_bound;
    const AnimatorController* m_boundController = nullptr;
    struct Listener
    {
        std::uint32_t id = 0;
        EventListener listener;
    };
    std::vector<Listener> m_listeners;
    std::uint32_t m_nextListener = 1;
    bool m_registered = false;
};

} // namespace Engine
