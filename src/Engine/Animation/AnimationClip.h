#pragma once
/// Animation clips: keys over time for the sprite, transform, colour and
/// activity of an object and the objects below it, and named events.
///
/// A track names its object by a path below the animated object ("" for the
/// object itself, "Body/Arm" further down) and one property. Positions,
/// rotations (Euler degrees), scales and colours are interpolated linearly
/// between keys; sprites and activity change at each key. Before the first
/// key a track holds the first key's value, after the last the last's.
///
///     <AnimationClip name="attack" length="0.6" loop="false">
///       <track path="" property="Sprite"><key time="0" sprite="slime/attack_0"/>
///                                        <key time="0.2" sprite="slime/attack_1"/></track>
///       <track path="Body" property="Position"><key time="0" value="0 0 0"/><key time="0.3" value="0.5 0 0"/></track>
///       <track path="" property="Color"><key time="0" color="#FFFFFF"/><key time="0.3" color="#FF8080"/></track>
///       <event time="0.3" name="OnHit" argument="1"/>
///     </AnimationClip>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Record.h"
#include "Engine/Render/Color.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{

struct Sprite;
class SceneObject;
class Asset;

enum class AnimatedProperty : std::uint8_t
{
    Sprite,
    Position,
    Rotation,
    Scale,
    Color,
    Active,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(AnimatedProperty);

struct AnimationKey final : Core::Record
{
    QUARRIN_RECORD(AnimationKey)

    float time = 0.0F;
    /// Position, rotation and scale: x, y, z.
    glm::vec4 value{0.0F};
    Color color;
    /// Sprite tracks: the sprite's content address, and the sprite once loaded.
    std::string sprite;
    std::shared_ptr<Sprite> loadedSprite;
    /// Activity tracks.
    bool active = true;
};

struct AnimationTrack final : Core::Record
{
    QUARRIN_RECORD(AnimationTrack)

    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    /// In time order.
    std::vector<AnimationKey> keys;

    void AfterRead() override;
};

struct AnimationEvent final : Core::Record
{
    QUARRIN_RECORD(AnimationEvent)

    float time = 0.0F;
    /// The operation called on the components of the animated object, and the listeners' event name.
    std::string name;
    std::string argument;
};

struct AnimationClip final : Core::Record
{
    QUARRIN_RECORD(AnimationClip)

    std::string name;
    /// Seconds.
    float length = 1.0F;
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    /// In time order.
    std::vector<AnimationEvent> events;

    void AfterRead() override;

    /// Loads the sprites the keys name through `fetch`; a missing one is logged and its keys show nothing.
    void LoadSprites(const std::function<std::shared_ptr<Asset>(std::string_view address)>& fetch);
};

/// Puts keys, events or markers in time order, keeping the written order of equal times. Lists are short, and
/// the library's stable sort is deprecated with this compiler's standard library.
template <typename T>
void SortByTime(std::vector<T>& items)
{
    for (std::size_t i = 1; i < items.size(); ++i)
    {
        for (std::size_t j = i; j > 0 && items[j].time < items[j - 1].time; --j)
        {
            std::swap(items[j], items[j - 1]);
        }
    }
}

/// A clip's tracks bound to the objects they move, below one root object.
class ClipBinding
{
public:
    ClipBinding() = default;
    ClipBinding(const AnimationClip& clip, SceneObject& root);

    /// Sets every bound property to its value at `time` seconds into the clip. Objects destroyed since binding
    /// are skipped.
    void Apply(float time) const;

private:
    struct Bound
    {
        const AnimationTrack* track = nullptr;
        Handle<SceneObject> object;
    };
    std::vector<Bound> m_tracks;
};

} // namespace Engine
