#pragma once
/// A rectangle of the user interface: size, pivot, depth, colour and anchors.
///
/// Widgets live in design units (the UI root scales them to the screen), y up,
/// and draw through the nearest UIPanel among their object and its parents.
/// Depth orders widgets within their panel; the panel's own depth orders
/// panels. A plain widget draws nothing and serves as a container: its alpha
/// multiplies into every widget below it. Anchors, when enabled, place the
/// edges relative to a target widget (or to the screen, without one) before
/// each frame is drawn.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Component.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class Texture;
class UIPanel;
struct DrawContext;

/// Where a widget emits its triangles: its world matrix, its panel's clip and
/// order, and the alpha of everything above it.
struct UIDrawContext
{
    DrawContext& draw;
    SortKey key;
    glm::mat4 world{1.0F};
    float alpha = 1.0F;
    /// Picture pixels per design unit along the widget's x axis.
    float pixelScale = 1.0F;

    /// A quad from `low` to `high` in the widget's own space; `uv` is left, top, right, bottom.
    void Quad(const Texture* texture, glm::vec2 low, glm::vec2 high, glm::vec4 uv, Color32 color,
              BlendMode blend = BlendMode::Alpha) const;
    /// Triangles between vertices in the widget's own space.
    void Mesh(const Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, const uint32_t* indices,
              int indexCount, Color32 color) const;
};

class UIWidget : public Component
{
    QUARRIN_COMPONENT(UIWidget)

public:
    struct AnchorSide
    {
        bool enabled = false;
        /// 0 is the target's low edge (left or bottom), 1 its high edge.
        float relative = 0.0F;
        /// Design units added after the relative position.
        float absolute = 0.0F;
        bool operator==(const AnchorSide&) const = default;
    };

    /// 0..1 within the rectangle from its bottom-left corner; the object's origin sits there.
    glm::vec2 pivot{0.5F, 0.5F};
    Color color;

    /// The widget whose rectangle the anchors follow; none means the screen.
    Handle<UIWidget> anchorTarget;
    AnchorSide leftAnchor;
    AnchorSide rightAnchor;
    AnchorSide bottomAnchor;
    AnchorSide topAnchor;

    /// Raised whenever width or height change.
    CallList onDimensionsChanged;

    float Width() const { return m_size.x; }
    float Height() const { return m_size.y; }
    glm::vec2 Size() const { return m_size; }
    void SetDimensions(float width, float height);
    int Depth() const { return m_depth; }
    void SetDepth(int depth);
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    /// Left, bottom, right, top in the object's own space.
    glm::vec4 LocalRect() const;
    /// The four corners in the world: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(glm::vec3 corners[4]) const;
    /// Its alpha times that of every widget above it and of its panels.
    float FinalAlpha() const;
    UIPanel* Panel() const { return m_panel; }
    bool HasAnchors() const
    {
        return leftAnchor.enabled || rightAnchor.enabled || bottomAnchor.enabled || topAnchor.enabled;
    }
    /// Places the widget by its anchors now (the UI does it before every frame is drawn).
    void UpdateAnchors();
    /// The order in which it draws among widgets of the same panel: depth, then age.
    uint64_t Sequence() const { return m_sequence; }

    /// Emits the widget's triangles; plain widgets emit none.
    virtual void Fill(const UIDrawContext& /*context*/) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    /// Size changed: the widget may need to lay out again.
    virtual void OnDimensionsChanged() {}

private:
    friend class UIPanel;

    /// Finds its panel again (after a move in the hierarchy).
    void RefreshPanel();

    glm::vec2 m_size{100.0F, 100.0F};
    int m_depth = 0;
    UIPanel* m_panel = nullptr;
    uint64_t m_sequence = 0;
};

/// The box around every active widget at and below `content` (without
/// `content`'s own widgets unless asked), in `relativeTo`'s own space: left,
/// bottom, right, top; all zero when there is none. `scratch` is working room
/// the caller may keep between calls.
glm::vec4 RelativeWidgetBounds(const SceneObject& relativeTo, const SceneObject& content, bool includeContent,
                               std::vector<UIWidget*>& scratch);

/// Makes an object hit-testable by the UI camera: the object's widget
/// rectangle, or a size of its own. Switching it off lets pointers through.
class UICollider : public Component
{
    QUARRIN_COMPONENT(UICollider)

public:
    /// Used instead of the widget's rectangle when there is no widget or `fitWidget` is off.
    glm::vec2 size{100.0F, 100.0F};
    glm::vec2 center{0.0F};
    bool fitWidget = true;

    /// The collider of the object, added when missing.
    static UICollider& Ensure(SceneObject& object);
    /// Left, bottom, right, top in the object's own space.
    glm::vec4 LocalRect() const;
    UIWidget* Widget() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
