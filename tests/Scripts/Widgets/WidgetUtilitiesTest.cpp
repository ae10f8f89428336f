/*
 * Checks small helpers that act on a single widget: switching an object on or off through its
 * tween, setting text on a label with a typewriter, and applying or clearing a sprite's material.
 * Each check compares the state before the call with the state after it, with frames in between
 * where a tween or the typing needs time.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Material.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "Scripts/UI/Widgets/WidgetUtilities.h"

namespace
{

TEST(WidgetUtilitiesTest, AnObjectChangesItsActivityWhenItsTweenEnds)
{
    struct Case
    {
        const char* name;
        bool tweened;
        bool activeBefore;
        bool show;
        // The activity right after the call, before any frame. The activity after 30 frames must
        // equal `show` in every case.
        bool activeAtOnce;
    };
    for (const Case& test :
         {Case{"hide, no tween", false, true, false, false}, Case{"show, no tween", false, false, true, true},
          Case{"hide through the tween", true, true, false, true},
          // The tween could not run on an inactive object: it is activated first.
          Case{"show an inactive object", true, false, true, true},
          // Hidden already, it does not flash up to play out.
          Case{"hide an inactive object", true, false, false, false}})
    {
        Testing::UiStage stage;
        Engine::SceneObject& object = stage.root->CreateChild("Panel");
        if (test.tweened)
        {
            auto& tween = object.AddComponent<Engine::TweenScale>();
            // Short enough to end within the 30 frames below, so the hide through the tween is
            // complete by then.
            tween.duration = 0.25F;
            tween.SetEnabled(false);
        }
        object.SetActive(test.activeBefore);
        Scripts::TweenExtensions::SetActiveWithTweenHandling(object, test.show);
        EXPECT_EQ(object.ActiveSelf(), test.activeAtOnce) << test.name;
        stage.Frames(30);
        EXPECT_EQ(object.ActiveSelf(), test.show) << test.name;
    }
}

TEST(WidgetUtilitiesTest, NewTextIsTypedFromItsFirstCharacter)
{
    Testing::UiStage stage;
    Engine::SceneObject& object = stage.root->CreateChild("Line");
    auto& label = object.AddComponent<Engine::UILabel>();
    auto& typewriter = object.AddComponent<Engine::UITypewriter>();
    Scripts::UILabelExtensions::SetText(&label, "Hello there");
    stage.Frames(60);
    // Finishing the first text shows it in full, so the low count after the next call can only
    // come from the typing starting over.
    typewriter.Finish();
    Scripts::UILabelExtensions::SetText(&label, "A second line of text");
    stage.Frame();
    EXPECT_EQ(label.Text(), "A second line of text");
    EXPECT_LT(label.VisibleCharacters(), 5);
    EXPECT_GE(label.VisibleCharacters(), 0);
    // A null label must be accepted; the call only has to return.
    Scripts::UILabelExtensions::SetText(nullptr, "ignored");
}

TEST(WidgetUtilitiesTest, APaletteNeedsASprite)
{
    Testing::UiStage stage;
    auto& widget = stage.root->CreateChild("Icon").AddComponent<Engine::UISprite>();
    const auto own = std::make_shared<Engine::Material>();
    // A known material makes a change visible: with no sprite, the palette call must leave this
    // very pointer in place, while ClearMaterial removes it regardless.
    widget.material = own;
    Scripts::UI2DSpriteExtensions::SetColorPalette(widget, nullptr, nullptr);
    EXPECT_EQ(widget.material, own);
    Scripts::UI2DSpriteExtensions::ClearMaterial(widget);
    EXPECT_EQ(widget.material, nullptr);
}

} // namespace
