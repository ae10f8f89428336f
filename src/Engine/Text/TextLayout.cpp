/*
 * Turns label text into positioned glyphs in two steps. `ParseMarkup` strips the tags and gives
 * each remaining character its colour and face; `LayoutText` then walks those characters with a
 * pen, wraps lines, and writes one `PlacedGlyph` per visible character, taking metrics from the
 * regular or the bold atlas. `ParseMarkup` and `DecodeUtf8` share one decoder, so both treat
 * malformed bytes alike. Lines are placed from the left first and shifted for alignment at the
 * end, once all widths are known.
 */
#include "Engine/Text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "CoreLib/Text/Hex.h"
#include "Engine/Text/GlyphAtlas.h"

namespace Engine
{

namespace
{
/// Reads `[RRGGBB]` or `[RRGGBBAA]` at the start of `text`.
bool ReadColor(std::string_view text, Color32& color, size_t& length)
{
    // The closing bracket's place decides the form: "[FF0000]" has it at index 7 and yields length
    // 8, while "[FF000080]" fails there and matches at index 9 with length 10. Six digits leave
    // the alpha at 255.
    for (const size_t digits : {size_t{6}, size_t{8}})
    {
        if (text.size() < digits + 2 || text[digits + 1] != ']')
        {
            continue;
        }
        if (const auto read = Core::Hex::ToBytes(text.substr(1, digits)))
        {
            uint8_t bytes[4] = {0, 0, 0, 255};
            std::copy(read->begin(), read->end(), bytes);
            color = {bytes[0], bytes[1], bytes[2], bytes[3]};
            length = digits + 2;
            return true;
        }
    }
    return false;
}

/// Decodes one code point; a malformed sequence is one U+FFFD for its first byte.
char32_t NextCodePoint(std::string_view text, size_t& at)
{
    // The caller must ensure `at` is inside the text. Every path moves `at` forward by at least
    // one byte, which is what ends the callers' loops.
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80)
    {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        value = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        value = lead & 0x07;
    }
    else
    {
        ++at;
        return U'\uFFFD';
    }
    // The sequence is cut off by the end of the text. Stepping over only the lead byte lets the
    // bytes after it be read on their own.
    if (at + static_cast<size_t>(extra) >= text.size())
    {
        ++at;
        return U'\uFFFD';
    }
    for (int i = 1; i <= extra; ++i)
    {
        const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
        {
            ++at;
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t MINIMUM[4] = {0, 0x80, 0x800, 0x10000};
    // The position moves before the range check, so an overlong form such as C0 80 is consumed
    // whole and gives a single U+FFFD.
    at += static_cast<size_t>(extra) + 1;
    if (value < MINIMUM[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        return U'\uFFFD';
    }
    return value;
}
} // namespace

std::u32string DecodeUtf8(std::string_view utf8)
{
    std::u32string result;
    // A code point takes at least one byte, so the byte count is enough room.
    result.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size())
    {
        result.push_back(NextCodePoint(utf8, at));
    }
    return result;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char32_t c : text)
    {
        // The limits are those of `MINIMUM` in the decoder, so each code point gets its shortest
        // form: U+20AC falls in the third case and becomes E2 82 AC.
        if (c < 0x80)
        {
            result.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

void ParseMarkup(std::string_view utf8, bool markup, bool bold, std::vector<StyledCharacter>& out)
{
    // Colour stack without allocation for the usual few levels of nesting.
    Color32 colors[16];
    int depth = 0;
    colors[0] = Color32{};
    size_t at = 0;
    while (at < utf8.size())
    {
        if (markup && utf8[at] == '[')
        {
            const std::string_view rest = utf8.substr(at);
            Color32 color;
            size_t length = 0;
            if (rest.starts_with("[-]"))
            {
                depth = std::max(depth - 1, 0);
                at += 3;
                continue;
            }
            if (rest.starts_with("[b]"))
            {
                bold = true;
                at += 3;
                continue;
            }
            if (rest.starts_with("[/b]"))
            {
                // Bold is a plain switch, not a stack: one `[/b]` ends it however many `[b]` came
                // before, even when the caller asked for bold from the start.
                bold = false;
                at += 4;
                continue;
            }
            if (ReadColor(rest, color, length))
            {
                depth = std::min(depth + 1, 15);
                colors[depth] = color;
                at += length;
                continue;
            }
        }
        // A bracket that starts no known tag arrives here too and is kept as text. Characters are
        // appended, so earlier contents of `out` remain.
        out.push_back({NextCodePoint(utf8, at), colors[depth], bold});
    }
}

TextLayoutResult LayoutText(const std::vector<StyledCharacter>& characters, GlyphAtlas& regular, GlyphAtlas& bold,
                            const TextLayoutSettings& settings, std::vector<PlacedGlyph>& glyphs)
{
    glyphs.clear();
    TextLayoutResult result;
    // The regular face sets the line distance and cell height even for bold text, so a change of
    // face does not shift the lines.
    const float lineHeight = static_cast<float>(regular.LineSkip()) + settings.lineSpacing;
    const float cellHeight = static_cast<float>(regular.CellHeight());
    float penX = 0.0F;
    float y = 0.0F;
    char32_t previous = 0;
    size_t lineStart = 0;
    // Where the line may break: just before its last space, or just after the hyphen of a compound word.
    size_t breakGlyph = 0;
    size_t breakCharacter = 0;
    int breakIndex = 0;
    float breakPenX = 0.0F;
    bool haveBreak = false;
    int lines = 1;
    int index = 0;
    std::vector<float> lineWidths;
    lineWidths.reserve(8);

    auto lineFits = [&](int count)
    {
        // The last line counts with its cell height only: with cells of 20 and a line distance of
        // 24, three lines need 68. The half pixel absorbs rounding.
        const float height = static_cast<float>(count - 1) * lineHeight + cellHeight;
        return (settings.maxLines <= 0 || count <= settings.maxLines) &&
               (settings.maxHeight <= 0.0F || height <= settings.maxHeight + 0.5F);
    };
    auto newLine = [&]() -> bool
    {
        // The finished line's width is recorded even when the next line is refused, so
        // `lineWidths` has an entry for every line that glyphs refer to. Clearing `previous` and
        // `haveBreak` keeps kerning and break points from reaching across lines.
        lineWidths.push_back(penX);
        if (!lineFits(lines + 1))
        {
            result.fits = false;
            return false;
        }
        ++lines;
        y += lineHeight;
        penX = 0.0F;
        previous = 0;
        lineStart = glyphs.size();
        haveBreak = false;
        return true;
    };

    size_t i = 0;
    bool stopped = false;
    while (i < characters.size() && !stopped)
    {
        const StyledCharacter& c = characters[i];
        if (c.character == U'\n')
        {
            // A line break counts as a character in `index`, though it places no glyph.
            ++index;
            ++i;
            stopped = !newLine();
            continue;
        }
        GlyphAtlas& atlas = c.bold ? bold : regular;
        // The kerning may rasterise a glyph, so the reference to this one is taken after it.
        const float kerning = static_cast<float>(atlas.Kerning(previous, c.character));
        const GlyphAtlas::Glyph& glyph = atlas.Get(c.character);
        const float advance = static_cast<float>(glyph.advance);
        const bool isSpace = c.character == U' ' || c.character == U'\t';
        // Spaces never cause a wrap; they may hang over the edge. Asking for a glyph already on
        // the line means a single glyph wider than the line is placed anyway instead of wrapping
        // again and again.
        if (settings.maxWidth > 0.0F && !isSpace && penX + kerning + advance > settings.maxWidth + 0.5F &&
            glyphs.size() > lineStart)
        {
            if (haveBreak)
            {
                // Move the last word down a line and lay it out again.
                glyphs.resize(breakGlyph);
                // With advances of 10 and a width of 45, "ab cde" overflows at "d". The pen
                // returns to 20 and the glyphs to two, the space is skipped, and "c" starts the
                // second line with index 3. The recorded width of 20 leaves out the space at the
                // break.
                penX = breakPenX;
                index = breakIndex;
                i = breakCharacter;
                // Skip the spaces at the break.
                while (i < characters.size() && characters[i].character == U' ')
                {
                    ++i;
                    ++index;
                }
                stopped = !newLine();
                continue;
            }
            // No break point on this line, so the word is cut here; `i` stays put and the same
            // character opens the next line.
            result.brokeWord = true;
            stopped = !newLine();
            continue;
        }
        if (isSpace)
        {
            breakGlyph = glyphs.size();
            breakCharacter = i;
            breakIndex = index;
            breakPenX = penX;
            haveBreak = true;
        }
        penX += kerning;
        // Blanks get no `PlacedGlyph` but still raise `index`, so the indices in `glyphs` can have
        // gaps.
        if (glyph.rect.z > 0)
        {
            PlacedGlyph placed;
            placed.position = {penX + static_cast<float>(glyph.offsetX), y};
            placed.size = {static_cast<float>(glyph.rect.z), static_cast<float>(glyph.rect.w)};
            placed.atlasRect = glyph.rect;
            placed.color = c.color;
            placed.bold = c.bold;
            placed.index = index;
            placed.line = lines - 1;
            glyphs.push_back(placed);
        }
        penX += advance;
        previous = c.character;
        ++index;
        ++i;
        // `i` already points at the next character. The break is stored after the hyphen, which
        // therefore stays at the line's end, and a hyphen that ends the text or stands before a
        // space sets none.
        if (c.character == U'-' && i < characters.size() && characters[i].character != U' ')
        {
            breakGlyph = glyphs.size();
            breakCharacter = i;
            breakIndex = index;
            breakPenX = penX;
            haveBreak = true;
        }
    }
    // When stopped, `newLine` has already recorded the last width; adding it again would count a
    // line too many.
    if (!stopped)
    {
        lineWidths.push_back(penX);
    }
    float widest = 0.0F;
    for (const float width : lineWidths)
    {
        widest = std::max(widest, width);
    }
    if (settings.maxWidth > 0.0F && widest > settings.maxWidth + 0.5F)
    {
        result.fits = false;
    }
    result.lineCount = static_cast<int>(lineWidths.size());
    result.size = {widest, static_cast<float>(std::max(result.lineCount, 1) - 1) * lineHeight + cellHeight};
    if (result.lineCount == 0 || (lineWidths.size() == 1 && widest == 0.0F && glyphs.empty()))
    {
        // Empty text takes no room at all, while text that shows nothing keeps a line's height: a
        // lone line break with `maxLines` 1 still measures one cell.
        result.size = {0.0F, glyphs.empty() && characters.empty() ? 0.0F : cellHeight};
    }
    // Align each line within the wanted width.
    const float alignWidth = settings.alignWidth > 0.0F ? settings.alignWidth : widest;
    if (settings.alignment != 0)
    {
        for (PlacedGlyph& glyph : glyphs)
        {
            const float width = lineWidths[static_cast<size_t>(glyph.line)];
            // Each line moves by its own spare room, rounded to whole pixels: a line of 61 within
            // 100 moves 20 when centred and 39 when set right. `result.size` keeps the widest
            // line's width, not the alignment width.
            glyph.position.x += std::round((alignWidth - width) * (settings.alignment == 1 ? 0.5F : 1.0F));
        }
    }
    return result;
}

} // namespace Engine
