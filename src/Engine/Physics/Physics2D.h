#pragma once
/// Flat colliders and the queries that find them: which collider holds a
/// point, and which one a ray from the camera meets first (a tap on the
/// world).
///
/// A collider's shape lies in its object's own x/y plane and turns and scales
/// with the object, so colliders on a ground that stands on the world's x/z
/// plane work as well as upright ones. A point query looks along the shape's
/// plane normal: the point's own z is ignored. Colliders enter the scene's
/// `Physics2D` service while active and enabled.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"

namespace Engine
{

class TileMap;

class Collider2D : public Component
{
    QUARRIN_COMPONENT(Collider2D)

public:
    /// Shifts the shape within the object's plane.
    glm::vec2 offset{0.0F};

    /// Whether a point of the object's own plane lies in the shape.
    virtual bool ContainsLocal(glm::vec2 local) const = 0;
    /// Whether a world point, brought into the object's plane, lies in the shape.
    bool OverlapPoint(const glm::vec3& world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D
{
    QUARRIN_COMPONENT(BoxCollider2D)

public:
    glm::vec2 size{1.0F, 1.0F};

    bool ContainsLocal(glm::vec2 local) const override;
};

/// Covers the cells of the tile map on the same object whose tiles collide;
/// it follows the map's tiles as they change.
class TilemapCollider2D : public Collider2D
{
    QUARRIN_COMPONENT(TilemapCollider2D)

public:
    bool ContainsLocal(glm::vec2 local) const override;

protected:
    void OnCreate() override;

private:
    TileMap* m_map = nullptr;
};

struct RaycastHit2D
{
    Collider2D* collider = nullptr;
    glm::vec3 point{0.0F};
    /// Along the ray, in units of its direction's length.
    float distance = 0.0F;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D
{
public:
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFU;

    void Add(Collider2D& collider) { m_colliders.push_back(&collider); }
    void Remove(Collider2D& collider) { std::erase(m_colliders, &collider); }

    /// The collider holding the point, the last enabled of several; null when none.
    Collider2D* OverlapPoint(const glm::vec3& world, uint32_t layerMask = ALL_LAYERS) const;
    /// Every collider holding the point, in the order they were enabled.
    void OverlapPointAll(const glm::vec3& world, std::vector<Collider2D*>& out, uint32_t layerMask = ALL_LAYERS) const;
    /// The nearest collider the ray meets in its shape's plane, within `maxDistance`.
    RaycastHit2D GetRayIntersection(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = ALL_LAYERS) const;
    size_t ColliderCount() const { return m_colliders.size(); }

private:
    std::vector<Collider2D*> m_colliders;
};

} // namespace Engine
