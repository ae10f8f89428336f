#pragma once
/// The drawing surface of a window, or of a picture in memory for tests and
/// screenshots, and the textures made for it.
///
/// Pixels in and out are RGBA bytes in memory order, packed into 32-bit words
/// with red in the low byte (`PackRgba`).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/ScaledPictures.h"
#include "Engine/Render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace Engine
{

constexpr uint32_t PackRgba(Color32 c)
{
    return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8U) | (static_cast<uint32_t>(c.b) << 16U) |
           (static_cast<uint32_t>(c.a) << 24U);
}

constexpr Color32 UnpackRgba(uint32_t p)
{
    return {static_cast<uint8_t>(p & 0xFFU), static_cast<uint8_t>((p >> 8U) & 0xFFU),
            static_cast<uint8_t>((p >> 16U) & 0xFFU), static_cast<uint8_t>((p >> 24U) & 0xFFU)};
}

class Renderer
{
public:
    /// A software renderer over a picture in memory; needs no display.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    /// The accelerated renderer of a window when there is one, else the software one.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The size drawing happens in: the logical size when set, else the output in pixels.
    glm::ivec2 Size() const;
    glm::ivec2 OutputSize() const;
    /// Draws at this size, scaled to fit the output with bars on the sides (letterboxed).
    void SetLogicalSize(int width, int height);

    std::shared_ptr<Texture> CreateTexture(int width, int height, const std::vector<uint32_t>& rgba, std::string name,
                                           bool streaming = false);
    /// Loads a PNG or other picture, from its decoded file when it has one (see PixelFile); throws with the path
    /// when it cannot be read.
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    std::shared_ptr<Texture> TextureFromSurface(SDL_Surface* surface, std::string name);
    /// A texture of RGBA pixels, `width` a row, the top row first; it keeps them as its copy.
    std::shared_ptr<Texture> TextureFromPixels(int width, int height, std::vector<uint32_t> pixels, std::string name);

    void Clear(const Color& color);
    /// Draws the list; with `within`, only the pixels inside that rectangle change.
    void Submit(const DrawList& list, const ClipRect& within = {});
    /// Writes `color` over the rectangle, without blending.
    void Fill(const ClipRect& rect, const Color& color);
    /// Whether the picture stays as drawn after Present, so that a frame may draw only what changed. Software
    /// drawing keeps it; a graphics driver's back buffer is not kept.
    bool KeepsPicture() const { return m_software; }
    void Present();

    /// The drawn picture, row by row (output size).
    std::vector<uint32_t> ReadPixels() const;
    Color32 PixelAt(int x, int y) const;
    void SavePng(const std::string& path) const;
    /// Writes `pixels` (RGBA, `size.x` a row, the top row first) as a PNG file; throws when it cannot.
    static void WritePng(const std::string& path, glm::ivec2 size, std::vector<uint32_t> pixels);

    SDL_Renderer* Native() const { return m_renderer; }
    bool IsSoftware() const { return m_software; }

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface, bool software);
    /// The triangles of `indices` that may touch a pixel of `rect`, in their order; a run of triangles each
    /// sharing an edge with the one before (a quad's two halves) goes together. The span lives until the next call.
    std::span<const int> TrianglesMeeting(const std::vector<Vertex>& vertices, std::span<const int> indices,
                                          const ClipRect& rect);

    /// Hands the triangles of `indices` to the media library; `opaque`: every pixel they draw is opaque.
    void Draw(const std::vector<Vertex>& vertices, SDL_Texture* texture, BlendMode mode, std::span<const int> indices,
              bool opaque = false);
    /// Hands over a batch of a texture, drawing each quad that the library would scale from a copy scaled once.
    void DrawWithScaledCopies(const std::vector<Vertex>& vertices, const Texture& texture, BlendMode blend,
                              std::span<const int> indices, bool opaque);

    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface;
    bool m_software;
    /// The indices of the batch being drawn, counted from its first vertex; kept between frames.
    std::vector<int> m_batchIndices;
    /// The triangles of the batch being drawn that meet the rectangle drawn again; kept between frames.
    std::vector<int> m_keptIndices;
    /// Software drawing only: a graphics driver scales a texture as it draws it.
    ScaledPictures m_scaledPictures;
};

} // namespace Engine
