#include "Engine/Render/ScaledPictures.h"

#include <algorithm>
#include <array>

#include <SDL.h>

#include "Engine/Render/Texture.h"

namespace Engine
{

namespace
{
/// Frames a copy outlives its last draw: a screen that covers the stage for a moment does not cost a new copy.
constexpr uint64_t FRAMES_KEPT = 120;
/// Larger copies are not kept: a stage zoomed far in draws only a corner of its ground.
constexpr int64_t LARGEST_COPY_PIXELS = int64_t{4096} * 4096;

bool SameColor(const Color32& a, const Color32& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

size_t ScaledPictures::KeyHash::operator()(const Key& key) const
{
    size_t hash = std::hash<uint64_t>{}(key.revision);
    for (const int part : {key.size.x, key.size.y})
    {
        hash = hash * 1000003U ^ std::hash<int>{}(part);
    }
    return hash;
}

std::optional<ScaledPictures::Key> ScaledPictures::Describe(const Texture& texture, const std::vector<Vertex>& vertices,
                                                            std::span<const int> quad)
{
    const std::optional<std::array<int, 4>> corners = RectangleCorners(vertices, quad);
    if (!corners)
    {
        return std::nullopt;
    }
    const auto corner = [&](size_t c) -> const Vertex& { return vertices[static_cast<size_t>((*corners)[c])]; };
    const Vertex& topLeft = corner(0);
    const Vertex& bottomRight = corner(2);
    // The whole texture, upright and unflipped, in one colour: the media library draws that as one scaled copy of
    // the texture, with the colour as its tint. (A part of a texture it draws as two triangles of its own.)
    const bool whole = topLeft.u == 0.0F && topLeft.v == 0.0F && bottomRight.u == 1.0F && bottomRight.v == 1.0F &&
                       corner(1).u == 1.0F && corner(1).v == 0.0F && corner(3).u == 0.0F && corner(3).v == 1.0F;
    const bool oneColor = std::ranges::all_of(std::array<size_t, 3>{1, 2, 3},
                                              [&](size_t c) { return SameColor(corner(c).color, topLeft.color); });
    // Whole pixels as the library takes them: cut down, not rounded.
    const glm::ivec2 size{static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
    if (!whole || !oneColor || size.x <= 0 || size.y <= 0 || size == glm::ivec2(texture.Width(), texture.Height()) ||
        int64_t{size.x} * size.y > LARGEST_COPY_PIXELS)
    {
        return std::nullopt;
    }
    return Key{.revision = texture.Revision(), .size = size};
}

std::optional<ScaledPictures::Scaled> ScaledPictures::CopyFor(SDL_Renderer* renderer, const Texture& texture,
                                                              const std::vector<Vertex>& vertices,
                                                              std::span<const int> quad)
{
    if (!texture.IsSmooth() || texture.Pixels().empty())
    {
        return std::nullopt;
    }
    const std::optional<Key> key = Describe(texture, vertices, quad);
    if (!key)
    {
        return std::nullopt;
    }
    // A size seen for the first time may be one step of a zoom: it is scaled only if a later frame draws it again.
    const auto [at, first] = m_copies.try_emplace(*key, Copy{.scaled = nullptr, .opaque = false, .lastFrame = m_frame});
    Copy& copy = at->second;
    if (first || (copy.scaled == nullptr && copy.lastFrame == m_frame))
    {
        return std::nullopt;
    }
    if (copy.scaled == nullptr)
    {
        copy = Scale(renderer, texture, *key);
    }
    copy.lastFrame = m_frame;
    if (copy.scaled == nullptr)
    {
        return std::nullopt;
    }
    const bool opaqueTint = vertices[static_cast<size_t>(quad[0])].color.a == 255;
    return Scaled{.texture = copy.scaled->Native(), .opaque = copy.opaque && opaqueTint};
}

ScaledPictures::Copy ScaledPictures::Scale(SDL_Renderer* renderer, const Texture& texture, const Key& key)
{
    const glm::ivec2 size = key.size;
    const Copy failed{.scaled = nullptr, .opaque = false, .lastFrame = 0};
    // The library's own smooth scaling of the whole texture, as it scales the texture for a draw, into a texture
    // of the same format: the library blends each format through blitters of its own, which round differently.
    Uint32 format = 0;
    if (SDL_QueryTexture(texture.Native(), &format, nullptr, nullptr, nullptr) != 0)
    {
        return failed;
    }
    std::vector<uint32_t> texels = texture.Pixels();
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), texture.Width(), texture.Height(), 32,
                                                           texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint32_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32);
    const bool stretched = from != nullptr && to != nullptr && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    const int pitch = size.x * 4;
    const bool scaled = stretched && SDL_ConvertPixels(size.x, size.y, SDL_PIXELFORMAT_RGBA32, pixels.data(), pitch,
                                                       format, pixels.data(), pitch) == 0;
    SDL_Texture* native =
        scaled ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, size.x, size.y) : nullptr;
    if (native == nullptr)
    {
        // Out of memory: the library scales the texture for each draw, as it would without copies.
        return failed;
    }
    SDL_UpdateTexture(native, nullptr, pixels.data(), pitch);
    return Copy{.scaled = std::make_shared<Texture>(native, size.x, size.y, texture.Name() + " scaled"),
                .opaque = texture.IsOpaque(),
                .lastFrame = 0};
}

void ScaledPictures::EndFrame()
{
    ++m_frame;
    std::erase_if(m_copies, [this](const auto& entry) { return entry.second.lastFrame + FRAMES_KEPT < m_frame; });
}

} // namespace Engine
