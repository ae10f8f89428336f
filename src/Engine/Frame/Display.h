#pragma once
/// The picture the frame is drawn into, as the window last reported it.
///
/// The program is laid out for one portrait design size. The window may have any
/// size and density: the picture keeps the design's shape, as large as fits, in
/// the window's real pixels (so text and edges stay sharp), with bars on the
/// two other sides. Everything that draws or reads pointers works in the
/// picture's pixels, from its top-left corner.

#include <glm/glm.hpp>

namespace Engine
{

class ServiceSet;

struct Display
{
    /// The letterboxed picture in output pixels: left, top, width, height.
    glm::ivec4 viewport{0, 0, 540, 960};
    /// The size the program was designed for; its shape is kept.
    glm::ivec2 designSize{540, 960};
    /// Output pixels per window point: 2 on a typical high-density screen.
    float pixelsPerPoint = 1.0F;

    glm::ivec2 Size() const { return {viewport.z, viewport.w}; }
    /// Picture pixels per design unit.
    float Scale() const { return designSize.y > 0 ? static_cast<float>(viewport.w) / designSize.y : 1.0F; }

    /// The largest rectangle of the design's shape that fits the output, centred.
    static glm::ivec4 Letterbox(glm::ivec2 output, glm::ivec2 design);
};

/// The size of the picture in pixels, the space pointers and cameras work in: the display's, or the renderer's
/// where nothing provides a display (a renderer made without an application); zero with neither. A window larger
/// than the picture's shape is not the picture: its bars take no part.
glm::ivec2 PictureSize(const ServiceSet& services);

/// How long the frame loop sleeps after a frame that took `elapsedSeconds`: the
/// rest of the target frame time, and a tenth of a second while minimised. A
/// display that paces presentation (vsync) has used that time up already, so
/// the loop never spins either way.
double FrameSleepSeconds(double elapsedSeconds, int targetFrameRate, bool paused);

/// How long a frame lasts while the screen is still: 0 (the ordinary pace) until
/// `unchangedFrames` frames in a row have drawn nothing new and no event came
/// with the last one, then a fifth of a second. A countdown that ticks once a
/// second draws its change and rests again a few frames later; anything that
/// moves keeps the ordinary pace.
double FrameRestSeconds(int unchangedFrames, bool eventsThisFrame);

} // namespace Engine
