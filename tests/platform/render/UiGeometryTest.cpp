// The shapes UI drawing makes: filled images of every method and origin, aspect fitting, text line
// placement, and rectangles on canvases scaled from their reference resolution.
#include "platform/render/UiGeometry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

using render::FilledShape;

// Area of a simple polygon (shoelace), always positive.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

TEST(FilledShapeTest, BarsShortenFromTheirOrigin) {
    const Rect r{10, 20, 200, 40};
    auto left = FilledShape(r, FillMethod::Horizontal, 0, true, 0.25f);
    EXPECT_EQ(left[0], Vector2(10, 20));
    EXPECT_EQ(left[2], Vector2(60, 60));
    auto right = FilledShape(r, FillMethod::Horizontal, 1, true, 0.25f);
    EXPECT_EQ(right[0], Vector2(160, 20));
    EXPECT_EQ(right[2], Vector2(210, 60));
    auto up = FilledShape(r, FillMethod::Vertical, 0, true, 0.5f);
    EXPECT_EQ(up[2], Vector2(210, 40));
    auto down = FilledShape(r, FillMethod::Vertical, 1, true, 0.5f);
    EXPECT_EQ(down[0], Vector2(10, 40));
    EXPECT_FLOAT_EQ(Area(FilledShape(r, FillMethod::Horizontal, 0, true, 2.0f)), 8000) << "fill is clamped to 1";
}

TEST(FilledShapeTest, PiesCoverTheirShareOfTheRectangleAndStayInside) {
    // On a square, these fills end on a line of symmetry, so the covered share is exact.
    const Rect r{0, 0, 100, 100};
    struct Case {
        FillMethod method;
        float fill;
        float share;
    };
    const Case cases[] = {
        {FillMethod::Radial360, 0.25f, 0.25f},   {FillMethod::Radial360, 0.5f, 0.5f},
        {FillMethod::Radial360, 0.75f, 0.75f},   {FillMethod::Radial360, 1.0f, 1.0f},
        {FillMethod::Radial180, 0.5f, 0.5f},     {FillMethod::Radial180, 1.0f, 1.0f},
        {FillMethod::Radial90, 0.5f, 0.5f},      {FillMethod::Radial90, 1.0f, 1.0f},
        {FillMethod::Radial360, 0.125f, 0.125f},
    };
    for (const Case& c : cases)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << origin
                                                << " fill " << c.fill << (clockwise ? " cw" : " ccw"));
                const auto shape = FilledShape(r, c.method, origin, clockwise, c.fill);
                EXPECT_NEAR(Area(shape) / 10000, c.share, 1e-3f);
                for (Vector2 p : shape) {
                    EXPECT_GE(p.x, -1e-3f);
                    EXPECT_LE(p.x, 100 + 1e-3f);
                    EXPECT_GE(p.y, -1e-3f);
                    EXPECT_LE(p.y, 100 + 1e-3f);
                }
            }
}

TEST(FilledShapeTest, RadialFillsStartAtTheirOriginAndTurnTheAskedWay) {
    const Rect r{0, 0, 100, 100};
    // A quarter of a 360 fill from the top, clockwise, is the upper-right quarter.
    auto topCw = FilledShape(r, FillMethod::Radial360, 2, true, 0.25f);
    for (Vector2 p : topCw) {
        EXPECT_GE(p.x, 50 - 1e-3f);
        EXPECT_GE(p.y, 50 - 1e-3f);
    }
    // Counter-clockwise from the top is the upper-left quarter.
    for (Vector2 p : FilledShape(r, FillMethod::Radial360, 2, false, 0.25f)) EXPECT_LE(p.x, 50 + 1e-3f);
    // A 90 fill turns about its corner: from bottom-left, half a fill is one triangle of the diagonal.
    auto corner = FilledShape(r, FillMethod::Radial90, 0, true, 0.5f);
    EXPECT_EQ(corner[0], Vector2(0, 0));
    for (Vector2 p : corner) EXPECT_GE(p.y, p.x - 1e-3f) << "clockwise from the left edge towards the bottom";
    EXPECT_TRUE(FilledShape(r, FillMethod::Radial360, 0, true, 0).empty()) << "nothing to draw";
}

TEST(TextPlacementTest, AlignmentPlacesLinesInTheRectangle) {
    const Rect r{100, 100, 400, 200};
    struct Case {
        TextAnchor anchor;
        float x;
        float firstBaseline;
    };
    // Two lines of 30 px height (ascent 24), 100 px wide.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, 300 - 24},
        {TextAnchor::UpperRight, 400, 300 - 24},
        {TextAnchor::MiddleCenter, 250, 200 + 30 - 24 + 6 * 0.25f},
        {TextAnchor::LowerLeft, 100, 100 + 60 - 24},
    };
    for (const Case& c : cases) {
        const auto first = render::PlaceTextLine(r, c.anchor, 100, 30, 24, 0, 2);
        const auto second = render::PlaceTextLine(r, c.anchor, 100, 30, 24, 1, 2);
        EXPECT_FLOAT_EQ(first.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(first.baseline, c.firstBaseline) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(first.baseline - second.baseline, 30);
    }
    const Rect wide = render::FitAspect({0, 0, 200, 100}, 1);
    EXPECT_EQ(wide, (Rect{50, 0, 100, 100}));
    const Rect tall = render::FitAspect({0, 0, 100, 200}, 2);
    EXPECT_EQ(tall, (Rect{0, 75, 100, 50}));
}

using CanvasScalingTest = RenderFixture;

TEST_F(CanvasScalingTest, RectanglesScaleWithTheScreenFromTheReferenceResolution) {
    // A 420 × 40 bar 30 units from the top-left corner of a 1280 × 720 layout, matched by height.
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    GameObject* bar = engine.CreateObject("Bar");
    bar->transform()->SetParent(root->transform());
    auto* rt = bar->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {30, -30};
    rt->sizeDelta = {420, 40};
    struct Case {
        Vector2 screen;
        float match;
        Rect expected;
    };
    const Case cases[] = {
        {{1280, 720}, 1, {30, 650, 420, 40}},
        {{1920, 1080}, 1, {45, 975, 630, 60}},
        {{2560, 720}, 1, {30, 650, 420, 40}},  // wider: more room at the sides, same size
        {{2560, 720}, 0, {60, 580, 840, 80}},  // matched by width it doubles
        {{640, 720}, 0.5f, {30 * 0.7071068f, 720 - 70 * 0.7071068f, 420 * 0.7071068f, 40 * 0.7071068f}},
    };
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        const Rect got = rt->GetWorldRect(c.screen);
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f);
        EXPECT_NEAR(got.y, c.expected.y, 0.01f);
        EXPECT_NEAR(got.width, c.expected.width, 0.01f);
        EXPECT_NEAR(got.height, c.expected.height, 0.01f);
    }
}

}  // namespace
}  // namespace mm::test
