/*
 * Rasterises glyphs on demand into one pixel buffer and hands that buffer to a renderer as a
 * texture. `Get` serves cached glyphs and calls `Rasterise` for new ones, which packs the picture
 * in rows from left to right and marks the buffer changed. `Kerning` goes through `Get` as well,
 * so merely measuring a pair of figures can add glyphs. `Upload` therefore belongs after the
 * layout of the text to be drawn: glyphs added later reach the texture only at the next call.
 */
#include "Engine/Text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include "Engine/Text/Font.h"

namespace Engine
{

namespace
{
constexpr int MAX_ATLAS_HEIGHT = 4096;
/// The coverage from which a pixel counts as a stroke's, out of 255.
constexpr int INK_ALPHA = 128;

bool IsFigure(char32_t character)
{
    return character >= U'0' && character <= U'9';
}

/// Sets the glyph's ink columns from its picture (RGBA rows of `pitch` bytes, as wide and tall as its rectangle);
/// a glyph with no stroke that covers half a pixel keeps its whole cell.
void MeasureInk(GlyphAtlas::Glyph& glyph, const uint8_t* pixels, int pitch)
{
    // Starts as an empty range (`first` past the end, `last` before the start), so `last < first`
    // afterwards means no pixel was dark enough. Ink in columns 2 to 7 with an offset of 0 gives
    // `inkLeft` 2 and `inkRight` 8.
    int first = glyph.rect.z;
    int last = -1;
    for (int row = 0; row < glyph.rect.w; ++row)
    {
        const uint8_t* line = pixels + static_cast<ptrdiff_t>(row) * pitch;
        for (int column = 0; column < glyph.rect.z; ++column)
        {
            if (line[column * 4 + 3] >= INK_ALPHA)
            {
                first = std::min(first, column);
                last = std::max(last, column);
            }
        }
    }
    if (last < first)
    {
        first = 0;
        last = glyph.rect.z - 1;
    }
    glyph.inkLeft = glyph.offsetX + first;
    glyph.inkRight = glyph.offsetX + last + 1;
}
} // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<Font> font) : m_font(std::move(font))
{
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0U);
}

GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::CellHeight() const
{
    return TTF_FontHeight(m_font->Native());
}

int GlyphAtlas::LineSkip() const
{
    return m_font->LineHeight();
}

int GlyphAtlas::PixelSize() const
{
    return m_font->PointSize();
}

int GlyphAtlas::FigureGap() const
{
    // Adding 5 rounds to the nearest tenth: size 14 gives 1, size 15 gives 2, and size 4 is raised
    // from 0 to 1.
    return std::max(1, (PixelSize() + 5) / 10);
}

int GlyphAtlas::Kerning(char32_t previous, char32_t character)
{
    if (previous == 0)
    {
        return 0;
    }
    const int kerning = TTF_GetFontKerningSizeGlyphs32(m_font->Native(), previous, character);
    if (!IsFigure(previous) || !IsFigure(character))
    {
        return kerning;
    }
    // `before` stays valid while the second `Get` inserts, because an `unordered_map` does not
    // move its elements when it grows.
    const Glyph& before = Get(previous);
    const int beforeBlank = before.advance - before.inkRight;
    const int gap = beforeBlank + kerning + Get(character).inkLeft;
    // With 3 blank pixels after the first figure, 3 before the second, no kerning and size 20, the
    // gap is 6 against a limit of 2, so the result is -4. A gap within the limit leaves the
    // kerning alone.
    return gap > FigureGap() ? kerning - (gap - FigureGap()) : kerning;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t character)
{
    auto found = m_glyphs.find(character);
    if (found != m_glyphs.end())
    {
        return found->second;
    }
    return m_glyphs.emplace(character, Rasterise(character)).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(char32_t character)
{
    TTF_Font* font = m_font->Native();
    if (TTF_GlyphIsProvided32(font, character) == 0 && character != U' ')
    {
        const char32_t replacement = TTF_GlyphIsProvided32(font, U'\uFFFD') != 0 ? U'\uFFFD' : U'?';
        if (replacement != character)
        {
            return Get(replacement);
        }
    }
    Glyph glyph;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &glyph.advance);
    glyph.offsetX = std::min(minX, 0);
    // Until its picture is measured, a glyph's ink fills its cell.
    glyph.inkRight = glyph.advance;
    // A blank has no picture to pack; its empty rectangle and its advance are all the layout
    // needs.
    if (maxX <= minX)
    {
        return glyph;
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, character, white);
    if (rendered == nullptr)
    {
        return glyph;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr)
    {
        return glyph;
    }
    // One pixel stays free on both sides of the atlas, so a wider picture is cropped to 254 of the
    // 256 columns.
    const int width = std::min(rgba->w, m_width - 2);
    const int height = rgba->h;
    if (m_penX + width + 1 > m_width)
    {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    // Only the height doubles. With the width fixed, `resize` adds empty rows below and the
    // rectangles already handed out stay right.
    while (m_penY + height + 1 > m_height && m_height < MAX_ATLAS_HEIGHT)
    {
        m_height *= 2;
        m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0U);
    }
    // At the height limit a glyph that finds no room keeps an empty rectangle: it still advances
    // the pen but draws nothing, and is cached that way.
    if (m_penY + height + 1 <= m_height)
    {
        for (int row = 0; row < height; ++row)
        {
            // Copied row by row because the surface's pitch may be larger than its width in bytes.
            std::memcpy(m_pixels.data() + static_cast<size_t>(m_penY + row) * static_cast<size_t>(m_width) + m_penX,
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch,
                        static_cast<size_t>(width) * 4);
        }
        glyph.rect = {m_penX, m_penY, width, height};
        // Needs `rect` and `offsetX` to be set already, as it reads both.
        MeasureInk(glyph, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
        m_penX += width + 1;
        m_rowHeight = std::max(m_rowHeight, height);
        m_changed = true;
    }
    SDL_FreeSurface(rgba);
    return glyph;
}

const Texture* GlyphAtlas::Upload(Renderer* renderer)
{
    if (renderer == nullptr)
    {
        return m_texture.get();
    }
    // A texture's size is fixed here, so growth needs a new one, as do the first use and another
    // renderer; otherwise the existing one is updated in place.
    if (m_texture == nullptr || m_textureOwner != renderer || m_texture->Height() != m_height)
    {
        // Labels drawn earlier in this frame still point at the smaller texture:
        // it lives on (a few of them at most, as the atlas only doubles).
        if (m_texture != nullptr)
        {
            m_retired.push_back(std::move(m_texture));
        }
        m_texture = renderer->CreateTexture(m_width, m_height, m_pixels, "glyphs", true);
        m_textureOwner = renderer;
        m_changed = false;
    }
    else if (m_changed)
    {
        m_texture->Update(m_pixels);
        m_changed = false;
    }
    return m_texture.get();
}

GlyphAtlas& GlyphAtlasLibrary::Get(FontLibrary& fonts, const std::string& face, int pixelSize)
{
    auto key = std::make_pair(face, pixelSize);
    auto found = m_atlases.find(key);
    if (found != m_atlases.end())
    {
        return *found->second;
    }
    auto atlas = std::make_unique<GlyphAtlas>(fonts.Get(face, pixelSize));
    // The reference is taken before the pointer moves into the map, and stays good as the map
    // grows because the atlas itself is on the heap.
    GlyphAtlas& result = *atlas;
    m_atlases.emplace(std::move(key), std::move(atlas));
    return result;
}

} // namespace Engine
