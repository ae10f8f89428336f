#pragma once
/// The tweens of the toolkit: position, scale, alpha, and a whole transform.
///
/// Each reads its object on demand, so `Begin` can start one from where the
/// object is now: it takes (or adds) the tween, sets the values and the
/// duration, and plays it forward from the beginning.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UITweener.h"

namespace Engine
{

class TweenPosition : public UITweener
{
    QUARRIN_COMPONENT(TweenPosition)

public:
    glm::vec3 from{0.0F};
    glm::vec3 to{0.0F};
    /// Moves the world position rather than the local one.
    bool worldSpace = false;

    glm::vec3 Value() const;
    void SetValue(const glm::vec3& value);
    static TweenPosition& Begin(SceneObject& object, float duration, const glm::vec3& position,
                                bool worldSpace = false);

protected:
    void OnSample(float eased, bool isFinished) override;
};

class TweenScale : public UITweener
{
    QUARRIN_COMPONENT(TweenScale)

public:
    glm::vec3 from{1.0F};
    glm::vec3 to{1.0F};

    static TweenScale& Begin(SceneObject& object, float duration, const glm::vec3& scale);

protected:
    void OnSample(float eased, bool isFinished) override;
};

/// Fades the object's widget, or its panel when it has no widget.
class TweenAlpha : public UITweener
{
    QUARRIN_COMPONENT(TweenAlpha)

public:
    float from = 1.0F;
    float to = 1.0F;

    float Value() const;
    void SetValue(float alpha);
    static TweenAlpha& Begin(SceneObject& object, float duration, float alpha);

protected:
    void OnSample(float eased, bool isFinished) override;
};

/// Moves, turns and scales the object from one object's placement to another's.
class TweenTransform : public UITweener
{
    QUARRIN_COMPONENT(TweenTransform)

public:
    Handle<SceneObject> from;
    Handle<SceneObject> to;

    static TweenTransform& Begin(SceneObject& object, float duration, SceneObject& target);

protected:
    void OnSample(float eased, bool isFinished) override;

private:
    // Where the tween started when it has no `from`.
    glm::vec3 m_startPosition{0.0F};
    glm::quat m_startRotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::vec3 m_startScale{1.0F};
    bool m_haveStart = false;
};

} // namespace Engine
