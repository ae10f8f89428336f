#pragma once
/// Draws the widgets below it, in order of depth, with its alpha and clipping.
///
/// Each widget belongs to the nearest panel among its object and parents.
/// Panels order by depth: a panel's widgets draw at order `RenderQueue()` of
/// the draw list, and the next `RENDER_QUEUE_SPAN - 1` orders are free, so a
/// world renderer (a sprite, particles) at `RenderQueue() + 1` draws above this
/// panel's widgets and below those of any panel of higher depth. A disabled
/// panel draws nothing and its widgets take no input. With clipping on, only
/// the clip region (plus the clip offset that scroll views move) shows, and a
/// panel inside a clipped panel shows only what both allow.

#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Drawable.h"

namespace Engine
{

class UIWidget;

class UIPanel : public Drawable
{
    QUARRIN_COMPONENT(UIPanel)

public:
    static constexpr int RENDER_QUEUE_SPAN = 16;

    enum class Clipping
    {
        None,
        Clip,
    };

    float alpha = 1.0F;
    Clipping clipping = Clipping::None;
    /// Centre x, y and width, height in the panel's own space.
    glm::vec4 clipRegion{0.0F, 0.0F, 300.0F, 300.0F};
    glm::vec2 clipOffset{0.0F};

    int Depth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }
    int RenderQueue() const { return m_depth * RENDER_QUEUE_SPAN; }
    float FinalAlpha() const;
    /// The nearest enabled panel above this one.
    UIPanel* ParentPanel() const;
    /// The visible region in the panel's own space (left, bottom, right, top): the clip
    /// region moved by the offset.
    glm::vec4 FinalClipRect() const;
    /// Whether a world point lies inside this panel's clipping and that of every clipping panel above it.
    bool IsVisible(const glm::vec3& world) const;
    const std::vector<UIWidget*>& Widgets() const { return m_widgets; }

    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UIWidget;

    void Add(UIWidget& widget);
    void Remove(UIWidget& widget);
    void SortIfNeeded();
    void ClaimWidgets(SceneObject& object);
    ClipRect ScreenClip(const DrawContext& context) const;

    int m_depth = 0;
    std::vector<UIWidget*> m_widgets;
    bool m_sorted = true;
};

} // namespace Engine
