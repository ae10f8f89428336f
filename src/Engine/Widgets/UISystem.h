#pragma once
/// The widget toolkit's share of the frame: input to widgets, tweens, root
/// scaling and anchors.
///
/// One per scene manager, reached through its services; the first root,
/// camera, widget or tween to be enabled attaches it to the frame loop. In the
/// input step every UI camera, highest depth first, turns the frame's pointers
/// and keys into widget events; in the routine step the playing tweens
/// advance; in the late-update step roots scale to the picture and anchored
/// widgets follow their targets, so the frame draws what it just decided.
/// Registries hold only enabled components and tolerate removal while they
/// are walked.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/SceneManager.h"

namespace Engine
{

class UICamera;
class UICollider;
class UIRoot;
class UITweener;
class UIWidget;
class UIToggle;
struct Display;

class UISystem : public IFrameSystem
{
public:
    UISystem() = default;
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The system of the manager, attached to its frame loop on first use.
    static UISystem& Of(SceneManager& manager);

    void Step(FramePhase phase) override;

    /// The picture's size in pixels (the display's, or the renderer's without a window).
    glm::ivec2 ScreenSize() const;

    /// The topmost collider under a picture point that `camera` may deliver
    /// events to, ignoring `ignore` and everything below it.
    UICollider* Pick(const UICamera& camera, glm::vec2 screenPoint, const SceneObject* ignore = nullptr) const;

    const std::vector<UICamera*>& Cameras() const { return m_cameras; }
    const std::vector<UIRoot*>& Roots() const { return m_roots; }
    const std::vector<UIToggle*>& Toggles() const { return m_toggles; }
    /// The UI camera that draws `layer`, or null.
    UICamera* CameraForLayer(int layer) const;

    void Add(UICamera& camera) { m_cameras.push_back(&camera); }
    void Remove(UICamera& camera) { Erase(m_cameras, &camera); }
    void Add(UIRoot& root) { m_roots.push_back(&root); }
    void Remove(UIRoot& root) { Erase(m_roots, &root); }
    void Add(UICollider& collider) { m_colliders.push_back(&collider); }
    void Remove(UICollider& collider) { Erase(m_colliders, &collider); }
    void Add(UIWidget& widget) { m_widgets.push_back(&widget); }
    void Remove(UIWidget& widget) { Erase(m_widgets, &widget); }
    void Add(UITweener& tween) { m_tweens.push_back(&tween); }
    void Remove(UITweener& tween) { Erase(m_tweens, &tween); }
    void Add(UIToggle& toggle) { m_toggles.push_back(&toggle); }
    void Remove(UIToggle& toggle) { Erase(m_toggles, &toggle); }

    size_t PlayingTweenCount() const;
    /// Ever-growing numbers that order widgets of equal depth by age.
    uint64_t NextSequence() { return ++m_sequence; }

private:
    template <typename T>
    void Erase(std::vector<T*>& list, T* item)
    {
        // Lists may be walked while a callback removes from them: leave a hole
        // that the walk's end closes.
        for (T*& entry : list)
        {
            if (entry == item)
            {
                entry = nullptr;
                m_holes = true;
                return;
            }
        }
    }
    void CloseHoles();
    void ProcessInput();
    void StepTweens();
    void Layout();

    SceneManager* m_manager = nullptr;
    std::vector<UICamera*> m_cameras;
    std::vector<UICamera*> m_sortedCameras;
    std::vector<UIRoot*> m_roots;
    std::vector<UICollider*> m_colliders;
    std::vector<UIWidget*> m_widgets;
    std::vector<UITweener*> m_tweens;
    std::vector<UIToggle*> m_toggles;
    uint64_t m_sequence = 0;
    bool m_holes = false;
};

} // namespace Engine
