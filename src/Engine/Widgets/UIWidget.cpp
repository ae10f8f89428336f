/*
 * Places widget rectangles, turns them into screen vertices and keeps enabled widgets listed with
 * their panel. Enabling a widget registers it with the UISystem and looks up its panel; a move in
 * the hierarchy repeats the lookup for the enabled widgets at and below the moved object, and
 * disabling undoes both. Anchors are solved in the parent's space from world corners, then written
 * back as a size and a local position. LocalRect is the base of the corners, the anchors, the
 * bounds and a fitted collider, so a change to it reaches them together.
 */
#include "Engine/Widgets/UIWidget.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Render/Drawable.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UISystem.h"

namespace Core::Fields
{

/// An anchor side in templates: "relative absolute", such as "1 -20" (20 units in
/// from the target's high edge); a side that is written is enabled.
template <>
struct StorageFor<Engine::UIWidget::AnchorSide>
{
    static StorageType Make()
    {
        return Engine::FieldKinds::MakeValueKind<Engine::UIWidget::AnchorSide>(
            "anchor",
            [](void* storage, std::string_view text)
            {
                // Starts at zero, so a number the text leaves out has a defined value. "1 -20"
                // becomes enabled, relative 1, absolute -20.
                float values[2] = {};
                if (Engine::FieldKinds::ParseFloats(text, values, 2) <= 0)
                {
                    // Leaves the storage untouched, so the side keeps the state it had before the
                    // text was read.
                    return false;
                }
                *static_cast<Engine::UIWidget::AnchorSide*>(storage) = {true, values[0], values[1]};
                return true;
            });
    }
};

} // namespace Core::Fields

namespace Engine
{

namespace
{
/// Refreshes the panel of every widget at and below `object`, after a move in the hierarchy.
void RefreshPanels(SceneObject& object, void (*refresh)(UIWidget&))
{
    for (const auto& component : object.Components())
    {
        // Disabled widgets are passed over: they belong to no panel and look one up in OnEnable.
        if (auto* widget = dynamic_cast<UIWidget*>(component.get()); widget != nullptr && widget->IsActiveAndEnabled())
        {
            refresh(*widget);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        RefreshPanels(object.Child(i), refresh);
    }
}

/// A rectangle given by corners in the world, in `space`'s own coordinates.
glm::vec4 RectIn(const glm::mat4& inverseSpace, const glm::vec3 corners[4])
{
    // Starts inside out so that the first corner replaces both limits. The result is the upright
    // box around the corners, so a rectangle that is rotated relative to the space comes out
    // larger than itself.
    glm::vec2 low(1e30F);
    glm::vec2 high(-1e30F);
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2 p = glm::vec2(inverseSpace * glm::vec4(corners[i], 1.0F));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low.x, low.y, high.x, high.y};
}
} // namespace

// The colour goes into the vertices as given; the context's alpha is not applied here, so a caller
// that wants it must have multiplied it in.
void UIDrawContext::Quad(const Texture* texture, glm::vec2 low, glm::vec2 high, glm::vec4 uv, Color32 color,
                         BlendMode blend) const
{
    std::span<Vertex, 4> quad = draw.list.AddQuad(texture, key, draw.clip, blend);
    // The corners run top-left, top-right, bottom-right, bottom-left, and the two arrays below
    // follow the same order. As y points up in widget space, high.y is paired with the top texture
    // coordinate uv.y.
    const glm::vec2 corners[4] = {{low.x, high.y}, {high.x, high.y}, {high.x, low.y}, {low.x, low.y}};
    const float us[4] = {uv.x, uv.z, uv.z, uv.x};
    const float vs[4] = {uv.y, uv.y, uv.w, uv.w};
    for (int i = 0; i < 4; ++i)
    {
        // Whole pixels: the slices of a frame then meet without a seam on any
        // rasteriser, and edges stay sharp.
        const glm::vec2 screen = glm::round(draw.ToScreen(glm::vec3(world * glm::vec4(corners[i], 0.0F, 1.0F))));
        quad[i] = Vertex{screen.x, screen.y, color, us[i], vs[i]};
    }
}

void UIDrawContext::Mesh(const Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count,
                         const uint32_t* indices, int indexCount, Color32 color) const
{
    constexpr int MAX = 16;
    Vertex vertices[MAX];
    count = std::min(count, MAX);
    for (int i = 0; i < count; ++i)
    {
        // Unlike in Quad, positions are not rounded to whole pixels, so slanted edges keep their
        // exact course.
        const glm::vec2 screen = draw.ToScreen(glm::vec3(world * glm::vec4(points[i], 0.0F, 1.0F)));
        vertices[i] = Vertex{screen.x, screen.y, color, uvs[i].x, uvs[i].y};
    }
    draw.list.AddMesh(texture, key, std::span<const Vertex>(vertices, static_cast<size_t>(count)),
                      std::span<const uint32_t>(indices, static_cast<size_t>(indexCount)), draw.clip);
}

void UIWidget::SetDimensions(float width, float height)
{
    // Negative sizes become 0 before the comparison, so asking for -5 on a widget of width 0
    // counts as no change and raises nothing.
    const glm::vec2 size(std::max(width, 0.0F), std::max(height, 0.0F));
    if (size == m_size)
    {
        return;
    }
    // The new size is stored before the hook and the callbacks run, so both read it through Size;
    // the widget's own hook comes before outside listeners.
    m_size = size;
    OnDimensionsChanged();
    onDimensionsChanged.Invoke();
}

void UIWidget::SetDepth(int depth)
{
    if (depth != m_depth)
    {
        m_depth = depth;
        if (m_panel != nullptr)
        {
            // Clears the panel's sorted mark instead of sorting here, so several depth changes in
            // a row cost no more than setting a flag.
            m_panel->m_sorted = false;
        }
    }
}

glm::vec4 UIWidget::LocalRect() const
{
    // The pivot is the origin of the object's space. A size of 100 by 40 with pivot (0.5, 0) gives
    // left -50, bottom 0, right 50, top 40.
    const glm::vec2 low = -pivot * m_size;
    return {low.x, low.y, low.x + m_size.x, low.y + m_size.y};
}

void UIWidget::WorldCorners(glm::vec3 corners[4]) const
{
    const glm::vec4 r = LocalRect();
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    corners[0] = glm::vec3(world * glm::vec4(r.x, r.y, 0.0F, 1.0F));
    corners[1] = glm::vec3(world * glm::vec4(r.x, r.w, 0.0F, 1.0F));
    corners[2] = glm::vec3(world * glm::vec4(r.z, r.w, 0.0F, 1.0F));
    corners[3] = glm::vec3(world * glm::vec4(r.z, r.y, 0.0F, 1.0F));
}

// Multiplies the widget's alpha by those of the container widgets above it and then by the
// panel's. With 0.5 here, 0.5 on one container and a panel at 0.8, the result is 0.2.
float UIWidget::FinalAlpha() const
{
    float result = color.a;
    // Container widgets above, up to the panel's object: those further up
    // belong to another panel, whose alpha comes in through the panel.
    for (const SceneObject* at = Object().Parent(); at != nullptr; at = at->Parent())
    {
        // A disabled container has no panel, so it does not dim a widget that has one.
        if (const auto* above = at->GetComponent<UIWidget>(); above != nullptr && above->m_panel == m_panel)
        {
            result *= above->color.a;
        }
        if (m_panel != nullptr && &m_panel->Object() == at)
        {
            break;
        }
    }
    return m_panel != nullptr ? result * m_panel->FinalAlpha() : result;
}

// Reads the present rectangle in the parent's space, moves the enabled sides and writes the result
// back. Without an enabled side or a parent it does nothing, and without a target it also needs a
// UIRoot above.
void UIWidget::UpdateAnchors()
{
    SceneObject* parent = Object().Parent();
    if (!HasAnchors() || parent == nullptr)
    {
        return;
    }
    // The target's rectangle in the parent's space.
    glm::vec3 corners[4];
    if (const UIWidget* target = anchorTarget.Get(); target != nullptr)
    {
        target->WorldCorners(corners);
    }
    else
    {
        const UIRoot* root = Object().GetComponentInParent<UIRoot>();
        if (root == nullptr)
        {
            return;
        }
        // The screen rectangle is centred on the root's origin, so each side lies half a screen
        // away from it.
        const glm::vec2 half = root->ScreenSizeInUnits() * 0.5F;
        const glm::mat4& rootWorld = root->Object().GetTransform().WorldMatrix();
        corners[0] = glm::vec3(rootWorld * glm::vec4(-half.x, -half.y, 0.0F, 1.0F));
        corners[1] = glm::vec3(rootWorld * glm::vec4(-half.x, half.y, 0.0F, 1.0F));
        corners[2] = glm::vec3(rootWorld * glm::vec4(half.x, half.y, 0.0F, 1.0F));
        corners[3] = glm::vec3(rootWorld * glm::vec4(half.x, -half.y, 0.0F, 1.0F));
    }
    // Going through the world lets the target sit anywhere in the hierarchy, under other scales or
    // offsets than this widget's parent.
    const glm::vec4 target = RectIn(glm::inverse(parent->GetTransform().WorldMatrix()), corners);
    Transform& transform = Object().GetTransform();
    const glm::vec3 position = transform.LocalPosition();
    const glm::vec4 own = LocalRect();
    float left = position.x + own.x;
    float right = position.x + own.z;
    float bottom = position.y + own.y;
    float top = position.y + own.w;
    auto edge = [](const AnchorSide& side, float low, float high)
    { return low + (high - low) * side.relative + side.absolute; };
    // One enabled side moves the widget and keeps its width; two enabled sides stretch it. With a
    // target from -200 to 200, a width of 100 and a left anchor of relative 0 and absolute 10,
    // left becomes -190 and right -90. If the right anchor is also on with relative 1 and absolute
    // -10, right becomes 190 and the width 380.
    if (leftAnchor.enabled)
    {
        const float width = right - left;
        left = edge(leftAnchor, target.x, target.z);
        if (!rightAnchor.enabled)
        {
            right = left + width;
        }
    }
    if (rightAnchor.enabled)
    {
        const float width = right - left;
        right = edge(rightAnchor, target.x, target.z);
        if (!leftAnchor.enabled)
        {
            left = right - width;
        }
    }
    if (bottomAnchor.enabled)
    {
        const float height = top - bottom;
        bottom = edge(bottomAnchor, target.y, target.w);
        if (!topAnchor.enabled)
        {
            top = bottom + height;
        }
    }
    if (topAnchor.enabled)
    {
        const float height = top - bottom;
        top = edge(topAnchor, target.y, target.w);
        if (!bottomAnchor.enabled)
        {
            bottom = top - height;
        }
    }
    SetDimensions(right - left, top - bottom);
    // Uses m_size, not the edges, because SetDimensions may have raised a negative size to 0. It
    // must therefore come after that call. Left -190 with width 100 and pivot 0.5 puts the origin
    // at -140. The depth coordinate z is kept.
    const glm::vec3 placed(left + pivot.x * m_size.x, bottom + pivot.y * m_size.y, position.z);
    if (placed != position)
    {
        transform.SetLocalPosition(placed);
    }
}

void UIWidget::OnEnable()
{
    UISystem& system = UISystem::Of(Manager());
    // Zero marks a widget that has no number yet. The number is taken on the first enabling and
    // kept, so switching a widget off and on does not change its age in the drawing order.
    if (m_sequence == 0)
    {
        m_sequence = system.NextSequence();
    }
    system.Add(*this);
    RefreshPanel();
}

void UIWidget::OnDisable()
{
    UISystem::Of(Manager()).Remove(*this);
    if (m_panel != nullptr)
    {
        m_panel->Remove(*this);
        // Cleared so that the next OnEnable sees a difference in RefreshPanel and adds the widget
        // to its panel again.
        m_panel = nullptr;
    }
}

// The whole branch is refreshed, since the panel of a widget further down may also have been found
// above the moved object.
void UIWidget::OnParentChanged()
{
    RefreshPanels(Object(), [](UIWidget& widget) { widget.RefreshPanel(); });
}

// Leaves the old panel before joining the new one, so the widget is not listed in two panels. An
// unchanged panel returns early, which avoids listing it twice.
void UIWidget::RefreshPanel()
{
    UIPanel* panel = Object().GetComponentInParent<UIPanel>();
    if (panel == m_panel)
    {
        return;
    }
    if (m_panel != nullptr)
    {
        m_panel->Remove(*this);
    }
    m_panel = panel;
    if (m_panel != nullptr)
    {
        m_panel->Add(*this);
    }
}

glm::vec4 RelativeWidgetBounds(const SceneObject& relativeTo, const SceneObject& content, bool includeContent,
                               std::vector<UIWidget*>& scratch)
{
    scratch.clear();
    if (includeContent)
    {
        content.GetComponentsInChildren<UIWidget>(scratch);
    }
    else
    {
        for (size_t i = 0; i < content.ChildCount(); ++i)
        {
            content.Child(i).GetComponentsInChildren<UIWidget>(scratch);
        }
    }
    const glm::mat4 inverse = glm::inverse(relativeTo.GetTransform().WorldMatrix());
    glm::vec2 low(1e30F);
    glm::vec2 high(-1e30F);
    for (const UIWidget* widget : scratch)
    {
        if (!widget->IsActiveAndEnabled())
        {
            continue;
        }
        glm::vec3 corners[4];
        widget->WorldCorners(corners);
        const glm::vec4 rect = RectIn(inverse, corners);
        low = glm::min(low, glm::vec2(rect.x, rect.y));
        high = glm::max(high, glm::vec2(rect.z, rect.w));
    }
    // Still inside out means that no active widget was merged; the huge starting limits must not
    // reach the caller.
    if (low.x > high.x)
    {
        return glm::vec4(0.0F);
    }
    return {low.x, low.y, high.x, high.y};
}

UICollider& UICollider::Ensure(SceneObject& object)
{
    if (UICollider* existing = object.GetComponent<UICollider>())
    {
        return *existing;
    }
    return object.AddComponent<UICollider>();
}

UIWidget* UICollider::Widget() const
{
    return Object().GetComponent<UIWidget>();
}

// A collider that is set to fit but has no widget falls through to its own box, which is centred
// on `center`: center (10, 0) and size (100, 40) give -40, -20, 60, 20.
glm::vec4 UICollider::LocalRect() const
{
    if (fitWidget)
    {
        if (const UIWidget* widget = Widget())
        {
            return widget->LocalRect();
        }
    }
    return {center.x - size.x * 0.5F, center.y - size.y * 0.5F, center.x + size.x * 0.5F, center.y + size.y * 0.5F};
}

void UICollider::OnEnable()
{
    UISystem::Of(Manager()).Add(*this);
}

void UICollider::OnDisable()
{
    UISystem::Of(Manager()).Remove(*this);
}

// Size and depth are bound to the members themselves, not to SetDimensions and SetDepth, so
// writing through these fields runs neither the change callbacks nor the panel's re-sort mark.
QUARRIN_DEFINE_COMPONENT(
    UIWidget, "Engine.UIWidget", Component,
    QUARRIN_FIELDS(Field<&UIWidget::pivot>("pivot", 0), Field<&UIWidget::color>("color", 0),
                   Field<&UIWidget::m_size>("size", 0), Field<&UIWidget::m_depth>("depth", 0),
                   Field<&UIWidget::anchorTarget>("anchorTarget", 0), Field<&UIWidget::leftAnchor>("leftAnchor", 0),
                   Field<&UIWidget::rightAnchor>("rightAnchor", 0), Field<&UIWidget::bottomAnchor>("bottomAnchor", 0),
                   Field<&UIWidget::topAnchor>("topAnchor", 0),
                   Field<&UIWidget::onDimensionsChanged>("onDimensionsChanged", 0)),
    QUARRIN_OPERATIONS(Operation<&UIWidget::SetDepth>("SetDepth"), Operation<&UIWidget::SetAlpha>("SetAlpha"),
                       Operation<&UIWidget::UpdateAnchors>("UpdateAnchors")))

QUARRIN_DEFINE_COMPONENT(UICollider, "Engine.UICollider", Component,
                         QUARRIN_FIELDS(Field<&UICollider::size>("size", 0), Field<&UICollider::center>("center", 0),
                                        Field<&UICollider::fitWidget>("fitWidget", 0)),
                         QUARRIN_OPERATIONS())

} // namespace Engine
