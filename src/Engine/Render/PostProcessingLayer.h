#pragma once
/// A camera's last pass over its own picture: a colour wash laid over all it drew, then a vignette that
/// shades the edges of its viewport towards a colour.
///
/// The layer sits on the camera's object and takes effect while it is enabled; weak devices switch it off.
/// It costs at most two draws: a quad for the wash (left out while its alpha is 0) and a frame of eight
/// triangles for the vignette (left out at strength 0).

#include <memory>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{

class Camera;
class Texture;
struct DrawContext;

class PostProcessingLayer : public Component
{
    QUARRIN_COMPONENT(PostProcessingLayer)

public:
    /// Laid over the camera's picture with its alpha as the amount; 0 leaves the picture as it is.
    Color wash{1.0F, 0.85F, 0.6F, 0.0F};
    Color vignetteColor{0.0F, 0.0F, 0.0F, 1.0F};
    /// How far the edge turns to `vignetteColor`, from 0 (not at all) to 1 (wholly).
    float vignetteStrength = 0.35F;
    /// How far in from each edge the shading reaches, as a share of half the viewport, 0 to 1.
    float vignetteWidth = 0.4F;

    /// Adds the pass to the list of the camera that `context` draws for; nothing without a renderer.
    void Draw(DrawContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Camera> m_camera;
    // One white pixel stretched over the viewport and tinted: the software renderer draws untextured
    // triangles onto a picture with alpha without blending them.
    std::shared_ptr<Texture> m_white;
};

} // namespace Engine
