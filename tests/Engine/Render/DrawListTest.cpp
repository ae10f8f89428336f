#include <gtest/gtest.h>

#include "Engine/Render/DrawList.h"

using Engine::DrawList;
using Engine::SortKey;
using Engine::Texture;

namespace
{
// Only the addresses matter to the list; these are never dereferenced.
const Texture* const A = reinterpret_cast<const Texture*>(0x1000);
const Texture* const B = reinterpret_cast<const Texture*>(0x2000);
} // namespace

TEST(DrawListTest, SortsByCameraLayerOrderThenFarFirstKeepingTies)
{
    struct Case
    {
        SortKey key;
        const Texture* texture;
    };
    const Case cases[] = {
        {{1, 0, 0, 0.0F}, A},                        // second camera: last
        {{0, 2, -5, 0.0F}, B},                       // higher layer wins over order
        {{0, 0, 3, 0.0F}, A},  {{0, 0, 3, 9.0F}, B}, // farther draws first within one order
        {{0, 0, 3, 0.0F}, B},                        // tie with the third: keeps adding order
    };
    DrawList list;
    for (const Case& c : cases)
    {
        list.AddQuad(c.texture, c.key);
    }
    list.Finish();
    EXPECT_EQ(list.TexturesInOrder(), (std::vector<const Texture*>{B, A, B, B, A}));
    // Neighbours with one texture share a batch: B | A | B B | A.
    ASSERT_EQ(list.Batches().size(), 4U);
    EXPECT_EQ(list.Batches()[2].indexCount, 12U);
    EXPECT_EQ(list.Indices().size(), 30U);
    EXPECT_EQ(list.Indices()[6], 4);
}

TEST(DrawListTest, ClipAndBlendSplitBatchesAndBadMeshIndicesAreRefused)
{
    DrawList list;
    list.AddQuad(A, {});
    list.AddQuad(A, {}, Engine::ClipRect{0, 0, 10, 10});
    list.AddQuad(A, {}, Engine::ClipRect{0, 0, 10, 10}, Engine::BlendMode::Additive);
    const Engine::Vertex vertices[3] = {};
    const uint32_t bad[3] = {0, 1, 3};
    EXPECT_THROW(list.AddMesh(A, {}, vertices, bad), std::out_of_range);
    list.Finish();
    EXPECT_EQ(list.Batches().size(), 3U);
}
