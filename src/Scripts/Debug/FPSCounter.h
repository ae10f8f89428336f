#pragma once
/// A line across the top of the picture with the smoothed frame time and frame
/// rate, and the device-scaling profile in use: green while the rate stays
/// within ten frames of the target, red below. Developers switch it on through
/// the game loader's `EnableFPSCounter`; no player's run has it.
///
/// It draws over everything, on a user interface of its own that takes no
/// input, so it never changes what the screens below it show or catch.

#include <string>

#include "EngineLib/Behaviours/BehaviourSingleton.h"

namespace Engine
{
class UILabel;
class UIRoot;
} // namespace Engine

namespace EngineLib
{
class IDeviceScalerManager;
}

namespace Scripts
{

class FPSCounter final : public EngineLib::BehaviourSingleton<FPSCounter>
{
    QUARRIN_COMPONENT(FPSCounter)

public:
    /// The layer of its own interface, which no other camera draws.
    static constexpr int OVERLAY_LAYER = 7;
    /// The weight of a new frame in the smoothed frame time.
    static constexpr float SMOOTHING = 0.1F;

    /// The device-scaling service; the device lines are shown only when it is set.
    EngineLib::IDeviceScalerManager* m_deviceScalerManager = nullptr;
    /// The rate the program aims at; taken from the running program when there is one.
    int targetFrameRate = 60;

    /// The smoothed frame time in seconds; 0 at creation, so the first frames read very short.
    float DeltaTime() const { return m_deltaTime; }
    /// The counter's text for a smoothed frame time, with the device lines when there is a service.
    static std::string Line(float deltaTime, const EngineLib::IDeviceScalerManager* deviceScaler);
    /// Whether a smoothed frame time keeps within ten frames of the target rate.
    static bool NearTarget(float deltaTime, int targetFrameRate);
    /// The label the line is drawn with.
    Engine::UILabel* Label() const { return m_label; }

    void BehaviourConstructor() override;

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    float m_deltaTime = 0.0F;
    Engine::UIRoot* m_root = nullptr;
    Engine::UILabel* m_label = nullptr;
};

} // namespace Scripts
