#pragma once
/// The device as the device scaler sees it on a desktop: the program's
/// window and frame rate, and the machine's memory.
///
/// The window's size is the player's: a device profile's resolution changes
/// the picture of a phone, not the window of a desktop, so it is kept as it is.

#include "EngineLib/DeviceScaler/DeviceScalerManager.h"

namespace Engine
{
class Application;
}

namespace Scripts
{

class ApplicationDisplay final : public EngineLib::IDeviceDisplay
{
public:
    explicit ApplicationDisplay(Engine::Application& application) : m_application(application) {}

    EngineLib::DeviceStats ReadDeviceStats() const override;
    std::vector<std::string> QualityLevelNames() const override { return {"Low", "Medium", "High"}; }
    void SetQualityLevel(int index) override { m_qualityLevel = index; }
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void SetResolution(int /*width*/, int /*height*/, bool /*fullScreen*/) override {}
    void SetTargetFrameRate(int framesPerSecond) override;

    int QualityLevel() const { return m_qualityLevel; }

private:
    Engine::Application& m_application;
    int m_qualityLevel = 1;
};

} // namespace Scripts
