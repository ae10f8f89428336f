#pragma once
/// Draws a block of UTF-8 text: wrapped to a width, aligned, tinted.
///
/// The text is laid out and rasterised into a texture only when something that
/// shapes it changes (text, font, size, wrap width, alignment); a still label
/// costs one quad per frame. Colour is applied as a tint and never re-lays out.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Drawable.h"

namespace Engine
{

class Font;
class Texture;

enum class TextAlignment
{
    Left,
    Center,
    Right,
};

class TextRenderer : public Drawable
{
public:
    void SetText(std::string utf8);
    const std::string& Text() const { return m_text; }
    void SetFont(std::shared_ptr<Font> font);
    /// Wrap width in pixels; 0 keeps each line whole.
    void SetWrapWidth(int pixels);
    void SetAlignment(TextAlignment alignment);

    Color color;
    /// Pixels of the rasterised text per world unit; 1 in a pixel UI camera.
    float pixelsPerUnit = 100.0F;
    glm::vec2 pivot{0.5F, 0.5F};

    /// Size of the laid-out text in pixels (lays out when needed).
    glm::ivec2 PixelSize();
    void Draw(DrawContext& context) override;

    /// How many times any text renderer has laid out text since the program began.
    static uint64_t LayoutCount();

private:
    void Layout();

    std::string m_text;
    std::shared_ptr<Font> m_font;
    int m_wrapWidth = 0;
    TextAlignment m_alignment = TextAlignment::Left;
    std::shared_ptr<Texture> m_texture;
    glm::ivec2 m_size{0};
    bool m_dirty = true;
};

} // namespace Engine
