/*
 * Updates pixels and scaling of SDL textures and cuts textures into sprites. A texture can keep a
 * processor-side copy of its pixels beside the SDL one, and its opaque flag is derived from that
 * copy. Each change of pixels or scaling takes a new number from one process-wide counter, so
 * comparing revisions shows whether a texture may look different.
 */
#include "Engine/Render/Texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include <SDL.h>

namespace Engine
{

// m_opaque reads the member because the parameter has been moved from by then, so m_pixels must
// stay declared before m_opaque.
Texture::Texture(SDL_Texture* texture, int width, int height, std::string name, std::vector<uint32_t> pixels)
    : m_texture(texture), m_width(width), m_height(height), m_name(std::move(name)), m_pixels(std::move(pixels)),
      m_opaque(AllOpaque(m_pixels))
{
}

bool Texture::AllOpaque(const std::vector<uint32_t>& rgba)
{
    // Alpha is the high byte of each RGBA word.
    return !rgba.empty() && std::ranges::all_of(rgba, [](uint32_t pixel) { return (pixel >> 24U) == 0xFFU; });
}

uint64_t Texture::NextRevision()
{
    // Textures are made on worker threads too (baked palettes, decoded pictures).
    static std::atomic<uint64_t> s_next{1};
    // Relaxed order is enough: callers need distinct numbers, not ordering with other memory.
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

Texture::~Texture()
{
    if (m_texture != nullptr)
    {
        SDL_DestroyTexture(m_texture);
    }
}

void Texture::Update(const std::vector<uint32_t>& rgba)
{
    if (rgba.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height))
    {
        throw std::invalid_argument("texture update with the wrong number of pixels");
    }
    // The pitch is in bytes per row: a texture 64 pixels wide passes 256.
    SDL_UpdateTexture(m_texture, nullptr, rgba.data(), m_width * 4);
    m_pixels = rgba;
    m_opaque = AllOpaque(m_pixels);
    m_revision = NextRevision();
}

void Texture::SetSmooth(bool smooth)
{
    m_smooth = smooth;
    SDL_SetTextureScaleMode(m_texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    m_revision = NextRevision();
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0.0F, 0.0F, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->name = texture->Name();
    // The move comes after the size and name have been read through the same pointer.
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::vector<std::shared_ptr<Sprite>> Sprite::Sheet(const std::shared_ptr<Texture>& texture, int columns, int rows,
                                                   const std::string& prefix, float pixelsPerUnit)
{
    if (columns <= 0 || rows <= 0)
    {
        throw std::invalid_argument("a sprite sheet has at least one row and one column");
    }
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Float division allows fractional cell sizes. A 256x128 texture in 4 columns and 2 rows gives
    // 64x64 cells; index 5 is row 1, column 1, with its corner at (64, 64).
    const float width = static_cast<float>(texture->Width()) / static_cast<float>(columns);
    const float height = static_cast<float>(texture->Height()) / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = texture;
            sprite->name = prefix + "_" + std::to_string(row * columns + column);
            sprite->rect = {static_cast<float>(column) * width, static_cast<float>(row) * height, width, height};
            sprite->pixelsPerUnit = pixelsPerUnit;
            sprites.push_back(std::move(sprite));
        }
    }
    return sprites;
}

} // namespace Engine
