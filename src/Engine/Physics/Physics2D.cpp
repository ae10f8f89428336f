/*
 * Answers which flat collider lies under a world point or along a ray. A collider joins the
 * scene's Physics2D list when enabled and leaves it when disabled, so the list keeps the order of
 * enabling, and the single-result queries walk it backwards. Queries filter by layer first, then
 * call Collider2D::OverlapPoint, which brings the point into the object's space, takes off the
 * offset and leaves the shape test to ContainsLocal.
 */
#include "Engine/Physics/Physics2D.h"

#include <cmath>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Tiles/TileMap.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(Collider2D, "Engine.Collider2D", Component,
                         QUARRIN_FIELDS(Field<&Collider2D::offset>("offset", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(BoxCollider2D, "Engine.BoxCollider2D", Collider2D,
                         QUARRIN_FIELDS(Field<&BoxCollider2D::size>("size", 0)), QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(TilemapCollider2D, "Engine.TilemapCollider2D", Collider2D, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

namespace
{
// Layer 3 is tested as bit value 8. The layer must lie in 0 to 31, because a wider shift of a
// 32-bit value is undefined.
bool InMask(const Collider2D& collider, uint32_t layerMask)
{
    return (layerMask & (1U << static_cast<unsigned>(collider.Object().Layer()))) != 0;
}
} // namespace

void Collider2D::OnEnable()
{
    Manager().Services().Get<Physics2D>().Add(*this);
}

void Collider2D::OnDisable()
{
    Manager().Services().Get<Physics2D>().Remove(*this);
}

bool Collider2D::OverlapPoint(const glm::vec3& world) const
{
    const glm::mat4& matrix = Object().GetTransform().WorldMatrix();
    // A shape flattened to a line by its scale holds nothing.
    if (glm::determinant(matrix) == 0.0F)
    {
        return false;
    }
    const glm::vec4 local = glm::inverse(matrix) * glm::vec4(world, 1.0F);
    // Shapes are tested as if centred on the origin: with offset (2, 0), a local point (2.5, 0)
    // arrives as (0.5, 0).
    return ContainsLocal(glm::vec2(local) - offset);
}

bool BoxCollider2D::ContainsLocal(glm::vec2 local) const
{
    // Points on the edge count as inside.
    return std::abs(local.x) <= size.x * 0.5F && std::abs(local.y) <= size.y * 0.5F;
}

void TilemapCollider2D::OnCreate()
{
    m_map = Object().GetComponent<TileMap>();
}

bool TilemapCollider2D::ContainsLocal(glm::vec2 local) const
{
    if (m_map == nullptr)
    {
        return false;
    }
    const std::shared_ptr<Tile> tile = m_map->GetTile(m_map->LocalToCell(local));
    return tile != nullptr && tile->collider != Tile::Collider::None;
}

Collider2D* Physics2D::OverlapPoint(const glm::vec3& world, uint32_t layerMask) const
{
    for (auto it = m_colliders.rbegin(); it != m_colliders.rend(); ++it)
    {
        if (InMask(**it, layerMask) && (*it)->OverlapPoint(world))
        {
            return *it;
        }
    }
    return nullptr;
}

void Physics2D::OverlapPointAll(const glm::vec3& world, std::vector<Collider2D*>& out, uint32_t layerMask) const
{
    for (Collider2D* collider : m_colliders)
    {
        if (InMask(*collider, layerMask) && collider->OverlapPoint(world))
        {
            // Results are appended; whatever the caller left in the vector stays.
            out.push_back(collider);
        }
    }
}

RaycastHit2D Physics2D::GetRayIntersection(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           uint32_t layerMask) const
{
    RaycastHit2D best;
    best.distance = maxDistance;
    for (auto it = m_colliders.rbegin(); it != m_colliders.rend(); ++it)
    {
        Collider2D& collider = **it;
        if (!InMask(collider, layerMask))
        {
            continue;
        }
        // Meet the plane of the shape, then ask the shape about the meeting point.
        const glm::mat4& matrix = collider.Object().GetTransform().WorldMatrix();
        const glm::vec3 normal = glm::cross(glm::vec3(matrix[0]), glm::vec3(matrix[1]));
        const float facing = glm::dot(normal, direction);
        // Zero means the ray runs parallel to the plane, or the shape has no area; dividing by it
        // would give no usable distance.
        if (facing == 0.0F)
        {
            continue;
        }
        // For a plane at z = 0 with normal (0, 0, 1), origin z = 10 and direction (0, 0, -2), this
        // is -10 / -2 = 5.
        const float t = glm::dot(normal, glm::vec3(matrix[3]) - origin) / facing;
        // Strictly nearer wins, so among colliders at one distance the last enabled is hit.
        if (t < 0.0F || t > maxDistance || (best.collider != nullptr && t >= best.distance))
        {
            continue;
        }
        const glm::vec3 point = origin + direction * t;
        if (collider.OverlapPoint(point))
        {
            best = {&collider, point, t};
        }
    }
    if (best.collider == nullptr)
    {
        // A miss reports 0, not the maxDistance the search started from.
        best.distance = 0.0F;
    }
    return best;
}

} // namespace Engine
