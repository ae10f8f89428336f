#include <gtest/gtest.h>

#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"

using Engine::UIScrollView;

namespace
{
/// A vertical view 100 high over ten rows of 50, each a button that drags the view.
struct ListView
{
    explicit ListView(Testing::UiStage& stage)
    {
        object = &stage.root->CreateChild("View");
        auto& panel = object->AddComponent<Engine::UIPanel>();
        panel.clipping = Engine::UIPanel::Clipping::Clip;
        panel.clipRegion = {0, 0, 200, 100};
        view = &object->AddComponent<UIScrollView>();
        for (int i = 0; i < 10; ++i)
        {
            auto& row =
                stage.Add<Engine::UISprite>("Row", {0, 25.0F - 50.0F * static_cast<float>(i)}, {200, 50}, object);
            row.Object().AddComponent<Engine::UIDragScrollView>();
            row.Object().AddComponent<Engine::UIButton>().onClick.AddListener([this](const Core::Value&) { ++clicks; });
        }
        stage.Frame();
    }

    float Offset() const { return object->GetTransform().LocalPosition().y; }

    Engine::SceneObject* object = nullptr;
    UIScrollView* view = nullptr;
    int clicks = 0;
};
} // namespace

TEST(ScrollViewTest, DragMovesTheContentWithMomentumAndDoesNotClick)
{
    Testing::UiStage stage;
    ListView list(stage);
    const glm::vec2 start = stage.ScreenOf(*stage.root, {0, -30});
    stage.Drag(start, start + glm::vec2(0, -120), 6);
    const float released = list.Offset();
    EXPECT_GT(released, 60.0F) << "the content followed the finger up";
    EXPECT_EQ(list.clicks, 0);
    EXPECT_NEAR(list.view->Panel()->clipOffset.y, -released, 1e-3F) << "the window stays where it is";

    // The fling goes on for a while after the release, then stops.
    int stoppedAt = -1;
    list.view->onStoppedMoving.AddListener([&](const Core::Value&) { stoppedAt = 1; });
    stage.Frames(3);
    EXPECT_GT(list.Offset(), released);
    stage.Frames(180);
    EXPECT_EQ(stoppedAt, 1);
    EXPECT_FALSE(list.view->IsMoving());

    // A tap on a row still clicks it.
    stage.Tap(stage.ScreenOf(*stage.root, {0, 0}));
    EXPECT_EQ(list.clicks, 1);
}

TEST(ScrollViewTest, ContentPulledPastAnEdgeSpringsBackAndTheWheelScrolls)
{
    Testing::UiStage stage;
    ListView list(stage);
    const glm::vec2 start = stage.ScreenOf(*stage.root, {0, 0});
    // Pulling down at the top moves the content at half pace, then it springs back.
    stage.Drag(start, start + glm::vec2(0, 80), 4);
    EXPECT_LT(list.Offset(), 0.0F);
    EXPECT_GT(list.Offset(), -80.0F * 0.6F);
    stage.Frames(120);
    EXPECT_NEAR(list.Offset(), 0.0F, 0.5F);

    // A notch towards the user shows what is below.
    stage.app.GetInput().InjectPointerMove(start);
    stage.Frame();
    stage.app.GetInput().InjectWheel(-1.0F);
    stage.Frames(60);
    EXPECT_GT(list.Offset(), 20.0F);

    // Scrolled to the end and back to the start by fractions of the range.
    list.view->SetDragAmount(0.0F, 1.0F);
    EXPECT_NEAR(list.Offset(), 400.0F, 0.5F);
    list.view->ResetPosition();
    EXPECT_NEAR(list.Offset(), 0.0F, 0.5F);
}
