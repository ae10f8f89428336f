/*
 * Sets up a scene with a root, a panel and a camera, then lets a test add widgets and act on them.
 * ScreenOf turns a point on a widget into a picture position, and Press, MoveTo and Release each
 * inject one event there and run one frame. Tap and Drag are built from these three, so a test can
 * check results as soon as they return. The constructor ends with a frame of its own; widgets
 * added later need another before they take part.
 */
#pragma once
/// A user interface on the offscreen renderer, driven frame by frame, with
/// pointers injected where a widget shows on the picture.

#include <glm/glm.hpp>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UIWidget.h"
#include "Support/OffscreenSettings.h"

namespace Testing
{

// Used as a layer number on the root and as a bit in the camera's masks, where 1U << 5 is 32.
// Templates used with this stage must name the same number.
constexpr int UI_LAYER = 5;

class UiStage
{
public:
    // Picture size and design size are separate, so a test can make UIRoot fit a design into a
    // picture of another size. By default they are equal.
    explicit UiStage(int width = 270, int height = 480, int designWidth = 270, int designHeight = 480)
        : app(OffscreenSettings(width, height))
    {
        Engine::Scene& scene = app.Scenes().ActiveScene();
        root = &scene.CreateObject("UI Root");
        root->SetLayer(UI_LAYER);
        uiRoot = &root->AddComponent<Engine::UIRoot>();
        uiRoot->manualWidth = designWidth;
        uiRoot->manualHeight = designHeight;
        panel = &root->AddComponent<Engine::UIPanel>();
        Engine::SceneObject& cameraObject = root->CreateChild("Camera");
        // Widgets made by Add lie at z = 0, so the camera stands 100 units away from their plane.
        cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 100.0F});
        camera = &cameraObject.AddComponent<Engine::UICamera>();
        Engine::Camera& view = camera->GetCamera();
        // Drawing and picking have separate masks. With eventMask left out, widgets could show and
        // yet get no pointers from this setup.
        view.cullingMask = 1U << UI_LAYER;
        view.eventMask = 1U << UI_LAYER;
        view.clearColor = true;
        view.backgroundColor = {0.0F, 0.0F, 0.0F, 1.0F};
        Frame();
    }

    void Frame(float seconds = 1.0F / 60.0F) { app.Frame(seconds); }
    void Frames(int count, float seconds = 1.0F / 60.0F)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(seconds);
        }
    }

    /// Where a point of an object's own space shows on the picture.
    glm::vec2 ScreenOf(const Engine::SceneObject& object, glm::vec2 local = glm::vec2(0.0F)) const
    {
        // The w of 1 makes the world matrix apply its translation as well as rotation and scale.
        return camera->WorldToScreen(glm::vec3(object.GetTransform().WorldMatrix() * glm::vec4(local, 0.0F, 1.0F)));
    }

    void Press(glm::vec2 at, int id = 0)
    {
        app.GetInput().InjectPointerDown(at, id);
        Frame();
    }
    void MoveTo(glm::vec2 at, int id = 0)
    {
        app.GetInput().InjectPointerMove(at, id);
        Frame();
    }
    void Release(glm::vec2 at, int id = 0)
    {
        app.GetInput().InjectPointerUp(at, id);
        Frame();
    }
    void Tap(glm::vec2 at, int id = 0)
    {
        // Press and release take a frame each, so the widgets see the pointer down before it goes
        // up.
        Press(at, id);
        Release(at, id);
    }
    // Taps the object's local origin, which must lie on the widget for the tap to reach it.
    void Tap(const Engine::SceneObject& object) { Tap(ScreenOf(object)); }
    /// A press, a drag in `steps` moves and a release.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6, int id = 0)
    {
        Press(from, id);
        for (int i = 1; i <= steps; ++i)
        {
            // Counting from 1 to steps makes the last move land exactly on `to`: from 0 to 60 in 6
            // steps gives 10, 20, up to 60. With steps of 0 the loop is skipped, nothing is
            // divided, and the drag is a press and a release at `to`.
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), id);
        }
        Release(to, id);
    }

    /// A new child of `parent` (the root by default) with a widget of type T.
    template <typename T>
    T& Add(const char* name, glm::vec2 position, glm::vec2 size, Engine::SceneObject* parent = nullptr)
    {
        // The position is relative to the parent, so a child at {0, 0} sits on its parent's
        // origin.
        Engine::SceneObject& object = (parent != nullptr ? *parent : *root).CreateChild(name);
        object.GetTransform().SetLocalPosition({position, 0.0F});
        T& widget = object.AddComponent<T>();
        // T must offer SetDimensions, so this works for widgets and not for components such as
        // UIToggle, which tests add to a widget's object.
        widget.SetDimensions(size.x, size.y);
        return widget;
    }

    Engine::Application app;
    // These point into the scene held by app and are filled in by the constructor. They are good
    // for as long as the stage lives and the objects are not destroyed.
    Engine::SceneObject* root = nullptr;
    Engine::UIRoot* uiRoot = nullptr;
    Engine::UIPanel* panel = nullptr;
    Engine::UICamera* camera = nullptr;
};

} // namespace Testing
