// Drawing with OpenGL through an offscreen context: skipped where no GL context can be made.

#include "tests/platform/render/GlDrawFixture.h"

namespace mm::test {
namespace {

TEST_F(GlDrawTest, CamerasClearShapesDrawAndLightShadesThem) {
    auto* cube = Make<MeshRenderer>("Cube");
    cube->SetSharedMaterial(Material::Make("Flat", Color::green(), "Unlit"));
    if (!Draw()) GTEST_SKIP() << skipWhy;
    ASSERT_EQ(width, kW);
    ASSERT_EQ(height, kH);
    EXPECT_TRUE(Near(At(5, 5), Color::red())) << "the camera's clear colour";
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), Color::green())) << "an unlit cube in the middle";
    EXPECT_GE(renderer->stats().drawCalls, 1);

    // Lit: a light from behind the camera brightens the face towards it; none leaves only ambient.
    cube->SetSharedMaterial(Material::Make("Lit", Color::white()));
    RenderSettings::ambientLight() = Color(0.2f, 0.2f, 0.2f, 1);
    ASSERT_TRUE(Draw());
    const float dark = At(kW / 2, kH / 2).g;
    EXPECT_NEAR(dark, 0.2f, 0.03f);
    Make<Light>("Sun")->intensity = 0.5f;  // shines along +Z, onto the face looking at the camera
    ASSERT_TRUE(Draw());
    EXPECT_NEAR(At(kW / 2, kH / 2).g, 0.7f, 0.03f);
    RenderSettings::Reset();
}

TEST_F(GlDrawTest, BatchedDrawingGivesThePictureOfPlainDrawing) {
    // A little town under a sky: static ground and road with pictures on them, houses of two looks, moving
    // crates and balls, a see-through pane in front; drawn batched and plainly, then after a house moved,
    // another was switched off and a third destroyed.
    camera->clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::Make("Sky", Color::white(), "Skybox/Gradient");
    sky->SetColor("_SkyColor", Color::blue());
    RenderSettings::skybox() = sky;
    camera->transform()->SetPosition({0, 4, -12});
    camera->transform()->SetEulerAngles({15, 0, 0});
    Make<Light>("Sun")->transform()->SetEulerAngles({50, 30, 0});
    auto grass = Material::Make("Grass", Color(0.2f, 0.7f, 0.2f, 1));
    auto road = Material::Make("Road", Color(0.3f, 0.3f, 0.3f, 1), "Unlit");
    auto wall = Material::Make("Wall", Color(0.9f, 0.8f, 0.6f, 1));
    auto roof = Material::Make("Roof", Color(0.6f, 0.1f, 0.1f, 1));
    // The sun's shadow map is read beside these pictures in every lit pixel of the ground.
    auto checks = [](const char* name, uint8_t dark) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 8 * 8; ++i) {
            const uint8_t v = (i % 8 + i / 8) % 2 ? 255 : dark;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
        return Texture::FromPixels(name, 8, 8, std::move(rgba));
    };
    grass->SetMainTexture(checks("Turf", 120));
    grass->SetFloat("_WorldTiling", 4);
    road->SetMainTexture(checks("Asphalt", 60));
    road->mainTextureScale = {1, 15};
    auto shape = [&](const char* name, PrimitiveType type, Vector3 at, Vector3 scale, std::shared_ptr<Material> m,
                     bool isStatic) {
        auto* r = Make<MeshRenderer>(name, at);
        r->mesh = type;
        r->isStatic = isStatic;
        r->transform()->SetLocalScale(scale);
        r->SetSharedMaterial(std::move(m));
        return r;
    };
    shape("Ground", PrimitiveType::Cube, {0, -0.5f, 0}, {60, 1, 60}, grass, true);
    shape("Road", PrimitiveType::Cube, {0, 0.05f, 0}, {4, 0.1f, 60}, road, true);
    std::vector<MeshRenderer*> houses;
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 2 ? 5.0f : -5.0f), z = 2.0f + 4.0f * static_cast<float>(i / 2);
        houses.push_back(shape("House", PrimitiveType::Cube, {x, 1.5f, z}, {3, 3, 3}, wall, true));
        shape("Roof", PrimitiveType::Cylinder, {x, 3.3f, z}, {3, 0.3f, 3}, roof, true);
    }
    for (int i = 0; i < 4; ++i) {
        shape("Crate", PrimitiveType::Cube, {-1.0f + static_cast<float>(i) * 0.7f, 0.3f, -3}, {0.5f, 0.5f, 0.5f},
              Material::Make("Crate", Color(0.6f, 0.4f, 0.2f, 1)), false);
        shape("Ball", PrimitiveType::Sphere, {1.2f, 0.5f, static_cast<float>(i)}, {0.6f, 0.6f, 0.6f}, roof, false);
    }
    shape("Pane", PrimitiveType::Quad, {0, 1.5f, -6}, {3, 2, 1}, Material::Make("Glass", Color(0.5f, 0.8f, 1, 0.4f)),
          false);

    auto compare = [&](const char* when) {
        std::vector<uint8_t> plain;
        int plainCalls = 0, batchedCalls = 0;
        if (!DrawPlainThenBatched(plain, plainCalls, batchedCalls)) return false;
        EXPECT_LT(batchedCalls, plainCalls) << when;
        EXPECT_LE(PixelsDifferingFrom(plain, 2), 3) << when << ": pixels that differ between batched and plain drawing";
        return true;
    };
    if (!compare("at the start")) GTEST_SKIP() << skipWhy;
    EXPECT_GT(At(kW / 2, 2).b, At(kW / 2, 2).r) << "the sky above the town";
    houses[0]->transform()->SetPosition({-2, 1.5f, 6});
    houses[1]->SetEnabled(false);
    engine.DestroyImmediate(houses[2]->gameObject());
    compare("after the changes");
    RenderSettings::Reset();
}

TEST_F(GlDrawTest, RoundShapesSmallInTheViewAreCutIntoFewerSidesBatchedOrNot) {
    // One unit shape straight ahead of the camera (5 m from it at z = 0), alone in the frame: no shadow map.
    // A ball 5 m away is about 31 pixels across on this screen's 180 rows; a shape counts as large as the
    // sphere round it (a pillar two high as a ball 2.2 across).
    render::CurrentRenderQuality().shadows = false;
    struct Case {
        const char* what;
        PrimitiveType shape;
        float z;
        bool isStatic;
        MeshCut cut;
        float scale = 1;
    };
    const Case cases[] = {
        {"a ball 2 m away", PrimitiveType::Sphere, -3, false, MeshCut::Fine},
        {"a ball 5 m away", PrimitiveType::Sphere, 0, false, MeshCut::Medium},
        {"a ball 15 m away", PrimitiveType::Sphere, 10, false, MeshCut::Coarse},
        {"a capsule 25 m away", PrimitiveType::Capsule, 20, false, MeshCut::Coarse},
        {"a pillar 15 m away", PrimitiveType::Cylinder, 10, false, MeshCut::Medium},
        {"a box 15 m away, one cut", PrimitiveType::Cube, 10, false, MeshCut::Fine},
        {"a ball 15 m away, four times as large", PrimitiveType::Sphere, 10, false, MeshCut::Medium, 4},
        // Merged into the static geometry when batching, and drawn in the depth pass too: as finely plainly.
        {"a static ball 15 m away", PrimitiveType::Sphere, 10, true, MeshCut::Fine},
    };
    for (const Case& c : cases) {
        auto* r = Make<MeshRenderer>("Shape", {0, 0, c.z});
        r->mesh = c.shape;
        r->isStatic = c.isStatic;
        r->transform()->SetLocalScale(Vector3::one() * c.scale);
        r->SetSharedMaterial(Material::Make("Lit", Color::white()));
        const int triangles = static_cast<int>(BuiltinMesh(c.shape, c.cut).indices.size() / 3);
        std::vector<uint8_t> plain;
        int plainCalls = 0, batchedCalls = 0;
        if (!DrawPlainThenBatched(plain, plainCalls, batchedCalls)) GTEST_SKIP() << skipWhy;
        EXPECT_EQ(renderer->stats().triangles, triangles * (c.isStatic ? 2 : 1)) << c.what << ", batched";
        EXPECT_EQ(PixelsDifferingFrom(plain, 2), 0) << c.what << ": batched and plain pictures";
        renderer->SetBatching(false);
        ASSERT_TRUE(Draw());
        EXPECT_EQ(renderer->stats().triangles, triangles) << c.what << ", plainly";
        renderer->SetBatching(true);
        engine.DestroyImmediate(r->gameObject());
    }
}

TEST_F(GlDrawTest, LeavingOutBackFacesKeepsThePictureAndOpenShapesShowBothSides) {
    // Round and square shapes under a low sun, some mirrored, moving and static, over a static floor they
    // cast shadows on; two planes overhead seen from below and a quad from the side it faces.
    Make<Light>("Sun")->transform()->SetEulerAngles({40, 30, 0});
    auto lit = Material::Make("Lit", Color(0.9f, 0.8f, 0.6f, 1));
    auto shape = [&](PrimitiveType type, Vector3 at, Vector3 euler, Vector3 scale, std::shared_ptr<Material> m,
                     bool isStatic) {
        auto* r = Make<MeshRenderer>("Shape", at);
        r->mesh = type;
        r->isStatic = isStatic;
        r->transform()->SetEulerAngles(euler);
        r->transform()->SetLocalScale(scale);
        r->SetSharedMaterial(std::move(m));
    };
    shape(PrimitiveType::Cube, {0, -2.5f, 4}, {}, {40, 1, 12}, lit, true);
    shape(PrimitiveType::Cube, {-2, 0, 0}, {30, 40, 0}, {0.8f, 0.8f, 0.8f}, lit, false);
    shape(PrimitiveType::Cube, {-2, -1.4f, 0}, {10, 20, 0}, {-0.6f, 0.6f, 0.6f}, lit, false);
    shape(PrimitiveType::Sphere, {-0.7f, 0, 0}, {}, {0.9f, 0.9f, 0.9f}, lit, false);
    shape(PrimitiveType::Capsule, {0.6f, -0.5f, 0}, {0, 0, 30}, {0.5f, 0.5f, 0.5f}, lit, true);
    shape(PrimitiveType::Cylinder, {1.9f, -0.6f, 0.5f}, {20, 0, 0}, {0.6f, -0.4f, 0.6f}, lit, true);
    shape(PrimitiveType::Sphere, {0.6f, -1.6f, -1}, {}, {0.5f, 0.5f, 0.5f}, lit, false);
    shape(PrimitiveType::Plane, {-1.2f, 1.6f, 0}, {}, {0.2f, 1, 0.2f}, Material::Make("Y", Color(1, 1, 0, 1), "Unlit"),
          false);
    shape(PrimitiveType::Plane, {1.2f, 1.6f, 0}, {}, {0.2f, 1, 0.2f}, Material::Make("B", Color::blue(), "Unlit"),
          true);
    shape(PrimitiveType::Quad, {2.6f, 0.6f, 0}, {}, {0.8f, 0.8f, 1}, Material::Make("G", Color::green(), "Unlit"),
          false);

    renderer->SetFaceCulling(false);
    renderer->SetBatching(false);
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const std::vector<uint8_t> bothFaces = pixels;
    renderer->SetFaceCulling(true);
    for (bool batching : {false, true}) {
        renderer->SetBatching(batching);
        ASSERT_TRUE(Draw());
        EXPECT_LE(PixelsDifferingFrom(bothFaces, 2), 3) << "batching " << batching;
        // The planes face up, away from the camera below them; the quad faces it.
        EXPECT_TRUE(Near(At(123, 40), Color(1, 1, 0, 1))) << "the moving plane seen from below, batching " << batching;
        EXPECT_TRUE(Near(At(197, 40), Color::blue())) << "the static plane seen from below, batching " << batching;
        EXPECT_TRUE(Near(At(242, 65), Color::green())) << "the quad, batching " << batching;
    }
}

TEST_F(GlDrawTest, TheSkyFillsTheViewBehindShapes) {
    camera->clearFlags = CameraClearFlags::Skybox;
    auto sky = Material::Make("Sky", Color::white(), "Skybox/Gradient");
    sky->SetColor("_SkyColor", Color::blue());
    sky->SetColor("_HorizonColor", Color::white());
    sky->SetColor("_GroundColor", Color::black());
    RenderSettings::skybox() = sky;
    camera->transform()->SetEulerAngles({-60, 0, 0});  // looking up
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const Color up = At(kW / 2, kH / 2);
    EXPECT_GT(up.b, 0.6f);
    EXPECT_LT(up.r, up.b);
    camera->transform()->SetEulerAngles({60, 0, 0});  // looking down at the ground colour
    ASSERT_TRUE(Draw());
    EXPECT_LT(At(kW / 2, kH / 2).b, 0.3f);
    RenderSettings::Reset();
}

TEST_F(GlDrawTest, ASkyBringsItsLightAndFadesDistantShapesIntoItsFog) {
    // A lit white cube near the camera, facing it; the scene's own sun is bright white.
    auto* cube = Make<MeshRenderer>("Cube");
    cube->SetSharedMaterial(Material::Make("Lit", Color::white()));
    Make<Light>("Sun")->intensity = 1;
    RenderSettings::ambientLight() = Color(0.2f, 0.2f, 0.2f, 1);
    auto sky = Material::Make("Night", Color::white(), "Skybox/Gradient");
    sky->SetColor("_SunColor", Color(0.2f, 0.3f, 0.6f, 1));
    sky->SetFloat("_SunPitch", 0);  // along +Z, onto the face looking at the camera
    sky->SetColor("_AmbientColor", Color(0.05f, 0.05f, 0.1f, 1));
    sky->SetColor("_FogColor", Color(0, 0, 1, 1));
    sky->SetFloat("_FogDensity", 0.001f);
    RenderSettings::skybox() = sky;
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const Color near = At(kW / 2, kH / 2);
    EXPECT_NEAR(near.r, 0.25f, 0.04f) << "the sky's sun and ambient, not the scene's";
    EXPECT_NEAR(near.b, 0.7f, 0.04f);

    // Far away the same cube is all fog.
    sky->SetFloat("_FogDensity", 0.5f);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), Color::blue())) << "5 m at 0.5 per metre is thick fog";
    RenderSettings::Reset();
}

TEST_F(GlDrawTest, WorldTilingLaysATextureOutByPositionWhateverTheScale) {
    // Stripes one texel high: with a 1 m tile, a face 4 m tall shows four of each, however it is scaled.
    auto stripes = Texture::FromPixels("Stripes", 1, 2, {255, 255, 255, 255, 0, 0, 0, 255});
    stripes->filterMode = FilterMode::Point;
    auto m = Material::Make("Tiled", Color::white(), "Unlit");
    m->SetMainTexture(stripes);
    m->SetFloat("_WorldTiling", 1);
    auto* wall = Make<MeshRenderer>("Wall", {0, 0, 0});
    wall->SetSharedMaterial(m);
    wall->transform()->SetLocalScale({8, 4, 0.1f});
    camera->transform()->SetPosition({0, 0, -4});
    if (!Draw()) GTEST_SKIP() << skipWhy;
    int changes = 0;
    bool last = At(kW / 2, 0).g > 0.5f;  // the clear colour (red) counts as dark
    for (int y = 1; y < kH; ++y) {
        const bool light = At(kW / 2, y).g > 0.5f;
        changes += light != last;
        last = light;
    }
    // The wall fills the view (4 m tall seen from 4 m with a 60 degree view is about 4.6 m): about
    // eight half-metre bands, so seven or eight edges; the mesh's own coordinates would give one.
    EXPECT_GE(changes, 6);
    EXPECT_LE(changes, 10);
}

TEST_F(GlDrawTest, UiImagesFillAndTintAndTextsLeaveGlyphs) {
    auto* bar = UiBox("Bar", {20, 20}, {100, 20})->gameObject()->AddComponent<Image>();
    bar->color = Color::blue();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    auto* label = UiBox("Label", {150, 100}, {160, 60})->gameObject()->AddComponent<Text>();
    label->text = "HELLO";
    label->fontSize = 40;
    label->color = Color::white();
    label->alignment = TextAnchor::MiddleCenter;
    if (!Draw()) GTEST_SKIP() << skipWhy;
    // Rows count from the top in the picture; the bar sits 20..40 px from the bottom.
    const int barRow = kH - 30;
    EXPECT_TRUE(Near(At(40, barRow), Color::blue())) << "the filled half";
    EXPECT_TRUE(Near(At(100, barRow), Color::red())) << "the empty half shows what is behind";
    int white = 0;
    for (int y = kH - 160; y < kH - 100; ++y)
        for (int x = 150; x < 310; ++x) white += At(x, y).g > 0.8f ? 1 : 0;
    EXPECT_GT(white, 200) << "glyphs were drawn";
    bar->SetFillAmount(1);
    bar->color = Color(0, 0, 1, 0.5f);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Near(At(100, barRow), Color(0.5f, 0, 0.5f, 1))) << "half-transparent blue over red";
}

TEST_F(GlDrawTest, WorldSpaceCanvasesAreDrawnInTheSceneByTheirTransform) {
    // A 100 × 100 unit canvas at 1/100 scale: a 1 m square at the origin, 5 m in front of the camera.
    GameObject* root = engine.CreateObject("Bar");
    root->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* rect = root->AddComponent<RectTransform>();
    rect->sizeDelta = {100, 100};
    root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* fill = engine.CreateObject("Fill");
    fill->transform()->SetParent(root->transform(), false);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    fillRect->sizeDelta = {0, 0};
    fill->AddComponent<Image>()->color = Color::green();
    if (!Draw()) GTEST_SKIP() << skipWhy;
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), Color::green())) << "the square faces the camera";
    // 0.5 m at 5 m with a 60 degree view spans about 0.087 of the view's height each way.
    EXPECT_TRUE(Near(At(kW / 2, kH / 2 - 12), Color::green()));
    EXPECT_TRUE(Near(At(kW / 2, kH / 2 - 20), Color::red())) << "nothing past its edge";
    root->transform()->SetPosition({0, 0, -10});  // behind the camera
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), Color::red()));
}

TEST_F(GlDrawTest, HealthBarsOverManyHeadsShareTheirDrawsWithThePictureOfPlainDrawing) {
    // Bars of a dark back and a half green fill on world canvases, facing the camera at different depths,
    // some in front of others: drawn batched and plainly with two bars, then five.
    auto addBar = [&](int i) {
        GameObject* root = engine.CreateObject("Bar");
        root->transform()->SetPosition(
            {-1.6f + 0.7f * static_cast<float>(i), 0.3f * static_cast<float>(i % 2), 0.5f * static_cast<float>(i % 3)});
        root->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        root->AddComponent<RectTransform>()->sizeDelta = {100, 30};
        root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        for (bool fill : {false, true}) {
            GameObject* part = engine.CreateObject(fill ? "Fill" : "Back");
            part->transform()->SetParent(root->transform(), false);
            auto* rt = part->AddComponent<RectTransform>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {0, 0};
            auto* image = part->AddComponent<Image>();
            image->color = fill ? Color(0, 1, 0, 0.8f) : Color(0, 0, 0, 0.6f);
            image->type = fill ? ImageType::Filled : ImageType::Simple;
            image->fillMethod = FillMethod::Horizontal;
            image->SetFillAmount(0.5f);
        }
    };
    auto compare = [&](int bars, int& batchedCalls) {
        std::vector<uint8_t> plain;
        int plainCalls = 0;
        if (!DrawPlainThenBatched(plain, plainCalls, batchedCalls)) return false;
        EXPECT_LT(batchedCalls, plainCalls) << bars << " bars";
        EXPECT_LE(PixelsDifferingFrom(plain, 2), 3)
            << bars << " bars: pixels that differ between batched and plain drawing";
        return true;
    };
    for (int i = 0; i < 2; ++i) addBar(i);
    int two = 0, five = 0;
    if (!compare(2, two)) GTEST_SKIP() << skipWhy;
    int green = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) green += pixels[i + 1] > 150 && pixels[i] < 100 ? 1 : 0;
    EXPECT_GT(green, 100) << "the bars' fills are seen";
    for (int i = 2; i < 5; ++i) addBar(i);
    compare(5, five);
    EXPECT_EQ(five, two) << "more bars, no more draws";
}

TEST_F(GlDrawTest, ButtonsShowTheirPressedAndDisabledTints) {
    engine.AddSubsystem<InputSubsystem>();
    GameObject* go = UiBox("Button", {100, 60}, {120, 60})->gameObject();
    auto* image = go->AddComponent<Image>();
    image->color = Color(0, 1, 1, 1);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = image;
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.disabledColor = Color(1, 1, 1, 0);
    const int x = 160, y = kH - 90;
    if (!Draw()) GTEST_SKIP() << skipWhy;
    EXPECT_TRUE(Near(At(x, y), Color(0, 1, 1, 1))) << "normal";
    InputSubsystem::Current()->pointer().Down({160, 90}, {kW, kH});
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Near(At(x, y), Color(0, 0.5f, 0.5f, 1))) << "pressed while the pointer holds it";
    InputSubsystem::Current()->pointer().Up({160, 90}, {kW, kH});
    button->interactable = false;
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Near(At(x, y), Color::red())) << "disabled: the tint's alpha hides it here";
}

TEST_F(GlDrawTest, ScrolledContentIsCutAtTheViewportAndTheRestOfTheUiIsNot) {
    // A 100 x 60 view at (20, 20) onto a 300-wide blue strip, scrolled 50 along; a green box after it.
    RectTransform* view = UiBox("List", {20, 20}, {100, 60});
    auto* list = view->gameObject()->AddComponent<ScrollRect>();
    GameObject* strip = engine.CreateObject("Strip");
    strip->transform()->SetParent(view->transform());
    auto* stripRect = strip->AddComponent<RectTransform>();
    stripRect->anchorMin = stripRect->anchorMax = stripRect->pivot = {0, 0};
    stripRect->sizeDelta = {300, 60};
    strip->AddComponent<Image>()->color = Color::blue();
    list->content = stripRect;
    list->SetHorizontalNormalizedPosition(0.25f);  // 200 hidden: 50 along
    ASSERT_EQ(stripRect->anchoredPosition.x, -50);
    UiBox("After", {200, 20}, {40, 40})->gameObject()->AddComponent<Image>()->color = Color::green();
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const int row = kH - 50;
    EXPECT_TRUE(Near(At(21, row), Color::blue())) << "inside the view";
    EXPECT_TRUE(Near(At(118, row), Color::blue()));
    EXPECT_TRUE(Near(At(122, row), Color::red())) << "the strip goes on, cut at the view's right edge";
    EXPECT_TRUE(Near(At(10, row), Color::red())) << "and at its left edge";
    EXPECT_TRUE(Near(At(kW / 2, kH - 85), Color::red())) << "above the view";
    EXPECT_TRUE(Near(At(220, kH - 40), Color::green())) << "what follows is drawn whole";
}

TEST_F(GlDrawTest, SlicedImagesKeepTheirFrameAndTiledOnesRepeat) {
    // A 16 x 16 picture: a 4-pixel white frame around an 8 x 8 middle, black on its left, blue on its right.
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = p[1] = 0;
            p[2] = x < 8 ? 0 : 255;
        }
    auto frame = PictureSprite("Frame", 16, px, R"("border": [4, 4, 4, 4])");
    // 120 x 80 each: the frame 4 pixels, then a middle of 112 x 72.
    auto* sliced = UiBox("Sliced", {20, 20}, {120, 80})->gameObject()->AddComponent<Image>();
    sliced->sprite = frame;
    sliced->type = ImageType::Sliced;
    auto* tiled = UiBox("Tiled", {180, 20}, {120, 80})->gameObject()->AddComponent<Image>();
    tiled->sprite = frame;
    tiled->type = ImageType::Tiled;
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const int middle = kH - 60;
    // Stretched whole, the frame would be 30 pixels wide; sliced it stays 4.
    EXPECT_GT(At(21, middle).g, 0.8f) << "the frame";
    EXPECT_LT(At(30, middle).g, 0.2f) << "the middle, black, starts after 4 pixels";
    EXPECT_GT(At(125, middle).b, 0.8f) << "its right half is blue";
    EXPECT_LT(At(125, middle).g, 0.2f);
    EXPECT_GT(At(138, middle).g, 0.8f) << "the right frame";
    // Tiled: the 8-pixel middle repeats, black then blue every 4 pixels.
    EXPECT_GT(At(189, middle).b, 0.8f) << "the first tile's blue half";
    EXPECT_LT(At(193, middle).b, 0.2f) << "the second tile starts black";
    EXPECT_LT(At(193, middle).g, 0.2f);
    int changes = 0;
    for (int x = 184; x < 295; ++x) changes += (At(x, middle).b > 0.5f) != (At(x + 1, middle).b > 0.5f) ? 1 : 0;
    EXPECT_GE(changes, 20) << "14 tiles of two colours";
}

TEST_F(GlDrawTest, PlainBlocksBetweenPicturesOfOneTextureDoNotBreakTheirDraw) {
    // Two pictures of one texture with a plain block drawn between them, overlapping both: the block
    // covers the first and the second covers the block, as drawn in order, yet the three share a draw.
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 3] = 255;  // opaque green
    auto green = PictureSprite("Green", 4, px);
    auto* first = UiBox("First", {20, 20}, {100, 60})->gameObject()->AddComponent<Image>();
    first->sprite = green;
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const int alone = renderer->stats().drawCalls;
    auto* block = UiBox("Block", {80, 40}, {100, 60})->gameObject()->AddComponent<Image>();
    block->color = Color::blue();
    auto* second = UiBox("Second", {150, 50}, {100, 60})->gameObject()->AddComponent<Image>();
    second->sprite = green;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(renderer->stats().drawCalls, alone);
    const int row = kH - 55;  // inside all three, 55 px from the bottom
    EXPECT_TRUE(Near(At(50, row), Color::green())) << "the first picture";
    EXPECT_TRUE(Near(At(100, row), Color::blue())) << "the block over the first picture";
    EXPECT_TRUE(Near(At(165, row), Color::green())) << "the second picture over the block";
    // A picture of another texture still gets a draw of its own.
    auto* other = UiBox("Other", {200, 100}, {40, 40})->gameObject()->AddComponent<Image>();
    other->sprite = PictureSprite("Other", 4, px);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(renderer->stats().drawCalls, alone + 1);
}

TEST_F(GlDrawTest, ARowOfButtonsCostsAFewDrawsHoweverLongWithThePictureOfPlainDrawing) {
    // Buttons of a rounded sliced picture with a bold caption each, over a plain panel, and a label of
    // regular text: drawn batched and plainly with two, then six buttons.
    std::vector<uint8_t> px(8 * 8 * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 40;  // opaque cyan
    for (int corner : {0, 7, 56, 63}) px[static_cast<size_t>(corner) * 4 + 3] = 0;
    auto round = PictureSprite("Round", 8, px, R"("border": [2, 2, 2, 2])");
    UiBox("Panel", {0, 0}, {kW, 90})->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.3f, 1);
    auto* label = UiBox("Label", {10, 100}, {200, 30})->gameObject()->AddComponent<Text>();
    label->text = "SETTINGS";
    label->fontSize = 20;
    label->color = Color::white();
    auto addButton = [&](int i) {
        GameObject* go = UiBox("Button", {10.0f + 50.0f * static_cast<float>(i), 20}, {44, 40})->gameObject();
        auto* image = go->AddComponent<Image>();
        image->sprite = round;
        image->type = ImageType::Sliced;
        go->AddComponent<Button>()->targetGraphic = image;
        GameObject* caption = engine.CreateObject("Text");
        caption->transform()->SetParent(go->transform());
        auto* rt = caption->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* text = caption->AddComponent<Text>();
        text->text = "OK" + std::to_string(i);
        text->fontSize = 14;
        text->bold = true;
        text->color = Color(0.1f, 0.1f, 0.1f, 1);
        text->alignment = TextAnchor::MiddleCenter;
    };
    // The frame's draws and pixels, batched and plain; false without GL.
    auto compare = [&](int buttons, int& batchedCalls) {
        std::vector<uint8_t> plain;
        int plainCalls = 0;
        if (!DrawPlainThenBatched(plain, plainCalls, batchedCalls)) return false;
        EXPECT_LT(batchedCalls, plainCalls) << buttons << " buttons";
        EXPECT_TRUE(pixels == plain) << buttons << " buttons: the picture differs from plain drawing";
        return true;
    };
    for (int i = 0; i < 2; ++i) addButton(i);
    int two = 0, six = 0;
    if (!compare(2, two)) GTEST_SKIP() << skipWhy;
    EXPECT_TRUE(Near(At(12, kH - 40), Color(40 / 255.0f, 1, 1, 1))) << "the first button's picture";
    int dark = 0;
    for (int y = kH - 60; y < kH - 20; ++y)
        for (int x = 10; x < 54; ++x) dark += At(x, y).g < 0.3f ? 1 : 0;
    EXPECT_GT(dark, 20) << "its caption over it";
    for (int i = 2; i < 6; ++i) addButton(i);
    compare(6, six);
    EXPECT_EQ(six, two) << "more buttons, no more draws";
}

TEST_F(GlDrawTest, ParticlesAndScreenshotsOfTheFrame) {
    auto* ps = Make<ParticleSystem>("Sparks");
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 10;
    ps->emissionRate = 0;
    ps->burstCount = 1;
    ps->material = Material::Make("Glow", Color::white(), "Particles/Additive");
    ps->StopAndClear();
    ps->Play();
    if (!Draw()) GTEST_SKIP() << skipWhy;
    const Color c = At(kW / 2, kH / 2);
    EXPECT_GT(c.g, 0.5f) << "an additive white dot over red";
    const std::string file = (folder_ / "shot.png").string();
    std::string error;
    ASSERT_TRUE(render::SaveScreenshot(file, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_FALSE(render::SaveScreenshot((folder_ / "no/such/folder/shot.png").string(), &error));
    EXPECT_NE(error.find("cannot write the picture"), std::string::npos);
}

}  // namespace
}  // namespace mm::test
