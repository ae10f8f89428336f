#pragma once
/// A bar graph of the last frames' times, one bar a frame and the newest on the
/// right, over two guide lines: the time of a frame at 60 and at 30 frames a
/// second. A bar is green while its frame kept to 60 frames a second, yellow
/// while it kept to 30, red beyond; a bar taller than the graph is cut at its
/// top. It takes no input and is meant for developers' overlays.

#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Widgets/UIWidget.h"

namespace Engine
{

class UIPerformanceGraph : public UIWidget
{
    QUARRIN_COMPONENT(UIPerformanceGraph)

public:
    static constexpr float FRAME_AT_60 = 1.0F / 60.0F;
    static constexpr float FRAME_AT_30 = 1.0F / 30.0F;

    /// One rectangle of the graph in the widget's own space, with its colour before the panel's alpha.
    struct Bar
    {
        glm::vec2 low{0.0F};
        glm::vec2 high{0.0F};
        Color color;
    };

    /// The frames kept, one bar each; a change starts the graph afresh.
    int sampleCount = 120;
    /// The frame time, in seconds, at the graph's top edge.
    float topSeconds = 0.05F;
    /// The rectangle behind the bars. The widget's own alpha fades the whole graph.
    Color backgroundColor{0.0F, 0.0F, 0.0F, 0.55F};
    Color guideColor{1.0F, 1.0F, 1.0F, 0.7F};

    /// Keeps one frame's time, dropping the oldest once `sampleCount` are kept.
    void AddSample(float seconds);
    /// The frames kept, at most `sampleCount`.
    int KeptCount() const { return m_count; }
    /// A kept frame's time, oldest first.
    float Sample(int index) const;
    /// Height above the graph's bottom edge of a frame time, cut to the graph.
    float HeightOf(float seconds) const;
    /// What the graph draws, in order: the background, a bar per kept frame (oldest first) and the two guides.
    std::vector<Bar> Bars() const;

    void Fill(const UIDrawContext& context) override;

protected:
    /// Keeps the time of the frame that just ended, as the loop measured it.
    void OnUpdate() override;

private:
    std::vector<float> m_samples;
    int m_next = 0;
    int m_count = 0;
};

} // namespace Engine
