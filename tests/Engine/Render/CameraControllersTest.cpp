/*
 * Moves cameras through injected input and scene objects, one application frame at a time, and
 * checks where they end up and how far they zoom. Input is injected before the frame that must see
 * it, so a press and a move need a frame between them. Positions are compared through
 * ScreenToWorld, which ties a finger's pixel to the world point beneath it.
 */
#include <gtest/gtest.h>

#include "Engine/Frame/Application.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/OffscreenSettings.h"

using namespace Engine;

namespace
{
class CameraControllersTest : public ::testing::Test
{
protected:
    CameraControllersTest() : app(Settings())
    {
        cameraObject = &app.Scenes().ActiveScene().CreateObject("Camera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, 10});
        camera = &cameraObject->AddComponent<Camera>();
        // Shows 10 units on 100 pixels, so a drag of 10 pixels is one unit.
        camera->orthographicSize = 5.0F;
    }

    static ApplicationSettings Settings() { return Testing::OffscreenSettings(100, 100); }

    glm::vec3 Position() const { return cameraObject->GetTransform().WorldPosition(); }

    Application app;
    // Both pointers refer to things owned by the application's scene and are valid only as long as
    // `app` keeps them.
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(CameraControllersTest, ADragKeepsTheWorldUnderTheFingerAndAReleaseGlidesToAStop)
{
    auto& controller = cameraObject->AddComponent<TouchCameraController>();
    Input& input = app.GetInput();
    // Taken before any movement; the drag must keep this world point under the finger.
    const glm::vec3 grabbed = camera->ScreenToWorld({30, 50}, {100, 100});
    input.InjectPointerDown({30, 50});
    app.Frame(0.1F);
    input.InjectPointerMove({50, 40});
    app.Frame(0.1F);
    // The grabbed point is now under the finger: the camera moved 2 left and 1 down.
    const glm::vec3 under = camera->ScreenToWorld({50, 40}, {100, 100});
    EXPECT_NEAR(under.x, grabbed.x, 1e-4F);
    EXPECT_NEAR(under.y, grabbed.y, 1e-4F);
    EXPECT_NEAR(Position().x, -2.0F, 1e-4F);
    input.InjectPointerUp({50, 40});
    app.Frame(0.1F);
    const float released = Position().x;
    // The camera goes on in the direction of the drag after the finger has left.
    EXPECT_LT(released, -2.0F);
    for (int i = 0; i < 60; ++i)
    {
        app.Frame(0.1F);
    }
    const float settled = Position().x;
    app.Frame(0.1F);
    // Exactly equal, not merely near: after six seconds the glide must have ended, not just slowed
    // down.
    EXPECT_EQ(Position().x, settled);
    EXPECT_LT(settled, released);

    // Boundaries hold the view inside them: 10 units wide at zoom 5.
    controller.SetBoundaries({-6, -6}, {6, 6});
    // Half the view is 5 units, so the centre may lie between -1 and 1. The camera had settled
    // beyond -2 and is brought to the nearer limit at once, without a frame.
    EXPECT_NEAR(Position().x, -1.0F, 1e-4F);
    controller.ZoomTo(100.0F);
    EXPECT_EQ(camera->orthographicSize, controller.maxZoom);
    // Wider than the boundaries: the view centres on them.
    EXPECT_NEAR(Position().x, 0.0F, 1e-4F);
}

TEST_F(CameraControllersTest, PinchAndWheelZoomAboutTheirPointWithinTheLimits)
{
    auto& controller = cameraObject->AddComponent<TouchCameraController>();
    controller.minZoom = 2.0F;
    controller.maxZoom = 8.0F;
    Input& input = app.GetInput();
    input.InjectPointerDown({60, 50}, 1);
    input.InjectPointerDown({80, 50}, 2);
    // This frame sets the starting distance of the fingers, 20 pixels, against which the next one
    // is measured.
    app.Frame(0.1F);
    const glm::vec3 middle = camera->ScreenToWorld({70, 50}, {100, 100});
    // Fingers twice as far apart: twice as close.
    input.InjectPointerMove({50, 50}, 1);
    input.InjectPointerMove({90, 50}, 2);
    app.Frame(0.1F);
    // From 20 to 40 pixels apart: 5 * 20 / 40 = 2.5, within the limits of 2 and 8.
    EXPECT_NEAR(camera->orthographicSize, 2.5F, 1e-4F);
    const glm::vec3 after = camera->ScreenToWorld({70, 50}, {100, 100});
    // The fingers spread evenly about pixel 70, so the world point between them must not shift.
    EXPECT_NEAR(after.x, middle.x, 1e-4F);
    input.InjectPointerMove({68, 50}, 1);
    input.InjectPointerMove({72, 50}, 2);
    app.Frame(0.1F);
    // From 40 to 4 pixels apart would give 2.5 * 40 / 4 = 25, which is held at the maximum.
    EXPECT_EQ(camera->orthographicSize, 8.0F);
    // Both fingers are lifted first, so that the wheel alone changes the zoom.
    input.InjectPointerUp({68, 50}, 1);
    input.InjectPointerUp({72, 50}, 2);
    app.Frame(0.1F);
    // The wheel as a pinch: up zooms in.
    input.InjectWheel(2.0F);
    app.Frame(0.1F);
    // Two wheel steps shrink the view by 0.9 each: 8 * 0.9 * 0.9 = 6.48.
    EXPECT_NEAR(camera->orthographicSize, 8.0F * 0.81F, 1e-4F);
}

TEST_F(CameraControllersTest, TheRigFramesItsWeightedGroupAndTheShakeJittersACopy)
{
    SceneObject& groupObject = app.Scenes().ActiveScene().CreateObject("Group");
    auto& group = groupObject.AddComponent<TargetGroup>();
    SceneObject& a = app.Scenes().ActiveScene().CreateObject("A");
    SceneObject& b = app.Scenes().ActiveScene().CreateObject("B");
    a.GetTransform().SetLocalPosition({-4, 0, 0});
    b.GetTransform().SetLocalPosition({8, 2, 0});
    group.AddMember(a, 3.0F, 1.0F);
    group.AddMember(b, 1.0F, 1.0F);
    auto& framing = cameraObject->AddComponent<CameraFraming>();
    framing.group = group.HandleAs<TargetGroup>();
    // No damping and no padding, so one frame reaches the framing exactly and the numbers below
    // need no allowance.
    framing.damping = 0.0F;
    framing.padding = 0.0F;
    app.Frame(0.1F);
    // Centre (3 * -4 + 8) / 4 = -1, (0 + 2) / 4 = 0.5; the far member is 9 + 1 away across.
    EXPECT_NEAR(Position().x, -1.0F, 1e-4F);
    EXPECT_NEAR(Position().y, 0.5F, 1e-4F);
    // Framing moves the camera across the view only and keeps its distance.
    EXPECT_NEAR(Position().z, 10.0F, 1e-4F);
    EXPECT_NEAR(camera->orthographicSize, 10.0F, 1e-4F);
    // A destroyed member leaves the group.
    app.Scenes().Destroy(b);
    app.Frame(0.1F);
    app.Frame(0.1F);
    EXPECT_EQ(group.Members().size(), 1U);
    // With b gone, a is the only weight left, so the centre is a's own position.
    EXPECT_NEAR(Position().x, -4.0F, 1e-4F);

    // A fixed seed makes the shake the same on every run, so the check that it moved cannot fail
    // by chance.
    PresentationRandom::Seed(5);
    SceneObject& shakeObject = app.Scenes().ActiveScene().CreateObject("Shake");
    auto& shakeCamera = shakeObject.AddComponent<Camera>();
    shakeCamera.depth = 1.0F;
    auto& shake = shakeObject.AddComponent<CameraShake>();
    shake.follow = camera->HandleAs<Camera>();
    shake.amplitude = 0.5F;
    bool moved = false;
    for (int i = 0; i < 10; ++i)
    {
        app.Frame(0.05F);
        // Measured from the followed camera, which the shake leaves in place; only the second
        // camera is displaced.
        const glm::vec3 offset = shakeObject.GetTransform().WorldPosition() - Position();
        EXPECT_LE(glm::length(offset), 0.5F + 1e-4F);
        EXPECT_NEAR(offset.z, 0.0F, 1e-4F);
        // The limits above would also hold for a camera that never shook, so one visible offset in
        // the ten frames is required.
        moved = moved || glm::length(offset) > 0.01F;
        EXPECT_EQ(shakeCamera.orthographicSize, camera->orthographicSize);
    }
    EXPECT_TRUE(moved);
}
