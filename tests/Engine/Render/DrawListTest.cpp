#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"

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

namespace
{
/// A rectangle from `low` to `high`, its corners clockwise from the top-left one unless `crossed`.
void AddRectangle(DrawList& list, const Texture* texture, glm::vec2 low, glm::vec2 high, int order = 0,
                  const Engine::ClipRect& clip = {}, Engine::BlendMode blend = Engine::BlendMode::Alpha,
                  uint8_t alpha = 255, bool crossed = false)
{
    const std::span<Engine::Vertex, 4> corners = list.AddQuad(texture, {0, 0, order, 0.0F}, clip, blend);
    const glm::vec2 places[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2 place = places[crossed && i >= 2 ? 5 - i : i];
        corners[i] = {place.x, place.y, {255, 255, 255, alpha}, 0.0F, 0.0F};
    }
}
} // namespace

// A loading screen's backdrop hides the scene beneath it: what it covers is left out, so a scene that changes
// under the cover leaves the list as it was. Anything that lets a pixel of the scene through keeps it.
TEST(DrawListTest, WhatAnOpaqueCoverOfThePictureHidesIsLeftOut)
{
    const glm::ivec2 picture{100, 50};
    const Texture opaque(nullptr, 1, 2, "opaque", {0xFF102030U, 0xFFFFFFFFU});
    const Texture translucent(nullptr, 1, 2, "translucent", {0xFF102030U, 0xFE102030U});
    const Texture* const scene = A;
    const Texture* const above = B;
    struct Case
    {
        const char* cover;
        std::function<void(DrawList&)> add;
        bool hides;
    };
    const Case cases[] = {
        {"an opaque picture over the whole picture", [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 50}); },
         true},
        {"a solid colour reaching past the edges", [&](DrawList& l) { AddRectangle(l, nullptr, {-5, -5}, {120, 60}); },
         true},
        {"a clip that holds the whole picture",
         [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 50}, 0, {0, 0, 100, 50}); }, true},
        {"a picture with one see-through pixel", [&](DrawList& l) { AddRectangle(l, &translucent, {0, 0}, {100, 50}); },
         false},
        {"a faded tint", [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 50}, 0, {}, {}, 254); }, false},
        {"an additive blend",
         [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 50}, 0, {}, Engine::BlendMode::Additive); }, false},
        {"a clip of part of the picture",
         [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 50}, 0, {0, 0, 100, 49}); }, false},
        {"a rectangle one pixel short", [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 49}); }, false},
        {"corners out of turn, which fill two crossed triangles",
         [&](DrawList& l) { AddRectangle(l, &opaque, {0, 0}, {100, 50}, 0, {}, {}, 255, true); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cover);
        DrawList list;
        AddRectangle(list, scene, {10, 10}, {20, 20}, 0);
        AddRectangle(list, above, {10, 10}, {20, 20}, 2);
        c.add(list);
        // The cover goes between the scene and what is drawn over the cover.
        list.Finish(picture);
        const std::vector<const Texture*> drawn = list.TexturesInOrder();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front() == scene, !c.hides);
        EXPECT_EQ(drawn.back(), above) << "what lies over the cover is drawn";
        EXPECT_EQ(list.Indices().size(), drawn.size() * 6);
    }
}

TEST(DrawListTest, TheTopmostCoverCountsAndAListWithoutAPictureSizeKeepsEverything)
{
    const Texture opaque(nullptr, 1, 1, "opaque", {0xFFFFFFFFU});
    DrawList list;
    AddRectangle(list, A, {0, 0}, {10, 10}, 0);
    AddRectangle(list, &opaque, {0, 0}, {10, 10}, 1);
    AddRectangle(list, nullptr, {0, 0}, {10, 10}, 2);
    list.Finish({10, 10});
    EXPECT_EQ(list.TexturesInOrder(), (std::vector<const Texture*>{nullptr}));

    DrawList whole;
    AddRectangle(whole, A, {0, 0}, {10, 10}, 0);
    AddRectangle(whole, &opaque, {0, 0}, {10, 10}, 1);
    whole.Finish();
    EXPECT_EQ(whole.CommandCount(), 2U);
}
