/*
 * Places the children of an object in equal cells (UIGrid) or in columns and rows sized to their
 * content (UITable). Both collect the children, work out the size of the block, turn the pivot
 * into an offset and move each child, then invoke onReposition. Setting repositionNow defers the
 * work to the next late update, so several requests in one frame cost one layout.
 */
#include "Engine/Widgets/UIGrid.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>

#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

namespace
{
// Collects the children in sibling order. Those being destroyed are left out whatever the flags
// say, so they leave no gap; the activity test looks at the child's own flag, not at its parents.
std::vector<Transform*> ChildrenOf(SceneObject& object, bool hideInactive, bool alphabetic)
{
    std::vector<Transform*> children;
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        SceneObject& child = object.Child(i);
        if (!child.IsDestroying() && (!hideInactive || child.ActiveSelf()))
        {
            children.push_back(&child.GetTransform());
        }
    }
    if (alphabetic)
    {
        // Insertion sort: stable, and layouts hold few children.
        for (size_t i = 1; i < children.size(); ++i)
        {
            // The strict comparison stops at equal names, which is what keeps them in sibling
            // order.
            for (size_t j = i; j > 0 && children[j]->Owner().Name() < children[j - 1]->Owner().Name(); --j)
            {
                std::swap(children[j], children[j - 1]);
            }
        }
    }
    return children;
}

// Changes x and y only and keeps the child's depth. A child already in place is not written to, so
// repeating a layout doesn't touch its transform.
void PlaceIfMoved(Transform& transform, glm::vec2 position)
{
    const glm::vec3 wanted(position, transform.LocalPosition().z);
    if (transform.LocalPosition() != wanted)
    {
        transform.SetLocalPosition(wanted);
    }
}
} // namespace

std::vector<Transform*> UIGrid::GetChildList()
{
    return ChildrenOf(Object(), hideInactive, sorting == Sorting::Alphabetic);
}

void UIGrid::Reposition()
{
    // Cleared first, so a request made by an onReposition callback survives and is served in a
    // later late update.
    repositionNow = false;
    const std::vector<Transform*> children = GetChildList();
    const int count = static_cast<int>(children.size());
    // The floor of 1 keeps the division below valid when there are no children.
    const int perLine = maxPerLine > 0 ? maxPerLine : std::max(count, 1);
    // Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines.
    const int lines = (count + perLine - 1) / perLine;
    const int along = std::min(count, perLine);
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const int columnCount = horizontal ? along : lines;
    const int rowCount = horizontal ? lines : along;
    // Measures from the first cell's origin to the last one's, so 3 columns of 200 span 400, not
    // 600.
    const glm::vec2 span(static_cast<float>(std::max(columnCount - 1, 0)) * cellWidth,
                         static_cast<float>(std::max(rowCount - 1, 0)) * cellHeight);
    // The default pivot (0, 1) gives no offset. A pivot of (0.5, 0.5) with a span of 400 by 400
    // gives (-200, 200), which centers the cell origins on the object.
    const glm::vec2 offset(-span.x * pivot.x, span.y * (1.0F - pivot.y));
    for (int i = 0; i < count; ++i)
    {
        // With 3 per line, child 5 lands in column 2, row 1 when horizontal, and in column 1, row
        // 2 when vertical.
        const int column = horizontal ? i % perLine : i / perLine;
        const int row = horizontal ? i / perLine : i % perLine;
        PlaceIfMoved(*children[static_cast<size_t>(i)],
                     offset + glm::vec2(static_cast<float>(column) * cellWidth, -static_cast<float>(row) * cellHeight));
    }
    onReposition.Invoke();
}

void UIGrid::OnStart()
{
    Reposition();
}

void UIGrid::OnLateUpdate()
{
    if (repositionNow)
    {
        Reposition();
    }
}

std::vector<Transform*> UITable::GetChildList()
{
    return ChildrenOf(Object(), hideInactive, false);
}

void UITable::Reposition()
{
    repositionNow = false;
    const std::vector<Transform*> children = GetChildList();
    const size_t count = children.size();
    // Never zero, as it is used as a divisor and a modulus below.
    const size_t perRow = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(count, 1);
    std::vector<glm::vec4> bounds(count);
    std::vector<float> widths(perRow, 0.0F);
    std::vector<float> heights((count + perRow - 1) / perRow, 0.0F);
    for (size_t i = 0; i < count; ++i)
    {
        SceneObject& child = children[i]->Owner();
        // Measured in the child's own space: x and y are the low corner, z and w the high one. The
        // position of the child therefore doesn't affect the size of its cell.
        bounds[i] = RelativeWidgetBounds(child, child, true, m_scratch);
        widths[i % perRow] = std::max(widths[i % perRow], bounds[i].z - bounds[i].x);
        heights[i / perRow] = std::max(heights[i / perRow], bounds[i].w - bounds[i].y);
    }
    glm::vec2 total(0.0F);
    for (const float width : widths)
    {
        // Every column adds its padding on both sides, including columns that no child reaches: 4
        // columns with 2 children still count four paddings.
        total.x += width + padding.x * 2.0F;
    }
    for (const float height : heights)
    {
        total.y += height + padding.y * 2.0F;
    }
    const float sign = direction == Direction::Down ? -1.0F : 1.0F;
    // Rows run away from the offset, so a pivot of 1 going down and a pivot of 0 going up both
    // start at the origin.
    const glm::vec2 offset(-total.x * pivot.x,
                           direction == Direction::Down ? total.y * (1.0F - pivot.y) : -total.y * pivot.y);
    float y = 0.0F;
    for (size_t row = 0; row < heights.size(); ++row)
    {
        float x = 0.0F;
        for (size_t column = 0; column < perRow; ++column)
        {
            const size_t i = row * perRow + column;
            if (i >= count)
            {
                break;
            }
            const glm::vec4& b = bounds[i];
            // Each child's content box starts at the top-left corner of its cell (bottom-left going up).
            const float cellY = direction == Direction::Down ? y - padding.y - b.w : y + padding.y - b.y;
            // Subtracting the low bound makes up for content that doesn't begin at the child's
            // origin: content from -50 to 50 with a padding of 5 puts the first child at 55, and
            // its left edge at 5.
            PlaceIfMoved(*children[i], offset + glm::vec2(x + padding.x - b.x, cellY));
            x += widths[column] + padding.x * 2.0F;
        }
        y += sign * (heights[row] + padding.y * 2.0F);
    }
    onReposition.Invoke();
}

void UITable::OnStart()
{
    Reposition();
}

void UITable::OnLateUpdate()
{
    if (repositionNow)
    {
        Reposition();
    }
}

// Each name is paired with the number of its enumerator, so these tables must change together with
// the enums.
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIGrid::Arrangement)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Horizontal", 0}, {"Vertical", 1}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIGrid::Sorting)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"None", 0}, {"Alphabetic", 1}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UITable::Direction)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Down", 0}, {"Up", 1}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(
    UIGrid, "Engine.UIGrid", Component,
    QUARRIN_FIELDS(Field<&UIGrid::arrangement>("arrangement", 0), Field<&UIGrid::sorting>("sorting", 0),
                   Field<&UIGrid::cellWidth>("cellWidth", 0), Field<&UIGrid::cellHeight>("cellHeight", 0),
                   Field<&UIGrid::maxPerLine>("maxPerLine", 0), Field<&UIGrid::pivot>("pivot", 0),
                   Field<&UIGrid::hideInactive>("hideInactive", 0), Field<&UIGrid::repositionNow>("repositionNow", 0),
                   Field<&UIGrid::onReposition>("onReposition", 0)),
    QUARRIN_OPERATIONS(Operation<&UIGrid::Reposition>("Reposition")))

QUARRIN_DEFINE_COMPONENT(UITable, "Engine.UITable", Component,
                         QUARRIN_FIELDS(Field<&UITable::columns>("columns", 0),
                                        Field<&UITable::direction>("direction", 0),
                                        Field<&UITable::padding>("padding", 0), Field<&UITable::pivot>("pivot", 0),
                                        Field<&UITable::hideInactive>("hideInactive", 0),
                                        Field<&UITable::repositionNow>("repositionNow", 0),
                                        Field<&UITable::onReposition>("onReposition", 0)),
                         QUARRIN_OPERATIONS(Operation<&UITable::Reposition>("Reposition")))

} // namespace Engine
