#pragma once
/// Palette and normal-map shortcuts for sprite renderers, and the component
/// that sets a palette on its own renderer.

#include <memory>

#include "Engine/Render/SpriteRenderer.h"

namespace EngineLib
{

namespace SpriteRendererExtensions
{
/// Gives the renderer the shared palette material of its sprite's texture and
/// `paletteMap` (the 3D default when `source` is null); nothing without a sprite.
void SetColorPalette(Engine::SpriteRenderer& renderer, const std::shared_ptr<Engine::Texture>& paletteMap,
                     const std::shared_ptr<Engine::Material>& source = nullptr);
/// Sets the normal map on the renderer's private material, never on the shared one.
void SetNormalMap(Engine::SpriteRenderer& renderer, const std::shared_ptr<Engine::Texture>& normalMap);
} // namespace SpriteRendererExtensions

class ColorPaletteController : public Engine::Component
{
    QUARRIN_COMPONENT(ColorPaletteController)

public:
    Engine::SpriteRenderer* m_renderer = nullptr;

    void SetColorPalette(const std::shared_ptr<Engine::Texture>& indexMap,
                         const std::shared_ptr<Engine::Texture>& paletteMap);

protected:
    void OnCreate() override;
};

} // namespace EngineLib
