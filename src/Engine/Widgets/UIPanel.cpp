/*
 * Keeps a list of widgets in drawing order and fills those that can show into a draw context.
 * Widgets enter through Add and leave through Remove; adding only marks the list unsorted, and the
 * next Draw sorts it. Draw then checks the alpha and builds the clip from the chain of panels
 * above, and hands each remaining widget its matrix, alpha and pixel scale. The list holds bare
 * pointers, so OnDestroy must cut the links that point back at the panel.
 */
#include "Engine/Widgets/UIPanel.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

// Multiplies alphas up the chain by recursion: 0.5 inside a parent of 0.8 gives 0.4, and a 0
// anywhere above makes the result 0.
float UIPanel::FinalAlpha() const
{
    const UIPanel* parent = ParentPanel();
    return parent != nullptr ? alpha * parent->FinalAlpha() : alpha;
}

// The search starts at the parent object, so a panel never finds itself. The loops that climb from
// panel to panel rely on this to move upwards and end at null.
UIPanel* UIPanel::ParentPanel() const
{
    for (const SceneObject* at = Object().Parent(); at != nullptr; at = at->Parent())
    {
        if (UIPanel* panel = at->GetComponent<UIPanel>())
        {
            return panel;
        }
    }
    return nullptr;
}

// The region is stored as centre and size but returned as edges. A region of (0, 0, 300, 300) with
// an offset of (0, -50) gives (-150, -200, 150, 100).
glm::vec4 UIPanel::FinalClipRect() const
{
    const glm::vec2 center = glm::vec2(clipRegion.x, clipRegion.y) + clipOffset;
    const glm::vec2 half = glm::vec2(clipRegion.z, clipRegion.w) * 0.5F;
    return {center.x - half.x, center.y - half.y, center.x + half.x, center.y + half.y};
}

bool UIPanel::IsVisible(const glm::vec3& world) const
{
    for (const UIPanel* panel = this; panel != nullptr; panel = panel->ParentPanel())
    {
        if (panel->clipping == Clipping::None)
        {
            // A panel without clipping puts no limit of its own, but one further up still may, so
            // the climb goes on.
            continue;
        }
        // Each panel's rectangle is in its own space, so the point is brought there. This stays
        // exact for a rotated panel, where ScreenClip works with a screen box. Points on an edge
        // count as inside.
        const glm::vec2 local =
            glm::vec2(glm::inverse(panel->Object().GetTransform().WorldMatrix()) * glm::vec4(world, 1.0F));
        const glm::vec4 rect = panel->FinalClipRect();
        if (local.x < rect.x || local.x > rect.z || local.y < rect.y || local.y > rect.w)
        {
            return false;
        }
    }
    return true;
}

namespace
{
/// Whether the widget's rectangle lies wholly outside the clip of the draw.
bool OutsideClip(const UIWidget& widget, const glm::mat4& world, const DrawContext& context)
{
    const glm::vec4 r = widget.LocalRect();
    glm::vec2 low(1e30F);
    glm::vec2 high(-1e30F);
    // Takes all four corners because rotation can make any of them the outermost. The box around
    // them may be larger than the widget, so a rotated one is sometimes filled needlessly but not
    // dropped while part of it shows.
    for (const glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.x, r.w), glm::vec2(r.z, r.w), glm::vec2(r.z, r.y)})
    {
        const glm::vec2 screen = context.ToScreen(glm::vec3(world * glm::vec4(corner, 0.0F, 1.0F)));
        low = glm::min(low, screen);
        high = glm::max(high, screen);
    }
    // A pixel of slack: an edge that only touches the clip still draws as it did.
    const ClipRect& clip = context.clip;
    // With a clip at x 100 and width 200, a widget is skipped when its box ends left of 99 or
    // starts right of 301.
    return high.x < static_cast<float>(clip.x) - 1.0F || high.y < static_cast<float>(clip.y) - 1.0F ||
           low.x > static_cast<float>(clip.x + clip.width) + 1.0F ||
           low.y > static_cast<float>(clip.y + clip.height) + 1.0F;
}
} // namespace

// Intersects the screen boxes of this panel and the clipping panels above it. When none of them
// clips, the result stays the default, which Draw takes as no clip.
ClipRect UIPanel::ScreenClip(const DrawContext& context) const
{
    ClipRect result;
    for (const UIPanel* panel = this; panel != nullptr; panel = panel->ParentPanel())
    {
        if (panel->clipping == Clipping::None)
        {
            continue;
        }
        const glm::vec4 r = panel->FinalClipRect();
        const glm::mat4& world = panel->Object().GetTransform().WorldMatrix();
        glm::vec2 low(1e30F);
        glm::vec2 high(-1e30F);
        for (const glm::vec2 corner :
             {glm::vec2(r.x, r.y), glm::vec2(r.x, r.w), glm::vec2(r.z, r.w), glm::vec2(r.z, r.y)})
        {
            const glm::vec2 screen = context.ToScreen(glm::vec3(world * glm::vec4(corner, 0.0F, 1.0F)));
            low = glm::min(low, screen);
            high = glm::max(high, screen);
        }
        // Both edges are rounded and the size is taken between them, so the far edge does not
        // drift: 10.4 to 20.6 becomes x 10 and width 11, where rounding the length of 10.2 would
        // give 10.
        ClipRect rect{static_cast<int>(std::lround(low.x)), static_cast<int>(std::lround(low.y)), 0, 0};
        rect.width = std::max(0, static_cast<int>(std::lround(high.x)) - rect.x);
        rect.height = std::max(0, static_cast<int>(std::lround(high.y)) - rect.y);
        if (result.IsNone())
        {
            result = rect;
            continue;
        }
        // Spans 0 to 100 and 50 to 200 leave x 50 and width 50. Spans that do not meet would give
        // a negative width, which is raised to 0.
        const int x0 = std::max(result.x, rect.x);
        const int y0 = std::max(result.y, rect.y);
        const int x1 = std::min(result.x + result.width, rect.x + rect.width);
        const int y1 = std::min(result.y + result.height, rect.y + rect.height);
        result = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return result;
}

// Equal depths fall back to Sequence, so widgets of one depth keep a fixed order. Lower depths
// come first in the list and so are filled first.
void UIPanel::SortIfNeeded()
{
    if (m_sorted)
    {
        return;
    }
    m_sorted = true;
    // Insertion sort: stable, needs no buffer, and the list is nearly sorted.
    for (size_t i = 1; i < m_widgets.size(); ++i)
    {
        UIWidget* widget = m_widgets[i];
        size_t j = i;
        while (j > 0 &&
               (m_widgets[j - 1]->Depth() > widget->Depth() ||
                (m_widgets[j - 1]->Depth() == widget->Depth() && m_widgets[j - 1]->Sequence() > widget->Sequence())))
        {
            m_widgets[j] = m_widgets[j - 1];
            --j;
        }
        m_widgets[j] = widget;
    }
}

void UIPanel::Draw(DrawContext& context)
{
    const float panelAlpha = FinalAlpha();
    if (m_widgets.empty() || panelAlpha <= 0.0F)
    {
        return;
    }
    SortIfNeeded();
    context.clip = ScreenClip(context);
    // No clip and an empty clip are different cases: without one everything may show, while a
    // width or height of 0 means nothing can.
    if (!context.clip.IsNone() && (context.clip.width == 0 || context.clip.height == 0))
    {
        return;
    }
    // Every widget of the panel shares one order; the list keeps the order of
    // emission, which is the order of depth.
    const SortKey key{context.cameraIndex, sortingLayer, RenderQueue() + orderInLayer, 0.0F};
    const bool clipped = !context.clip.IsNone();
    for (UIWidget* widget : m_widgets)
    {
        const glm::mat4& world = widget->Object().GetTransform().WorldMatrix();
        // A long list in a scroll view holds hundreds of widgets of which a few show: those wholly outside the
        // clip are not filled at all.
        if (clipped && OutsideClip(*widget, world, context))
        {
            continue;
        }
        const float alphaOf = widget->FinalAlpha();
        if (alphaOf <= 0.0F)
        {
            continue;
        }
        // The pixel scale is the length on screen of one unit along the widget's x axis. A widget
        // scaled by 2 where a unit covers 1.5 pixels gets 3.
        const glm::vec2 origin = context.ToScreen(glm::vec3(world[3]));
        const glm::vec2 unitX = context.ToScreen(glm::vec3(world * glm::vec4(1.0F, 0.0F, 0.0F, 1.0F)));
        UIDrawContext ui{context, key, world, alphaOf, glm::length(unitX - origin)};
        widget->Fill(ui);
    }
}

void UIPanel::Add(UIWidget& widget)
{
    m_widgets.push_back(&widget);
    m_sorted = false;
}

// Erasing keeps the order of the others, so the list needs no new sort; a widget that is not in it
// changes nothing.
void UIPanel::Remove(UIWidget& widget)
{
    std::erase(m_widgets, &widget);
}

// Goes through the object and everything below it, asking active widgets to look for their panel
// again.
void UIPanel::ClaimWidgets(SceneObject& object)
{
    for (const auto& component : object.Components())
    {
        if (auto* widget = dynamic_cast<UIWidget*>(component.get()); widget != nullptr && widget->IsActiveAndEnabled())
        {
            widget->RefreshPanel();
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        ClaimWidgets(object.Child(i));
    }
}

void UIPanel::OnEnable()
{
    Drawable::OnEnable();
    // Widgets below that were enabled before this panel belong to it now.
    ClaimWidgets(Object());
}

void UIPanel::OnDisable()
{
    Drawable::OnDisable();
}

void UIPanel::OnDestroy()
{
    // Clears the back pointers directly: without this the widgets would keep pointing at a
    // destroyed panel, and calling Remove here would erase from the list while it is being walked.
    for (UIWidget* widget : m_widgets)
    {
        widget->m_panel = nullptr;
    }
    m_widgets.clear();
}

[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIPanel::Clipping)
{
    // Static storage is needed because the returned span only points at the array. The numbers
    // must follow the order of the enumerators in Clipping.
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"Clip", 1}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(UIPanel, "Engine.UIPanel", Drawable,
                         QUARRIN_FIELDS(Field<&UIPanel::alpha>("alpha", 0), Field<&UIPanel::clipping>("clipping", 0),
                                        Field<&UIPanel::clipRegion>("clipRegion", 0),
                                        Field<&UIPanel::clipOffset>("clipOffset", 0),
                                        Field<&UIPanel::m_depth>("depth", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIPanel::SetDepth>("SetDepth")))

} // namespace Engine
