/*
 * Draws lines and trails as flat ribbons that face the camera. Both renderers refill a Ribbon with
 * points, widths and colours on each draw, and its Emit projects them to screen pixels and adds
 * one mesh to the draw list. LineRenderer takes its points from a field; TrailRenderer records its
 * object's positions in the late update and fades them by age.
 */
#include "Engine/Render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(
    LineRenderer, "Engine.LineRenderer", Drawable,
    QUARRIN_FIELDS(Field<&LineRenderer::positions>("positions", 0), Field<&LineRenderer::texture>("texture", 0),
                   Field<&LineRenderer::useWorldSpace>("useWorldSpace", 0), Field<&LineRenderer::loop>("loop", 0),
                   Field<&LineRenderer::startWidth>("startWidth", 0), Field<&LineRenderer::endWidth>("endWidth", 0),
                   Field<&LineRenderer::startColor>("startColor", 0), Field<&LineRenderer::endColor>("endColor", 0),
                   Field<&LineRenderer::blend>("blend", 0)),
    QUARRIN_OPERATIONS(Operation<&LineRenderer::SetColor>("SetColor")))

QUARRIN_DEFINE_COMPONENT(
    TrailRenderer, "Engine.TrailRenderer", Drawable,
    QUARRIN_FIELDS(Field<&TrailRenderer::texture>("texture", 0), Field<&TrailRenderer::time>("time", 0),
                   Field<&TrailRenderer::minVertexDistance>("minVertexDistance", 0),
                   Field<&TrailRenderer::startWidth>("startWidth", 0), Field<&TrailRenderer::endWidth>("endWidth", 0),
                   Field<&TrailRenderer::startColor>("startColor", 0), Field<&TrailRenderer::endColor>("endColor", 0),
                   Field<&TrailRenderer::emitting>("emitting", 0), Field<&TrailRenderer::blend>("blend", 0)),
    QUARRIN_OPERATIONS(Operation<&TrailRenderer::Clear>("Clear"),
                       Operation<&TrailRenderer::SetEmitting>("SetEmitting")))

namespace
{
// Blends in float and converts once at the end, where channels outside 0..1 are clamped.
Color32 Lerp(const Color& a, const Color& b, float t)
{
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}
        .ToColor32();
}

// A quarter turn: (1, 0) becomes (0, 1), which points down on the screen.
glm::vec2 Perpendicular(glm::vec2 direction)
{
    return {-direction.y, direction.x};
}

// Lengths up to 1e-6 give a zero vector instead of a division by almost nothing; Emit tests for
// that zero.
glm::vec2 Normalised(glm::vec2 v)
{
    const float length = glm::length(v);
    return length > 1e-6F ? v / length : glm::vec2(0.0F);
}
} // namespace

void Ribbon::Clear()
{
    m_points.clear();
    m_widths.clear();
    m_colors.clear();
}

// The three arrays run in parallel, one entry per point, so they must grow and shrink together.
void Ribbon::Add(const glm::vec3& world, float width, Color32 color)
{
    m_points.push_back(world);
    m_widths.push_back(width);
    m_colors.push_back(color);
}

// Builds two vertices per point, one on either side of the line, and two triangles per segment.
// The work is done in screen pixels, so the ribbon keeps facing the viewer however the line runs
// in the world.
void Ribbon::Emit(DrawContext& context, const Texture* texture, const SortKey& key, BlendMode blend, bool loop)
{
    if (m_points.size() < 2)
    {
        return;
    }
    // The first point is repeated at the end to draw the closing segment, and removed again after
    // the mesh is added, so the stored points are unchanged. The copy brings its width and colour,
    // so that segment blends back to the start's.
    if (loop)
    {
        Add(m_points.front(), m_widths.front(), m_colors.front());
    }
    const size_t count = m_points.size();
    // The camera's right axis in the world: widths are measured across the view.
    const glm::vec3 right{context.view[0][0], context.view[1][0], context.view[2][0]};
    m_vertices.resize(count * 2);
    m_indices.clear();
    float length = 0.0F;
    // The total is needed first, so that u can run from 0 to 1 by distance on the screen rather
    // than by point number.
    for (size_t i = 1; i < count; ++i)
    {
        length += glm::length(context.ToScreen(m_points[i]) - context.ToScreen(m_points[i - 1]));
    }
    float along = 0.0F;
    glm::vec2 previous = context.ToScreen(m_points[0]);
    for (size_t i = 0; i < count; ++i)
    {
        const glm::vec2 here = context.ToScreen(m_points[i]);
        const glm::vec2 before = i > 0 ? context.ToScreen(m_points[i - 1]) : here;
        const glm::vec2 after = i + 1 < count ? context.ToScreen(m_points[i + 1]) : here;
        along += glm::length(here - previous);
        previous = here;
        // Projects a step of the full width along the camera's right axis and halves its length in
        // pixels, so under a perspective camera distant points get a thinner ribbon.
        const float halfWidth = 0.5F * glm::length(context.ToScreen(m_points[i] + right * m_widths[i]) - here);
        // The corner's normal halves the turn; sharp turns are held to twice the width.
        const glm::vec2 incoming = Normalised(here - before);
        const glm::vec2 outgoing = Normalised(after - here);
        glm::vec2 normal = Perpendicular(Normalised(incoming + outgoing));
        // Incoming and outgoing cancel when the line doubles straight back, leaving no direction
        // to halve; one of the two then serves alone.
        if (normal == glm::vec2(0.0F))
        {
            normal = Perpendicular(incoming != glm::vec2(0.0F) ? incoming : outgoing);
        }
        const glm::vec2 side = Perpendicular(i > 0 ? incoming : outgoing);
        // Dividing by the cosine keeps the segments' edges at full width through a bend. A
        // right-angled turn has a cosine of about 0.707, so the corner moves out to 1.41 half
        // widths; the floor of 0.5 stops it at 2.
        const float cosine = std::abs(glm::dot(normal, side));
        const glm::vec2 offset = normal * (halfWidth / std::max(cosine, 0.5F));
        const float u = length > 0.0F ? std::clamp(along / length, 0.0F, 1.0F) : 0.0F;
        m_vertices[i * 2] = Vertex{here.x + offset.x, here.y + offset.y, m_colors[i], u, 0.0F};
        m_vertices[i * 2 + 1] = Vertex{here.x - offset.x, here.y - offset.y, m_colors[i], u, 1.0F};
        if (i + 1 < count)
        {
            const auto a = static_cast<uint32_t>(i * 2);
            // For the first segment this gives 0, 1, 3 and 0, 3, 2: vertices 0 and 1 are the sides
            // of its start, 2 and 3 those of its end.
            m_indices.insert(m_indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    context.list.AddMesh(texture, key, m_vertices, m_indices, context.clip, blend);
    if (loop)
    {
        m_points.pop_back();
        m_widths.pop_back();
        m_colors.pop_back();
    }
}

void LineRenderer::Draw(DrawContext& context)
{
    // Also keeps the divisor `last` at 1 or more.
    if (positions.size() < 2)
    {
        return;
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    m_ribbon.Clear();
    const float last = static_cast<float>(positions.size() - 1);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        // Width and colour follow the point's number, not its distance: three points get 0, 0.5
        // and 1 however unevenly they are spaced.
        const float t = static_cast<float>(i) / last;
        const glm::vec3 point = useWorldSpace ? positions[i] : glm::vec3(world * glm::vec4(positions[i], 1.0F));
        m_ribbon.Add(point, startWidth + (endWidth - startWidth) * t, Lerp(startColor, endColor, t));
    }
    // The whole line sorts by the depth of its object's origin, even when the positions are in
    // world space.
    m_ribbon.Emit(context, texture.get(), context.Key(sortingLayer, orderInLayer, glm::vec3(world[3])), blend, loop);
}

void TrailRenderer::Clear()
{
    m_points.clear();
}

void TrailRenderer::OnEnable()
{
    Drawable::OnEnable();
    // A trail starts where its object is now, not where it was last shown.
    Clear();
}

void TrailRenderer::OnLateUpdate()
{
    const double now = Manager().Clock().time;
    // Runs before the emitting test, so a trail that has stopped emitting still shortens until it
    // is gone.
    std::erase_if(m_points, [&](const Point& point) { return now - point.born >= time; });
    if (!emitting)
    {
        return;
    }
    const glm::vec3 position = Object().GetTransform().WorldPosition();
    // Distance is measured from the last recorded point, so slow movement adds up until it reaches
    // minVertexDistance. New points go to the back, which keeps the list oldest first.
    if (m_points.empty() || glm::length(position - m_points.back().position) >= minVertexDistance)
    {
        m_points.push_back({position, now});
    }
}

// Leaves the recorded points alone, so it can run once for each camera in a frame.
void TrailRenderer::Draw(DrawContext& context)
{
    const double now = Manager().Clock().time;
    const glm::vec3 head = Object().GetTransform().WorldPosition();
    m_ribbon.Clear();
    // Oldest first; the object's own position closes the ribbon at its start width.
    for (const Point& point : m_points)
    {
        // Age 0 takes the start values and age 1 the end values: with widths 1 and 0, a point a
        // quarter through its time is 0.75 wide. A time of 0 counts as fully aged and avoids the
        // division.
        const float age = time > 0.0F ? std::clamp(static_cast<float>((now - point.born) / time), 0.0F, 1.0F) : 1.0F;
        m_ribbon.Add(point.position, startWidth + (endWidth - startWidth) * age, Lerp(startColor, endColor, age));
    }
    // Joins the trail to the object between recorded points. Without emitting the head is left
    // out, so the old trail stays behind as the object moves on; a point already at the head is
    // not doubled.
    if (emitting && (m_points.empty() || m_points.back().position != head))
    {
        m_ribbon.Add(head, startWidth, startColor.ToColor32());
    }
    m_ribbon.Emit(context, texture.get(), context.Key(sortingLayer, orderInLayer, head), blend, false);
}

} // namespace Engine
