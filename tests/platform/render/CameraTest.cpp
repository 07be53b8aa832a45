// Cameras: where world points land on the screen, the way back from the screen, and which camera is main.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "tests/platform/render/RenderFixture.h"

namespace mm::test {
namespace {

using CameraTest = RenderFixture;

constexpr Vector2 kScreen{1280, 720};

TEST_F(CameraTest, WorldToScreenPointPlacesPointsByPositionAndFieldOfView) {
    auto* cam = Make<Camera>("Cam");
    cam->fieldOfView = 90;  // half the view's height at distance d is d
    const float aspect = kScreen.x / kScreen.y;
    struct Case {
        Vector3 world;
        Vector3 screen;  // pixels, z = metres in front
    };
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, 10, 10}, {640, 720, 10}},            // top edge
        {{0, -5, 10}, {640, 180, 10}},            // halfway down
        {{10 * aspect, 0, 10}, {1280, 360, 10}},  // right edge
        {{-5 * aspect, 5, 10}, {320, 540, 10}},
    };
    for (const Case& c : cases) {
        const Vector3 s = cam->WorldToScreenPoint(c.world, kScreen);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}, kScreen).z, 0) << "points behind the camera have negative depth";
}

TEST_F(CameraTest, TheCamerasPoseMovesAndTurnsTheView) {
    auto* cam = Make<Camera>("Cam", {5, 2, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});  // looking along +X
    const Vector3 ahead = cam->WorldToScreenPoint({15, 2, 0}, kScreen);
    EXPECT_NEAR(ahead.x, 640, 0.05f);
    EXPECT_NEAR(ahead.y, 360, 0.05f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // +Z world is to the camera's left when it looks along +X (left-handed, Y up).
    EXPECT_LT(cam->WorldToScreenPoint({15, 2, 3}, kScreen).x, 640);
    // Pitching down (positive X angle) puts a point ahead and below on the centre line.
    cam->transform()->SetEulerAngles({45, 90, 0});
    const Vector3 below = cam->WorldToScreenPoint({15, -8, 0}, kScreen);
    EXPECT_NEAR(below.x, 640, 0.05f);
    EXPECT_NEAR(below.y, 360, 0.05f);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorldPointsTheyCameFrom) {
    auto* cam = Make<Camera>("Cam", {1, 3, -7});
    cam->transform()->SetEulerAngles({20, -30, 0});
    cam->fieldOfView = 50;
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, 1, 4), Vector3(-3, 5, 1)}) {
        const Vector3 s = cam->WorldToScreenPoint(p, kScreen);
        const Vector3 back = cam->ScreenToWorldPoint(s, kScreen);
        EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3f);
        const CameraRay ray = cam->ScreenPointToRay({s.x, s.y}, kScreen);
        const Vector3 toPoint = (p - ray.origin).normalized();
        EXPECT_NEAR(Vector3::Dot(toPoint, ray.direction), 1, 1e-4f) << "the ray passes through the point";
    }
    cam->orthographic = true;
    cam->orthographicSize = 4;
    const Vector3 s = cam->WorldToScreenPoint({2, 1, 4}, kScreen);
    EXPECT_NEAR(Vector3::Distance(cam->ScreenToWorldPoint(s, kScreen), {2, 1, 4}), 0, 1e-3f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndCamerasDrawByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = Make<Camera>("A");
    auto* b = Make<Camera>("B");
    auto* c = Make<Camera>("C");
    a->depth = 5;
    b->depth = -1;
    c->depth = 2;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c, a}));
    EXPECT_EQ(Camera::main(), b);
    c->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), c);
    c->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b) << "a disabled camera is no camera";
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
}

TEST_F(CameraTest, ASceneEnvironmentSetsTheSkyAndAmbientUntilItGoes) {
    auto sky = Material::Make("Night", Color::black(), "Skybox/Gradient");
    GameObject* go = engine.CreateObject("Environment");
    engine.BeginBatch();  // as content loading does: fields first, then Awake
    auto* env = go->AddComponent<SceneEnvironment>();
    env->skybox = sky;
    env->ambientLight = Color(0.1f, 0.2f, 0.3f, 1);
    engine.EndBatch();
    EXPECT_EQ(RenderSettings::skybox(), sky);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.1f, 0.2f, 0.3f, 1));
    auto chosen = Material::Make("Day", Color::white(), "Skybox/Gradient");
    RenderSettings::skybox() = chosen;  // the game's sky choice replaces the scene's
    EXPECT_EQ(RenderSettings::skybox(), chosen);
    engine.DestroyImmediate(go);
    EXPECT_EQ(RenderSettings::skybox(), nullptr) << "the next scene does not inherit the sky";
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.35f, 0.37f, 0.42f, 1));
}

}  // namespace
}  // namespace mm::test
