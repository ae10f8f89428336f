/*
 * Rasterises a string into one texture and draws it as a single quad. The setters store a value
 * and raise m_dirty only when it differs, and the next PixelSize or Draw runs Layout, so several
 * changes in a row cost one rasterisation. Layout leaves its result in m_texture and m_size, which
 * Draw scales by pixelsPerUnit and places with the object's world matrix.
 */
#include "Engine/Text/TextRenderer.h"

#include <atomic>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Engine/Render/Renderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Text/Font.h"

namespace Engine
{

namespace
{
std::atomic<uint64_t> g_layouts{0};
}

uint64_t TextRenderer::LayoutCount()
{
    return g_layouts.load();
}

void TextRenderer::SetText(std::string utf8)
{
    if (utf8 != m_text)
    {
        m_text = std::move(utf8);
        m_dirty = true;
    }
}

void TextRenderer::SetFont(std::shared_ptr<Font> font)
{
    if (font != m_font)
    {
        m_font = std::move(font);
        m_dirty = true;
    }
}

void TextRenderer::SetWrapWidth(int pixels)
{
    if (pixels != m_wrapWidth)
    {
        m_wrapWidth = pixels;
        m_dirty = true;
    }
}

void TextRenderer::SetAlignment(TextAlignment alignment)
{
    if (alignment != m_alignment)
    {
        m_alignment = alignment;
        m_dirty = true;
    }
}

glm::ivec2 TextRenderer::PixelSize()
{
    if (m_dirty)
    {
        Layout();
    }
    return m_size;
}

void TextRenderer::Layout()
{
    // Lowered before the early returns below, so an empty text or a failed render is not tried
    // again until a setter changes something.
    m_dirty = false;
    m_texture.reset();
    m_size = {0, 0};
    if (m_text.empty())
    {
        return;
    }
    if (m_font == nullptr)
    {
        // The fallback is kept in m_font, so the library is asked again only after SetFont has
        // cleared the font.
        m_font = Manager().Services().Get<FontLibrary>().Default(24);
    }
    ++g_layouts;
    // Alignment is state of the font, which other text may share, so it is set before each render.
    TTF_SetFontWrappedAlign(m_font->Native(), m_alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                              : m_alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                    : TTF_WRAPPED_ALIGN_LEFT);
    // White glyphs, so the vertex colour tints them.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(m_font->Native(), m_text.c_str(), white, static_cast<Uint32>(m_wrapWidth));
    if (surface == nullptr)
    {
        return;
    }
    // Without a renderer there is no texture and Draw shows nothing, but m_size is still filled in
    // for PixelSize.
    Renderer* renderer = Manager().Services().Find<Renderer>();
    if (renderer != nullptr)
    {
        m_texture = renderer->TextureFromSurface(surface, "text");
    }
    m_size = {surface->w, surface->h};
    SDL_FreeSurface(surface);
}

void TextRenderer::Draw(DrawContext& context)
{
    if (m_dirty)
    {
        Layout();
    }
    if (m_texture == nullptr)
    {
        return;
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    // A 200 by 50 pixel text at 100 pixels per unit is 2 by 0.5 units; with a centred pivot, low
    // is (-1, -0.25).
    const glm::vec2 extent = glm::vec2(m_size) / pixelsPerUnit;
    const glm::vec2 low = -pivot * extent;
    const glm::vec2 high = low + extent;
    const glm::vec3 corners[4] = {glm::vec3(world * glm::vec4(low.x, high.y, 0.0F, 1.0F)),
                                  glm::vec3(world * glm::vec4(high.x, high.y, 0.0F, 1.0F)),
                                  glm::vec3(world * glm::vec4(high.x, low.y, 0.0F, 1.0F)),
                                  glm::vec3(world * glm::vec4(low.x, low.y, 0.0F, 1.0F))};
    EmitQuad(context, m_texture.get(), context.Key(sortingLayer, orderInLayer, glm::vec3(world[3])), corners,
             {0.0F, 0.0F, 1.0F, 1.0F}, color.ToColor32(), BlendMode::Alpha);
}

} // namespace Engine
