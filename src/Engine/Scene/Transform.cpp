/*
 * Stores local placement and derives the world matrix on demand. Setters mark this transform and
 * those below it stale; WorldMatrix rebuilds through the parents. Reading a child refreshes its
 * parents first, so nothing below a stale transform is fresh, which lets MarkStale stop early.
 */
#include "Engine/Scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Scene/SceneObject.h"

namespace Engine
{

void Transform::SetLocalPosition(const glm::vec3& position)
{
    m_position = position;
    MarkStale();
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    m_rotation = rotation;
    MarkStale();
}

void Transform::SetLocalEulerDegrees(const glm::vec3& degrees)
{
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

void Transform::SetLocalScale(const glm::vec3& scale)
{
    m_scale = scale;
    MarkStale();
}

void Transform::MarkStale()
{
    ++m_version;
    if (m_stale)
    {
        // Everything below is stale already: it was marked with this object and
        // has not been read since.
        return;
    }
    m_stale = true;
    for (size_t i = 0; i < m_owner.ChildCount(); ++i)
    {
        m_owner.Child(i).GetTransform().MarkStale();
    }
}

const glm::mat4& Transform::WorldMatrix() const
{
    if (m_stale)
    {
        // Points are scaled, then rotated, then moved: unrotated, with scale 2 and position x = 5,
        // local x = 1 lands at 7.
        glm::mat4 local = glm::translate(glm::mat4(1.0F), m_position) * glm::mat4_cast(m_rotation);
        local = glm::scale(local, m_scale);
        const SceneObject* parent = m_owner.Parent();
        m_world = parent != nullptr ? parent->GetTransform().WorldMatrix() * local : local;
        m_stale = false;
    }
    return m_world;
}

void Transform::SetWorldPosition(const glm::vec3& position)
{
    const SceneObject* parent = m_owner.Parent();
    if (parent == nullptr)
    {
        SetLocalPosition(position);
        return;
    }
    // The inverse takes the point into the parent's space, and w = 1 makes translation count:
    // under a plain parent at x = 10, world x = 12 becomes local 2.
    SetLocalPosition(glm::vec3(glm::inverse(parent->GetTransform().WorldMatrix()) * glm::vec4(position, 1.0F)));
}

} // namespace Engine
