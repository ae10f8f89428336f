/*
 * Drives a text field and a drop-down through injected taps, keys and text, the way a user would.
 * Input takes effect only when the stage runs a frame, so each injection is followed by one before
 * the result is read. A field must be tapped first, since typed text reaches it only while it is
 * selected. The listeners collect the submitted or chosen texts, which shows both their order and
 * that no extra event came.
 */
#include <gtest/gtest.h>

#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPopupList.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::Key;
using Engine::UIInput;

namespace
{
// The label is a child of the sprite that carries the input, and the field shows its text there.
// While the value is empty the label reads the default text instead.
UIInput& MakeField(Testing::UiStage& stage, glm::vec2 at)
{
    auto& frame = stage.Add<Engine::UISprite>("Field", at, {200, 40});
    stage.Add<Engine::UILabel>("Text", {0, 0}, {190, 36}, &frame.Object());
    auto& input = frame.Object().AddComponent<UIInput>();
    input.defaultText = "Name";
    return input;
}

// The release gets no frame of its own, so it is taken in with whichever frame the test runs next.
void Press(Testing::UiStage& stage, Engine::Key key)
{
    stage.app.GetInput().InjectKey(key, true);
    stage.Frame();
    stage.app.GetInput().InjectKey(key, false);
}
} // namespace

TEST(TextFieldTest, TypingEditsAtTheCaretAndEnterSubmits)
{
    Testing::UiStage stage;
    UIInput& field = MakeField(stage, {0, 0});
    std::vector<std::string> submitted;
    field.onSubmit.AddListener([&](const Core::Value& value) { submitted.push_back(*value.GetText()); });
    stage.Frame();
    Engine::UILabel* label = field.Object().GetComponentInChildren<Engine::UILabel>();
    EXPECT_EQ(label->Text(), "Name");

    stage.Tap(field.Object());
    EXPECT_TRUE(field.IsSelected());
    EXPECT_TRUE(stage.app.GetInput().TextEntryWanted());
    stage.app.GetInput().InjectText("Zoé");
    stage.Frame();
    // The caret steps from 3 to 2, Backspace removes the o before it and leaves it at 1, and the
    // typed letter moves it to 2. The caret counts characters: in UTF-8 bytes the same place would
    // be 3.
    Press(stage, Key::Left);
    Press(stage, Key::Backspace);
    stage.app.GetInput().InjectText("ë");
    stage.Frame();
    EXPECT_EQ(field.Value(), "Zëé");
    EXPECT_EQ(field.Caret(), 2);
    Press(stage, Key::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Zëé"}));

    // Pressing elsewhere lets the field go, and typed text no longer reaches it.
    stage.Tap(stage.ScreenOf(*stage.root, {0, 200}));
    EXPECT_FALSE(field.IsSelected());
    EXPECT_FALSE(stage.app.GetInput().TextEntryWanted());
    EXPECT_EQ(label->Text(), "Zëé");
}

TEST(TextFieldTest, ValidationAndLimitRefuseCharacters)
{
    struct Case
    {
        UIInput::Validation validation;
        int limit;
        const char* typed;
        const char* kept;
    };
    // Each character is judged against what was kept before it: a minus passes only in front, and
    // a second decimal point is dropped while the digits after it stay. A limit of 0 means none.
    // Without validation, markup is kept as plain text.
    const Case cases[] = {
        {UIInput::Validation::Integer, 0, "-12a-3.5", "-1235"},    {UIInput::Validation::Float, 0, "1.2.3x", "1.23"},
        {UIInput::Validation::Alphanumeric, 0, "ab c_9!", "abc9"}, {UIInput::Validation::Name, 4, "O'Neil", "O'Ne"},
        {UIInput::Validation::None, 0, "[ff0000]x", "[ff0000]x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Testing::UiStage stage;
        UIInput& field = MakeField(stage, {0, 0});
        field.validation = c.validation;
        field.characterLimit = c.limit;
        stage.Frame();
        stage.Tap(field.Object());
        stage.app.GetInput().InjectText(c.typed);
        stage.Frame();
        EXPECT_EQ(field.Value(), c.kept);
    }
}

TEST(TextFieldTest, DropDownOpensPicksByPointerOrKeysAndClosesOnAPressElsewhere)
{
    Testing::UiStage stage;
    auto& frame = stage.Add<Engine::UISprite>("Language", {0, 100}, {160, 40});
    stage.Add<Engine::UILabel>("Text", {0, 0}, {150, 36}, &frame.Object());
    auto& popup = frame.Object().AddComponent<Engine::UIPopupList>();
    popup.items = {"English", "Français", "Deutsch"};
    // With no padding, the first option spans local y -20 to -60 and the second -60 to -100, so a
    // tap at -80 hits the middle of the second.
    popup.itemHeight = 40.0F;
    popup.padding = 0.0F;
    std::vector<std::string> chosen;
    popup.onChange.AddListener([&](const Core::Value& value) { chosen.push_back(*value.GetText()); });
    stage.Frame();
    EXPECT_EQ(popup.Value(), "English");

    stage.Tap(frame.Object());
    ASSERT_TRUE(popup.IsOpen());
    // The options hang below the widget: the second one is 60 units below its centre.
    stage.Tap(stage.ScreenOf(frame.Object(), {0, -80}));
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(popup.Value(), "Français");
    EXPECT_EQ(frame.Object().GetComponentInChildren<Engine::UILabel>()->Text(), "Français");

    stage.Tap(frame.Object());
    // The highlight starts at the current choice, so one step down from the second item reaches
    // the third.
    Press(stage, Key::Down);
    Press(stage, Key::Enter);
    EXPECT_EQ(popup.Value(), "Deutsch");

    stage.Tap(frame.Object());
    // The widget's centre is at 100 and its three options end at -40, so -200 is clear of the
    // list.
    stage.Tap(stage.ScreenOf(*stage.root, {0, -200}));
    EXPECT_FALSE(popup.IsOpen());
    // Neither the initial value nor closing without a pick raises a change.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Français", "Deutsch"}));
}
