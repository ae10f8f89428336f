/*
 * Keeps the registry of enabled cameras and drawables and, for each frame, lets the drawables a
 * camera sees write into one draw list. Drawables register themselves through their enable and
 * disable hooks; Build walks the cameras by depth and hands each a fresh context, and the list's
 * Finish settles the final order.
 */
#include "Engine/Render/DrawSystem.h"

#include <algorithm>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/PostProcessingLayer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(Drawable, "Engine.Drawable", Component,
                         QUARRIN_FIELDS(Field<&Drawable::sortingLayer>("sortingLayer", 0),
                                        Field<&Drawable::orderInLayer>("orderInLayer", 0)),
                         QUARRIN_OPERATIONS())

void Drawable::OnEnable()
{
    // A subclass that overrides this hook has to call it, as TrailRenderer does, or it is never
    // drawn.
    Manager().Services().Get<DrawSystem>().Add(*this);
}

void Drawable::OnDisable()
{
    Manager().Services().Get<DrawSystem>().Remove(*this);
}

void DrawSystem::Add(Camera& camera)
{
    m_cameras.push_back(&camera);
}

void DrawSystem::Remove(Camera& camera)
{
    std::erase(m_cameras, &camera);
}

void DrawSystem::Add(Drawable& drawable)
{
    m_drawables.push_back(&drawable);
}

void DrawSystem::Remove(Drawable& drawable)
{
    // Order among drawables of equal keys is the order they were enabled in;
    // erase keeps it.
    auto found = std::find(m_drawables.begin(), m_drawables.end(), &drawable);
    if (found != m_drawables.end())
    {
        m_drawables.erase(found);
    }
}

void DrawSystem::Build(DrawList& list, glm::ivec2 screen, Renderer* renderer)
{
    list.Clear();
    // Sorts a copy, so m_cameras keeps the order of enabling, which decides ties here and in
    // ClearColor.
    m_sortedCameras.assign(m_cameras.begin(), m_cameras.end());
    // Few cameras: an insertion sort keeps equal depths in order and needs no buffer.
    for (size_t i = 1; i < m_sortedCameras.size(); ++i)
    {
        for (size_t j = i; j > 0 && m_sortedCameras[j]->depth < m_sortedCameras[j - 1]->depth; --j)
        {
            std::swap(m_sortedCameras[j], m_sortedCameras[j - 1]);
        }
    }
    int index = 0;
    for (const Camera* camera : m_sortedCameras)
    {
        const glm::vec4 pixels = camera->PixelViewport(screen);
        // An empty viewport shows nothing, and its height would be the divisor of the aspect ratio
        // below.
        if (pixels.z <= 0.0F || pixels.w <= 0.0F)
        {
            continue;
        }
        DrawContext context(list, *camera);
        context.view = camera->ViewMatrix();
        context.viewProjection = camera->ProjectionMatrix(pixels.z / pixels.w) * context.view;
        context.viewport = pixels;
        context.screen = glm::vec2(screen);
        // Counts only cameras that draw. It is the first sort key, so all of a later camera's
        // output lies above an earlier one's, whatever the sorting layers.
        context.cameraIndex = index++;
        context.renderer = renderer;
        for (size_t i = 0; i < m_drawables.size(); ++i)
        {
            Drawable* drawable = m_drawables[i];
            if (camera->SeesLayer(drawable->Object().Layer()))
            {
                // The context is shared and writable, so a clip set by one drawable must not reach
                // the next.
                context.clip = {};
                drawable->Draw(context);
            }
        }
        if (PostProcessingLayer* layer = camera->postProcessing.Get())
        {
            context.clip = {};
            layer->Draw(context);
        }
    }
    // Passing the screen size lets Finish drop what an opaque cover hides, including the output of
    // lower cameras.
    list.Finish(screen);
}

Color DrawSystem::ClearColor() const
{
    const Camera* lowest = nullptr;
    for (const Camera* camera : m_cameras)
    {
        // The strict comparison lets the camera enabled first win among equal depths.
        if (camera->clearColor && (lowest == nullptr || camera->depth < lowest->depth))
        {
            lowest = camera;
        }
    }
    return lowest != nullptr ? lowest->backgroundColor : Color{0.0F, 0.0F, 0.0F, 1.0F};
}

} // namespace Engine
