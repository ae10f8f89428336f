/*
 * Asks the physics service which box collider lies under a point or first along a ray. Boxes are
 * placed through their objects' transforms, and the queries must follow position, turn, scale and
 * offset without any frame being run.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

using namespace Engine;

namespace
{
BoxCollider2D& Box(SceneManager& manager, const std::string& name, glm::vec3 position, glm::vec2 size)
{
    SceneObject& object = manager.ActiveScene().CreateObject(name);
    object.GetTransform().SetLocalPosition(position);
    auto& box = object.AddComponent<BoxCollider2D>();
    box.size = size;
    return box;
}
} // namespace

TEST(Physics2DTest, PointQueriesFollowTurnedScaledAndOffsetBoxes)
{
    SceneManager manager;
    BoxCollider2D& box = Box(manager, "Box", {2, 0, 0}, {2, 1});
    box.Object().GetTransform().SetLocalEulerDegrees({0, 0, 90});
    box.Object().GetTransform().SetLocalScale({2, 1, 1});
    // The offset is scaled and turned with the object: 0.5 * 2 is one unit, now pointing up, which
    // puts the centre at (2, 1). The scaled size of 4 by 1 stands upright around it.
    box.offset = {0.5F, 0};
    const Physics2D& physics = manager.Services().Get<Physics2D>();
    // Turned a quarter, scaled twice along its own x, shifted half a unit along it:
    // the box covers x 1.5..2.5 and y -1..3.
    struct Case
    {
        glm::vec3 point;
        bool inside;
    };
    const Case cases[] = {
        {{2, 1, 0}, true},     {{2, 2.9F, 0}, true},     {{2, -1.1F, 0}, false},
        {{2.6F, 1, 0}, false}, {{1.6F, -0.9F, 5}, true}, // the point's own z does not matter
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(physics.OverlapPoint(c.point) == &box, c.inside) << c.point.x << "," << c.point.y;
    }
    // A disabled collider drops out of queries at once, even at a point that was inside.
    box.SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({2, 1, 0}), nullptr);
}

TEST(Physics2DTest, ATapRayFromATurnedDownCameraHitsTheNearestGroundBoxInItsLayers)
{
    SceneManager manager;
    SceneObject& cameraObject = manager.ActiveScene().CreateObject("Camera");
    cameraObject.GetTransform().SetLocalPosition({0, 10, 0});
    // Pitched down to look along negative y. The same turn lays the boxes below, which span their
    // own x and y, flat on the ground.
    cameraObject.GetTransform().SetLocalEulerDegrees({-90, 0, 0});
    auto& camera = cameraObject.AddComponent<Camera>();
    // Two boxes lying on the x/z ground, one raised above the other.
    BoxCollider2D& low = Box(manager, "Low", {2, 0, -2}, {2, 2});
    low.Object().GetTransform().SetLocalEulerDegrees({-90, 0, 0});
    BoxCollider2D& high = Box(manager, "High", {2, 1, -2}, {1, 1});
    high.Object().GetTransform().SetLocalEulerDegrees({-90, 0, 0});
    const Physics2D& physics = manager.Services().Get<Physics2D>();

    const glm::ivec2 screen{100, 100};
    auto tap = [&](glm::vec2 pixel, uint32_t layers)
    {
        const glm::vec3 near = camera.ScreenToWorld(pixel, screen, 0.0F);
        const glm::vec3 far = camera.ScreenToWorld(pixel, screen, 1.0F);
        // The direction is passed at its full length, not normalised; the distance still comes
        // back in world units, 10 - 1 = 9 for the raised box.
        return physics.GetRayIntersection(near, far - near, 100.0F, layers);
    };
    // (2, -2) is pixel (70, 30) for this camera.
    RaycastHit2D hit = tap({70, 30}, Physics2D::ALL_LAYERS);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &high);
    EXPECT_NEAR(hit.distance, 9.0F, 1e-4F);
    EXPECT_NEAR(hit.point.z, -2.0F, 1e-4F);
    // Beside the small box only the large one is there.
    EXPECT_EQ(tap({78, 30}, Physics2D::ALL_LAYERS).collider, &low);
    // The mask below has every bit but 3, so the ray passes through the raised box and reaches the
    // low one at the same pixel.
    high.Object().SetLayer(3);
    EXPECT_EQ(tap({70, 30}, ~(1U << 3)).collider, &low);
    // This pixel is (-4, 4) on the ground, outside both boxes.
    EXPECT_FALSE(tap({10, 90}, Physics2D::ALL_LAYERS));
}
