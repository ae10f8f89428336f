/*
 * Lays out text into glyphs and draws them, and reveals a label's text over time (UITypewriter).
 * Setters only mark the label dirty; Layout runs when Fill or PrintedSize next needs the result,
 * and caches glyphs, atlases and block size for one pixel scale. Layout works in screen pixels,
 * and sizes are divided by that scale to get back to design units. The typewriter drives the label
 * through its visible character count and notices new text by its version number.
 */
#include "Engine/Widgets/UILabel.h"

#include "Engine/Templates/FieldKinds.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Engine/Render/Drawable.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Text/Font.h"
#include "Engine/Text/GlyphAtlas.h"
#include "Engine/Widgets/UIRoot.h"

namespace Engine
{

namespace
{
// Counts layouts across all labels; it is atomic, so it can be read and raised from several
// threads.
std::atomic<uint64_t> g_labelLayouts{0};
// The size at which shrinking gives up, even if the text still doesn't fit.
constexpr int MIN_PIXEL_SIZE = 6;

// Multiplies each channel and rounds to the nearest byte: 255 at a factor of 0.5 gives 128.
// Factors above 1 saturate at 255 instead of wrapping. Opacity comes from the alpha argument; the
// color's own alpha is not read here.
Color32 Tint(Color32 glyph, const Color& color, float alpha)
{
    auto channel = [](uint8_t byte, float factor)
    { return static_cast<uint8_t>(std::clamp(static_cast<float>(byte) * factor + 0.5F, 0.0F, 255.0F)); };
    return {channel(glyph.r, color.r), channel(glyph.g, color.g), channel(glyph.b, color.b),
            channel(glyph.a, std::clamp(alpha, 0.0F, 1.0F))};
}
} // namespace

uint64_t UILabel::LayoutCount()
{
    return g_labelLayouts.load();
}

void UILabel::SetText(std::string utf8)
{
    // Equal text must not raise the version, or a typewriter on this label would start over.
    if (utf8 == m_text)
    {
        return;
    }
    m_text = std::move(utf8);
    ++m_textVersion;
    Invalidate();
}

void UILabel::SetFont(std::string path)
{
    if (path != m_font)
    {
        m_font = std::move(path);
        Invalidate();
    }
}

void UILabel::SetFontSize(int size)
{
    if (size != m_fontSize)
    {
        m_fontSize = std::max(size, 1);
        Invalidate();
    }
}

void UILabel::SetBold(bool bold)
{
    if (bold != m_bold)
    {
        m_bold = bold;
        Invalidate();
    }
}

void UILabel::SetOverflow(Overflow overflow)
{
    if (overflow != m_overflow)
    {
        m_overflow = overflow;
        Invalidate();
    }
}

void UILabel::SetAlignment(TextAlignment alignment)
{
    if (alignment != m_alignment)
    {
        m_alignment = alignment;
        Invalidate();
    }
}

void UILabel::SetSpacingY(float spacing)
{
    if (spacing != m_spacingY)
    {
        m_spacingY = spacing;
        Invalidate();
    }
}

void UILabel::SetMaxLineCount(int lines)
{
    if (lines != m_maxLines)
    {
        m_maxLines = std::max(lines, 0);
        Invalidate();
    }
}

void UILabel::SetSupportMarkup(bool markup)
{
    if (markup != m_markup)
    {
        m_markup = markup;
        Invalidate();
    }
}

void UILabel::OnDimensionsChanged()
{
    // Layout itself resizes the widget in the two resize modes; without this test such a change
    // would mark the fresh layout dirty again.
    if (!m_inLayout)
    {
        Invalidate();
    }
}

// The scale of the last layout, or before there is one, that of the enclosing root, or 1 without a
// root. This lets the text be measured before it is first drawn.
float UILabel::LastScale() const
{
    if (m_layoutScale > 0.0F)
    {
        return m_layoutScale;
    }
    const UIRoot* root = Object().GetComponentInParent<UIRoot>();
    return root != nullptr ? root->PixelScale() : 1.0F;
}

glm::vec2 UILabel::PrintedSize()
{
    const float scale = LastScale();
    if (m_dirty || scale != m_layoutScale)
    {
        Layout(scale);
    }
    // Safe to divide, because Layout replaces a scale that isn't positive with 1.
    return m_block / m_layoutScale;
}

float UILabel::PrintedFontSize() const
{
    // Reports the size really used, after shrinking: 52 pixels at a scale of 2 is 26 units, even
    // if the font size asks for 28.
    return m_regular != nullptr && m_layoutScale > 0.0F ? static_cast<float>(m_regular->PixelSize()) / m_layoutScale
                                                        : static_cast<float>(m_fontSize);
}

// Parses the text, translates the overflow mode into limits, and lays out at one or more pixel
// sizes. It leaves m_glyphs, m_block and both atlas pointers set for Fill.
void UILabel::Layout(float pixelScale)
{
    m_inLayout = true;
    m_dirty = false;
    m_layoutScale = pixelScale > 0.0F ? pixelScale : 1.0F;
    ++g_labelLayouts;
    m_characters.clear();
    ParseMarkup(m_text, m_markup, m_bold, m_characters);

    ServiceSet& services = Manager().Services();
    FontLibrary& fonts = services.Get<FontLibrary>();
    GlyphAtlasLibrary& atlases = services.Get<GlyphAtlasLibrary>();
    // A font set on the label serves for both weights; only the default font has a separate bold
    // face here.
    const std::string regularFace = m_font.empty() ? FontLibrary::DefaultFace(false) : m_font;
    const std::string boldFace = m_font.empty() ? FontLibrary::DefaultFace(true) : m_font;
    const float s = m_layoutScale;

    TextLayoutSettings settings;
    settings.lineSpacing = m_spacingY * s;
    settings.maxLines = m_maxLines;
    settings.alignment = m_alignment == TextAlignment::Center ? 1 : m_alignment == TextAlignment::Right ? 2 : 0;
    const float width = Width() * s;
    const float height = Height() * s;
    switch (m_overflow)
    {
    // No limits are set, as the widget takes its size from the text afterwards.
    case Overflow::ResizeFreely:
        break;
    case Overflow::ResizeHeight:
        settings.maxWidth = width;
        settings.alignWidth = width;
        break;
    case Overflow::ClampContent:
        settings.maxWidth = width;
        settings.maxHeight = height;
        settings.alignWidth = width;
        break;
    case Overflow::ShrinkContent:
        // A single line is laid out without a width limit, so it shrinks instead of wrapping; its
        // width is then checked by the fit test in the loop.
        settings.maxWidth = m_maxLines == 1 ? 0.0F : width;
        settings.alignWidth = width;
        break;
    }

    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * s)));
    TextLayoutResult result;
    while (true)
    {
        m_regular = &atlases.Get(fonts, regularFace, pixelSize);
        m_boldAtlas = &atlases.Get(fonts, boldFace, pixelSize);
        result = LayoutText(m_characters, *m_regular, *m_boldAtlas, settings, m_glyphs);
        // The other modes lay out once. When shrinking, the smallest size is accepted as it comes,
        // which also guarantees that the loop ends.
        if (m_overflow != Overflow::ShrinkContent || pixelSize <= MIN_PIXEL_SIZE)
        {
            break;
        }
        // A smaller size is tried too when a word had to be cut, which reads worse than smaller letters.
        const bool fits =
            result.fits && !result.brokeWord && result.size.x <= width + 0.5F && result.size.y <= height + 0.5F;
        if (fits)
        {
            break;
        }
        // Steps down by about a twelfth, and by at least one pixel: 56, 52, 48, 44, 41 and so on.
        // Large text gets there in few layouts, while small text isn't shrunk more than needed.
        pixelSize = std::max(MIN_PIXEL_SIZE, pixelSize - std::max(1, pixelSize / 12));
    }
    m_block = result.size;
    if (m_overflow == Overflow::ResizeFreely)
    {
        // Rounds up so that the rectangle is never smaller than the text: 101 pixels at a scale of
        // 2 is 50.5, stored as 51.
        SetDimensions(std::ceil(m_block.x / s), std::ceil(m_block.y / s));
        // Lines align within the block itself, which is now the rectangle.
    }
    else if (m_overflow == Overflow::ResizeHeight)
    {
        SetDimensions(Width(), std::ceil(m_block.y / s));
    }
    m_inLayout = false;
}

// Draws the cached glyphs, after a new layout if the text or the pixel scale has changed.
void UILabel::Fill(const UIDrawContext& context)
{
    if (m_text.empty())
    {
        return;
    }
    // The tolerance is relative, so rounding noise in the scale doesn't cost a layout each frame:
    // at a scale of 2 the difference must exceed 0.0002.
    if (m_dirty || std::abs(context.pixelScale - m_layoutScale) > 1e-4F * m_layoutScale)
    {
        Layout(context.pixelScale);
    }
    if (m_glyphs.empty())
    {
        return;
    }
    Renderer* renderer = context.draw.renderer;
    // Both atlas pointers come from Layout, so they may be used only after the check above has
    // run.
    const Texture* regular = m_regular->Upload(renderer);
    const Texture* bold = m_boldAtlas->Upload(renderer);
    const glm::vec2 regularSize(m_regular->AtlasSize());
    const glm::vec2 boldSize(m_boldAtlas->AtlasSize());
    const float s = m_layoutScale;
    const glm::vec4 rect = LocalRect();
    const float blockHeight = m_block.y / s;
    float top = rect.w;
    if (m_verticalAlignment == VerticalAlignment::Middle)
    {
        // In local space y points up and the block hangs down from its top. In a rectangle from 0
        // to 100, a block 40 high starts at 70 when centered and at 40 when at the bottom.
        top = (rect.y + rect.w) * 0.5F + blockHeight * 0.5F;
    }
    else if (m_verticalAlignment == VerticalAlignment::Bottom)
    {
        top = rect.y + blockHeight;
    }
    const glm::vec2 origin(rect.x, top);

    // Upright text goes on whole pixels, where glyphs drawn at their own size are sharp.
    const glm::mat4& world = context.world;
    // True without rotation, shear or mirroring. Only then can a glyph be placed as a plain pixel
    // rectangle.
    const bool upright =
        std::abs(world[0].y) < 1e-5F && std::abs(world[1].x) < 1e-5F && world[0].x > 0.0F && world[1].y > 0.0F;
    const glm::vec2 screenOrigin = context.draw.ToScreen(glm::vec3(world * glm::vec4(origin, 0.0F, 1.0F)));
    // The origin is rounded once for the whole block, so the distances between glyphs stay as the
    // layout made them.
    const glm::vec2 snapped(std::round(screenOrigin.x), std::round(screenOrigin.y));

    for (const PlacedGlyph& glyph : m_glyphs)
    {
        // A negative count shows everything. Hidden glyphs are skipped only here, so the text
        // doesn't shift while it is being revealed.
        if (m_visible >= 0 && glyph.index >= m_visible)
        {
            continue;
        }
        const glm::vec2 atlas = glyph.bold ? boldSize : regularSize;
        // The atlas rectangle holds a corner and a size in texels; dividing by the size of its own
        // atlas gives the texture coordinates. The two atlases may differ in size.
        const glm::vec4 uv{static_cast<float>(glyph.atlasRect.x) / atlas.x,
                           static_cast<float>(glyph.atlasRect.y) / atlas.y,
                           static_cast<float>(glyph.atlasRect.x + glyph.atlasRect.z) / atlas.x,
                           static_cast<float>(glyph.atlasRect.y + glyph.atlasRect.w) / atlas.y};
        const Color32 tint = Tint(glyph.color, color, context.alpha);
        const Texture* texture = glyph.bold ? bold : regular;
        if (upright)
        {
            std::span<Vertex, 4> quad = context.draw.list.AddQuad(texture, context.key, context.draw.clip);
            const float x0 = snapped.x + glyph.position.x;
            const float y0 = snapped.y + glyph.position.y;
            const float x1 = x0 + glyph.size.x;
            const float y1 = y0 + glyph.size.y;
            quad[0] = Vertex{x0, y0, tint, uv.x, uv.y};
            quad[1] = Vertex{x1, y0, tint, uv.z, uv.y};
            quad[2] = Vertex{x1, y1, tint, uv.z, uv.w};
            quad[3] = Vertex{x0, y1, tint, uv.x, uv.w};
            continue;
        }
        // Glyph positions run downward in pixels, local space runs upward in units, hence the
        // subtraction. At a scale of 2 with the origin at 0, a glyph at y 10 with height 20 spans
        // -15 to -5.
        const glm::vec2 low(origin.x + glyph.position.x / s, origin.y - (glyph.position.y + glyph.size.y) / s);
        const glm::vec2 high(low.x + glyph.size.x / s, low.y + glyph.size.y / s);
        context.Quad(texture, low, high, uv, tint);
    }
}

UILabel* UITypewriter::Label() const
{
    return Object().GetComponent<UILabel>();
}

// Hides the text and starts counting from zero. Storing the version here keeps OnUpdate from
// restarting again for the same text.
void UITypewriter::Restart()
{
    m_shown = 0.0F;
    m_wait = 0.0F;
    m_active = true;
    if (UILabel* label = Label())
    {
        m_version = label->TextVersion();
        label->SetVisibleCharacters(0);
    }
}

void UITypewriter::Finish()
{
    if (UILabel* label = Label())
    {
        label->SetVisibleCharacters(-1);
    }
    if (m_active)
    {
        // Cleared before the callback, so a callback that calls Finish doesn't fire it twice, and
        // one that calls Restart isn't undone on return.
        m_active = false;
        onFinished.Invoke();
    }
}

void UITypewriter::OnEnable()
{
    Restart();
}

// Leaves the label fully readable and ends the run without invoking onFinished.
void UITypewriter::OnDisable()
{
    if (UILabel* label = Label())
    {
        label->SetVisibleCharacters(-1);
    }
    m_active = false;
}

void UITypewriter::OnUpdate()
{
    UILabel* label = Label();
    if (label == nullptr)
    {
        return;
    }
    if (label->TextVersion() != m_version)
    {
        Restart();
    }
    if (!m_active)
    {
        return;
    }
    const FrameClock& clock = Manager().Clock();
    float delta = ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
    // A pause uses up the frame's time first and the remainder still reveals text: a wait of 0.1
    // in a frame of 0.15 leaves 0.05.
    if (m_wait > 0.0F)
    {
        const float waited = std::min(m_wait, delta);
        m_wait -= waited;
        delta -= waited;
    }
    // The label parses its text on layout; until then there is nothing to count.
    label->PrintedSize();
    const auto& characters = label->PrintedCharacters();
    const int total = static_cast<int>(characters.size());
    while (delta > 0.0F && m_active)
    {
        const int before = static_cast<int>(m_shown);
        // The count keeps its fraction between frames, so slow speeds work: 30 characters per
        // second at 0.016 seconds adds 0.48 a frame, and the first character appears in the third.
        m_shown += delta * charactersPerSecond;
        delta = 0.0F;
        int now = std::min(static_cast<int>(m_shown), total);
        // A pause after a full stop or a line break holds the characters after it.
        for (int i = before; i < now; ++i)
        {
            const char32_t c = characters[static_cast<size_t>(i)].character;
            const float pause = c == U'.' ? delayOnPeriod : c == U'\n' ? delayOnNewLine : 0.0F;
            // The last character never pauses, so a closing full stop doesn't delay onFinished.
            if (pause > 0.0F && i + 1 < total)
            {
                m_wait = pause;
                // Progress beyond the pause is dropped. If a frame would go from 3 to 8 characters
                // and the one at index 5 is a full stop, 6 are shown and the wait begins.
                m_shown = static_cast<float>(i + 1);
                now = i + 1;
                break;
            }
        }
        label->SetVisibleCharacters(now);
        // Empty text has a total of 0 and so finishes in the first update in which time passes.
        if (now >= total)
        {
            Finish();
        }
    }
}

[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UILabel::Overflow)
{
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"ShrinkContent", 0}, {"ClampContent", 1}, {"ResizeFreely", 2}, {"ResizeHeight", 3}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UILabel::VerticalAlignment)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}};
    return NAMES;
}
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(TextAlignment)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
    return NAMES;
}

// Fields are bound to the members themselves, under names that can differ from them:
// "maxLineCount" stands for m_maxLines.
QUARRIN_DEFINE_COMPONENT(
    UILabel, "Engine.UILabel", UIWidget,
    QUARRIN_FIELDS(Field<&UILabel::m_text>("text", 0), Field<&UILabel::m_font>("font", 0),
                   Field<&UILabel::m_fontSize>("fontSize", 0), Field<&UILabel::m_bold>("bold", 0),
                   Field<&UILabel::m_overflow>("overflow", 0), Field<&UILabel::m_alignment>("alignment", 0),
                   Field<&UILabel::m_verticalAlignment>("verticalAlignment", 0),
                   Field<&UILabel::m_spacingY>("spacingY", 0), Field<&UILabel::m_maxLines>("maxLineCount", 0),
                   Field<&UILabel::m_markup>("supportMarkup", 0)),
    QUARRIN_OPERATIONS(Operation<&UILabel::SetText>("SetText"), Operation<&UILabel::SetFontSize>("SetFontSize"),
                       Operation<&UILabel::SetBold>("SetBold")))

QUARRIN_DEFINE_COMPONENT(UITypewriter, "Engine.UITypewriter", Component,
                         QUARRIN_FIELDS(Field<&UITypewriter::charactersPerSecond>("charactersPerSecond", 0),
                                        Field<&UITypewriter::delayOnPeriod>("delayOnPeriod", 0),
                                        Field<&UITypewriter::delayOnNewLine>("delayOnNewLine", 0),
                                        Field<&UITypewriter::ignoreTimeScale>("ignoreTimeScale", 0),
                                        Field<&UITypewriter::onFinished>("onFinished", 0)),
                         QUARRIN_OPERATIONS(Operation<&UITypewriter::Restart>("Restart"),
                                            Operation<&UITypewriter::Finish>("Finish")))

} // namespace Engine
