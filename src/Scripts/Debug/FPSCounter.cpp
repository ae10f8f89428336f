/*
 * Shows a smoothed frame time and rate on an overlay that it builds for itself.
 * BehaviourConstructor finds the target rate and the scaling service and creates the root, camera
 * and label. After that, OnUpdate blends each frame's time into the average and OnLateUpdate turns
 * the average into text, colour and position. The label is laid out again on each late update, so
 * it follows changes of screen size.
 */
#include "Scripts/Debug/FPSCounter.h"

#include <algorithm>

#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Frame/Application.h"
#include "Engine/Frame/FrameClock.h"
#include "Engine/Render/Camera.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"
#include "Scripts/Boot/GameLoader.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(FPSCounter, "Scripts.FPSCounter", Engine::Component,
                         QUARRIN_FIELDS(Field<&FPSCounter::targetFrameRate>("targetFrameRate", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
constexpr Engine::Color NEAR_TARGET{0.0F, 1.0F, 0.0F, 1.0F};
constexpr Engine::Color BELOW_TARGET{1.0F, 0.0F, 0.0F, 1.0F};
// Drawn after every other camera.
constexpr float CAMERA_DEPTH = 100.0F;
} // namespace

std::string FPSCounter::Line(float deltaTime, const EngineLib::IDeviceScalerManager* deviceScaler)
{
    // A frame time of 0.02 s reads "20.0 ms (50 fps)".
    std::string line = Core::Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0F, 1.0F / deltaTime);
    if (deviceScaler != nullptr)
    {
        const EngineLib::DeviceRow settings = deviceScaler->CurrentSettings();
        line += "\nDeviceStatsName=" + deviceScaler->CurrentDeviceStats().deviceModel;
        // The name stays blank when there is no current settings row.
        line += "\nDeviceScalingSetting=" + (settings != nullptr ? std::string(settings->name.str()) : std::string());
    }
    return line;
}

bool FPSCounter::NearTarget(float deltaTime, int targetFrameRate)
{
    // With a target of 60 the limit is 50: 0.019 s is about 52.6 frames a second and passes, 0.021
    // s is about 47.6 and does not.
    return 1.0F / deltaTime > static_cast<float>(targetFrameRate - 10);
}

void FPSCounter::BehaviourConstructor()
{
    if (const Engine::Application* application = GameLoader::Environment().application)
    {
        targetFrameRate = application->TargetFrameRate();
    }
    // A service that was set beforehand is kept. Only a raw pointer is stored, so the service must
    // outlive this component.
    if (m_deviceScalerManager == nullptr)
    {
        std::shared_ptr<EngineLib::IDeviceScalerManager> scaler;
        if (Core::Systems::GameSystems::TryGet(scaler))
        {
            m_deviceScalerManager = scaler.get();
        }
    }

    Engine::SceneObject& overlay = Object().CreateChild("Overlay");
    overlay.SetLayer(OVERLAY_LAYER);
    m_root = &overlay.AddComponent<Engine::UIRoot>();
    overlay.AddComponent<Engine::UIPanel>();
    Engine::SceneObject& cameraObject = overlay.CreateChild("Camera");
    cameraObject.SetLayer(OVERLAY_LAYER);
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 100.0F});
    Engine::Camera& camera = cameraObject.AddComponent<Engine::UICamera>().GetCamera();
    // The mask holds one bit, 1 << 7 = 128, so this camera draws nothing but the overlay's layer;
    // each object made here is put on that layer for this reason.
    camera.cullingMask = 1U << OVERLAY_LAYER;
    camera.eventMask = 0;
    // Clearing the colour would wipe out the picture that the earlier cameras have drawn.
    camera.clearColor = false;
    camera.depth = CAMERA_DEPTH;

    Engine::SceneObject& text = overlay.CreateChild("Line");
    text.SetLayer(OVERLAY_LAYER);
    m_label = &text.AddComponent<Engine::UILabel>();
    m_label->SetOverflow(Engine::UILabel::Overflow::ResizeFreely);
    m_label->SetAlignment(Engine::TextAlignment::Right);
    // Device and profile names are shown as they are, even if they hold brackets that would read
    // as markup.
    m_label->SetSupportMarkup(false);
    // Anchored by its top-right corner, so a longer line grows to the left and down.
    m_label->pivot = {1.0F, 1.0F};
}

void FPSCounter::OnUpdate()
{
    // Moves a tenth of the way to the new frame: an average of 0.016 s and a frame of 0.026 s give
    // 0.017 s. The unscaled time keeps the reading true when game time is slowed or paused.
    m_deltaTime += (Manager().Clock().unscaledDeltaTime - m_deltaTime) * SMOOTHING;
}

void FPSCounter::OnLateUpdate()
{
    // Both are null until BehaviourConstructor has built the overlay.
    if (m_label == nullptr || m_root == nullptr)
    {
        return;
    }
    const glm::vec2 screen = m_root->ScreenSizeInUnits();
    // Three hundredths of the height, rounded down: 768 units give 23. The minimum of 1 keeps the
    // size positive on a very small screen.
    const int fontSize = std::max(1, static_cast<int>(screen.y) * 3 / 100);
    m_label->SetFontSize(fontSize);
    m_label->SetText(Line(m_deltaTime, m_deviceScalerManager));
    m_label->color = NearTarget(m_deltaTime, targetFrameRate) ? NEAR_TARGET : BELOW_TARGET;
    // Half a line in from the corner, so the last digit never meets the edge of the picture.
    const float margin = static_cast<float>(fontSize) * 0.5F;
    m_label->Object().GetTransform().SetLocalPosition({screen.x * 0.5F - margin, screen.y * 0.5F - margin, 0.0F});
}

} // namespace Scripts
