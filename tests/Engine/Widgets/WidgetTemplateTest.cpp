// Widgets made from an XML template, wired by bound calls, as content authors them.

#include <gtest/gtest.h>

#include "Engine/Render/RenderTypes.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPopupList.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "Engine/Widgets/WidgetTypes.h"

// Covers the whole path from XML text to working widgets: fields, references by object name, and
// calls that run when the slider moves or the button is clicked. The template is read once and
// instantiated below the stage's root, so the stage's camera and pointers work on it.
TEST(WidgetTemplateTest, FieldsReferencesAndBoundCallsOfWidgetsComeFromTheTemplate)
{
    Testing::UiStage stage;
    Engine::ComponentRegistry registry;
    // Both sets of types are registered before the library reads the template, whose tags name
    // components from them.
    registry.Add(Engine::RenderComponentTypes());
    registry.Add(Engine::WidgetTypes());
    Engine::TemplateLibrary library(registry);
    // Layer 5 equals UI_LAYER; the stage's camera draws and takes events on that layer alone.
    // References may point forward: the Close button names Title, which is declared after it, and
    // the bar names its own child Fill. The argument "event" passes on the value the slider
    // reports, while value="..." gives a fixed one.
    const auto definition = library.Read(R"(<Object name="Screen" layer="5">
  <UIPanel depth="3" alpha="0.8" clipping="Clip" clipRegion="0 0 200 300"/>
  <Object name="Bar" position="0 100">
    <UISprite size="200 20" color="#FF0000"/>
    <UIProgressBar foregroundWidget="#Bar/Fill" numberOfSteps="3"/>
    <Object name="Fill"><UISprite type="Filled" fillDirection="Horizontal" size="200 20" depth="1"/></Object>
  </Object>
  <Object name="Slider" position="0 0">
    <UISprite size="200 30"/>
    <UISlider>
      <onChange><Call target="#Bar:UIProgressBar" operation="SetValue" argument="event"/></onChange>
    </UISlider>
  </Object>
  <Object name="Close" position="0 -80">
    <UISprite size="100 40" leftAnchor="0 10"/>
    <UIButton hover="#E0E0E0">
      <onClick>
        <Call target="#Title:UILabel" operation="SetText" value="Closed"/>
        <Call target="#Bar" operation="SetActive" value="false"/>
      </onClick>
    </UIButton>
  </Object>
  <Object name="Title" position="0 140">
    <UILabel text="[b]Open[/b]" fontSize="18" overflow="ResizeFreely" alignment="Left"/>
  </Object>
  <Object name="List" position="0 -130">
    <UISprite size="100 30"/>
    <UIPopupList><items><item>One</item><item>Two</item></items></UIPopupList>
  </Object>
</Object>)",
                                         "screens/test.xml");
    Engine::SceneObject& screen = definition->Instantiate(*stage.root);
    // One frame runs before the checks, so the new components have been through an update before
    // any input arrives.
    stage.Frame();

    auto* panel = screen.GetComponent<Engine::UIPanel>();
    EXPECT_EQ(panel->Depth(), 3);
    EXPECT_EQ(panel->clipping, Engine::UIPanel::Clipping::Clip);
    auto* bar = screen.FindChild("Bar")->GetComponent<Engine::UIProgressBar>();
    auto* fill = screen.FindChild("Bar")->FindChild("Fill")->GetComponent<Engine::UISprite>();
    // The reference "#Bar/Fill" names an object, yet the field holds the sprite component on it.
    EXPECT_EQ(bar->foregroundWidget.Get(), fill);
    EXPECT_EQ(fill->type, Engine::UISprite::SpriteType::Filled);
    EXPECT_EQ(screen.FindChild("List")->GetComponent<Engine::UIPopupList>()->items,
              (std::vector<std::string>{"One", "Two"}));
    // The attribute "0 10" on leftAnchor is enough to switch the anchor on.
    EXPECT_TRUE(screen.FindChild("Close")->GetComponent<Engine::UISprite>()->leftAnchor.enabled);

    // The slider's value goes on to the bar through the bound call, in the bar's steps.
    Engine::SceneObject& slider = *screen.FindChild("Slider");
    // The slider is 200 wide, so x = 45 is (45 + 100) / 200 = 0.725. It has no steps in the
    // template, but the bar has three: 0, 0.5 and 1. The nearest to 0.725 is 0.5, so the result
    // shows that the rounding happens in the bar.
    stage.Tap(stage.ScreenOf(slider, {45, 0}));
    EXPECT_FLOAT_EQ(bar->Value(), 0.5F);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5F);

    // The tap aims at the object's origin. Both calls under onClick must run: the first replaces
    // the label's text, the second turns the text "false" into a bool and switches the bar off.
    stage.Tap(*screen.FindChild("Close"));
    EXPECT_EQ(screen.FindChild("Title")->GetComponent<Engine::UILabel>()->Text(), "Closed");
    // ActiveSelf asks for the object's own flag, the one SetActive changed, and not for the state
    // of its parents.
    EXPECT_FALSE(screen.FindChild("Bar")->ActiveSelf());
}
