#pragma once
/// Textures that the software renderer draws scaled, kept scaled to the size they are drawn at.
///
/// The media library's software path scales a smoothly scaled picture again for every draw, into a picture of its
/// own that it blends and frees, and scales a clipped part of it apart, which rounds differently from the whole: a
/// rectangle drawn again over a stage's ground cost more than the pixels it changed and left them a little off. A
/// picture drawn at one size in two frames is scaled once, the same way the library scales it, and drawn unscaled
/// from then on; the pixels come out the same, and a rectangle drawn again matches the whole picture. A sprite that
/// moves by parts of a pixel keeps a copy for each of the sizes it takes. An opaque copy is copied, not blended. A
/// copy no frame drew for a while, or whose texture changed, is let go. The copies belong to the renderer.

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

    /// What to draw `quad` (six indices) with, when the media library would draw it as one scaled copy of a whole
    /// smooth texture: an upright rectangle of one colour over the whole texture, upright too. None when the texture
    /// is drawn unscaled, or in the first frame that draws it at that size.
    std::optional<Scaled> CopyFor(SDL_Renderer* renderer, const Texture& texture, const std::vector<Vertex>& vertices,
                                  std::span<const int> quad);
    /// Ends a frame: copies that no frame drew for a while are let go.
    void EndFrame();

private:
    /// A texture, by revision so that a repainted one is scaled again, and the size it is drawn at.
    struct Key
    {
        uint64_t revision = 0;
        glm::ivec2 size{0};

        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& key) const;
    };
    struct Copy
    {
        /// Null until a second frame draws the texture at the same size.
        std::shared_ptr<Texture> scaled;
        bool opaque = false;
        uint64_t lastFrame = 0;
    };

    /// The texture and the size the media library draws the quad at, when it draws it as one scaled copy.
    static std::optional<Key> Describe(const Texture& texture, const std::vector<Vertex>& vertices,
                                       std::span<const int> quad);
    static Copy Scale(SDL_Renderer* renderer, const Texture& texture, const Key& key);

    std::unordered_map<Key, Copy, KeyHash> m_copies;
    uint64_t m_frame = 0;
};

} // namespace Engine
