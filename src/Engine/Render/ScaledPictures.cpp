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

std::optional<glm::ivec2> ScaledPictures::RectangleSize(const std::vector<Vertex>& vertices,
                                                        std::span<const int> indices)
{
    const std::optional<std::array<int, 4>> corners = RectangleCorners(vertices, indices);
    if (!corners)
    {
        return std::nullopt;
    }
    // The whole texture, upright and unflipped, in one colour: the media library draws that as one scaled copy of
    // the texture into the rectangle, with the colour as its tint.
    constexpr std::array<glm::vec2, 4> WHOLE{glm::vec2{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}};
    const Vertex& first = vertices[static_cast<size_t>((*corners)[0])];
    for (size_t c = 0; c < corners->size(); ++c)
    {
        const Vertex& corner = vertices[static_cast<size_t>((*corners)[c])];
        if (corner.u != WHOLE[c].x || corner.v != WHOLE[c].y || !SameColor(corner.color, first.color))
        {
            return std::nullopt;
        }
    }
    const Vertex& last = vertices[static_cast<size_t>((*corners)[2])];
    // Whole pixels as the library takes them: the width and height cut down, not rounded.
    return glm::ivec2{static_cast<int>(last.x - first.x), static_cast<int>(last.y - first.y)};
}

std::optional<ScaledPictures::Scaled> ScaledPictures::CopyFor(SDL_Renderer* renderer, const Texture& texture,
                                                              const std::vector<Vertex>& vertices,
                                                              std::span<const int> indices)
{
    if (!texture.IsSmooth() || texture.Pixels().empty())
    {
        return std::nullopt;
    }
    const std::optional<glm::ivec2> size = RectangleSize(vertices, indices);
    if (!size || size->x <= 0 || size->y <= 0 || *size == glm::ivec2(texture.Width(), texture.Height()) ||
        int64_t{size->x} * size->y > LARGEST_COPY_PIXELS)
    {
        return std::nullopt;
    }
    Copy& copy = m_copies[texture.Revision()];
    if (copy.size != *size)
    {
        // A size seen for the first time may be one step of a zoom: it is scaled only if the next frame keeps it.
        copy = Copy{.size = *size, .scaled = nullptr, .opaque = false, .lastFrame = m_frame};
        return std::nullopt;
    }
    if (copy.scaled == nullptr && copy.lastFrame == m_frame)
    {
        return std::nullopt;
    }
    if (copy.scaled == nullptr)
    {
        copy = Scale(renderer, texture, *size);
    }
    copy.lastFrame = m_frame;
    if (copy.scaled == nullptr)
    {
        return std::nullopt;
    }
    const bool opaqueTint = vertices[static_cast<size_t>(indices[0])].color.a == 255;
    return Scaled{.texture = copy.scaled->Native(), .opaque = copy.opaque && opaqueTint};
}

ScaledPictures::Copy ScaledPictures::Scale(SDL_Renderer* renderer, const Texture& texture, glm::ivec2 size)
{
    const Copy failed{.size = size, .scaled = nullptr, .opaque = false, .lastFrame = 0};
    // The library's own smooth scaling over the whole texture, as it scales the texture for a draw, into a texture
    // of the same format: the library blends each format through blitters of its own, which round differently.
    Uint32 format = 0;
    if (SDL_QueryTexture(texture.Native(), &format, nullptr, nullptr, nullptr) != 0)
    {
        return failed;
    }
    std::vector<uint32_t> source = texture.Pixels();
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source.data(), texture.Width(), texture.Height(), 32,
                                                           texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint32_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32);
    const bool stretched = from != nullptr && to != nullptr && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    const bool opaque = std::ranges::all_of(pixels, [](uint32_t pixel) { return (pixel >> 24U) == 0xFFU; });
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
    return Copy{.size = size,
                .scaled = std::make_shared<Texture>(native, size.x, size.y, texture.Name() + " scaled"),
                .opaque = opaque,
                .lastFrame = 0};
}

void ScaledPictures::EndFrame()
{
    ++m_frame;
    std::erase_if(m_copies, [this](const auto& entry) { return entry.second.lastFrame + FRAMES_KEPT < m_frame; });
}

} // namespace Engine
