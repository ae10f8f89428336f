/*
 * Ties itself to the camera on the same object while enabled, and adds a tinted wash and a shaded
 * frame to that camera's draw list. Enabling stores a handle on each side, and disabling undoes
 * both. Draw works only from the context and the public settings, so a changed setting shows in
 * the next list it fills.
 */
#include "Engine/Render/PostProcessingLayer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "CoreLib/Log/Debug.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

using Core::Fields::Field;

QUARRIN_DEFINE_COMPONENT(PostProcessingLayer, "Engine.PostProcessingLayer", Component,
                         QUARRIN_FIELDS(Field<&PostProcessingLayer::wash>("wash", 0),
                                        Field<&PostProcessingLayer::vignetteColor>("vignetteColor", 0),
                                        Field<&PostProcessingLayer::vignetteStrength>("vignetteStrength", 0),
                                        Field<&PostProcessingLayer::vignetteWidth>("vignetteWidth", 0)),
                         QUARRIN_OPERATIONS())

void PostProcessingLayer::OnEnable()
{
    // Without a camera m_camera stays empty, and OnDisable then has nothing to undo.
    Camera* camera = Object().GetComponent<Camera>();
    if (camera == nullptr)
    {
        Core::Debug::LogErrorF("The post-processing layer of {} has no camera beside it", Object().Name());
        return;
    }
    m_camera = camera->HandleAs<Camera>();
    camera->postProcessing = HandleAs<PostProcessingLayer>();
}

void PostProcessingLayer::OnDisable()
{
    Camera* camera = m_camera.Get();
    // The camera may be gone already, or another layer may have taken the place: if A and then B
    // are enabled on one camera, disabling A must leave B's handle alone.
    if (camera != nullptr && camera->postProcessing.Get() == this)
    {
        camera->postProcessing = {};
    }
    m_camera = {};
}

void PostProcessingLayer::Draw(DrawContext& context)
{
    if (context.renderer == nullptr)
    {
        return;
    }
    // Made at the first draw, since only then is a renderer at hand, and kept for later frames.
    if (m_white == nullptr)
    {
        m_white = context.renderer->CreateTexture(1, 1, {PackRgba({255, 255, 255, 255})}, "post-processing");
    }
    // Above everything else the camera drew, whatever its layers, orders and depths.
    const SortKey key{context.cameraIndex, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                      std::numeric_limits<float>::lowest()};
    // The viewport holds x, y, width and height, so `z` and `w` are sizes and not the far corner.
    const float left = context.viewport.x;
    const float top = context.viewport.y;
    const float right = left + context.viewport.z;
    const float bottom = top + context.viewport.w;

    if (wash.a > 0.0F)
    {
        const Color32 tint = wash.ToColor32();
        std::span<Vertex, 4> quad = context.list.AddQuad(m_white.get(), key);
        quad[0] = {left, top, tint, 0.5F, 0.5F};
        quad[1] = {right, top, tint, 0.5F, 0.5F};
        quad[2] = {right, bottom, tint, 0.5F, 0.5F};
        quad[3] = {left, bottom, tint, 0.5F, 0.5F};
    }

    const float strength = std::clamp(vignetteStrength, 0.0F, 1.0F);
    if (strength <= 0.0F)
    {
        return;
    }
    const float reach = std::clamp(vignetteWidth, 0.0F, 1.0F);
    // Half the viewport is the full reach. At 800 by 600 and a width of 0.4 the insets are 160 and
    // 120, so the clear middle spans 160 to 640 and 120 to 480; at 1 the inner corners meet in the
    // centre.
    const float insetX = context.viewport.z * 0.5F * reach;
    const float insetY = context.viewport.w * 0.5F * reach;
    // The strength stands in for the alpha of `vignetteColor`, which is not read.
    const Color32 edge = Color{vignetteColor.r, vignetteColor.g, vignetteColor.b, strength}.ToColor32();
    // The same colour at alpha 0, so only the alpha changes across a side and the hue does not
    // drift.
    const Color32 clear{edge.r, edge.g, edge.b, 0};
    // The outer ring of corners at full strength, the inner ring fading to nothing; each side is a quad
    // between the two rings, so the shading ramps from every edge towards the middle.
    const std::array<Vertex, 8> vertices{{
        {left, top, edge, 0.5F, 0.5F},
        {right, top, edge, 0.5F, 0.5F},
        {right, bottom, edge, 0.5F, 0.5F},
        {left, bottom, edge, 0.5F, 0.5F},
        {left + insetX, top + insetY, clear, 0.5F, 0.5F},
        {right - insetX, top + insetY, clear, 0.5F, 0.5F},
        {right - insetX, bottom - insetY, clear, 0.5F, 0.5F},
        {left + insetX, bottom - insetY, clear, 0.5F, 0.5F},
    }};
    // Corners 0 to 3 are the outer ring and 4 to 7 the inner one, in the same order, so an outer
    // corner plus 4 is its inner partner. The top side is 0, 1, 5 and 0, 5, 4.
    static constexpr std::array<uint32_t, 24> SIDES{0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                                    2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    context.list.AddMesh(m_white.get(), key, vertices, SIDES);
}

} // namespace Engine
