#pragma once
/// Textures that the software renderer draws scaled, kept scaled to the size they are drawn at.
///
/// The media library's software path scales a smoothly scaled picture again for every draw, into a picture of its
/// own that it blends and frees: for a large still picture (a stage's ground) that costs far more than the pixels
/// a frame changes. A picture drawn at one size two frames in a row is scaled once, the same way the library
/// scales it, and drawn unscaled from then on; the pixels come out the same. An opaque copy is copied, not blended.
/// A copy not drawn for a while, or whose texture changed, is let go.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine
{

class Texture;

class ScaledPictures
{
public:
    struct Scaled
    {
        SDL_Texture* texture = nullptr;
        /// Every pixel of the copy and the quad's colour are opaque, so drawing it over anything is a copy.
        bool opaque = false;
    };

    /// What to draw the quad of `indices` with, when it shows the whole of a smooth texture scaled, as one
    /// rectangle of one colour: a copy at the rectangle's size. None when the texture is drawn as it is, or in the
    /// first frame that draws it at that size.
    std::optional<Scaled> CopyFor(SDL_Renderer* renderer, const Texture& texture, const std::vector<Vertex>& vertices,
                                  std::span<const int> indices);
    /// Ends a frame: copies that no frame drew for a while are let go.
    void EndFrame();

private:
    struct Copy
    {
        glm::ivec2 size{0};
        /// Null until the texture is drawn at this size a second frame in a row.
        std::shared_ptr<Texture> scaled;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };

    /// The size the media library draws the quad at, when it draws it as a rectangle of the whole texture.
    static std::optional<glm::ivec2> RectangleSize(const std::vector<Vertex>& vertices, std::span<const int> indices);
    static Copy Scale(SDL_Renderer* renderer, const Texture& texture, glm::ivec2 size);

    /// By texture revision, so that a repainted texture is scaled again.
    std::unordered_map<uint64_t, Copy> m_copies;
    uint64_t m_frame = 0;
};

} // namespace Engine
