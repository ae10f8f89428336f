/*
 * Describes the clip records to the XML reader, prepares a clip after reading and plays it onto
 * scene objects. The AfterRead methods sort keys and events, and LoadSprites fills in the sprites.
 * A ClipBinding then resolves each track's path once, and Apply finds the keys around a time and
 * writes the resulting values. The binding points into the clip's track list, so the clip must
 * outlive it and that list must not be resized or replaced meanwhile.
 */
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "Engine/Content/Asset.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

std::span<const Core::Fields::EnumName> QuarrinEnumNames(AnimatedProperty)
{
    // The numbers must equal the enumerator values of AnimatedProperty. Static storage keeps the
    // returned span valid after the call.
    static constexpr Core::Fields::EnumName NAMES[] = {{"Sprite", 0}, {"Position", 1}, {"Rotation", 2},
                                                       {"Scale", 3},  {"Color", 4},    {"Active", 5}};
    return NAMES;
}

// A field left out of these tables is not read from XML; loadedSprite is absent because
// LoadSprites sets it from the sprite address.
QUARRIN_DEFINE_RECORD(AnimationKey, "Engine.AnimationKey", void,
                      {Field<&AnimationKey::time>("time", 0), Field<&AnimationKey::value>("value", 0),
                       Field<&AnimationKey::color>("color", 0), Field<&AnimationKey::sprite>("sprite", 0),
                       Field<&AnimationKey::active>("active", 0)})

QUARRIN_DEFINE_RECORD(AnimationTrack, "Engine.AnimationTrack", void,
                      {Field<&AnimationTrack::path>("path", 0), Field<&AnimationTrack::property>("property", 0),
                       Field<&AnimationTrack::keys>("key", 0, XML_UNWRAPPED)})

QUARRIN_DEFINE_RECORD(AnimationEvent, "Engine.AnimationEvent", void,
                      {Field<&AnimationEvent::time>("time", 0), Field<&AnimationEvent::name>("name", 0),
                       Field<&AnimationEvent::argument>("argument", 0)})

QUARRIN_DEFINE_RECORD(AnimationClip, "Engine.AnimationClip", void,
                      {Field<&AnimationClip::name>("name", 0), Field<&AnimationClip::length>("length", 0),
                       Field<&AnimationClip::loop>("loop", 0), Field<&AnimationClip::tracks>("track", 0, XML_UNWRAPPED),
                       Field<&AnimationClip::events>("event", 0, XML_UNWRAPPED)})

void AnimationTrack::AfterRead()
{
    // Around runs a binary search over the keys, which gives wrong neighbours if they are out of
    // order.
    SortByTime(keys);
}

void AnimationClip::AfterRead()
{
    SortByTime(events);
    // A clip of no length would divide normalised times by zero.
    length = std::max(length, 1e-4F);
}

void AnimationClip::LoadSprites(const std::function<std::shared_ptr<Asset>(std::string_view address)>& fetch)
{
    for (AnimationTrack& track : tracks)
    {
        if (track.property != AnimatedProperty::Sprite)
        {
            continue;
        }
        for (AnimationKey& key : track.keys)
        {
            // Without a fetch function each key ends up with whatever From makes of a null asset.
            // The result replaces the earlier sprite, and an empty address is not logged as an
            // error.
            std::shared_ptr<Asset> asset = fetch ? fetch(key.sprite) : nullptr;
            key.loadedSprite = AssetKind<Sprite>::From(asset);
            if (key.loadedSprite == nullptr && !key.sprite.empty())
            {
                Core::Debug::LogErrorF("The clip {} names the sprite '{}', which cannot be loaded", name, key.sprite);
            }
        }
    }
}

namespace
{

// Walks down one child per segment: "Body/Arm" finds Body under root, then Arm under Body. An
// empty path returns root, empty segments are skipped, and the first missing child ends the walk
// with null.
SceneObject* FindPath(SceneObject& root, std::string_view path)
{
    SceneObject* at = &root;
    while (!path.empty() && at != nullptr)
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty())
        {
            at = at->FindChild(name);
        }
        // The npos case must be separate: npos + 1 wraps to 0, so substr would return the same
        // last segment again and the loop would not advance.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

/// The two keys around `time` and how far between them it lies.
struct Span
{
    const AnimationKey* from = nullptr;
    const AnimationKey* to = nullptr;
    float t = 0.0F;
};

// Needs at least one key, which the ClipBinding constructor ensures by dropping empty tracks. With
// keys at 0 and 0.4, time 0.1 gives t = 0.25. A time equal to a key's makes that key `from`, so
// stepped properties change exactly on the key.
Span Around(const std::vector<AnimationKey>& keys, float time)
{
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float at, const AnimationKey& key) { return at < key.time; });
    if (next == keys.begin())
    {
        return {&keys.front(), &keys.front(), 0.0F};
    }
    if (next == keys.end())
    {
        return {&keys.back(), &keys.back(), 0.0F};
    }
    const AnimationKey& from = *(next - 1);
    const float width = next->time - from.time;
    // For sorted keys the width is positive, since `from` is at or before time and `next` is after
    // it.
    return {&from, &*next, width > 0.0F ? (time - from.time) / width : 1.0F};
}

} // namespace

ClipBinding::ClipBinding(const AnimationClip& clip, SceneObject& root)
{
    for (const AnimationTrack& track : clip.tracks)
    {
        SceneObject* object = FindPath(root, track.path);
        // One missing object costs its own track alone; the others are still bound.
        if (object == nullptr)
        {
            Core::Debug::LogWarningF("The clip {} animates '{}', which {} does not have", clip.name, track.path,
                                     root.Name());
            continue;
        }
        if (!track.keys.empty())
        {
            // Holding a handle instead of a pointer lets Apply notice that the object has gone.
            m_tracks.push_back({&track, object->GetHandle()});
        }
    }
}

void ClipBinding::Apply(float time) const
{
    for (const Bound& bound : m_tracks)
    {
        SceneObject* object = bound.object.Get();
        // Inactive objects are not skipped, so a later Active key can switch one back on.
        if (object == nullptr || object->IsDestroying())
        {
            continue;
        }
        const Span span = Around(bound.track->keys, time);
        const auto lerp = [&](const glm::vec4& a, const glm::vec4& b) { return a + (b - a) * span.t; };
        Transform& transform = object->GetTransform();
        switch (bound.track->property)
        {
        case AnimatedProperty::Sprite:
            if (auto* renderer = object->GetComponent<SpriteRenderer>())
            {
                // Sprites cannot be blended, so the earlier key's sprite holds until the next key
                // is reached. A null sprite is assigned too.
                renderer->sprite = span.from->loadedSprite;
            }
            break;
        case AnimatedProperty::Position:
            transform.SetLocalPosition(glm::vec3(lerp(span.from->value, span.to->value)));
            break;
        case AnimatedProperty::Rotation:
            // Angles are blended as plain numbers, not along the shortest turn: halfway from 350
            // to 10 degrees is 180, not 0.
            transform.SetLocalEulerDegrees(glm::vec3(lerp(span.from->value, span.to->value)));
            break;
        case AnimatedProperty::Scale:
            transform.SetLocalScale(glm::vec3(lerp(span.from->value, span.to->value)));
            break;
        case AnimatedProperty::Color:
            if (auto* renderer = object->GetComponent<SpriteRenderer>())
            {
                const Color& a = span.from->color;
                const Color& b = span.to->color;
                const float t = span.t;
                // Alpha is blended like the other channels, so colour keys can fade a sprite.
                renderer->color =
                    Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
            }
            break;
        case AnimatedProperty::Active:
            object->SetActive(span.from->active);
            break;
        }
    }
}

} // namespace Engine
