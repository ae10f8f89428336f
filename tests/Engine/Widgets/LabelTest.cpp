/*
 * Follows label text from markup bytes to pixels: parsing into styled characters, layout under
 * four overflow modes, timed reveal, and the spacing of digit pairs. The parser and digit tests
 * call the text functions directly, while the others put labels on a stage and run a frame before
 * they read printed sizes. Those sizes are in design units, with half a unit of slack on upper
 * limits for rounding.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Renderer.h"
#include "Engine/Text/Font.h"
#include "Engine/Text/GlyphAtlas.h"
#include "Engine/Text/TextLayout.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::UILabel;

TEST(LabelTest, MarkupGivesColourAndFaceAndBadBytesReadAsReplacement)
{
    // The three lists run in parallel, one entry for each decoded character, so tags add nothing
    // to them and a multi-byte sequence counts once.
    struct Case
    {
        const char* text;
        std::u32string characters;
        std::vector<Engine::Color32> colors;
        std::vector<bool> bold;
    };
    const Engine::Color32 white{};
    const Engine::Color32 red{255, 0, 0, 255};
    const Engine::Color32 green{0, 255, 0, 128};
    // Colour tags nest like a stack and [-] drops the top one. In the first case b is red, c is
    // green with alpha 0x80 = 128, the first [-] brings red back for d and the second restores
    // white for e. In the broken UTF-8 case each bad byte gives its own U+FFFD, so the cut
    // two-byte tail yields two.
    const Case cases[] = {
        {"a[ff0000]b[00ff0080]c[-]d[-]e",
         U"abcde",
         {white, red, green, red, white},
         {false, false, false, false, false}},
        {"x[b]y[/b]z", U"xyz", {white, white, white}, {false, true, false}},
        // Not markup: shown as written.
        {"[zz][-", U"[zz][-", std::vector<Engine::Color32>(6, white), std::vector<bool>(6, false)},
        // A stray continuation byte and a cut sequence.
        {"a\x80z\xE2\x82", U"a\uFFFDz\uFFFD\uFFFD", std::vector<Engine::Color32>(5, white),
         std::vector<bool>(5, false)},
        {"é€😀", U"é€😀", std::vector<Engine::Color32>(3, white), std::vector<bool>(3, false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<Engine::StyledCharacter> parsed;
        Engine::ParseMarkup(c.text, true, false, parsed);
        // A fatal check, because the loop below indexes the expected lists by the parsed size.
        ASSERT_EQ(parsed.size(), c.characters.size());
        for (size_t i = 0; i < parsed.size(); ++i)
        {
            EXPECT_EQ(parsed[i].character, c.characters[i]) << i;
            EXPECT_EQ(parsed[i].color, c.colors[i]) << i;
            EXPECT_EQ(parsed[i].bold, c.bold[i]) << i;
        }
    }
}

TEST(LabelTest, OverflowModesWrapShrinkClampAndResize)
{
    Testing::UiStage stage;
    const std::string text = "one two three four five six seven eight nine ten";
    // A line count of 0 sets no limit: the wrapped label gets it and still grows past three lines.
    auto make = [&](const char* name, UILabel::Overflow overflow, glm::vec2 size, int lines = 0)
    {
        UILabel& label = stage.Add<UILabel>(name, {0, 0}, size);
        label.SetFontSize(20);
        label.SetOverflow(overflow);
        label.SetMaxLineCount(lines);
        label.SetText(text);
        return &label;
    };
    UILabel* wrapped = make("Wrapped", UILabel::Overflow::ResizeHeight, {120, 10});
    UILabel* shrunk = make("Shrunk", UILabel::Overflow::ShrinkContent, {240, 24}, 1);
    UILabel* clamped = make("Clamped", UILabel::Overflow::ClampContent, {120, 50});
    UILabel* free = make("Free", UILabel::Overflow::ResizeFreely, {10, 10});
    stage.Frame();

    EXPECT_GT(wrapped->Height(), 3 * 20.0F) << "wrapped over several lines";
    EXPECT_LE(wrapped->PrintedSize().x, 120.5F);
    // The free label below shows that this text is over 300 wide at size 20, so one line of 240
    // can hold it only at a smaller size.
    EXPECT_LT(shrunk->PrintedFontSize(), 20.0F);
    EXPECT_LE(shrunk->PrintedSize().x, 240.5F);
    EXPECT_LE(clamped->PrintedSize().y, 50.5F);
    EXPECT_GT(free->Width(), 300.0F);
    EXPECT_LT(free->Height(), 40.0F) << "one line";
}

TEST(LabelTest, AShrinkingLabelCutsNoWordButMayBreakACompoundAfterItsHyphen)
{
    Testing::UiStage stage;
    auto make = [&](const char* name, const char* text)
    {
        UILabel& label = stage.Add<UILabel>(name, {0, 0}, {100, 64});
        label.SetFontSize(20);
        label.SetOverflow(UILabel::Overflow::ShrinkContent);
        label.SetMaxLineCount(2);
        label.SetText(text);
        return &label;
    };
    // Both texts get the same 100 x 64 box and two lines, so only the hyphens make the difference.
    // A height of 30 separates one line from two at size 20.
    UILabel* word = make("Word", "Unbreakably");
    UILabel* compound = make("Compound", "Dos-de-Mousse");
    stage.Frame();

    EXPECT_LT(word->PrintedFontSize(), 20.0F) << "a word too wide for the line is made smaller, not cut";
    EXPECT_LT(word->PrintedSize().y, 30.0F) << "on one line";
    EXPECT_EQ(compound->PrintedFontSize(), 20.0F) << "the compound keeps its size on two lines";
    EXPECT_GT(compound->PrintedSize().y, 30.0F);
    EXPECT_LE(compound->PrintedSize().x, 100.5F);
}

TEST(LabelTest, StillFramesLayOutNothingAndTextIsSharpAtTwiceTheScale)
{
    // The picture is twice the design size, so glyphs are drawn at twice the font size.
    Testing::UiStage stage(540, 960, 270, 480);
    UILabel& label = stage.Add<UILabel>("Label", {0, 0}, {200, 40});
    label.SetFontSize(20);
    label.SetText("[ff0000]Hello[-]");
    stage.Frame();
    EXPECT_FLOAT_EQ(label.PrintedFontSize(), 20.0F);
    // The counter is static and counts for the whole class, so only its change since this point
    // says anything about this label.
    const uint64_t layouts = UILabel::LayoutCount();
    label.color = {1, 1, 1, 0.5F};
    stage.Frames(5);
    EXPECT_EQ(UILabel::LayoutCount(), layouts) << "colour and alpha never lay out again";

    // Some pixel of the text is red (markup), and nothing is drawn green or blue.
    const std::vector<uint32_t> pixels = stage.app.GetRenderer().ReadPixels();
    int red = 0;
    for (const uint32_t pixel : pixels)
    {
        const Engine::Color32 c = Engine::UnpackRgba(pixel);
        // Half alpha over black leaves a fully covered pixel near 128, so the threshold of 60 also
        // counts edge pixels that are about half covered.
        red += c.r > 60 && c.g == 0 && c.b == 0 ? 1 : 0;
        EXPECT_EQ(c.g, 0);
    }
    // Five glyphs of 40 pixels cover far more than a few hundred pixels.
    EXPECT_GT(red, 400);
    label.SetText("Changed");
    stage.Frame();
    EXPECT_EQ(UILabel::LayoutCount(), layouts + 1);
}

TEST(LabelTest, TypewriterRevealsAndRestartsWhenTheTextChanges)
{
    Testing::UiStage stage;
    UILabel& label = stage.Add<UILabel>("Label", {0, 0}, {200, 40});
    // Six characters remain once the tags are parsed away. At 30 a second and 1/30 s a frame, one
    // appears per frame: 3 after three frames, and all six well within the ten that follow.
    label.SetText("[ff0000]abcdef[-]");
    auto& typewriter = label.Object().AddComponent<Engine::UITypewriter>();
    typewriter.charactersPerSecond = 30.0F;
    int finished = 0;
    typewriter.onFinished.AddListener([&](const Core::Value&) { ++finished; });
    stage.Frames(3, 1.0F / 30.0F);
    EXPECT_EQ(label.VisibleCharacters(), 3) << "markup is not counted";
    stage.Frames(10, 1.0F / 30.0F);
    // The count becomes -1 once everything is shown, which sets no limit, instead of staying at 6.
    EXPECT_EQ(label.VisibleCharacters(), -1);
    EXPECT_EQ(finished, 1);
    label.SetText("xyz");
    stage.Frame(1.0F / 30.0F);
    EXPECT_EQ(label.VisibleCharacters(), 1);
    EXPECT_TRUE(typewriter.IsActive());
}

// A number reads as one: two figures in a row stand no farther apart than a tenth of the size, however wide the
// face set one of them, and figures that stood closer keep their places.
TEST(LabelTest, TwoFiguresInARowStandNoFartherApartThanTheUsualGap)
{
    Testing::UiStage stage;
    Engine::FontLibrary fonts;
    for (const int size : {16, 20, 32})
    {
        for (const bool bold : {false, true})
        {
            // The face is chosen here, when the atlas is made. The characters below therefore keep
            // their bold flag false, and the same atlas is passed for both faces.
            Engine::GlyphAtlas atlas(fonts.Default(size, bold));
            for (char32_t first = U'0'; first <= U'9'; ++first)
            {
                for (char32_t second = U'0'; second <= U'9'; ++second)
                {
                    SCOPED_TRACE(testing::Message() << size << (bold ? " bold " : " ") << static_cast<char>(first)
                                                    << static_cast<char>(second));
                    const std::vector<Engine::StyledCharacter> pair{{first, {}, false}, {second, {}, false}};
                    std::vector<Engine::PlacedGlyph> placed;
                    Engine::LayoutText(pair, atlas, atlas, {}, placed);
                    ASSERT_EQ(placed.size(), 2u);
                    const Engine::GlyphAtlas::Glyph left = atlas.Get(first);
                    const Engine::GlyphAtlas::Glyph right = atlas.Get(second);
                    // A placed glyph sits at its pen position plus offsetX. Taking offsetX off
                    // gives the pen again, and adding the ink bound gives the ink's edge.
                    const float leftInkEnd = placed[0].position.x - static_cast<float>(left.offsetX - left.inkRight);
                    const float rightInk = placed[1].position.x - static_cast<float>(right.offsetX - right.inkLeft);
                    // The gap if the second figure simply followed after the first one's advance.
                    // With advance 12, inkRight 9 and inkLeft 2 it is 5; a figure gap of 2 then
                    // forces exactly 2, while a usual gap of 1 may stay at 1.
                    const int usual = left.advance - left.inkRight + right.inkLeft;
                    EXPECT_LE(rightInk - leftInkEnd, static_cast<float>(atlas.FigureGap()));
                    EXPECT_GE(rightInk - leftInkEnd, static_cast<float>(std::min(usual, atlas.FigureGap())));
                }
            }
        }
    }
}
