/*
 * Drives the widget toolkit from the frame loop: each phase handed to Step runs input, tweens or
 * layout over the registered components. Components register themselves as they are enabled, and
 * removal only blanks their entry, so a walk must skip null entries until CloseHoles compacts the
 * lists after the phase. Input sorts the cameras, uses Pick to find the collider under each
 * pointer, and lets one camera turn the result into events.
 */
#include "Engine/Widgets/UISystem.h"

#include <algorithm>
#include <climits>

#include "Engine/Frame/Display.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UITweener.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

namespace
{
// The object itself counts as within, so ignoring an object in Pick leaves out its own collider as
// well as those below it.
bool IsWithin(const SceneObject* object, const SceneObject* ancestor)
{
    for (const SceneObject* at = object; at != nullptr; at = at->Parent())
    {
        if (at == ancestor)
        {
            return true;
        }
    }
    return false;
}

/// What decides which of two overlapping colliders is on top: the order its
/// panel draws in, then its widget's depth, then its age.
struct PickRank
{
    // The lowest values stand for a missing panel or widget, so such a collider loses to one that
    // has them. A tie in one field passes the decision to the next: in the same panel, depth 5
    // beats depth 3 whatever their sequence, and at equal depth the higher sequence wins.
    int sortingLayer = INT_MIN;
    int order = INT_MIN;
    int depth = INT_MIN;
    uint64_t sequence = 0;

    bool operator>(const PickRank& other) const
    {
        if (sortingLayer != other.sortingLayer)
        {
            return sortingLayer > other.sortingLayer;
        }
        if (order != other.order)
        {
            return order > other.order;
        }
        if (depth != other.depth)
        {
            return depth > other.depth;
        }
        return sequence > other.sequence;
    }
};
} // namespace

UISystem::~UISystem() = default;

UISystem& UISystem::Of(SceneManager& manager)
{
    UISystem& system = manager.Services().Get<UISystem>();
    // The null manager marks a system not yet attached, so later calls do not add it to the frame
    // loop a second time.
    if (system.m_manager == nullptr)
    {
        system.m_manager = &manager;
        manager.AddFrameSystem(system);
    }
    return system;
}

void UISystem::Step(FramePhase phase)
{
    switch (phase)
    {
    case FramePhase::Input:
        ProcessInput();
        break;
    case FramePhase::Routines:
        StepTweens();
        break;
    case FramePhase::LateUpdate:
        Layout();
        break;
    default:
        break;
    }
    // Runs after the phase's walk has ended; compacting during a walk would shift entries under
    // its index or iterator.
    CloseHoles();
}

// Asks the display first and then the renderer; with neither, a fixed portrait size lets layout go
// on.
glm::ivec2 UISystem::ScreenSize() const
{
    if (m_manager != nullptr)
    {
        if (const Display* display = m_manager->Services().Find<Display>())
        {
            return display->Size();
        }
        if (const Renderer* renderer = m_manager->Services().Find<Renderer>())
        {
            return renderer->Size();
        }
    }
    return {540, 960};
}

// When several cameras see the layer, the one registered first is returned.
UICamera* UISystem::CameraForLayer(int layer) const
{
    for (UICamera* camera : m_cameras)
    {
        if (camera != nullptr && camera->GetCamera().SeesLayer(layer))
        {
            return camera;
        }
    }
    return nullptr;
}

// Tests each collider in turn and keeps the highest rank. The cheap exclusions come first, then
// the rectangle, then the panel's clipping. On equal ranks the collider registered earlier stays.
UICollider* UISystem::Pick(const UICamera& camera, glm::vec2 screenPoint, const SceneObject* ignore) const
{
    UICollider* best = nullptr;
    PickRank bestRank;
    for (UICollider* collider : m_colliders)
    {
        if (collider == nullptr || !collider->IsActiveAndEnabled())
        {
            continue;
        }
        const SceneObject& object = collider->Object();
        if (!camera.DeliversTo(object) || (ignore != nullptr && IsWithin(&object, ignore)))
        {
            continue;
        }
        const UIWidget* widget = collider->Widget();
        // A widget knows its panel; a collider without a widget takes the nearest panel found
        // through its parents.
        const UIPanel* panel = widget != nullptr ? widget->Panel() : object.GetComponentInParent<UIPanel>();
        if (panel != nullptr && !panel->IsActiveAndEnabled())
        {
            continue;
        }
        // The point is brought into the collider's own space, so the rectangle test holds for
        // moved or scaled objects too. Points on the edges count as inside.
        const glm::vec3 local = camera.ScreenToLocal(screenPoint, object);
        const glm::vec4 rect = collider->LocalRect();
        if (local.x < rect.x || local.x > rect.z || local.y < rect.y || local.y > rect.w)
        {
            continue;
        }
        // A collider scrolled out of its panel's visible window must not take the pointer, even
        // though its rectangle contains the point.
        if (panel != nullptr && !panel->IsVisible(camera.ScreenToWorld(screenPoint, object)))
        {
            continue;
        }
        PickRank rank;
        if (panel != nullptr)
        {
            rank.sortingLayer = panel->sortingLayer;
            rank.order = panel->RenderQueue() + panel->orderInLayer;
        }
        if (widget != nullptr)
        {
            rank.depth = widget->Depth();
            rank.sequence = widget->Sequence();
        }
        if (best == nullptr || rank > bestRank)
        {
            best = collider;
            bestRank = rank;
        }
    }
    return best;
}

void UISystem::ProcessInput()
{
    Input* input = m_manager != nullptr ? m_manager->Services().Find<Input>() : nullptr;
    if (input == nullptr || m_cameras.empty())
    {
        return;
    }
    m_sortedCameras.clear();
    for (UICamera* camera : m_cameras)
    {
        if (camera != nullptr)
        {
            m_sortedCameras.push_back(camera);
        }
    }
    // The camera drawn last is on top, so it is asked first.
    for (size_t i = 1; i < m_sortedCameras.size(); ++i)
    {
        for (size_t j = i; j > 0 && m_sortedCameras[j]->GetCamera().depth > m_sortedCameras[j - 1]->GetCamera().depth;
             --j)
        {
            std::swap(m_sortedCameras[j], m_sortedCameras[j - 1]);
        }
    }
    for (const Pointer& pointer : input->Pointers())
    {
        UICamera* chosen = nullptr;
        SceneObject* hit = nullptr;
        // The search goes on after the first hit because a lower camera may hold this pointer, and
        // a holder takes precedence. A drag begun under one camera thus stays with it while the
        // pointer crosses a collider of a higher one, and its hit may then be null.
        for (UICamera* camera : m_sortedCameras)
        {
            UICollider* collider = Pick(*camera, pointer.position);
            if (camera->Holds(pointer.id))
            {
                chosen = camera;
                hit = collider != nullptr ? &collider->Object() : nullptr;
                break;
            }
            if (collider != nullptr && chosen == nullptr)
            {
                chosen = camera;
                hit = &collider->Object();
            }
        }
        // A pointer over nothing still goes to the topmost camera, with a null hit.
        if (chosen == nullptr)
        {
            chosen = m_sortedCameras.front();
        }
        chosen->ProcessPointer(pointer, hit);
    }
    for (UICamera* camera : m_sortedCameras)
    {
        camera->ProcessKeys(*input);
    }
}

void UISystem::StepTweens()
{
    // The index and the size are read afresh on each turn, since a tween's callbacks may start
    // others and grow the list. Those added at the end are stepped in this same pass.
    for (size_t i = 0; i < m_tweens.size(); ++i)
    {
        if (UITweener* tween = m_tweens[i])
        {
            tween->Step();
        }
    }
}

// Blank entries are left out, so the count is right even before the holes are closed.
size_t UISystem::PlayingTweenCount() const
{
    return static_cast<size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](UITweener* t) { return t != nullptr; }));
}

// Roots are refreshed before anchors are updated, so anchored widgets are placed with the new
// scale already in effect.
void UISystem::Layout()
{
    const glm::ivec2 screen = ScreenSize();
    for (UIRoot* root : m_roots)
    {
        if (root != nullptr)
        {
            root->Refresh(screen);
        }
    }
    for (UICamera* camera : m_cameras)
    {
        if (camera != nullptr)
        {
            Camera& view = camera->GetCamera();
            // Half the viewport's size in pixels becomes the orthographic size: 960 gives 480. It
            // is written only on a difference, so an unchanged view is left alone.
            const float half = view.PixelViewport(screen).w * 0.5F;
            if (view.orthographicSize != half || !view.orthographic)
            {
                view.orthographic = true;
                view.orthographicSize = half;
            }
        }
    }
    for (size_t i = 0; i < m_widgets.size(); ++i)
    {
        if (UIWidget* widget = m_widgets[i]; widget != nullptr && widget->HasAnchors())
        {
            widget->UpdateAnchors();
        }
    }
}

// The flag spares the sweep over all six lists in phases where nothing was removed.
void UISystem::CloseHoles()
{
    if (!m_holes)
    {
        return;
    }
    m_holes = false;
    std::erase(m_cameras, nullptr);
    std::erase(m_roots, nullptr);
    std::erase(m_colliders, nullptr);
    std::erase(m_widgets, nullptr);
    std::erase(m_tweens, nullptr);
    std::erase(m_toggles, nullptr);
}

} // namespace Engine
