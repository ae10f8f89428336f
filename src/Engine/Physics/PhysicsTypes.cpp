/*
 * Lists the collider component types, the base Collider2D included, as a span over an array with
 * static lifetime.
 */
#include "Engine/Physics/PhysicsTypes.h"

#include "Engine/Physics/Physics2D.h"

namespace Engine
{

std::span<const ComponentTypeGetter> PhysicsComponentTypes()
{
    static constexpr ComponentTypeGetter TYPES[] = {
        &Collider2D::StaticComponentType,
        &BoxCollider2D::StaticComponentType,
        &TilemapCollider2D::StaticComponentType,
    };
    return TYPES;
}

} // namespace Engine
