// The cameras: the chase camera's field of view, line of sight and fixed viewpoints; the look camera's
// angle limits, pause and input-free period; the stand-alone follow camera.
#include "PlayerFixture.h"
#include "platform/render/Camera.h"
#include "player/FollowCamera.h"
#include "player/SmoothFollow.h"
#include "player/SmoothMouseLook.h"

namespace playertest {
namespace {

// The rig, its pivot and the camera below it are shared scenery. A test adds the one camera script
// it checks to the rig, moves the followed object or the input, runs frames and compares where the
// rig ends up.
class CameraTest : public PlayerTest {
protected:
    // The script is never handed the camera, so tests that read it also prove that the script
    // reaches a camera two levels below its own object.
    CameraTest() {
        followed = engine.CreateObject("Followed");
        rig = engine.CreateObject("Rig");
        mm::GameObject* pivot = engine.CreateObject("Pivot");
        pivot->transform()->SetParent(rig->transform());
        mm::GameObject* lens = engine.CreateObject("Lens");
        lens->transform()->SetParent(pivot->transform());
        camera = lens->AddComponent<mm::Camera>();
    }
    // Mask value 1 has only bit 0 set, so obstacles on layer 0 block the view and those on other
    // layers do not.
    FollowCamera* Chase(float distance = 5, float angle = 0) {
        auto* f = rig->AddComponent<FollowCamera>();
        f->Target = followed;
        f->distance = distance;
        f->Angle = angle;
        f->smooth = 0.01f;
        f->lineOfSightMask.value = 1u;
        return f;
    }
    // Measured from a point 1 m above the target, the pivot of the chase: with the target at (0,
    // 0, 10) and the rig at (0, 1, 5) the result is 5.
    float Reach() const {
        return (rig->transform()->position() - (followed->transform()->position() + mm::Vector3{0, 1, 0})).magnitude();
    }

    mm::GameObject* followed = nullptr;
    mm::GameObject* rig = nullptr;
    mm::Camera* camera = nullptr;
};

TEST_F(CameraTest, ChaseFieldOfViewWidensWithSpeedWithinSixtyToNinety) {
    auto* f = Chase();
    // The expected values follow 60 + speed / 10, clamped: 100 gives 70, 1000 would give 160 and
    // stops at 90, -50 would give 55 and stops at 60.
    for (auto [speed, fov] :
         {std::pair{0.0f, 60.0f}, {100.0f, 70.0f}, {300.0f, 90.0f}, {1000.0f, 90.0f}, {-50.0f, 60.0f}}) {
        f->Speed = speed;
        RunFrames(1);
        EXPECT_FLOAT_EQ(camera->fieldOfView, fov) << "speed " << speed;
    }
}

TEST_F(CameraTest, ChaseCameraSitsBehindAndIsPulledInFrontOfObstacles) {
    followed->transform()->SetPosition({0, 0, 10});
    Chase(5, 0);
    RunFrames(30);
    EXPECT_NEAR(Reach(), 5.0f, 0.01f);
    EXPECT_NEAR(rig->transform()->position().z, 5.0f, 0.01f) << "behind the target's back (-Z)";
    MakeBox("Pillar", {0, 1, 7}, {2, 2, 0.4f});  // 2.8 m behind the pivot, front face at 2.8
    // A single frame must be enough here, whereas the free camera above was given 30 to settle.
    RunFrames(1);
    EXPECT_NEAR(Reach(), 2.8f, 0.02f);
    // Its near face is at z 8.6, so the reach would shrink to 1.4 if this layer counted.
    MakeBox("Glass", {0, 1, 8.5f}, {2, 2, 0.2f}, 8);  // not on the line-of-sight layers
    RunFrames(1);
    EXPECT_NEAR(Reach(), 2.8f, 0.02f);
}

TEST_F(CameraTest, FixedViewpointAndAnOutOfRangeSwitch) {
    auto* f = Chase();
    mm::GameObject* view = engine.CreateObject("View");
    view->transform()->SetPosition({3, 4, 5});
    f->cameraSwitchView.emplace_back(view->transform());
    // Switch counts from 1: the value 1 picks the first and only entry of the list.
    f->Switch = 1;
    RunFrames(2);
    EXPECT_EQ(rig->transform()->position(), (mm::Vector3{3, 4, 5}));

    mm::LogCapture log;
    // Past the end of the one-entry list: an error is logged and the rig stays at the last
    // viewpoint.
    f->Switch = 4;
    RunFrames(1);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "Switch names no entry"));
    EXPECT_EQ(rig->transform()->position(), (mm::Vector3{3, 4, 5}));
}

TEST(ClampAngleTest, RemainderKeepsTheSignThenClamps) {
    struct Case {
        float angle, min, max, out;
    };
    // -200 is not wrapped to 160, which would clamp to 85, and -30 is not turned into 330, which
    // would clamp to 90.
    for (const Case& c : {Case{-370, -85, 85, -10}, Case{370, -85, 85, 10}, Case{100, -85, 85, 85},
                          Case{-200, -85, 85, -85}, Case{725, -360, 360, 5}, Case{-30, 0, 90, 0}})
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

TEST_F(CameraTest, LookCameraIgnoresInputForOneSecondAfterResetAndStopsInPause) {
    auto* look = rig->AddComponent<SmoothMouseLook>();
    look->playerObj = followed->transform();
    RunFrames(1);
    mm::TouchInput::SetAxis("Mouse X", 1);
    mm::TouchInput::SetAxis("Mouse Y", 50);
    look->ResetCam();
    // This run and the next bracket the one-second limit: 0.95 s is still ignored, 1.05 s is not.
    engine.RunSeconds(0.95, 60);
    EXPECT_FLOAT_EQ(look->rotationX, 0) << "input ignored after ResetCam";
    engine.RunSeconds(0.1, 60);
    EXPECT_FALSE(look->dzAiming);
    EXPECT_GT(look->rotationX, 0);
    EXPECT_FLOAT_EQ(look->rotationY, 85) << "pitch clamped";
    engine.RunSeconds(2, 60);
    EXPECT_GT(look->rotationX, 200) << "yaw is not limited";

    const float x = look->rotationX;
    const mm::Quaternion r = rig->transform()->rotation();
    // Both axes are still held, so a script that kept reading them in a pause would change the
    // yaw.
    mm::Time::SetTimeScale(0);
    engine.RunSeconds(0.5, 60);
    EXPECT_FLOAT_EQ(look->rotationX, x);
    EXPECT_EQ(rig->transform()->rotation(), r);
    mm::Time::SetTimeScale(1);
    mm::TouchInput::ReleaseAxis("Mouse X");
    mm::TouchInput::ReleaseAxis("Mouse Y");
}

TEST_F(CameraTest, SmoothFollowWithoutDampingKeepsYawAndHeight) {
    rig->transform()->SetPosition({0, 7, -3});
    auto* sf = rig->AddComponent<SmoothFollow>();
    sf->target = followed->transform();
    RunFrames(1);
    EXPECT_EQ(rig->transform()->position(), (mm::Vector3{0, 7, -3})) << "nothing on the first frame";
    followed->transform()->SetPosition({4, 2, 6});
    followed->transform()->SetEulerAngles({0, 90, 0});
    RunFrames(5);
    EXPECT_NEAR(rig->transform()->position().y, 7, 1e-4f);
    // The target's 90-degree turn is not followed without damping: the rig keeps yaw 0 and sits 10
    // m back along z, 6 - 10 = -4.
    EXPECT_NEAR((rig->transform()->position() - mm::Vector3{4, 7, -4}).magnitude(), 0, 1e-3f);
    // A dot product above 0.999 means the rig looks at the target to within about 2.6 degrees.
    EXPECT_GT(mm::Vector3::Dot(rig->transform()->forward(),
                               (mm::Vector3{4, 2, 6} - rig->transform()->position()).normalized()),
              0.999f);

    // At 60 frames per second a damping of 60 gives a step of 60 / 60 = 1, so one frame completes
    // the turn. Behind a target facing +x is x = 4 - 10 = -6.
    sf->rotationDamping = 60;
    sf->heightDamping = 60;
    engine.RunFrames(1, 60);
    EXPECT_NEAR(rig->transform()->position().y, 7, 1e-4f) << "the wanted height is 2 + 5";
    EXPECT_NEAR((rig->transform()->position() - mm::Vector3{-6, 7, 6}).magnitude(), 0, 1e-3f)
        << "behind a 90-degree yaw";

    // Without a target the rig must stay where it was, however far the object moves.
    sf->target = nullptr;
    followed->transform()->SetPosition({50, 0, 0});
    RunFrames(2);
    EXPECT_NEAR((rig->transform()->position() - mm::Vector3{-6, 7, 6}).magnitude(), 0, 1e-3f);
}

}  // namespace
}  // namespace playertest
