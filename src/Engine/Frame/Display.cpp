/*
 * Fits the design's shape into an output by integer arithmetic, looks up the picture's size
 * through the services and turns frame timings into sleep lengths, keeping no state of its own.
 */
#include "Engine/Frame/Display.h"

#include <algorithm>

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/ServiceSet.h"

namespace Engine
{

glm::ivec2 PictureSize(const ServiceSet& services)
{
    if (const Display* display = services.Find<Display>())
    {
        return display->Size();
    }
    const Renderer* renderer = services.Find<Renderer>();
    return renderer != nullptr ? renderer->Size() : glm::ivec2(0);
}

glm::ivec4 Display::Letterbox(glm::ivec2 output, glm::ivec2 design)
{
    if (output.x <= 0 || output.y <= 0 || design.x <= 0 || design.y <= 0)
    {
        return {0, 0, std::max(output.x, 0), std::max(output.y, 0)};
    }
    // Compare the shapes in integers, so an exact fit is exact.
    const long long wide = static_cast<long long>(output.x) * design.y;
    // An output of 1920 by 1080 with a design of 540 by 960 gives wide 1843200 and tall 583200, so
    // the width shrinks to 583200 / 960 = 607 and the left bar is (1920 - 607) / 2 = 656.
    const long long tall = static_cast<long long>(output.y) * design.x;
    int width = output.x;
    int height = output.y;
    if (wide > tall)
    {
        width = static_cast<int>(tall / design.y);
    }
    else if (wide < tall)
    {
        height = static_cast<int>(wide / design.x);
    }
    return {(output.x - width) / 2, (output.y - height) / 2, width, height};
}

double FrameSleepSeconds(double elapsedSeconds, int targetFrameRate, bool paused)
{
    // A rate of zero or less counts as one frame a second, which avoids a division by zero.
    const double target = 1.0 / std::max(1, targetFrameRate);
    const double rest = std::max(0.0, target - elapsedSeconds);
    return paused ? std::max(rest, 0.1) : rest;
}

double FrameRestSeconds(int unchangedFrames, bool eventsThisFrame)
{
    constexpr int FRAMES_BEFORE_REST = 3;
    constexpr double STILL_FRAME_SECONDS = 0.2;
    return unchangedFrames >= FRAMES_BEFORE_REST && !eventsThisFrame ? STILL_FRAME_SECONDS : 0.0;
}

} // namespace Engine
