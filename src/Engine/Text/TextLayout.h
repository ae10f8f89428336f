#pragma once
/// Markup parsing and line layout of label text over glyph atlases.
///
/// Markup: `[RRGGBB]` (or `[RRGGBBAA]`) colours what follows until the
/// matching `[-]`; colours nest. `[b]` and `[/b]` switch to the bold face and
/// back. Anything else in brackets is text. Invalid UTF-8 bytes read as U+FFFD.
/// Lines break at `\n`, and, with a width, before the word that would pass it
/// (a word longer than the width breaks where it must). Positions are pixels
/// from the top-left corner of the block, y downwards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"

namespace Engine
{

class GlyphAtlas;

struct StyledCharacter
{
    char32_t character = 0;
    Color32 color;
    bool bold = false;
};

struct PlacedGlyph
{
    /// Top-left corner and size in pixels.
    glm::vec2 position{0.0F};
    glm::vec2 size{0.0F};
    /// Left, top, width, height in its atlas.
    glm::ivec4 atlasRect{0};
    Color32 color;
    bool bold = false;
    /// The character's place among the printed characters (markup not counted).
    int index = 0;
    int line = 0;
};

struct TextLayoutSettings
{
    /// 0: no wrapping.
    float maxWidth = 0.0F;
    /// 0: no limit; lines beyond it are left out.
    float maxHeight = 0.0F;
    int maxLines = 0;
    float lineSpacing = 0.0F;
    /// Lines are aligned within this width (the widget's), or within the widest line when 0.
    float alignWidth = 0.0F;
    int alignment = 0;
};

struct TextLayoutResult
{
    glm::vec2 size{0.0F};
    int lineCount = 0;
    /// Everything fitted: no line was left out and no line passes the width.
    bool fits = true;
    /// A word wider than the line was cut between two of its letters.
    bool brokeWord = false;
};

/// Code points of UTF-8 text (invalid bytes as U+FFFD), and back.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

/// Appends the characters of `utf8` with their colour and face.
void ParseMarkup(std::string_view utf8, bool markup, bool bold, std::vector<StyledCharacter>& out);

/// Places the characters; `glyphs` is cleared first. `alignment`: 0 left, 1 centre, 2 right.
TextLayoutResult LayoutText(const std::vector<StyledCharacter>& characters, GlyphAtlas& regular, GlyphAtlas& bold,
                            const TextLayoutSettings& settings, std::vector<PlacedGlyph>& glyphs);

} // namespace Engine
