#pragma once
/// The local placement of a scene object: position, rotation and scale in 3D,
/// relative to its parent.
///
/// The world matrix is cached and rebuilt on demand; any change marks the
/// object and everything below it as stale, so reading a still transform costs
/// one flag test.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{

class SceneObject;

class Transform
{
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    /// The object this transform places.
    SceneObject& Owner() const { return m_owner; }

    const glm::vec3& LocalPosition() const { return m_position; }
    const glm::quat& LocalRotation() const { return m_rotation; }
    const glm::vec3& LocalScale() const { return m_scale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalEulerDegrees(const glm::vec3& degrees);
    void SetLocalScale(const glm::vec3& scale);

    /// The object's placement in the world, parents included.
    const glm::mat4& WorldMatrix() const;
    glm::vec3 WorldPosition() const { return glm::vec3(WorldMatrix()[3]); }
    void SetWorldPosition(const glm::vec3& position);

    /// Incremented on every change of this transform or one above it.
    uint64_t Version() const { return m_version; }

    void MarkStale();

private:
    SceneObject& m_owner;
    glm::vec3 m_position{0.0F};
    glm::quat m_rotation{1.0F, 0.0F, 0.0F, 0.0F};
    glm::vec3 m_scale{1.0F};
    mutable glm::mat4 m_world{1.0F};
    mutable bool m_stale = true;
    uint64_t m_version = 0;
};

} // namespace Engine
