/*
 * Plays a timeline over the objects below its player. Advance moves the time, sends the markers it
 * passes and calls Show, which switches objects on and off and applies clips for one moment. Show
 * depends on that time alone and binds the tracks first if the timeline has changed, so Play and
 * SetTime use it as well. The bindings and activation handles run parallel to the timeline's
 * tracks, so the track list must keep its length and order while bound. Signals may stop the
 * player or replace its timeline, and Advance checks for both.
 */
#include "Engine/Animation/Timeline.h"

#include <algorithm>
#include <cmath>

#include "CoreLib/Log/Debug.h"
#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimelineTrackKind)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Activation", 0}, {"Animation", 1}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimelineMarkerKind)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Signal", 0}, {"Pause", 1}};
    return NAMES;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(TimelineWrap)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"Hold", 1}, {"Loop", 2}};
    return NAMES;
}

QUARRIN_DEFINE_RECORD(TimelineTrack, "Engine.TimelineTrack", void,
                      {Field<&TimelineTrack::kind>("kind", 0), Field<&TimelineTrack::path>("path", 0),
                       Field<&TimelineTrack::start>("start", 0), Field<&TimelineTrack::end>("end", 0),
                       Field<&TimelineTrack::clip>("clip", 0), Field<&TimelineTrack::clipAddress>("clipAddress", 0)})

QUARRIN_DEFINE_RECORD(TimelineMarker, "Engine.TimelineMarker", void,
                      {Field<&TimelineMarker::kind>("kind", 0), Field<&TimelineMarker::time>("time", 0),
                       Field<&TimelineMarker::name>("name", 0), Field<&TimelineMarker::argument>("argument", 0)})

QUARRIN_DEFINE_RECORD(TimelineAsset, "Engine.TimelineAsset", void,
                      {Field<&TimelineAsset::name>("name", 0), Field<&TimelineAsset::duration>("duration", 0),
                       Field<&TimelineAsset::tracks>("track", 0, XML_UNWRAPPED),
                       Field<&TimelineAsset::markers>("marker", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_COMPONENT(
    TimelinePlayer, "Engine.TimelinePlayer", Component,
    QUARRIN_FIELDS(Field<&TimelinePlayer::timeline>("timeline", 0),
                   Field<&TimelinePlayer::playOnAwake>("playOnAwake", 0), Field<&TimelinePlayer::wrap>("wrap", 0),
                   Field<&TimelinePlayer::unscaledTime>("unscaledTime", 0),
                   Field<&TimelinePlayer::onStopped>("onStopped", 0)),
    QUARRIN_OPERATIONS(Operation<&TimelinePlayer::Play>("Play"), Operation<&TimelinePlayer::Pause>("Pause"),
                       Operation<&TimelinePlayer::Resume>("Resume"), Operation<&TimelinePlayer::Stop>("Stop")))

void TimelineAsset::AfterRead()
{
    // Advance sends markers in list order and returns at a pause, so an unsorted list could pause
    // before an earlier signal was sent.
    SortByTime(markers);
    // A negative duration becomes 0, which also keeps the range that SetTime clamps to valid.
    duration = std::max(duration, 0.0F);
}

void TimelineAsset::LoadAssets(const std::function<std::shared_ptr<Asset>(std::string_view address)>& fetch)
{
    for (TimelineTrack& track : tracks)
    {
        if (track.clip == nullptr && !track.clipAddress.empty())
        {
            // A null `fetch` or an asset of another type gives null here; the track then stays
            // without a clip and the others still load.
            const auto asset =
                std::dynamic_pointer_cast<AnimationClipAsset>(fetch ? fetch(track.clipAddress) : nullptr);
            if (asset == nullptr)
            {
                Core::Debug::LogErrorF("The timeline {} plays '{}', which is no animation clip", name,
                                       track.clipAddress);
                continue;
            }
            track.clip = asset->clip;
        }
        else if (track.clip != nullptr)
        {
            track.clip->LoadSprites(fetch);
        }
    }
}

void TimelinePlayer::OnStart()
{
    // Leaves a player alone that was already started or paused before its OnStart.
    if (playOnAwake && m_state == TimelineState::Stopped)
    {
        Play();
    }
}

void TimelinePlayer::OnEnable()
{
    AnimationSystem::Of(Manager()).Add(*this);
    m_registered = true;
}

void TimelinePlayer::OnDisable()
{
    if (m_registered)
    {
        // Find does not join a system to the frame order, as Of would.
        if (auto* system = Manager().Services().Find<AnimationSystem>())
        {
            system->Remove(*this);
        }
        m_registered = false;
    }
}

void TimelinePlayer::SetTimeline(std::shared_ptr<TimelineAsset> asset)
{
    // Stops first, so the onStopped listeners still see the old timeline.
    Stop();
    timeline = std::move(asset);
    // Forces a new Bind at the next Show, even if the new asset happens to have the address of the
    // old one.
    m_bound = nullptr;
}

// Finds each track's object once, so that Show does not search the hierarchy every frame. A track
// whose object is missing is logged and does nothing.
void TimelinePlayer::Bind()
{
    m_bound = timeline.get();
    m_bindings.clear();
    m_activation.clear();
    if (timeline == nullptr)
    {
        return;
    }
    for (const TimelineTrack& track : timeline->tracks)
    {
        SceneObject* object = &Object();
        std::string_view path = track.path;
        // Walks the path one name at a time: "a/b" finds the child a and then its child b. Empty
        // parts are skipped, so "a//b" means the same, and an empty path is the player's own
        // object.
        while (!path.empty() && object != nullptr)
        {
            const std::size_t slash = path.find('/');
            if (const std::string_view name = path.substr(0, slash); !name.empty())
            {
                object = object->FindChild(name);
            }
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        if (object == nullptr)
        {
            Core::Debug::LogWarningF("The timeline {} binds '{}', which {} does not have", timeline->name, track.path,
                                     Object().Name());
        }
        // Both lists get an entry for every track, even an unusable one, because Show reads them
        // by the track's index.
        m_activation.push_back(object != nullptr ? object->GetHandle() : Handle<SceneObject>());
        m_bindings.push_back(object != nullptr && track.kind == TimelineTrackKind::Animation && track.clip != nullptr
                                 ? ClipBinding(*track.clip, *object)
                                 : ClipBinding());
    }
}

// Puts the objects in the state they have at `time`, without moving the player or sending signals.
void TimelinePlayer::Show(double time)
{
    if (timeline.get() != m_bound)
    {
        Bind();
    }
    if (timeline == nullptr)
    {
        return;
    }
    const auto at = static_cast<float>(time);
    for (std::size_t i = 0; i < timeline->tracks.size(); ++i)
    {
        const TimelineTrack& track = timeline->tracks[i];
        if (track.kind == TimelineTrackKind::Activation)
        {
            if (SceneObject* object = m_activation[i].Get())
            {
                const float end = track.end >= 0.0F ? track.end : timeline->duration;
                // The start is included and the end is not: with start 1 and end 3, the object is
                // on at 1 and off at 3. A negative end stands for the whole duration.
                object->SetActive(at >= track.start && at < end);
            }
        }
        else if (track.clip != nullptr && at >= track.start)
        {
            const float end = track.end >= 0.0F ? track.end : track.start + track.clip->length;
            if (at <= end || track.clip->loop)
            {
                // Time is counted from the track's start. With start 1, end 6 and a looping clip
                // of length 2, time 4.5 is 3.5 seconds in and shows second 1.5 of the clip.
                const float local = std::min(at, end) - track.start;
                m_bindings[i].Apply(track.clip->loop ? std::fmod(local, track.clip->length)
                                                     : std::min(local, track.clip->length));
            }
        }
    }
}

// Resumes a paused player where it stands; otherwise it starts from the beginning, even if already
// playing.
void TimelinePlayer::Play()
{
    if (m_state == TimelineState::Paused)
    {
        Resume();
        return;
    }
    m_state = TimelineState::Playing;
    m_time = 0.0;
    // Shows the first moment at once, so objects do not wait for the next step to take their
    // starting state.
    Show(0.0);
    // Signals at the very start are sent by the first step.
    m_time = -1e-9;
}

void TimelinePlayer::Pause()
{
    if (m_state == TimelineState::Playing)
    {
        m_state = TimelineState::Paused;
    }
}

void TimelinePlayer::Resume()
{
    if (m_state == TimelineState::Paused)
    {
        m_state = TimelineState::Playing;
    }
}

// Objects stay as last shown. A player that is already stopped does not raise onStopped again.
void TimelinePlayer::Stop()
{
    if (m_state == TimelineState::Stopped)
    {
        return;
    }
    // Set before onStopped is raised, so a listener may call Play and have it start afresh.
    m_state = TimelineState::Stopped;
    m_time = 0.0;
    onStopped.Invoke();
}

void TimelinePlayer::SetTime(double time)
{
    // Keeps the time within the timeline. Signals that are jumped over are not sent, and neither
    // is one exactly at the new time, since the next step starts after it. The play state does not
    // change.
    m_time = std::clamp(time, 0.0, static_cast<double>(Duration()));
    Show(m_time);
}

void TimelinePlayer::Signal(const TimelineMarker& marker)
{
    if (const auto* registry = Manager().Services().Find<ComponentRegistry>())
    {
        registry->CallOnComponents(Object(), "timeline signal", marker.name, marker.argument);
    }
    // Copied so that a listener can change the list while it is being called.
    const std::vector<SignalListener> listeners = m_listeners;
    for (const SignalListener& listener : listeners)
    {
        listener(marker);
    }
}

// Handles one step, which may cover several rounds of a looping timeline. Each pass of the loop
// sends the markers of one round and then either finishes or wraps the time.
void TimelinePlayer::Advance(double seconds)
{
    if (m_state != TimelineState::Playing || timeline == nullptr)
    {
        return;
    }
    const std::shared_ptr<TimelineAsset> playing = timeline; // a signal may replace it
    const double duration = playing->duration;
    double from = m_time;
    double to = m_time + seconds;
    for (;;)
    {
        const double end = std::min(to, duration);
        for (const TimelineMarker& marker : playing->markers)
        {
            // The starting point is left out and the end is included, so two steps that meet on a
            // marker send it once. This also lets Resume leave a pause marker instead of stopping
            // on it again.
            if (marker.time <= from || marker.time > end)
            {
                continue;
            }
            if (marker.kind == TimelineMarkerKind::Pause)
            {
                // The player stops on the marker; Resume goes on from there.
                m_time = marker.time;
                Show(m_time);
                m_state = TimelineState::Paused;
                return;
            }
            Signal(marker);
            // The signal may have stopped, paused or replaced what is playing; going on would
            // overwrite the time or state that its listener set.
            if (m_state != TimelineState::Playing || timeline != playing)
            {
                return;
            }
        }
        if (to < duration)
        {
            m_time = to;
            Show(m_time);
            return;
        }
        switch (wrap)
        {
        case TimelineWrap::Hold:
            // The state remains Playing and onStopped is not raised. Later steps show the same
            // moment and send no more markers.
            m_time = duration;
            Show(m_time);
            return;
        case TimelineWrap::None:
            // Shown explicitly because Stop sets the time back to 0 without showing anything, and
            // the end would otherwise be skipped.
            Show(duration);
            Stop();
            return;
        case TimelineWrap::Loop:
            // Subtracting a duration of 0 would never bring `to` below the end, and the loop would
            // not finish.
            if (duration <= 0.0)
            {
                m_time = 0.0;
                return;
            }
            // Carries the rest into the next round: with duration 2, a step of 1 from 1.5 reaches
            // 2.5, sends the markers up to 2 and then those from 0 to 0.5.
            to -= duration;
            // Signals at the start are sent again on each round.
            from = -1e-9;
            continue;
        }
        return;
    }
}

} // namespace Engine
