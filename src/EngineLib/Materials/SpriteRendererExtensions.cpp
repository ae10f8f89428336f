/*
 * Gives sprite renderers their palettes and normal maps in two ways. The free `SetColorPalette`
 * assigns a shared material from `MaterialCache`, while `SetNormalMap` and the controller write to
 * the renderer's own material.
 */
#include "EngineLib/Materials/SpriteRendererExtensions.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Materials/MaterialCache.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(ColorPaletteController, "EngineLib.ColorPaletteController", Engine::Component,
                         QUARRIN_FIELDS(), QUARRIN_OPERATIONS())

namespace SpriteRendererExtensions
{

void SetColorPalette(Engine::SpriteRenderer& renderer, const std::shared_ptr<Engine::Texture>& paletteMap,
                     const std::shared_ptr<Engine::Material>& source)
{
    // The index texture comes from the sprite, so without one the renderer keeps its present
    // material.
    if (renderer.sprite == nullptr)
    {
        return;
    }
    const std::shared_ptr<Engine::Material> chosen =
        source != nullptr ? source : MaterialCache::DEFAULT_SPRITE_MATERIAL_3D();
    // The result is assigned unchecked, so a failure in `GetMaterial` can leave the renderer with
    // a null material.
    renderer.material = MaterialCache::GetMaterial(renderer.sprite->texture, paletteMap, chosen);
}

void SetNormalMap(Engine::SpriteRenderer& renderer, const std::shared_ptr<Engine::Texture>& normalMap)
{
    MaterialExtensions::SetNormalMap(*renderer.OwnMaterial(), normalMap);
}

} // namespace SpriteRendererExtensions

void ColorPaletteController::OnCreate()
{
    // A renderer assigned beforehand is kept; the lookup on the object only fills an empty
    // pointer.
    if (m_renderer == nullptr)
    {
        m_renderer = Object().GetComponent<Engine::SpriteRenderer>();
    }
}

void ColorPaletteController::SetColorPalette(const std::shared_ptr<Engine::Texture>& indexMap,
                                             const std::shared_ptr<Engine::Texture>& paletteMap)
{
    // Without a renderer the call has no effect, and the palette is not remembered for later.
    if (m_renderer != nullptr)
    {
        MaterialExtensions::SetColorPalette(*m_renderer->OwnMaterial(), indexMap, paletteMap);
    }
}

} // namespace EngineLib
