/*
 * Computes the loudness and pitch of a group by walking up its tree, and moves exposed parameters
 * between values over time. Groups hold the live numbers; a bound parameter keeps its own copy,
 * and Apply writes both together. SetFloat and TransitionTo both reach the groups through Apply,
 * at once or spread over later calls of Step. At most one transition per parameter is pending,
 * because each new change first drops the old one.
 */
#include "Engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

float DecibelsToGain(float decibels)
{
    // The cut-off makes the bottom of the scale truly silent, where the formula would still give
    // 0.0001. Above it, -20 dB gives 0.1, 0 dB gives 1 and +20 dB gives 10.
    if (decibels <= -80.0F)
    {
        return 0.0F;
    }
    return std::pow(10.0F, decibels / 20.0F);
}

float AudioMixerGroup::Gain() const
{
    // Decibels add where gains multiply: a group at -6 dB under a master at -6 dB gives about
    // 0.501 * 0.501 = 0.251. A group without a parent continues at its mixer's output, which is
    // how the walk crosses into another mixer.
    float gain = DecibelsToGain(volumeDb);
    const AudioMixerGroup* above = m_parent != nullptr ? m_parent : m_mixer.Output();
    // Mixers chain through their outputs; a guard keeps a mistaken ring finite.
    for (int depth = 0; above != nullptr && depth < 64; ++depth)
    {
        gain *= DecibelsToGain(above->volumeDb);
        above = above->m_parent != nullptr ? above->m_parent : above->m_mixer.Output();
    }
    return gain;
}

float AudioMixerGroup::EffectivePitch() const
{
    float result = pitch;
    const AudioMixerGroup* above = m_parent != nullptr ? m_parent : m_mixer.Output();
    for (int depth = 0; above != nullptr && depth < 64; ++depth)
    {
        result *= above->pitch;
        above = above->m_parent != nullptr ? above->m_parent : above->m_mixer.Output();
    }
    return result;
}

AudioMixer::AudioMixer(std::string name) : m_name(std::move(name))
{
    // Master() returns the front of this list, so this group has to be created first and stay
    // there.
    m_groups.push_back(std::make_unique<AudioMixerGroup>(*this, "Master", nullptr));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent)
{
    // Groups are held by pointer, so references handed out earlier stay valid when the list grows.
    m_groups.push_back(
        std::make_unique<AudioMixerGroup>(*this, std::move(name), parent != nullptr ? parent : &Master()));
    return *m_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& group : m_groups)
    {
        if (group->Name() == name)
        {
            return group.get();
        }
    }
    return nullptr;
}

void AudioMixer::Expose(std::string parameter, Target target, AudioMixerGroup* group, float initial)
{
    // `initial` counts only for a Free parameter or one without a group; otherwise the group's
    // present value is taken, so exposing changes no sound. Exposing a name again replaces its
    // entry.
    Parameter entry{target, group, initial};
    if (group != nullptr && target == Target::Volume)
    {
        entry.value = group->volumeDb;
    }
    else if (group != nullptr && target == Target::Pitch)
    {
        entry.value = group->pitch;
    }
    m_parameters[std::move(parameter)] = entry;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const
{
    auto found = m_parameters.find(parameter);
    if (found == m_parameters.end())
    {
        return std::nullopt;
    }
    return found->second.value;
}

void AudioMixer::Apply(Parameter& parameter, float value)
{
    parameter.value = value;
    if (parameter.group == nullptr)
    {
        return;
    }
    if (parameter.target == Target::Volume)
    {
        parameter.group->volumeDb = value;
    }
    else if (parameter.target == Target::Pitch)
    {
        parameter.group->pitch = value;
    }
}

bool AudioMixer::SetFloat(std::string_view parameter, float value)
{
    auto found = m_parameters.find(parameter);
    if (found == m_parameters.end())
    {
        return false;
    }
    // A value set by hand wins over a transition still moving it.
    std::erase_if(m_transitions, [&](const Transition& t) { return t.parameter == parameter; });
    Apply(found->second, value);
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const
{
    std::vector<std::string> names;
    for (const auto& [name, parameter] : m_parameters)
    {
        names.push_back(name);
    }
    return names;
}

void AudioMixer::AddSnapshot(std::string name, std::map<std::string, float, std::less<>> values)
{
    m_snapshots[std::move(name)] = std::move(values);
}

bool AudioMixer::HasSnapshot(std::string_view name) const
{
    return m_snapshots.find(name) != m_snapshots.end();
}

void AudioMixer::TransitionTo(std::string_view snapshot, float seconds)
{
    auto found = m_snapshots.find(snapshot);
    if (found == m_snapshots.end())
    {
        return;
    }
    for (const auto& [name, target] : found->second)
    {
        // Snapshot values whose parameter is not exposed are skipped, and the others still move.
        auto parameter = m_parameters.find(name);
        if (parameter == m_parameters.end())
        {
            continue;
        }
        std::erase_if(m_transitions, [&](const Transition& t) { return t.parameter == name; });
        // Handled here so that every stored duration is above zero, since Step divides by it.
        if (seconds <= 0.0F)
        {
            Apply(parameter->second, target);
            continue;
        }
        // Starts from the value reached so far: a move from 0 to -20 interrupted halfway continues
        // from -10 without a jump.
        m_transitions.push_back({name, parameter->second.value, target, 0.0F, seconds});
    }
}

void AudioMixer::Step(float realSeconds)
{
    for (Transition& transition : m_transitions)
    {
        // Capping at the duration makes the last step land at t = 1, however long the frame was.
        // Volumes move evenly in decibels, not in gain.
        transition.elapsed = std::min(transition.duration, transition.elapsed + realSeconds);
        const float t = transition.elapsed / transition.duration;
        auto parameter = m_parameters.find(transition.parameter);
        if (parameter != m_parameters.end())
        {
            Apply(parameter->second, transition.from + (transition.to - transition.from) * t);
        }
    }
    std::erase_if(m_transitions, [](const Transition& t) { return t.elapsed >= t.duration; });
}

} // namespace Engine
