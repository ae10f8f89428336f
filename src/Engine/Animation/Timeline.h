#pragma once
/// Timelines: a fixed-length sequence that switches objects on and off, plays
/// clips on them and sends signals, with pause markers at which the player
/// stops until resumed (a room's entry waits there for the game).
///
///     <Timeline name="roomEntry" duration="3">
///       <track kind="Activation" path="Door" start="0" end="1.5"/>
///       <track kind="Animation" path="Hero" start="0.5" clipAddress="hero/walk_in"/>
///       <marker kind="Signal" time="1" name="ShakeCamera" argument="0.3"/>
///       <marker kind="Pause" time="2"/>
///     </Timeline>
///
/// Paths are below the player's object. An activation track keeps its object
/// active from `start` to `end` and inactive outside; an animation track
/// applies its clip from `start` for the clip's length (or to `end`). Signals
/// call the operation of that name on the player object's components and tell
/// the player's listeners.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/CallList.h"

namespace Engine
{

enum class TimelineTrackKind : std::uint8_t
{
    Activation,
    Animation,
};

enum class TimelineMarkerKind : std::uint8_t
{
    Signal,
    Pause,
};

enum class TimelineWrap : std::uint8_t
{
    /// Stops at the end and goes back to the start.
    None,
    /// Stays at the end, still playing, until stopped.
    Hold,
    Loop,
};

enum class TimelineState : std::uint8_t
{
    Stopped,
    Playing,
    Paused,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimelineTrackKind);
std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimelineMarkerKind);
std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimelineWrap);

struct TimelineTrack final : Core::Record
{
    QUARRIN_RECORD(TimelineTrack)

    TimelineTrackKind kind = TimelineTrackKind::Activation;
    std::string path;
    float start = 0.0F;
    /// Negative: to the end of the clip (animation) or of the timeline (activation).
    float end = -1.0F;
    std::shared_ptr<AnimationClip> clip;
    std::string clipAddress;
};

struct TimelineMarker final : Core::Record
{
    QUARRIN_RECORD(TimelineMarker)

    TimelineMarkerKind kind = TimelineMarkerKind::Signal;
    float time = 0.0F;
    std::string name;
    std::string argument;
};

struct TimelineAsset final : Core::Record
{
    QUARRIN_RECORD(TimelineAsset)

    std::string name;
    float duration = 1.0F;
    std::vector<TimelineTrack> tracks;
    /// In time order.
    std::vector<TimelineMarker> markers;

    void AfterRead() override;
    void LoadAssets(const std::function<std::shared_ptr<Asset>(std::string_view address)>& fetch);
};

/// Plays a timeline on its object, in the animators' step of the frame.
class TimelinePlayer final : public Component
{
    QUARRIN_COMPONENT(TimelinePlayer)

public:
    using SignalListener = std::function<void(const TimelineMarker& signal)>;

    std::shared_ptr<TimelineAsset> timeline;
    bool playOnAwake = false;
    TimelineWrap wrap = TimelineWrap::None;
    /// Scaled time, or real time (players of menus that run while the game is paused).
    bool unscaledTime = false;
    /// Runs when the player stops at the end (wrap None) or is stopped.
    CallList onStopped;

    TimelineState State() const { return m_state; }
    double Time() const { return m_time; }
    float Duration() const { return timeline != nullptr ? timeline->duration : 0.0F; }

    /// From the start, or on from a pause.
    void Play();
    void Pause();
    /// On from a pause marker or a pause.
    void Resume();
    void Stop();
    /// Moves to `time` and shows it, without sending the signals on the way.
    void SetTime(double time);
    void SetTimeline(std::shared_ptr<TimelineAsset> asset);

    void AddSignalListener(SignalListener listener) { m_listeners.push_back(std::move(listener)); }

    /// Advances by `seconds` of play; the animation system calls it every frame.
    void Advance(double seconds);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void Show(double time);
    void Signal(const TimelineMarker& marker);

    TimelineState m_state = TimelineState::Stopped;
    double m_time = 0.0;
    std::vector<ClipBinding> m_bindings;
    std::vector<Handle<SceneObject>> m_activation;
    const TimelineAsset* m_bound = nullptr;
    std::vector<SignalListener> m_listeners;
    bool m_registered = false;
};

} // namespace Engine

// Component fields hold timelines as assets named by address (see AnimationAssets.h).
template <>
struct Core::Fields::SharedStoredElsewhere<Engine::TimelineAsset> : std::true_type
{
};
