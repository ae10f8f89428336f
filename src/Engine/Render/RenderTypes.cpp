/*
 * Gathers the type getters of the render components in one table, so that a caller can go through
 * them without including their headers.
 */
#include "Engine/Render/RenderTypes.h"

#include "Engine/Render/Camera.h"
#include "Engine/Render/CameraControllers.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/PostProcessingLayer.h"
#include "Engine/Render/SpriteMask.h"
#include "Engine/Render/SpriteRenderer.h"

namespace Engine
{

std::span<const ComponentTypeGetter> RenderComponentTypes()
{
    // The returned span points into this array, so it has to be static; a plain local would be
    // gone when the function returns.
    static constexpr ComponentTypeGetter TYPES[] = {
        &Drawable::StaticComponentType,       &Camera::StaticComponentType,
        &SpriteRenderer::StaticComponentType, &SpriteMask::StaticComponentType,
        &MeshRenderer::StaticComponentType,   &LineRenderer::StaticComponentType,
        &TrailRenderer::StaticComponentType,  &TouchCameraController::StaticComponentType,
        &TargetGroup::StaticComponentType,    &CameraFraming::StaticComponentType,
        &CameraShake::StaticComponentType,    &PostProcessingLayer::StaticComponentType,
    };
    return TYPES;
}

} // namespace Engine
