/*
 * Records one frame time per update in a ring buffer and draws the buffer as coloured rectangles.
 * OnUpdate feeds AddSample; Fill asks Bars for the rectangles, which reads the ring through Sample
 * and scales it through HeightOf, and emits them in that order, so later ones lie on top.
 */
#include "Engine/Widgets/UIPerformanceGraph.h"

#include <algorithm>

#include "Engine/Frame/FrameClock.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(UIPerformanceGraph, "Engine.UIPerformanceGraph", UIWidget,
                         QUARRIN_FIELDS(Field<&UIPerformanceGraph::sampleCount>("sampleCount", 0),
                                        Field<&UIPerformanceGraph::topSeconds>("topSeconds", 0),
                                        Field<&UIPerformanceGraph::backgroundColor>("backgroundColor", 0),
                                        Field<&UIPerformanceGraph::guideColor>("guideColor", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
constexpr Color WITHIN_60{0.35F, 0.85F, 0.35F, 1.0F};
constexpr Color WITHIN_30{0.95F, 0.8F, 0.25F, 1.0F};
constexpr Color BEYOND_30{0.95F, 0.3F, 0.25F, 1.0F};
// The share of a bar's slot it fills; the rest is the gap that tells neighbours apart.
constexpr float BAR_SHARE = 0.75F;
// The guides' thickness in design units.
constexpr float GUIDE_THICKNESS = 1.5F;
} // namespace

// The buffer is resized here and nowhere else, so a changed sampleCount takes effect with the next
// sample. A count below 1 is treated as 1.
void UIPerformanceGraph::AddSample(float seconds)
{
    const int capacity = std::max(1, sampleCount);
    if (static_cast<int>(m_samples.size()) != capacity)
    {
        m_samples.assign(static_cast<size_t>(capacity), 0.0F);
        m_next = 0;
        m_count = 0;
    }
    m_samples[static_cast<size_t>(m_next)] = seconds;
    m_next = (m_next + 1) % capacity;
    m_count = std::min(m_count + 1, capacity);
}

float UIPerformanceGraph::Sample(int index) const
{
    const int capacity = static_cast<int>(m_samples.size());
    // m_next is the slot to be written next, so the oldest sample lies m_count slots behind it.
    // With capacity 3 and four samples added, m_next is 1 and m_count 3, giving slot 1, the second
    // sample. The index must lie from 0 to KeptCount() - 1.
    const int oldest = (m_next - m_count + capacity) % std::max(1, capacity);
    return m_samples[static_cast<size_t>((oldest + index) % capacity)];
}

float UIPerformanceGraph::HeightOf(float seconds) const
{
    // Written as negated comparisons so that NaN also gives 0. With topSeconds 0.05 and a height
    // of 90, a sixtieth of a second reaches 30 and anything from 0.05 up reaches 90.
    if (!(seconds > 0.0F) || !(topSeconds > 0.0F))
    {
        return 0.0F;
    }
    return Height() * std::min(seconds / topSeconds, 1.0F);
}

std::vector<UIPerformanceGraph::Bar> UIPerformanceGraph::Bars() const
{
    const glm::vec4 rect = LocalRect();
    std::vector<Bar> bars;
    bars.reserve(static_cast<size_t>(m_count) + 3);
    bars.push_back({{rect.x, rect.y}, {rect.z, rect.w}, backgroundColor});

    // Slots are sized for a full graph, so bars keep their width while it fills. A width of 240
    // with 120 samples gives slots of 2 and bars of 1.5.
    const float slot = Width() / static_cast<float>(std::max(1, sampleCount));
    // The newest bar ends at the right edge; older ones stand to its left.
    const float first = rect.z - slot * static_cast<float>(m_count);
    for (int index = 0; index < m_count; ++index)
    {
        const float seconds = Sample(index);
        const float left = first + slot * static_cast<float>(index);
        const Color shade = seconds <= FRAME_AT_60 ? WITHIN_60 : seconds <= FRAME_AT_30 ? WITHIN_30 : BEYOND_30;
        bars.push_back({{left, rect.y}, {left + slot * BAR_SHARE, rect.y + HeightOf(seconds)}, shade});
    }
    for (const float guide : {FRAME_AT_60, FRAME_AT_30})
    {
        const float y = rect.y + HeightOf(guide);
        bars.push_back({{rect.x, y - GUIDE_THICKNESS * 0.5F}, {rect.z, y + GUIDE_THICKNESS * 0.5F}, guideColor});
    }
    return bars;
}

void UIPerformanceGraph::Fill(const UIDrawContext& context)
{
    for (const Bar& bar : Bars())
    {
        // A frame time of 0 makes a bar without height, which is left out.
        if (bar.high.x <= bar.low.x || bar.high.y <= bar.low.y)
        {
            continue;
        }
        const Color tint{bar.color.r, bar.color.g, bar.color.b, bar.color.a * context.alpha};
        context.Quad(nullptr, bar.low, bar.high, {0.0F, 0.0F, 1.0F, 1.0F}, tint.ToColor32());
    }
}

void UIPerformanceGraph::OnUpdate()
{
    // Uses the unscaled time, so slowing or pausing the game does not distort the graph.
    AddSample(Manager().Clock().unscaledDeltaTime);
}

} // namespace Engine
