#pragma once
/// Lines and trails: ribbons through a row of points, facing the camera, with
/// a width and a colour that run from the first point to the last.

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/Texture.h"

namespace Engine
{

/// Builds one ribbon; the buffers keep their capacity from frame to frame.
class Ribbon
{
public:
    void Clear();
    /// A point in world units with its full width in world units.
    void Add(const glm::vec3& world, float width, Color32 color);
    size_t Count() const { return m_points.size(); }
    /// Writes the ribbon into the context's list; the texture runs once along
    /// its length.
    void Emit(DrawContext& context, const Texture* texture, const SortKey& key, BlendMode blend, bool loop);

private:
    std::vector<glm::vec3> m_points;
    std::vector<float> m_widths;
    std::vector<Color32> m_colors;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

class LineRenderer : public Drawable
{
    QUARRIN_COMPONENT(LineRenderer)

public:
    std::vector<glm::vec3> positions;
    /// Positions are world positions; otherwise they are in the object's own space.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    float startWidth = 0.1F;
    float endWidth = 0.1F;
    Color startColor;
    Color endColor;
    std::shared_ptr<Texture> texture;
    BlendMode blend = BlendMode::Alpha;

    void SetPositions(std::span<const glm::vec3> points) { positions.assign(points.begin(), points.end()); }
    void SetColor(Color value) { startColor = endColor = value; }
    void Draw(DrawContext& context) override;

private:
    Ribbon m_ribbon;
};

/// Leaves a fading ribbon behind its moving object: a point is added whenever
/// the object has moved `minVertexDistance` from the last one, and points older
/// than `time` seconds (game time) fall away. The newest end has the start
/// width and colour.
class TrailRenderer : public Drawable
{
    QUARRIN_COMPONENT(TrailRenderer)

public:
    float time = 0.5F;
    float minVertexDistance = 0.1F;
    float startWidth = 0.2F;
    float endWidth = 0.0F;
    Color startColor;
    Color endColor{1.0F, 1.0F, 1.0F, 0.0F};
    bool emitting = true;
    std::shared_ptr<Texture> texture;
    BlendMode blend = BlendMode::Alpha;

    /// Forgets every point (after a jump the trail would streak across).
    void Clear();
    void SetEmitting(bool on) { emitting = on; }
    size_t PointCount() const { return m_points.size(); }
    void Draw(DrawContext& context) override;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    struct Point
    {
        glm::vec3 position;
        double born;
    };
    std::vector<Point> m_points;
    Ribbon m_ribbon;
};

} // namespace Engine
