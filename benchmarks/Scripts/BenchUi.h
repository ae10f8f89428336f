#pragma once
// The offscreen user interface the screen benchmarks draw on: a root of the game's portrait proportions with
// its panel and a UI camera on the widgets' layer.

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"

namespace Bench
{

inline Engine::ApplicationSettings OffscreenUiSettings()
{
    Engine::ApplicationSettings settings;
    settings.window = false;
    settings.width = 270;
    settings.height = 480;
    return settings;
}

struct UiRoot
{
    Engine::SceneObject* root = nullptr;
    Engine::UICamera* camera = nullptr;
};

inline UiRoot MakeUiRoot(Engine::Application& app)
{
    Engine::SceneObject& root = app.Scenes().ActiveScene().CreateObject("UI Root");
    root.SetLayer(5);
    root.AddComponent<Engine::UIRoot>();
    root.AddComponent<Engine::UIPanel>();
    Engine::SceneObject& cameraObject = root.CreateChild("Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 100.0F});
    auto& camera = cameraObject.AddComponent<Engine::UICamera>();
    camera.GetCamera().cullingMask = 1U << 5;
    camera.GetCamera().eventMask = 1U << 5;
    return {&root, &camera};
}

} // namespace Bench
