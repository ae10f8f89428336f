#pragma once
/// Mixers as data: their groups, exposed parameters and snapshots, as records
/// that a component holds and a template writes.
///
///     <mixers>
///       <Mixer name="GlobalMixer" output="MainMixer/GlobalMixer">
///         <groups><Group name="MusicMute"/><Group name="Music" parent="MusicMute"/></groups>
///         <parameters><Parameter name="Ambient_Volume" target="Volume" group="Music"/></parameters>
///         <snapshots>
///           <Snapshot name="Default"><values><Value parameter="BGM_Mute" value="0"/></values></Snapshot>
///         </snapshots>
///       </Mixer>
///     </mixers>

#include <span>
#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Audio/AudioMixer.h"

namespace Core::Fields
{
struct EnumName;
}

namespace Engine
{

class AudioSystem;

std::span<const Core::Fields::EnumName> QuarrinEnumNames(AudioMixer::Target);

struct MixerGroupDescription final : Core::Record
{
    QUARRIN_RECORD(MixerGroupDescription)

    std::string name;
    /// Another group of the mixer, written before this one; the master when empty.
    std::string parent;
};

struct MixerParameterDescription final : Core::Record
{
    QUARRIN_RECORD(MixerParameterDescription)

    std::string name;
    AudioMixer::Target target = AudioMixer::Target::Volume;
    /// The group a volume or pitch drives; the master when empty.
    std::string group;
    /// The starting value of a free parameter.
    float value = 0.0F;
};

struct MixerSnapshotValue final : Core::Record
{
    QUARRIN_RECORD(MixerSnapshotValue)

    std::string parameter;
    float value = 0.0F;
};

struct MixerSnapshotDescription final : Core::Record
{
    QUARRIN_RECORD(MixerSnapshotDescription)

    std::string name;
    std::vector<MixerSnapshotValue> values;
};

struct MixerDescription final : Core::Record
{
    QUARRIN_RECORD(MixerDescription)

    std::string name;
    /// "Mixer/Group" of a mixer made before this one, that this mixer's master plays into; none when empty.
    std::string output;
    std::vector<MixerGroupDescription> groups;
    std::vector<MixerParameterDescription> parameters;
    std::vector<MixerSnapshotDescription> snapshots;
};

/// Makes the described mixers on `audio`, in order, and returns them. A mixer that already exists under the name
/// is taken as it is (mixers live for the program); a group, parent or output that names nothing is logged and
/// left out.
std::vector<AudioMixer*> CreateMixers(AudioSystem& audio, std::span<const MixerDescription> descriptions);

} // namespace Engine
