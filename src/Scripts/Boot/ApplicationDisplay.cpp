/*
 * Answers the device scaler's questions from sysconf and the application's renderer, and passes
 * its frame rate on to the application.
 */
#include "Scripts/Boot/ApplicationDisplay.h"

#include <unistd.h>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Renderer.h"

namespace Scripts
{

EngineLib::DeviceStats ApplicationDisplay::ReadDeviceStats() const
{
    EngineLib::DeviceStats stats;
    stats.deviceModel = "Desktop";
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when it cannot tell, and stats.memory then keeps its initial value.
    // Otherwise 4194304 pages of 4096 bytes give 16384 MiB.
    if (pages > 0 && pageSize > 0)
    {
        stats.memory = static_cast<std::int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }
    stats.graphicsDeviceName = "software";
    return stats;
}

int ApplicationDisplay::ScreenWidth() const
{
    return m_application.GetRenderer().OutputSize().x;
}

int ApplicationDisplay::ScreenHeight() const
{
    return m_application.GetRenderer().OutputSize().y;
}

void ApplicationDisplay::SetTargetFrameRate(int framesPerSecond)
{
    m_application.SetTargetFrameRate(framesPerSecond);
}

} // namespace Scripts
