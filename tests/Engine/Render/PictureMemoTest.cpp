/*
 * Builds small draw lists of a red square and a cover, has a PictureMemo remember one, and
 * compares a second against it. When the square moves wholly beneath an opaque cover the damage is
 * empty; when any part of the square can be seen, there is damage, but not of the whole picture.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Render/PictureMemo.h"

using namespace Engine;

namespace
{

constexpr Color32 RED{255, 0, 0, 255};
constexpr Color32 DARK{31, 24, 38, 255};
const PictureFrame FRAME{{100, 100}, {0, 0, 100, 100}, {0, 0, 0, 255}};

struct Quad
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    Color32 color = DARK;
    int order = 0;
    ClipRect clip;
};

// The cover starts at the top left corner, so right and bottom are also its size. The default clip
// cuts nothing off.
Quad Cover(float right, float bottom, Color32 color = DARK, int order = 0, ClipRect clip = {})
{
    return {.right = right, .bottom = bottom, .color = color, .order = order, .clip = clip};
}

void Add(DrawList& list, const Quad& quad)
{
    // There is no texture, so the vertex colour alone decides whether the quad is opaque. The
    // corners run from the top left to the top right, bottom right and bottom left.
    std::span<Vertex, 4> corners = list.AddQuad(nullptr, {.order = quad.order}, quad.clip);
    corners[0] = {quad.left, quad.top, quad.color};
    corners[1] = {quad.right, quad.top, quad.color};
    corners[2] = {quad.right, quad.bottom, quad.color};
    corners[3] = {quad.left, quad.bottom, quad.color};
}

/// A small red square at `x` and, drawn after it unless its order says otherwise, the cover.
DrawList Picture(float x, const Quad& cover)
{
    DrawList list;
    Add(list, {.left = x, .top = 40, .right = x + 10, .bottom = 50, .color = RED, .order = 0, .clip = {}});
    Add(list, cover);
    list.Finish();
    return list;
}

} // namespace

TEST(PictureMemoTest, WhatMovesUnderAnOpaqueCoverShowsNothingNew)
{
    const Quad whole = Cover(100, 100);
    PictureMemo memo;
    memo.Remember(Picture(20, whole), FRAME);
    // The square goes from x 20..30 to 23.5..33.5, and the cover hides both places.
    EXPECT_TRUE(memo.Compare(Picture(23.5F, whole), FRAME).None());
    EXPECT_FALSE(memo.Compare(Picture(23.5F, Cover(100, 99)), FRAME).None()) << "a cover that moved shows";

    // A cover that does not hide all of what moved leaves it to be drawn.
    const std::vector<std::pair<std::string, Quad>> leaks = {
        {"translucent", Cover(100, 100, {31, 24, 38, 200})},
        {"too small", Cover(100, 45)},
        {"drawn before", Cover(100, 100, DARK, -1)},
        {"clipped", Cover(100, 100, DARK, 0, {0, 0, 100, 45})},
    };
    // The square spans y 40..50. A cover that ends at 45, by its size or by its clip, leaves the
    // lower half in sight; order -1 puts the cover beneath the square.
    for (const auto& [what, cover] : leaks)
    {
        SCOPED_TRACE(what);
        PictureMemo shown;
        shown.Remember(Picture(20, cover), FRAME);
        const Damage damage = shown.Compare(Picture(23.5F, cover), FRAME);
        EXPECT_FALSE(damage.None());
        EXPECT_FALSE(damage.whole);
    }
}
