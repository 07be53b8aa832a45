// The quads of Sliced and Tiled images (where each goes and which part of the sprite it shows), and the
// whole pixels a clip rectangle keeps.
#include <gtest/gtest.h>

#include "platform/render/UiGeometry.h"

namespace mm::test {
namespace {

using render::UiQuad;

// Each test hands a rectangle, a sprite size, a border and a scale to the geometry functions and
// compares the quads they return with ones worked out by hand. This helper checks one quad field
// by field, allowing 1e-4 on positions and a tighter 1e-5 on uv, which only runs from 0 to 1. A
// failure here does not say which quad was wrong, so callers in loops set a SCOPED_TRACE first.
void ExpectQuad(const UiQuad& got, const UiQuad& want) {
    EXPECT_NEAR(got.rect.x, want.rect.x, 1e-4f);
    EXPECT_NEAR(got.rect.y, want.rect.y, 1e-4f);
    EXPECT_NEAR(got.rect.width, want.rect.width, 1e-4f);
    EXPECT_NEAR(got.rect.height, want.rect.height, 1e-4f);
    EXPECT_NEAR(got.uv.x, want.uv.x, 1e-5f);
    EXPECT_NEAR(got.uv.y, want.uv.y, 1e-5f);
    EXPECT_NEAR(got.uv.width, want.uv.width, 1e-5f);
    EXPECT_NEAR(got.uv.height, want.uv.height, 1e-5f);
}

TEST(SlicedQuadsTest, TheBorderKeepsItsSizeAndTheRestStretches) {
    // A 64 x 32 sprite with a border of 8 left, 4 bottom, 16 right, 12 top, in a 200 x 100 rectangle at
    // (10, 20): columns 10 | 18 | 194 | 210, rows 20 | 24 | 108 | 120; texture columns 0 | 1/8 | 3/4 | 1,
    // rows 0 | 1/8 | 5/8 | 1.
    const std::vector<UiQuad> quads = render::SlicedQuads({10, 20, 200, 100}, {64, 32}, {8, 4, 16, 12}, 1);
    // Quads come row by row from the bottom, left to right within a row, and both rectangles read
    // x, y, width, height. The middle column is 194 - 18 = 176 wide and shows 3/4 - 1/8 = 0.625 of
    // the texture.
    const std::vector<UiQuad> expected = {
        {{10, 20, 8, 4}, {0, 0, 0.125f, 0.125f}},
        {{18, 20, 176, 4}, {0.125f, 0, 0.625f, 0.125f}},
        {{194, 20, 16, 4}, {0.75f, 0, 0.25f, 0.125f}},
        {{10, 24, 8, 84}, {0, 0.125f, 0.125f, 0.5f}},
        {{18, 24, 176, 84}, {0.125f, 0.125f, 0.625f, 0.5f}},
        {{194, 24, 16, 84}, {0.75f, 0.125f, 0.25f, 0.5f}},
        {{10, 108, 8, 12}, {0, 0.625f, 0.125f, 0.375f}},
        {{18, 108, 176, 12}, {0.125f, 0.625f, 0.625f, 0.375f}},
        {{194, 108, 16, 12}, {0.75f, 0.625f, 0.25f, 0.375f}},
    };
    // Stops the test on a wrong count, as the loop would otherwise index past the end of expected.
    ASSERT_EQ(quads.size(), expected.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectQuad(quads[i], expected[i]);
    }
}

TEST(SlicedQuadsTest, BordersScaleWithTheCanvasAndShrinkWhenTheyDoNotFit) {
    struct Case {
        const char* what;
        Rect rect;
        Vector4 border;
        float scale;
        size_t count;
        UiQuad first;  // the bottom-left quad
        UiQuad last;   // the top-right quad
    };
    const Vector2 sprite{64, 32};
    // The scale multiplies the border on screen but never its uv: at scale 2 the right border is
    // 32 wide, so the last quad starts at 210 - 32 = 178. At width 12 the sides need 8 + 16 = 24,
    // so both are halved to 4 and 8, while top and bottom still fit and stay as they are. Columns
    // or rows without size give no quads, hence 2 x 3 = 6 there.
    const Case cases[] = {
        {"a screen twice the reference",
         {10, 20, 200, 100},
         {8, 4, 16, 12},
         2,
         9,
         {{10, 20, 16, 8}, {0, 0, 0.125f, 0.125f}},
         {{178, 96, 32, 24}, {0.75f, 0.625f, 0.25f, 0.375f}}},
        {"narrower than the sides: they shrink alike, no middle",
         {0, 0, 12, 100},
         {8, 4, 16, 12},
         1,
         6,
         {{0, 0, 4, 4}, {0, 0, 0.125f, 0.125f}},
         {{4, 88, 8, 12}, {0.75f, 0.625f, 0.25f, 0.375f}}},
        {"no border: one stretched quad",
         {5, 5, 50, 40},
         {0, 0, 0, 0},
         1,
         1,
         {{5, 5, 50, 40}, {0, 0, 1, 1}},
         {{5, 5, 50, 40}, {0, 0, 1, 1}}},
        {"a left border only",
         {0, 0, 100, 10},
         {16, 0, 0, 0},
         1,
         2,
         {{0, 0, 16, 10}, {0, 0, 0.25f, 1}},
         {{16, 0, 84, 10}, {0.25f, 0, 0.75f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<UiQuad> quads = render::SlicedQuads(c.rect, sprite, c.border, c.scale);
        ASSERT_EQ(quads.size(), c.count);
        ExpectQuad(quads.front(), c.first);
        ExpectQuad(quads.back(), c.last);
    }
    EXPECT_TRUE(render::SlicedQuads({0, 0, 0, 10}, sprite, {}, 1).empty()) << "nothing to draw";
    // A sprite without size cannot turn border pixels into uv fractions, so the border is ignored
    // and the first quad covers the whole rectangle with the whole texture.
    ExpectQuad(render::SlicedQuads({0, 0, 10, 10}, {0, 0}, {2, 2, 2, 2}, 1).at(0), {{0, 0, 10, 10}, {0, 0, 1, 1}});
}

TEST(TiledQuadsTest, TheSpriteRepeatsAtItsSizeAndTheLastTilesAreCut) {
    struct Case {
        const char* what;
        Rect rect;
        Vector2 sprite;
        Vector4 border;
        float scale;
        size_t count;  // columns x rows
        UiQuad last;   // the top-right quad
    };
    // Cut tiles lose the same share of uv as of size: 100 / 30 leaves a fourth column 10 wide,
    // showing 10 / 30 of the sprite. With a border only the middle repeats: 20 x 10 tiles in a 90
    // x 40 space make 5 columns and 4 rows, plus one border strip on each side. At the limit,
    // tiles grow to 1000 / 128 wide instead of leaving the rest bare.
    const Case cases[] = {
        {"4 x 3, cut at the right and top",
         {0, 0, 100, 50},
         {30, 20},
         {},
         1,
         4 * 3,
         {{90, 40, 10, 10}, {0, 0, 1 / 3.0f, 0.5f}}},
        {"an exact fit", {0, 0, 90, 40}, {30, 20}, {}, 1, 3 * 2, {{60, 20, 30, 20}, {0, 0, 1, 1}}},
        {"twice the scale, twice the tile",
         {0, 0, 100, 50},
         {30, 20},
         {},
         2,
         2 * 2,
         {{60, 40, 40, 10}, {0, 0, 40 / 60.0f, 0.25f}}},
        {"a border around tiles of the middle",
         {0, 0, 100, 50},
         {30, 20},
         {5, 5, 5, 5},
         1,
         (1 + 5 + 1) * (1 + 4 + 1),
         {{95, 45, 5, 5}, {25 / 30.0f, 0.75f, 5 / 30.0f, 0.25f}}},
        {"tiny tiles stop at the limit per axis",
         {0, 0, 1000, 10},
         {1, 1},
         {},
         1,
         static_cast<size_t>(render::kMaxTilesPerAxis) * 10,
         {{1000 - 1000.0f / 128, 9, 1000.0f / 128, 1}, {0, 0, 1, 1}}},
        {"a sprite that is all border stretches its middle",
         {0, 0, 40, 40},
         {10, 10},
         {5, 5, 5, 5},
         1,
         3 * 3,
         {{35, 35, 5, 5}, {0.5f, 0.5f, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<UiQuad> quads = render::TiledQuads(c.rect, c.sprite, c.border, c.scale);
        ASSERT_EQ(quads.size(), c.count);
        ExpectQuad(quads.back(), c.last);
        float area = 0;
        for (const UiQuad& q : quads) area += q.rect.width * q.rect.height;
        // The tolerance is relative because rounding adds up over as many as 1280 quads.
        EXPECT_NEAR(area, c.rect.width * c.rect.height, 0.01f * c.rect.width * c.rect.height) << "no gaps, no overlaps";
    }
    // The first tile of the middle starts right after the bottom-left corner and shows the whole middle.
    const std::vector<UiQuad> framed = render::TiledQuads({0, 0, 100, 50}, {30, 20}, {5, 5, 5, 5}, 1);
    // Index 1 is still in the bottom row, so this tile is 5 high and shows the lowest 5 / 20 =
    // 0.25 of the sprite; its width is 30 - 5 - 5 = 20.
    ExpectQuad(framed.at(1), {{5, 0, 20, 5}, {5 / 30.0f, 0, 20 / 30.0f, 0.25f}});
}

TEST(ScissorPixelsTest, PixelsWhoseCentresLieInTheClipAreKept) {
    struct Case {
        Rect clip;
        render::PixelBox expected;
    };
    // Pixel i has its centre at i + 0.5. In the second case y runs from 20.6 to 60.6, so rows 21
    // to 60 stay, 40 in all. A clip between two centres gives a width of 0, and negative positions
    // come back unclamped.
    const Case cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{10.4f, 20.6f, 30, 40}, {10, 21, 30, 40}},  // 10.5 is in, 20.5 is not; 39.5 in, 60.5 in
        {{10.6f, 0, 0.3f, 5}, {11, 0, 0, 5}},        // no pixel centre within 10.6..10.9
        {{-20, -5, 30, 10}, {-20, -5, 30, 10}},      // partly off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip.x << "," << c.clip.y << " " << c.clip.width << "x" << c.clip.height);
        EXPECT_EQ(render::ScissorPixels(c.clip), c.expected);
    }
}

}  // namespace
}  // namespace mm::test
