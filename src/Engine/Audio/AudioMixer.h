#pragma once
/// A mixer: a tree of groups that sources play through, each with a volume in
/// decibels and a pitch, exposed parameters bound to those values, and named
/// snapshots that the mixer can move to over time.
///
/// A source's loudness is its own volume times the gain of its group and of
/// every group above it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AudioMixer;

class AudioMixerGroup
{
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
        : m_mixer(mixer), m_name(std::move(name)), m_parent(parent)
    {
    }

    const std::string& Name() const { return m_name; }
    AudioMixer& Mixer() const { return m_mixer; }
    AudioMixerGroup* Parent() const { return m_parent; }
    float volumeDb = 0.0F;
    float pitch = 1.0F;

    /// Linear gain of this group and all above it (a group of another mixer may be the parent).
    float Gain() const;
    /// Pitch of this group and all above it.
    float EffectivePitch() const;

private:
    AudioMixer& m_mixer;
    std::string m_name;
    AudioMixerGroup* m_parent;
};

class AudioMixer
{
public:
    enum class Target
    {
        Volume,
        Pitch,
        Free,
    };

    explicit AudioMixer(std::string name);

    const std::string& Name() const { return m_name; }
    /// The top group, named "Master".
    AudioMixerGroup& Master() { return *m_groups.front(); }
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    /// Places this mixer's master under a group of another mixer.
    void SetOutput(AudioMixerGroup* output) { m_output = output; }
    AudioMixerGroup* Output() const { return m_output; }

    /// Exposes a parameter; Volume and Pitch bind it to a group, Free keeps a plain number.
    void Expose(std::string parameter, Target target, AudioMixerGroup* group = nullptr, float initial = 0.0F);
    std::optional<float> GetFloat(std::string_view parameter) const;
    /// False when the mixer does not expose the parameter.
    bool SetFloat(std::string_view parameter, float value);
    std::vector<std::string> ExposedParameters() const;

    /// Records the values a snapshot sets; parameters it leaves out keep theirs.
    void AddSnapshot(std::string name, std::map<std::string, float, std::less<>> values);
    bool HasSnapshot(std::string_view name) const;
    /// Moves every parameter of the snapshot from its value now to the snapshot's
    /// over `seconds` of real time (at once for 0 or less).
    void TransitionTo(std::string_view snapshot, float seconds);
    /// Advances transitions; the audio system calls it every frame.
    void Step(float realSeconds);

private:
    struct Parameter
    {
        Target target = Target::Free;
        AudioMixerGroup* group = nullptr;
        float value = 0.0F;
    };
    struct Transition
    {
        std::string parameter;
        float from = 0.0F;
        float to = 0.0F;
        float elapsed = 0.0F;
        float duration = 0.0F;
    };
    void Apply(Parameter& parameter, float value);

    std::string m_name;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
    AudioMixerGroup* m_output = nullptr;
    std::map<std::string, Parameter, std::less<>> m_parameters;
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> m_snapshots;
    std::vector<Transition> m_transitions;
};

/// Decibels to a linear factor; -80 dB and below is silence.
float DecibelsToGain(float decibels);

} // namespace Engine
