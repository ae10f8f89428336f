#pragma once
/// The glyphs of one font at one pixel size, drawn once into a shared texture.
///
/// Labels lay out text from these glyphs and draw one quad per character, so
/// colour markup, fades and a typewriter's progress never draw text again; a
/// glyph is rasterised the first time any label needs it. The texture grows
/// downwards when full (glyphs keep their place), and is sent to the renderer
/// only when it changed.
///
/// Two figures in a row stand no farther apart than the face's figures
/// usually do: the game's face gives a few of its figures (its four above all)
/// wide side bearings and no kerning, so that a total such as 44 would read
/// as two numbers. Figures already closer keep their places.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace Engine
{

class Font;
class FontLibrary;
class Renderer;
class Texture;

class GlyphAtlas
{
public:
    struct Glyph
    {
        /// Left, top, width, height in the atlas; empty for a blank (a space).
        glm::ivec4 rect{0};
        /// Where the cell's left edge sits from the pen.
        int offsetX = 0;
        int advance = 0;
        /// The columns, from the pen, where the strokes begin and end (past the last one); the ink is taken where
        /// it covers at least half a pixel.
        int inkLeft = 0;
        int inkRight = 0;
    };

    explicit GlyphAtlas(std::shared_ptr<Font> font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph of a character; one the font lacks shows as U+FFFD or "?".
    const Glyph& Get(char32_t character);
    /// The face's kerning of the pair; between two figures, also what closes them up to the usual gap.
    int Kerning(char32_t previous, char32_t character);
    /// The widest gap, in pixels, between the strokes of two figures in a row: a tenth of the size, at least one.
    int FigureGap() const;
    /// Height of a glyph cell and distance between lines, in pixels.
    int CellHeight() const;
    int LineSkip() const;
    int PixelSize() const;
    glm::ivec2 AtlasSize() const { return {m_width, m_height}; }

    /// The texture with every glyph so far, sent to `renderer` when it changed; null without a renderer.
    const Texture* Upload(Renderer* renderer);

private:
    Glyph Rasterise(char32_t character);

    std::shared_ptr<Font> m_font;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::vector<uint32_t> m_pixels;
    int m_width = 256;
    int m_height = 64;
    int m_penX = 1;
    int m_penY = 1;
    int m_rowHeight = 0;
    std::shared_ptr<Texture> m_texture;
    std::vector<std::shared_ptr<Texture>> m_retired;
    Renderer* m_textureOwner = nullptr;
    bool m_changed = true;
};

/// Atlases by face and pixel size, made on first use and kept.
class GlyphAtlasLibrary
{
public:
    GlyphAtlas& Get(FontLibrary& fonts, const std::string& face, int pixelSize);

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>> m_atlases;
};

} // namespace Engine
