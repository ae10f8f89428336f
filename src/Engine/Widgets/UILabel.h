#pragma once
/// A widget of UTF-8 text: wrapped or shrunk to its rectangle, coloured by
/// markup (`[RRGGBB]…[-]`, `[b]…[/b]`), drawn from glyph atlases at the exact
/// pixel size it appears at, so it is sharp at any window size.
///
/// Text is laid out only when something that shapes it changes: the text,
/// font, size, overflow, alignment, spacing, the rectangle, or the pixel scale
/// it is drawn at. A still label costs its glyph quads and nothing else; its
/// colour, alpha and a typewriter's progress never lay it out again.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Text/TextLayout.h"
#include "Engine/Text/TextRenderer.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

class GlyphAtlas;

class UILabel : public UIWidget
{
    QUARRIN_COMPONENT(UILabel)

public:
    enum class Overflow
    {
        /// Smaller text until it fits the rectangle.
        ShrinkContent,
        /// Wrapped at the width; lines past the height are left out.
        ClampContent,
        /// One line per line of text; the rectangle takes the text's size.
        ResizeFreely,
        /// Wrapped at the width; the height follows the text.
        ResizeHeight,
    };
    enum class VerticalAlignment
    {
        Top,
        Middle,
        Bottom,
    };

    const std::string& Text() const { return m_text; }
    void SetText(std::string utf8);
    /// A font file; empty is the bundled sans-serif face.
    const std::string& Font() const { return m_font; }
    void SetFont(std::string path);
    /// In design units.
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);
    Overflow GetOverflow() const { return m_overflow; }
    void SetOverflow(Overflow overflow);
    TextAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment);
    VerticalAlignment GetVerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(VerticalAlignment alignment) { m_verticalAlignment = alignment; }
    /// Extra design units between lines.
    float SpacingY() const { return m_spacingY; }
    void SetSpacingY(float spacing);
    /// 0: as many lines as fit; 1 keeps shrinking text on one line.
    int MaxLineCount() const { return m_maxLines; }
    void SetMaxLineCount(int lines);
    bool SupportMarkup() const { return m_markup; }
    void SetSupportMarkup(bool markup);

    /// How many printed characters show (a typewriter's progress); -1 shows all.
    int VisibleCharacters() const { return m_visible; }
    void SetVisibleCharacters(int count) { m_visible = count; }
    /// Characters of the text without its markup.
    int PrintedCharacterCount() const { return static_cast<int>(m_characters.size()); }
    const std::vector<StyledCharacter>& PrintedCharacters() const { return m_characters; }
    /// The laid-out text's size in design units (lays out when needed).
    glm::vec2 PrintedSize();
    /// The font size in design units that the text was last laid out at (smaller when shrunk).
    float PrintedFontSize() const;
    /// Changes with every change of the text.
    uint64_t TextVersion() const { return m_textVersion; }

    void Fill(const UIDrawContext& context) override;

    /// Layouts done by all labels since the program began.
    static uint64_t LayoutCount();

protected:
    void OnDimensionsChanged() override;

private:
    void Layout(float pixelScale);
    void Invalidate() { m_dirty = true; }
    float LastScale() const;

    std::string m_text;
    std::string m_font;
    int m_fontSize = 24;
    bool m_bold = false;
    Overflow m_overflow = Overflow::ShrinkContent;
    TextAlignment m_alignment = TextAlignment::Center;
    VerticalAlignment m_verticalAlignment = VerticalAlignment::Middle;
    float m_spacingY = 0.0F;
    int m_maxLines = 0;
    bool m_markup = true;
    int m_visible = -1;
    uint64_t m_textVersion = 0;

    std::vector<StyledCharacter> m_characters;
    std::vector<PlacedGlyph> m_glyphs;
    GlyphAtlas* m_regular = nullptr;
    GlyphAtlas* m_boldAtlas = nullptr;
    /// The block's size in pixels at the scale it was laid out at.
    glm::vec2 m_block{0.0F};
    float m_layoutScale = 0.0F;
    bool m_dirty = true;
    bool m_inLayout = false;
};

/// Shows a label's text a few characters at a time, from its first character,
/// again whenever the text changes.
class UITypewriter : public Component
{
    QUARRIN_COMPONENT(UITypewriter)

public:
    float charactersPerSecond = 30.0F;
    /// Extra pause after a full stop, and after a line break, in seconds.
    float delayOnPeriod = 0.0F;
    float delayOnNewLine = 0.0F;
    bool ignoreTimeScale = true;
    CallList onFinished;

    void Restart();
    /// Shows everything at once.
    void Finish();
    bool IsActive() const { return m_active; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    UILabel* Label() const;

    float m_shown = 0.0F;
    float m_wait = 0.0F;
    uint64_t m_version = 0;
    bool m_active = false;
};

} // namespace Engine
