/*
 * Turns mixer records into live mixers. The record definitions and enum names tie the field names
 * in the data to the description structs. CreateMixers walks the descriptions in order, reuses or
 * creates each mixer, and has Build fill a new one with its output, groups, parameters and
 * snapshots. Order matters throughout, because a name resolves only to something made earlier.
 */
#include "Engine/Audio/MixerDescription.h"

#include <map>

#include "CoreLib/Log/Debug.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

// The unnamed argument only selects this overload by its enum type; its value is not read.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(AudioMixer::Target)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Volume", 0}, {"Pitch", 1}, {"Free", 2}};
    return NAMES;
}

QUARRIN_DEFINE_RECORD(MixerGroupDescription, "Engine.MixerGroup", void,
                      {Field<&MixerGroupDescription::name>("name", 0),
                       Field<&MixerGroupDescription::parent>("parent", 0)})

QUARRIN_DEFINE_RECORD(MixerParameterDescription, "Engine.MixerParameter", void,
                      {Field<&MixerParameterDescription::name>("name", 0),
                       Field<&MixerParameterDescription::target>("target", 0),
                       Field<&MixerParameterDescription::group>("group", 0),
                       Field<&MixerParameterDescription::value>("value", 0)})

QUARRIN_DEFINE_RECORD(MixerSnapshotValue, "Engine.MixerSnapshotValue", void,
                      {Field<&MixerSnapshotValue::parameter>("parameter", 0),
                       Field<&MixerSnapshotValue::value>("value", 0)})

QUARRIN_DEFINE_RECORD(MixerSnapshotDescription, "Engine.MixerSnapshot", void,
                      {Field<&MixerSnapshotDescription::name>("name", 0),
                       Field<&MixerSnapshotDescription::values>("values", 0)})

QUARRIN_DEFINE_RECORD(MixerDescription, "Engine.Mixer", void,
                      {Field<&MixerDescription::name>("name", 0), Field<&MixerDescription::output>("output", 0),
                       Field<&MixerDescription::groups>("groups", 0),
                       Field<&MixerDescription::parameters>("parameters", 0),
                       Field<&MixerDescription::snapshots>("snapshots", 0)})

namespace
{

/// A group by name, the master for an empty name; logged when there is none.
AudioMixerGroup* GroupOf(AudioMixer& mixer, const std::string& name)
{
    if (name.empty())
    {
        return &mixer.Master();
    }
    AudioMixerGroup* group = mixer.FindGroup(name);
    if (group == nullptr)
    {
        Core::Debug::LogErrorF("The mixer '{}' has no group '{}'", mixer.Name(), name);
    }
    return group;
}

// A name that resolves to nothing is logged and costs only its own entry; the rest of the
// description is still built.
void Build(AudioSystem& audio, AudioMixer& mixer, const MixerDescription& description)
{
    if (!description.output.empty())
    {
        // Splits at the first slash: "MainMixer/GlobalMixer" means group "GlobalMixer" of
        // "MainMixer". Without a slash the whole text names the mixer, and its master is the
        // output.
        const std::size_t slash = description.output.find('/');
        AudioMixer* above = audio.FindMixer(description.output.substr(0, slash));
        AudioMixerGroup* output = above == nullptr             ? nullptr
                                  : slash == std::string::npos ? &above->Master()
                                                               : above->FindGroup(description.output.substr(slash + 1));
        if (output == nullptr)
        {
            Core::Debug::LogErrorF("The mixer '{}' plays into '{}', which is no mixer group", mixer.Name(),
                                   description.output);
        }
        mixer.SetOutput(output);
    }
    for (const MixerGroupDescription& group : description.groups)
    {
        // The parent must already have been added, so a group listed before its parent is dropped,
        // and groups naming the dropped one as parent go with it.
        AudioMixerGroup* parent = group.parent.empty() ? &mixer.Master() : GroupOf(mixer, group.parent);
        if (parent != nullptr)
        {
            mixer.AddGroup(group.name, parent);
        }
    }
    for (const MixerParameterDescription& parameter : description.parameters)
    {
        // Null has two meanings here: a free parameter, whose group name is ignored, or a failed
        // lookup. The next check therefore tests the target again before exposing the parameter.
        AudioMixerGroup* group =
            parameter.target == AudioMixer::Target::Free ? nullptr : GroupOf(mixer, parameter.group);
        if (parameter.target == AudioMixer::Target::Free || group != nullptr)
        {
            mixer.Expose(parameter.name, parameter.target, group, parameter.value);
        }
    }
    for (const MixerSnapshotDescription& snapshot : description.snapshots)
    {
        std::map<std::string, float, std::less<>> values;
        for (const MixerSnapshotValue& value : snapshot.values)
        {
            // When a snapshot lists a parameter twice, the later value wins.
            values.insert_or_assign(value.parameter, value.value);
        }
        mixer.AddSnapshot(snapshot.name, std::move(values));
    }
}

} // namespace

std::vector<AudioMixer*> CreateMixers(AudioSystem& audio, std::span<const MixerDescription> descriptions)
{
    std::vector<AudioMixer*> mixers;
    mixers.reserve(descriptions.size());
    for (const MixerDescription& description : descriptions)
    {
        // An existing mixer is not rebuilt, so its description's groups, parameters and snapshots
        // are ignored. It still enters the result, which keeps one entry per description in the
        // same order.
        AudioMixer* mixer = audio.FindMixer(description.name);
        if (mixer == nullptr)
        {
            mixer = &audio.CreateMixer(description.name);
            Build(audio, *mixer, description);
        }
        mixers.push_back(mixer);
    }
    return mixers;
}

} // namespace Engine
