// The robot's motor and input: jumping, the forward push of the jump button, turning on the spot,
// steering in both modes and the crouch capsule, on a bare robot body standing on the ground.
#include <cmath>

#include "PlayerFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"

namespace playertest {
namespace {

class MotorTest : public PlayerTest {
protected:
    /// A body like the robot's (capsule 2 m, mass 1) with the robot's state machine, motor and input.
    void MakeMotor(mm::Vector3 position, bool withCamera = false) {
        body = engine.CreateObject("Motor");
        body->layer = 9;
        body->transform()->SetPosition(position);
        rb = body->AddComponent<mm::Rigidbody>();
        capsule = body->AddComponent<mm::CapsuleCollider>();
        capsule->SetHeight(2);
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.4f);
        anim = body->AddComponent<mm::Animator>();
        anim->SetController(mm::AnimatorController::LoadAsset("animation/robot/Robot.controller.json"));
        motor = body->AddComponent<ThirdPersonCharacter>();
        motor->Mask.value = 1u;  // Default
        motor->m_GroundCheckDistance = 0.3f;
        control = body->AddComponent<ThirdPersonUserControl>();
        control->rotationSpeed = 90;
        if (withCamera) {
            mm::GameObject* cam = engine.CreateObject("SteeringCamera");
            cam->transform()->SetPosition(position + mm::Vector3{0, 2, -5});
            cam->transform()->SetEulerAngles({20, 0, 0});  // looks down at the robot, along +Z
            control->m_Cam = cam->transform();
        }
        RunFrames(1);
    }
    void Hold(const char* axis, float value) { mm::TouchInput::SetAxis(axis, value); }
    float Yaw() const { return body->transform()->eulerAngles().y; }

    mm::GameObject* body = nullptr;
    mm::Rigidbody* rb = nullptr;
    mm::CapsuleCollider* capsule = nullptr;
    mm::Animator* anim = nullptr;
    ThirdPersonCharacter* motor = nullptr;
    ThirdPersonUserControl* control = nullptr;
};

TEST_F(MotorTest, JumpLiftsOnlyFromTheGroundedState) {
    struct Case {
        const char* state;  // layer-0 state when the request reaches the motor
        float forward;      // "Forward": standing and walking are both the "Grounded" state
        bool lifts;
    };
    for (const Case& c :
         {Case{"Grounded", 0, true}, Case{"Grounded", 1, true}, Case{"Melee1", 0, false}, Case{"Dead", 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.state << " forward " << c.forward);
        mm::LogCapture quiet;  // an attack state without a robot controller logs its hook's error
        MakeMotor({0, 0, 0});
        RunFrames(20);
        ASSERT_TRUE(motor->m_IsGrounded);
        if (std::string(c.state) != "Grounded") anim->Play(c.state);
        if (c.forward > 0) {
            Hold("Vertical", c.forward);
            RunFrames(30);
            ASSERT_GT(rb->velocity().z, 1.0f) << "walking";
            ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
        }
        control->m_Jump = true;
        RunFrames(1);
        EXPECT_FALSE(control->m_Jump) << "a request lives for one physics step";
        EXPECT_EQ(rb->velocity().y > 8, c.lifts) << "vertical velocity " << rb->velocity().y;
        EXPECT_EQ(!motor->m_IsGrounded, c.lifts);
        mm::TouchInput::ReleaseAxis("Vertical");
        mm::DestroyImmediate(body);
    }
}

TEST_F(MotorTest, JumpButtonLiftsWhenGroundedAndIsLostInTheAir) {
    MakeMotor({0, 0, 0});
    RunFrames(20);
    mm::TouchInput::SetButton("Jump", true);
    RunFrames(3);
    mm::TouchInput::SetButton("Jump", false);
    EXPECT_GT(body->transform()->position().y, 0.3f);
    EXPECT_FALSE(motor->m_IsGrounded);
    // While rising the ground ray is short, so the jump does not land at once.
    EXPECT_FLOAT_EQ(motor->m_GroundCheckDistance, 0.01f);

    // Airborne: the press is taken, dropped after one step, and never lifts the robot on landing.
    mm::DestroyImmediate(body);
    MakeMotor({0, 4, 0});
    mm::TouchInput::SetButton("Jump", true);
    RunFrames(2);
    mm::TouchInput::SetButton("Jump", false);
    EXPECT_FALSE(control->m_Jump);
    float highestAfterLanding = -1;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        RunFrames(1);
        if (motor->m_IsGrounded) landed = true;
        if (landed) highestAfterLanding = std::max(highestAfterLanding, rb->velocity().y);
    }
    EXPECT_TRUE(landed);
    EXPECT_LT(highestAfterLanding, 1.0f);
}

TEST_F(MotorTest, HeavyRobotLandsAfterAJumpAndWalksOn) {
    SpawnRobot(0);  // the real robot: 80 kg, its capsule and state machine; the landing sinks it in briefly
    auto* m = robot->GetComponent<ThirdPersonCharacter>();
    ASSERT_TRUE(m->m_IsGrounded);
    mm::TouchInput::SetButton("Jump", true);
    RunFrames(1);
    mm::TouchInput::SetButton("Jump", false);
    float highest = 0;
    int airborne = 0;
    for (int i = 0; i < 150 && (airborne == 0 || !m->m_IsGrounded); ++i) {
        RunFrames(1);
        if (!m->m_IsGrounded) ++airborne;
        highest = std::max(highest, robot->transform()->position().y);
    }
    EXPECT_GT(highest, 2.0f);
    EXPECT_GT(airborne, 20);
    RunFrames(30);
    EXPECT_TRUE(m->m_IsGrounded) << "the robot stays down once the contact has lifted it out of the ground";
    EXPECT_NEAR(robot->transform()->position().y, 0, 0.01f);
    EXPECT_FLOAT_EQ(m->m_GroundCheckDistance, m->m_OrigGroundCheckDistance);

    // Back on the ground the walk's root motion drives it again.
    const float z = robot->transform()->position().z;
    Hold("Vertical", 1);
    RunFrames(100);
    Hold("Vertical", 0);
    EXPECT_TRUE(m->m_IsGrounded);
    EXPECT_GT(robot->transform()->position().z - z, 2.0f);
}

TEST_F(MotorTest, JumpButtonPushesAlongTheRobotsForwardEvenInTheAir) {
    MakeMotor({0, 6, 0});
    body->transform()->SetEulerAngles({0, 90, 0});  // facing +X
    mm::TouchInput::SetButton("Jump", true);
    RunFrames(1);  // the press is seen
    mm::TouchInput::SetButton("Jump", false);
    RunFrames(1);  // the next physics step applies 500 m/s² for 0.02 s
    EXPECT_NEAR(rb->velocity().x, 10.0f, 0.5f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.1f);
}

TEST_F(MotorTest, RotateTurnsOnlyAtExactlyZeroVertical) {
    struct Case {
        float vertical;
        bool turns;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.001f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.vertical);
        MakeMotor({0, 0, 0});
        RunFrames(10);
        Hold("Vertical", c.vertical);
        Hold("Rotate", 1);
        const float before = Yaw();
        RunFrames(10);  // 0.2 s at 90 deg/s
        const float turned = mm::Mathf::DeltaAngle(before, Yaw());
        if (c.turns)
            EXPECT_NEAR(turned, 18.0f, 2.0f);
        else
            EXPECT_NEAR(turned, 0.0f, 0.5f);
        mm::TouchInput::ReleaseAxis("Vertical");
        mm::TouchInput::ReleaseAxis("Rotate");
        RunFrames(1);
        mm::DestroyImmediate(body);
    }
}

TEST_F(MotorTest, LongMovementVectorsAreNormalisedShortOnesKept) {
    struct Case {
        mm::Vector3 move;
        float forward;
        float turn;  // radians
    };
    const Case cases[] = {
        {{1, 0, 1}, 0.70711f, 0.78540f},  // diagonal input: length 1.41 -> 1
        {{0.3f, 0, 0.4f}, 0.4f, std::atan2(0.3f, 0.4f)},
        {{0, 0, 2}, 1.0f, 0.0f},
        {{0, 0, 0.5f}, 0.5f, 0.0f},
    };
    MakeMotor({0, 0, 0});
    control->SetEnabled(false);  // the test hands the vectors to the motor itself
    RunFrames(20);
    for (const Case& c : cases) {
        body->transform()->SetRotation(mm::Quaternion::identity());
        motor->Move(c.move, false, false);
        EXPECT_NEAR(motor->m_ForwardAmount, c.forward, 1e-4f);
        EXPECT_NEAR(motor->m_TurnAmount, c.turn, 1e-4f);
    }
}

TEST_F(MotorTest, SteeringModesGiveAmountPlaybackSpeedAndVelocity) {
    // The walk clip moves the root at 2 m/s forward; the locomotion state plays it once "Forward" > 0.1.
    struct Case {
        bool cameraRelative;
        float vertical;
        float forwardAmount, playback, velocityZ;
    };
    const Case cases[] = {
        {true, 1, 1.0f, 1.0f, 2.0f},
        {false, 1, 0.6f, 0.8f, 2.0f * 0.8f * 0.7f},
        {false, -1, 0.6f, 0.8f, -2.0f * 0.8f * 0.7f},
        // Backwards in camera-relative steering: the robot keeps facing the view and backs away from it.
        {true, -1, 1.0f, 1.0f, -2.0f * 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "camera-relative " << c.cameraRelative << " vertical " << c.vertical);
        MakeMotor({0, 0, 0}, true);
        control->takeHorizontalInput = c.cameraRelative;
        Hold("Vertical", c.vertical);
        RunFrames(60);
        EXPECT_NEAR(motor->m_ForwardAmount, c.forwardAmount, 1e-3f);
        EXPECT_NEAR(anim->speed, c.playback, 1e-5f);
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
        EXPECT_NEAR(rb->velocity().z, c.velocityZ, 0.05f);
        mm::TouchInput::ReleaseAxis("Vertical");
        RunFrames(1);
        mm::GameObject* cam = control->m_Cam->gameObject();
        mm::DestroyImmediate(body);
        mm::DestroyImmediate(cam);
    }
}

// The back key with the robot's own chase camera, which follows the robot's yaw: the robot walks back
// towards the camera, and neither it nor the camera turns. (Turning round to face the camera would turn
// the camera too, and the robot would chase its own tail on the spot.)
TEST_F(MotorTest, BackKeyBacksTheRobotAwayFromTheViewWithoutSpinning) {
    for (const char* key : {"s", "down"}) {
        SCOPED_TRACE(key);
        SpawnRobot(0, 30);
        mm::Transform* rig = controller->mainCam.Get();
        const mm::Vector3 start = robot->transform()->position();
        mm::Input::state()->SetKey(key, true);
        RunFrames(150);  // 3 s
        mm::Input::state()->SetKey(key, false);
        const mm::Vector3 moved = robot->transform()->position() - start;
        EXPECT_LT(moved.z, -2.0f) << "at least 2 m back in 3 s";
        EXPECT_NEAR(moved.x, 0, 0.1f);
        EXPECT_NEAR(std::remainder(robot->transform()->eulerAngles().y, 360.0f), 0, 1.0f);
        EXPECT_NEAR(std::remainder(rig->eulerAngles().y, 360.0f), 0, 1.0f) << "the camera does not spin";
        RunFrames(20);
        mm::DestroyImmediate(root);
        RunFrames(1);
    }
}

TEST_F(MotorTest, CrouchHalvesTheCapsuleAndHeadroomKeepsItDown) {
    MakeMotor({0, 0, 0});
    RunFrames(10);
    mm::InputState& keys = *mm::Input::state();
    keys.SetKey("c", true);
    RunFrames(2);
    EXPECT_TRUE(motor->m_Crouching);
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
    EXPECT_EQ(capsule->center(), (mm::Vector3{0, 0.5f, 0}));
    RunFrames(5);
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f) << "halved once, not again every step";

    // A roof over the crouching robot: releasing the key keeps it crouched and the capsule unchanged.
    mm::GameObject* roof = MakeBox("Roof", {0, 1.6f, 0}, {3, 0.2f, 3});
    keys.SetKey("c", false);
    RunFrames(5);
    EXPECT_TRUE(motor->m_Crouching);
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);

    mm::DestroyImmediate(roof);
    RunFrames(2);
    EXPECT_FALSE(motor->m_Crouching);
    EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
    EXPECT_EQ(capsule->center(), (mm::Vector3{0, 1, 0}));
}

TEST_F(MotorTest, LowHeadroomCountsAsCrouchingWithoutTouchingTheCapsule) {
    MakeMotor({0, 0, 0});
    RunFrames(10);
    MakeBox("LowCeiling", {0, 2.2f, 0}, {3, 0.2f, 3});  // just above the standing capsule
    RunFrames(2);
    EXPECT_TRUE(motor->m_Crouching);
    EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
}

}  // namespace
}  // namespace playertest
