// What the drawing quality changes in the picture: the sun's shadows, the size the 3D view is drawn at and
// its samples a pixel, while the UI stays sharp at the screen's size.
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/ShadowMap.h"
#include "platform/render/Window.h"
#include "tests/platform/render/GlDrawFixture.h"

namespace mm::test {
namespace {

class GlQualityTest : public GlDrawTest {
protected:
    /// A white lit floor seen from straight above (+Z up the picture), a box floating 1.5 m over it and the
    /// sun coming down at 45° along +Z: the box's shadow falls on the floor between z = 1 and z = 3.
    void Yard(bool staticBox) {
        for (GameObject* go : yard_) engine.DestroyImmediate(go);
        camera->transform()->SetPosition({0, 12, 0});
        camera->transform()->SetEulerAngles({90, 0, 0});
        RenderSettings::ambientLight() = Color(0.2f, 0.2f, 0.2f, 1);
        auto* sun = Make<Light>("Sun");
        sun->transform()->SetEulerAngles({45, 0, 0});
        auto white = Material::Make("Paint", Color::white());
        auto* floor = Make<MeshRenderer>("Floor", {0, -0.5f, 0});
        floor->transform()->SetLocalScale({20, 1, 20});
        floor->isStatic = true;
        floor->SetSharedMaterial(white);
        auto* box = Make<MeshRenderer>("Box", {0, 2, 0});
        box->isStatic = staticBox;
        box->SetSharedMaterial(white);
        yard_ = {sun->gameObject(), floor->gameObject(), box->gameObject()};
    }
    std::vector<GameObject*> yard_;
    /// The pixel showing a world point.
    Color Showing(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world, {kW, kH});
        return At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    }
};

TEST_F(GlQualityTest, ACasterShadowsTheLitFloorOnlyWhereTheSunIsBlocked) {
    struct Case {
        const char* name;
        bool staticBox;  // merged with the floor, or a moving shape of its own
        bool batching;
        render::ShadowDetail detail = render::ShadowDetail::High;
        bool orthographic = false;  // the yard seen through a parallel view of about the same size
    };
    const Case cases[] = {{"a static box", true, true},
                          {"a moving box", false, true},
                          {"drawn plainly", false, false},
                          {"low shadows of a static box", true, true, render::ShadowDetail::Low},
                          {"low shadows of a moving box", false, true, render::ShadowDetail::Low},
                          {"an orthographic view of a static box", true, true, render::ShadowDetail::High, true},
                          {"an orthographic view of a moving box", false, true, render::ShadowDetail::Low, true},
                          {"an orthographic view drawn plainly", false, false, render::ShadowDetail::High, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard(c.staticBox);
        camera->orthographic = c.orthographic;
        camera->orthographicSize = 7;
        renderer->SetBatching(c.batching);
        render::CurrentRenderQuality().shadows = true;
        render::CurrentRenderQuality().shadowDetail = c.detail;
        if (!Draw()) GTEST_SKIP() << skipWhy;
        const float shadow = Showing({0, 0, 2}).g, open = Showing({0, 0, -3}).g, far = Showing({0, 0, 5}).g;
        EXPECT_NEAR(shadow, 0.2f, 0.06f) << "only the ambient light under the box's shadow";
        EXPECT_NEAR(open, 0.9f, 0.05f) << "ambient and sun in the open";
        EXPECT_NEAR(far, 0.9f, 0.05f) << "in the open beyond the shadow";
        EXPECT_GT(renderer->stats().shadowDrawCalls, 0);

        render::CurrentRenderQuality().shadows = false;
        ASSERT_TRUE(Draw());
        EXPECT_NEAR(Showing({0, 0, 2}).g, open, 0.02f) << "shadows off: lit like the open floor";
        EXPECT_EQ(renderer->stats().shadowDrawCalls, 0);
    }
    RenderSettings::Reset();
}

TEST_F(GlQualityTest, StaticShadowsAreKeptWhileTheyHoldAndWhatMovesCastsOverThem) {
    // The yard's static box and a moving crate beside it; the static part of the map is kept once it has
    // held for a frame, while nothing static changes and the camera stays near, whatever the crate does.
    Yard(true);
    render::CurrentRenderQuality().shadows = true;
    auto* crate = Make<MeshRenderer>("Crate", {-4, 2, 0});
    crate->SetSharedMaterial(Material::Make("Paint", Color::white()));
    yard_.push_back(crate->gameObject());
    auto shaded = [&](Vector3 p) { return Showing(p).g < 0.4f; };
    if (!Draw()) GTEST_SKIP() << skipWhy;
    EXPECT_TRUE(renderer->stats().staticShadowDrawn);
    EXPECT_TRUE(shaded({0, 0, 2}) && shaded({-4, 0, 2}));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawnAgain;                   // the static part of the map is drawn again
        std::vector<Vector3> dark, light;  // floor points in the shade and in the sun afterwards
    };
    GameObject* box = yard_[2];
    const Step steps[] = {
        {"the same frame again: kept from now on", [] {}, true, {{0, 0, 2}, {-4, 0, 2}}, {{0, 0, -3}, {4, 0, 2}}},
        {"the crate moves",
         [&] {
             crate->transform()->SetPosition({4, 2, 0});
         },
         false,
         {{0, 0, 2}, {4, 0, 2}},
         {{-4, 0, 2}}},
        {"the crate goes far out of the map",
         [&] {
             crate->transform()->SetPosition({400, 2, 0});
         },
         false,
         {{0, 0, 2}},
         {{4, 0, 2}, {-4, 0, 2}}},
        {"and comes back",
         [&] {
             crate->transform()->SetPosition({4, 2, 0});
         },
         false,
         {{0, 0, 2}, {4, 0, 2}},
         {{-4, 0, 2}}},
        {"drawn plainly once, the crate moved",
         [&] {
             renderer->SetBatching(false);
             crate->transform()->SetPosition({-8, 2, 0});
         },
         true,
         {{0, 0, 2}, {-8, 0, 2}},
         {{4, 0, 2}}},
        {"and batched again, the crate moved again",
         [&] {
             renderer->SetBatching(true);
             crate->transform()->SetPosition({-4, 2, 0});
         },
         false,
         {{0, 0, 2}, {-4, 0, 2}},
         {{4, 0, 2}, {-8, 0, 2}}},
        {"the crate back",
         [&] {
             crate->transform()->SetPosition({4, 2, 0});
         },
         false,
         {{0, 0, 2}, {4, 0, 2}},
         {{-4, 0, 2}}},
        {"the camera moves a little",
         [&] {
             camera->transform()->SetPosition({0.5f, 12, 0.5f});
         },
         false,
         {{0, 0, 2}, {4, 0, 2}},
         {{-4, 0, 2}}},
        {"the static box moves",
         [&] {
             box->transform()->SetPosition({-4, 2, 0});
         },
         true,
         {{-4, 0, 2}, {4, 0, 2}},
         {{0, 0, 2}}},
        {"the next frame", [] {}, true, {{-4, 0, 2}, {4, 0, 2}}, {{0, 0, 2}}},
        {"and the next", [] {}, false, {{-4, 0, 2}, {4, 0, 2}}, {{0, 0, 2}}},
        {"the camera moves far",
         [&] {
             camera->transform()->SetPosition({0, 12, 20});
         },
         true,
         {},
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(Draw());
        EXPECT_EQ(renderer->stats().staticShadowDrawn, step.drawnAgain);
        for (Vector3 p : step.dark) EXPECT_TRUE(shaded(p)) << p.x << " " << p.z << " should be in the shade";
        for (Vector3 p : step.light) EXPECT_FALSE(shaded(p)) << p.x << " " << p.z << " should be in the sun";
    }
    RenderSettings::Reset();
}

TEST_F(GlQualityTest, AShapeOutOfViewIsNotDrawnButStillCastsItsShadowIntoIt) {
    // A crate high up beyond the top of the picture: the sun throws its shadow onto the floor in view.
    Yard(true);
    render::CurrentRenderQuality().shadows = true;
    auto* crate = Make<MeshRenderer>("Crate", {0, 8, -10});
    crate->SetSharedMaterial(Material::Make("Paint", Color::white()));
    yard_.push_back(crate->gameObject());
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const int outOfView = renderer->stats().triangles;
    EXPECT_LT(Showing({0, 0, -2}).g, 0.4f) << "the crate's shadow";
    crate->transform()->SetPosition({0, 8, 0});
    ASSERT_TRUE(Draw());
    EXPECT_EQ(renderer->stats().triangles, outOfView + 12) << "the crate's cube, drawn once it is in view";
    RenderSettings::Reset();
}

TEST_F(GlQualityTest, AMovingShapeWhoseShadowCannotFallIntoTheViewCostsTheMapNothing) {
    // Two crates that move: one over the floor in view, and one beside the view, inside the map's box (which
    // covers the view far below the floor too), whose shadow runs along the view's edge and never into it.
    Yard(true);
    render::CurrentRenderQuality().shadows = true;
    auto* inView = Make<MeshRenderer>("Crate", {-4, 2, 0});
    inView->SetSharedMaterial(Material::Make("Paint", Color::white()));
    const float halfWidthPerMetre = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad) * kW / kH;
    auto* beside = Make<MeshRenderer>("Crate", {-(14 * halfWidthPerMetre + 3), 2, 0});
    beside->SetSharedMaterial(Material::Make("Paint", Color::white()));
    yard_.push_back(inView->gameObject());
    yard_.push_back(beside->gameObject());
    if (!Draw()) GTEST_SKIP() << skipWhy;
    ASSERT_TRUE(Draw());  // the static part of the map held for a frame: kept from the next one
    ASSERT_TRUE(Draw());
    const int besideInBox = renderer->stats().triangles;
    EXPECT_LT(Showing({-4, 0, 2}).g, 0.4f) << "the crate in view still casts";
    beside->transform()->SetPosition({-400, 2, 0});
    ASSERT_TRUE(Draw());
    EXPECT_EQ(renderer->stats().triangles, besideInBox) << "the crate beside the view, drawn into the map";
    EXPECT_LT(Showing({-4, 0, 2}).g, 0.4f);
    RenderSettings::Reset();
}

TEST_F(GlQualityTest, RenderScaleAndMultisamplingSoftenTheSceneButNotTheUi) {
    // An unlit green box turned on its corner over the red clear: drawn at full size with one sample its
    // edges are steps of pure red and pure green. A white UI square on whole pixels is sharp whatever.
    auto* box = Make<MeshRenderer>("Box");
    box->SetSharedMaterial(Material::Make("Flat", Color::green(), "Unlit"));
    box->transform()->SetEulerAngles({0, 0, 30});
    box->transform()->SetLocalScale({2, 2, 2});
    UiBox("Square", {20, 20}, {41, 41})->gameObject()->AddComponent<Image>();
    auto mixed = [](Color c) { return c.r > 0.1f && c.r < 0.9f && c.g > 0.1f && c.g < 0.9f; };
    struct Case {
        int scale, samples;
        bool soft;
    };
    const Case cases[] = {{100, 0, false}, {50, 0, true}, {100, 4, true}, {50, 4, true}, {75, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "% with " << c.samples << " samples");
        render::CurrentRenderQuality().renderScale = c.scale;
        render::CurrentRenderQuality().multisampling = c.samples;
        if (!Draw()) GTEST_SKIP() << skipWhy;
        ASSERT_EQ(width, kW) << "the picture keeps the screen's size";
        ASSERT_EQ(height, kH);
        int sceneMixed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 80; x < kW; ++x) sceneMixed += mixed(At(x, y)) ? 1 : 0;
        if (c.soft)
            EXPECT_GT(sceneMixed, 20) << "the box's edges blend into the clear";
        else
            EXPECT_EQ(sceneMixed, 0) << "steps of pure colour";
        // The square covers pixels 20..60 from the left and from the bottom; its edges and what is on
        // either side of them are pure white or pure red.
        int uiSoft = 0;
        for (int y = kH - 70; y < kH - 10; ++y)
            for (int x = 10; x < 70; ++x) {
                const Color p = At(x, y);
                uiSoft += p.g > 0.05f && p.g < 0.95f ? 1 : 0;
            }
        EXPECT_EQ(uiSoft, 0) << "the UI is drawn at full size, over the stretched scene";
        EXPECT_TRUE(Near(At(40, kH - 40), Color::white()));
    }
}

TEST_F(GlQualityTest, AFrameDrawnStraightIntoTheWindowIsTheFrameDrawnAside) {
    // The shadowed yard with a sky, a UI square over it: drawn into the window's own buffer (read back
    // before it is shown) it is the picture drawn into a target of its own, at every size and sample count.
    Yard(false);
    auto sky = Material::Make("Sky", Color::white(), "Skybox/Procedural");
    RenderSettings::skybox() = sky;
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->transform()->SetEulerAngles({60, 0, 0});
    UiBox("Square", {20, 20}, {41, 41})->gameObject()->AddComponent<Image>();
    render::CurrentRenderQuality().shadows = true;
    render::WindowOptions options;
    options.width = kW;
    options.height = kH;
    options.offscreen = true;
    std::string error;
    const std::unique_ptr<render::Window> window = render::Window::Open(options, &error);
    if (!window) GTEST_SKIP() << error;
    struct Case {
        int scale, samples;
    };
    const Case cases[] = {{100, 0}, {50, 0}, {100, 4}, {50, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "% with " << c.samples << " samples");
        render::CurrentRenderQuality().renderScale = c.scale;
        render::CurrentRenderQuality().multisampling = c.samples;
        renderer->AttachWindow(nullptr);
        if (!Draw()) GTEST_SKIP() << skipWhy;
        const std::vector<uint8_t> aside = pixels;
        renderer->AttachWindow(window.get());
        ASSERT_TRUE(Draw());
        ASSERT_EQ(width, kW);
        ASSERT_EQ(height, kH);
        ASSERT_EQ(pixels.size(), aside.size());
        int differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != aside[i] ? 1 : 0;
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(Near(At(40, kH - 40), Color::white())) << "the UI square";
    }
    renderer->AttachWindow(nullptr);
    RenderSettings::Reset();
}

TEST(ShadowBoxTest, TheBoxCoversTheViewAndMovesInWholeTexels) {
    const render::ShadowSettings settings;  // the default map over the first 45 m
    const Vector3 sun = (Quaternion::Euler(50, -35, 0) * Vector3::forward()).normalized();
    auto toMap = [](const render::ShadowBox& b, Vector3 p) { return b.worldToMap.MultiplyPoint(p); };
    const Vector3 at{10, 1.7f, -20};
    for (float yaw : {0.0f, 70.0f, 180.0f, 290.0f}) {
        SCOPED_TRACE(yaw);
        const Vector3 forward = Quaternion::Euler(15, yaw, 0) * Vector3::forward();
        const render::ShadowBox box = render::FitShadowBox(at, forward, 60, 16.0f / 9.0f, sun, settings);
        // The camera, a point 40 m ahead and the far corners of the view at 45 m all fall inside.
        const Vector3 right = Vector3::Cross(Vector3::up(), forward).normalized();
        for (Vector3 p : {at, at + forward * 40, at + forward * 45 + right * 45 * std::tan(0.5236f) * 16 / 9})
            for (float v : {toMap(box, p).x, toMap(box, p).y, toMap(box, p).z}) EXPECT_LE(std::fabs(v), 1.0f);
        // Its size depends on the view's shape only.
        EXPECT_NEAR(box.texelWorld,
                    render::FitShadowBox(at, Vector3::forward(), 60, 16.0f / 9.0f, sun, settings).texelWorld, 1e-5f);
    }
    // A step of a third of a texel: the box moves by a whole texel (or not at all), so shadows do not crawl.
    const Vector3 forward = Vector3::forward();
    const render::ShadowBox a = render::FitShadowBox(at, forward, 60, 16.0f / 9.0f, sun, settings);
    for (int step = 1; step <= 6; ++step) {
        const Vector3 moved = at + Vector3::right() * (a.texelWorld * static_cast<float>(step) / 3);
        const render::ShadowBox b = render::FitShadowBox(moved, forward, 60, 16.0f / 9.0f, sun, settings);
        const float texels = (toMap(b, {0, 0, 0}).x - toMap(a, {0, 0, 0}).x) * settings.mapSize / 2;
        EXPECT_NEAR(texels, std::round(texels), 0.02f) << "step " << step;
    }
}

TEST(ShadowBoxTest, AParallelViewIsCoveredAcrossItsWidthUpToTheShadowDistance) {
    const render::ShadowSettings settings;
    const Vector3 sun = (Quaternion::Euler(50, -35, 0) * Vector3::forward()).normalized();
    const Vector3 at{-5, 30, 12};
    for (float size : {3.0f, 20.0f}) {
        SCOPED_TRACE(size);
        // Looking down at the town from above at a slant, 16:9.
        const Vector3 forward = Quaternion::Euler(60, 30, 0) * Vector3::forward();
        const Vector3 right = Vector3::Cross(Vector3::up(), forward).normalized(), up = Vector3::Cross(forward, right);
        const render::ShadowBox box = render::FitShadowBox(at, forward, 60, 16.0f / 9.0f, sun, settings, size);
        for (float ahead : {0.0f, settings.distance})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const Vector3 corner = at + forward * ahead + right * (sx * size * 16 / 9) + up * (sy * size);
                    const Vector3 m = box.worldToMap.MultiplyPoint(corner);
                    for (float v : {m.x, m.y, m.z}) EXPECT_LE(std::fabs(v), 1.0f) << ahead << " " << sx << " " << sy;
                }
        // Fitted to the parallel view, not to a perspective one: the narrow view gets finer texels.
        const render::ShadowBox perspective = render::FitShadowBox(at, forward, 60, 16.0f / 9.0f, sun, settings);
        if (size < 10) {
            EXPECT_LT(box.texelWorld, perspective.texelWorld * 0.75f);
        }
    }
}

TEST(ShadowBoxTest, AFollowedBoxStaysWhileItCoversTheViewAndFollowsOnceItWouldNot) {
    const render::ShadowSettings settings;
    const Vector3 sun = (Quaternion::Euler(50, -35, 0) * Vector3::forward()).normalized();
    auto covers = [](const render::ShadowBox& b, Vector3 at, Vector3 forward) {
        // The camera and the far corners of its view at the shadow distance.
        const Vector3 right = Vector3::Cross(Vector3::up(), forward).normalized(), up = Vector3::Cross(forward, right);
        const float w = 45 * std::tan(0.5236f) * 16 / 9, h = 45 * std::tan(0.5236f);
        for (Vector3 p : {at, at + forward * 45 + right * w + up * h, at + forward * 45 - right * w - up * h,
                          at + forward * 45 + right * w - up * h, at + forward * 45 - right * w + up * h})
            for (float v : {b.worldToMap.MultiplyPoint(p).x, b.worldToMap.MultiplyPoint(p).y})
                if (std::fabs(v) > 1.0f) return false;
        return true;
    };
    // A walk of small steps with a turn: the box follows now and then, never leaving the view uncovered,
    // and stays put for most steps.
    render::ShadowBox box;
    Vector3 at{10, 1.7f, -20};
    float yaw = 0;
    int moves = 0;
    for (int step = 0; step < 300; ++step) {
        const Vector3 forward = Quaternion::Euler(15, yaw, 0) * Vector3::forward();
        const render::ShadowBox next = render::FollowShadowBox(box, at, forward, 60, 16.0f / 9.0f, sun, settings);
        moves += next.SamePlace(box) ? 0 : 1;
        box = next;
        ASSERT_TRUE(covers(box, at, forward)) << "step " << step;
        at += Vector3(forward.x, 0, forward.z).normalized() * 0.1f;
        yaw += step < 150 ? 0.0f : 0.5f;
    }
    EXPECT_GT(moves, 3);
    EXPECT_LT(moves, 60);
    // A box fitted to another sun, or to another size of map, is fitted anew.
    const Vector3 forward = Vector3::forward();
    const render::ShadowBox fitted = render::FitShadowBox(at, forward, 60, 16.0f / 9.0f, sun, settings);
    const Vector3 otherSun = (Quaternion::Euler(60, -35, 0) * Vector3::forward()).normalized();
    EXPECT_FALSE(render::FollowShadowBox(fitted, at, forward, 60, 16.0f / 9.0f, otherSun, settings).SamePlace(fitted));
    render::ShadowSettings larger = settings;
    larger.mapSize = 2048;
    EXPECT_FALSE(render::FollowShadowBox(fitted, at, forward, 60, 16.0f / 9.0f, sun, larger).SamePlace(fitted));
    EXPECT_TRUE(render::FollowShadowBox(fitted, at, forward, 60, 16.0f / 9.0f, sun, settings).SamePlace(fitted));
}

}  // namespace
}  // namespace mm::test
