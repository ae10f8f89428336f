/*
 * Runs the camera and panel components in a real application drawing offscreen at 200 by 100
 * pixels. Input is injected first and the next stepped frame lets the components act on it, so
 * each check comes after a frame. The camera starts with an orthographic size of 5 and a position
 * ten units along z.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Stages/CameraModifiers.h"
#include "Support/OffscreenSettings.h"

using namespace EngineLib;

class CameraModifiersTest : public ::testing::Test
{
protected:
    CameraModifiersTest() : app(Settings())
    {
        object.GetTransform().SetLocalPosition({0, 0, 10});
        camera.orthographicSize = 5.0F;
    }

    static Engine::ApplicationSettings Settings() { return Testing::OffscreenSettings(200, 100); }

    void Frame(float seconds = 0.05F) { app.Frame(seconds); }
    Engine::Input& input() { return app.GetInput(); }

    // Comes first because the object and the camera below are references into its scene.
    Engine::Application app;
    Engine::SceneObject& object = app.Scenes().ActiveScene().CreateObject("Camera");
    Engine::Camera& camera = object.AddComponent<Engine::Camera>();
};

TEST_F(CameraModifiersTest, ADragPansOnlyAfterATenthOfASecondAndCoversTheWholeWay)
{
    object.AddComponent<CameraModifierPanner>().m_dragSpeed = 1.0F;
    // A quick drag, released within 100 ms, never moves the camera.
    input().InjectPointerDown({100, 50});
    Frame();
    input().InjectPointerMove({120, 50});
    // The press has lasted 0.05 + 0.02 = 0.07 seconds at the release, short of the tenth of a
    // second that starts a pan.
    Frame(0.02F);
    input().InjectPointerUp({120, 50});
    Frame();
    EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0, 0, 10));

    input().InjectPointerDown({100, 50});
    Frame();
    // A drag of 20 pixels to the left moves the camera to the right, and the 0.2 second frame
    // takes the press past the delay. The whole 20 pixels count, not just the part after it.
    input().InjectPointerMove({80, 50});
    Frame(0.2F);
    // 20 pixels of 200 is a tenth of the viewport, times the size of 5.
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 0.5F, 1e-5F);
    input().InjectPointerUp({80, 50});
    Frame();

    // A turned camera still moves along the world's x axis.
    object.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0F), glm::vec3(0, 0, 1)));
    input().InjectPointerDown({100, 50});
    Frame();
    input().InjectPointerMove({80, 50});
    Frame(0.2F);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 1.0F, 1e-5F);
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, 0.0F, 1e-5F);
}

TEST_F(CameraModifiersTest, PinchAndWheelZoomWithinLimitsAndEdgesStopIt)
{
    auto& zoom = object.AddComponent<CameraModifierZoom>();
    input().SetDotsPerInch(300.0F);
    const float diagonal = glm::length(glm::vec2(200, 100));
    input().InjectPointerMove({100, 50});
    input().InjectPointerDown({100, 50}, 1);
    // The touches start a tenth of the 223.6 pixel diagonal apart and end two tenths apart, so the
    // gap grows by a tenth of the diagonal.
    input().InjectPointerDown({100 + diagonal * 0.1F, 50}, 2);
    Frame();
    input().InjectPointerMove({100 + diagonal * 0.2F, 50}, 2);
    // Set between the frames, so the pinch starts from 9: 9 - 15 = -6 lies below the minimum.
    camera.orthographicSize = 9.0F;
    Frame();
    // d = -30: the size shrinks by 15 and is clamped to the minimum.
    EXPECT_FLOAT_EQ(camera.orthographicSize, zoom.m_minimumSize);

    input().InjectPointerUp({100, 50}, 1);
    input().InjectPointerUp({100, 50}, 2);
    Frame();
    input().InjectWheel(-4.0F);
    Frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3.0F);
    // A tenth of a wheel step is too small to change the size.
    input().InjectWheel(0.1F);
    Frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3.0F);
    // With the pointer on the left edge, the same -4 that changed the size before has no effect.
    input().InjectPointerMove({0, 50});
    input().InjectWheel(-4.0F);
    Frame();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3.0F);
}

TEST_F(CameraModifiersTest, LookAtFacesTheTargetAndTurnOffOnStartHides)
{
    Engine::SceneObject& target = app.Scenes().ActiveScene().CreateObject("Target");
    target.GetTransform().SetLocalPosition({5, 0, 0});
    Engine::SceneObject& looker = app.Scenes().ActiveScene().CreateObject("Looker");
    looker.AddComponent<LookAt>().m_target = target.GetHandle();
    Engine::SceneObject& hidden = app.Scenes().ActiveScene().CreateObject("Hidden");
    hidden.AddComponent<TurnOffOnStart>();
    Frame();
    // Column 2 of the world matrix is the object's z axis, which must point along +x from the
    // origin to the target.
    const glm::vec3 forward = glm::vec3(looker.GetTransform().WorldMatrix()[2]);
    EXPECT_NEAR(forward.x, 1.0F, 1e-5F);
    EXPECT_FALSE(hidden.ActiveSelf());
    // A destroyed target leaves the looker as it was.
    app.Scenes().Destroy(target);
    Frame();
    Frame();
    EXPECT_NEAR(glm::vec3(looker.GetTransform().WorldMatrix()[2]).x, 1.0F, 1e-5F);
}

TEST_F(CameraModifiersTest, RenderersTakeAPlaceJustInFrontOfOrBehindTheirPanel)
{
    Engine::SceneObject& panelObject = app.Scenes().ActiveScene().CreateObject("Panel");
    auto& panel = panelObject.AddComponent<Engine::UIPanel>();
    panel.sortingLayer = 3;
    panel.SetDepth(2);
    Engine::SceneObject& holder = panelObject.CreateChild("Effect");
    holder.AddComponent<Engine::UISprite>();
    auto& modifier = holder.AddComponent<RenderQueueModifier>();
    Engine::SceneObject& sparks = holder.CreateChild("Sparks");
    auto& sprite = sparks.AddComponent<Engine::SpriteRenderer>();
    Engine::SceneObject& hiddenChild = holder.CreateChild("Hidden");
    // The modifier places renderers on inactive children too, so this one gets the same order as
    // its visible sibling.
    hiddenChild.SetActive(false);
    auto& hiddenSprite = hiddenChild.AddComponent<Engine::SpriteRenderer>();
    Frame();
    const int queue = panel.RenderQueue();
    EXPECT_EQ(modifier._lastQueue, queue + 1);
    EXPECT_EQ(sprite.orderInLayer, queue + 1);
    EXPECT_EQ(sprite.sortingLayer, 3);
    EXPECT_EQ(hiddenSprite.orderInLayer, queue + 1);
    // BACK puts the renderers one below the panel's queue instead of one above, and the panel's
    // new depth must be followed in the same frame.
    modifier._type = RenderQueueModifier::RenderType::BACK;
    panel.SetDepth(5);
    Frame();
    EXPECT_EQ(sprite.orderInLayer, panel.RenderQueue() - 1);
    // A widget taken out of every panel leaves the renderers at their last place.
    const int last = sprite.orderInLayer;
    holder.SetParent(nullptr);
    panel.SetDepth(7);
    Frame();
    EXPECT_EQ(sprite.orderInLayer, last);
}
