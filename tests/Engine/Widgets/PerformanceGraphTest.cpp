#include <gtest/gtest.h>

#include "Engine/Widgets/UIPerformanceGraph.h"
#include "WidgetTestSupport.h"

namespace
{

using Engine::UIPerformanceGraph;

TEST(PerformanceGraphTest, KeepsTheLastFramesAndDrawsABarEachOverTheTwoGuides)
{
    Testing::UiStage stage;
    Engine::SceneObject& object = stage.root->CreateChild("Graph");
    object.SetLayer(Testing::UI_LAYER);
    auto& graph = object.AddComponent<UIPerformanceGraph>();
    graph.sampleCount = 4;
    graph.topSeconds = 0.05F;
    graph.pivot = {0.0F, 0.0F};
    graph.SetDimensions(40.0F, 50.0F);

    const Engine::Color green{0.35F, 0.85F, 0.35F, 1.0F};
    const Engine::Color yellow{0.95F, 0.8F, 0.25F, 1.0F};
    const Engine::Color red{0.95F, 0.3F, 0.25F, 1.0F};
    const struct
    {
        float seconds;
        float height;
        Engine::Color color;
    } KEPT[] = {
        {1.0F / 60.0F, 50.0F / 3.0F, green}, // exactly at 60 frames a second still counts as within it
        {0.02F, 20.0F, yellow},
        {0.04F, 40.0F, red},
        {0.08F, 50.0F, red}, // cut at the top
    };
    // The first frame is the fifth from the end, so the ring drops it.
    stage.Frame(0.01F);
    for (const auto& frame : KEPT)
    {
        stage.Frame(frame.seconds);
    }

    ASSERT_EQ(graph.KeptCount(), 4);
    const std::vector<UIPerformanceGraph::Bar> bars = graph.Bars();
    ASSERT_EQ(bars.size(), 1U + 4U + 2U);
    EXPECT_EQ(bars[0].low, glm::vec2(0.0F, 0.0F));
    EXPECT_EQ(bars[0].high, glm::vec2(40.0F, 50.0F));
    for (int index = 0; index < 4; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_FLOAT_EQ(graph.Sample(index), KEPT[index].seconds);
        const UIPerformanceGraph::Bar& bar = bars[static_cast<size_t>(index) + 1];
        // Oldest on the left, each in a tenth of the width, the newest ending at the right edge.
        EXPECT_FLOAT_EQ(bar.low.x, 10.0F * static_cast<float>(index));
        EXPECT_GT(bar.high.x, bar.low.x);
        EXPECT_LE(bar.high.x, 10.0F * static_cast<float>(index + 1));
        EXPECT_EQ(bar.low.y, 0.0F);
        EXPECT_NEAR(bar.high.y, KEPT[index].height, 1e-4F);
        EXPECT_EQ(bar.color, KEPT[index].color);
    }
    // The guides stand across the whole graph at a frame of 60 and of 30 frames a second.
    for (const auto& [guide, height] : {std::pair{bars[5], 50.0F / 3.0F}, std::pair{bars[6], 100.0F / 3.0F}})
    {
        EXPECT_EQ(guide.low.x, 0.0F);
        EXPECT_EQ(guide.high.x, 40.0F);
        EXPECT_NEAR((guide.low.y + guide.high.y) * 0.5F, height, 1e-4F);
    }

    // Another length starts the graph afresh.
    graph.sampleCount = 2;
    stage.Frame(0.01F);
    EXPECT_EQ(graph.KeptCount(), 1);
    EXPECT_FLOAT_EQ(graph.Sample(0), 0.01F);
}

} // namespace
