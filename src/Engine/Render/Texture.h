#pragma once
/// A picture on the renderer, and sprites: named rectangles of one.
///
/// Textures belong to the renderer that made them and are shared by the sprites
/// and materials that use them; the last owner frees it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Texture;

namespace Engine
{

class Texture
{
public:
    Texture(SDL_Texture* texture, int width, int height, std::string name, std::vector<uint32_t> pixels = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Name() const { return m_name; }
    SDL_Texture* Native() const { return m_texture; }

    /// Replaces every pixel (RGBA bytes, row by row, Width() * Height() of them).
    void Update(const std::vector<uint32_t>& rgba);
    /// A copy of the pixels kept for baking effects on the processor (RGBA, row by row).
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    /// Whether every pixel is known to be opaque; false for a texture made without its pixels kept.
    bool IsOpaque() const { return m_opaque; }
    /// Smooth (linear) or sharp (nearest texel) scaling; smooth by default, sharp for pixel art.
    void SetSmooth(bool smooth);
    bool IsSmooth() const { return m_smooth; }
    /// Changes whenever what the texture shows may have changed (its pixels, its scaling), and is never the same for
    /// two textures, even one made where another was freed: a picture that names the same revisions shows the same.
    uint64_t Revision() const { return m_revision; }

private:
    static uint64_t NextRevision();
    static bool AllOpaque(const std::vector<uint32_t>& rgba);

    SDL_Texture* m_texture;
    int m_width;
    int m_height;
    std::string m_name;
    std::vector<uint32_t> m_pixels;
    bool m_opaque = false;
    bool m_smooth = true;
    uint64_t m_revision = NextRevision();
};

/// A rectangle of a texture, drawn with its pivot at the object's origin.
struct Sprite
{
    std::shared_ptr<Texture> texture;
    std::string name;
    /// In texture pixels, from the top-left corner.
    glm::vec4 rect{0.0F};
    /// 0..1 within the rectangle, from its bottom-left corner.
    glm::vec2 pivot{0.5F, 0.5F};
    float pixelsPerUnit = 100.0F;
    /// Widths of the fixed borders for sliced drawing: left, bottom, right, top, in pixels.
    glm::vec4 border{0.0F};

    /// The whole texture as one sprite.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0F);
    /// Cuts a sheet into `columns` x `rows` equal cells, named "<prefix>_<index>" row by row from the top.
    static std::vector<std::shared_ptr<Sprite>> Sheet(const std::shared_ptr<Texture>& texture, int columns, int rows,
                                                      const std::string& prefix, float pixelsPerUnit = 100.0F);
    glm::vec2 SizeInUnits() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
};

} // namespace Engine
