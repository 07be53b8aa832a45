// The animal form on a ground plane: walking by the sign of the stick, physics steering, turning in
// place, running, the airborne rules and the fire attack.
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/AnimalController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Register.h"

using namespace mm;

namespace {

// Steers a real animal through the input axes and measures where the physics takes it. Each frame
// the AnimalController reads the axes and the ground check, then moves and turns the Rigidbody and
// sets the Animator's parameters. The fixture builds the floor, the animal and its fire effect,
// and lets the animal settle, so each test begins grounded and at rest. Axes, time scale and
// GameManager outlive a single test, so the fixture resets them. One second is 50 frames, so
// metres moved in that time equal the speed.
std::shared_ptr<AnimatorController> AnimalStates() {
    // Parsed once and shared by all tests. The parameter names are those the tests read back and
    // the controller sets, so they have to stay in step with it.
    static const auto controller = AnimatorController::FromJson(Json::parse(R"({
        "parameters": [ { "name": "Forward", "type": "float" }, { "name": "StartRun", "type": "bool" },
                        { "name": "Jump", "type": "trigger" }, { "name": "Attack", "type": "trigger" } ],
        "layers": [ { "name": "Base", "states": [ { "name": "Move" } ] } ] })"),
                                                                "animal.controller.json");
    return controller;
}

/// An animal of 1 x 1 x 1 m with its feet at its position, on a floor whose top is at y = 0, facing +X.
class FormsAnimalTest : public ::testing::Test {
protected:
    FormsAnimalTest() {
        SetLogToStderr(false);
        app::RegisterAllTypes(Types());
        engine.AddSubsystem<InputSubsystem>();
        physics::AddSubsystems(engine);
        animation::AddSubsystems(engine);
        render::AddSubsystems(engine);
        GameManager::ResetForTests();
        // The scale is global, and the pause test leaves it at 0; without this line the next test
        // would stand still.
        Time::SetTimeScale(1);

        GameObject* ground = engine.CreateObject("Ground");
        // The slab is 1 metre thick, so its centre lies half a metre down to bring the top to y =
        // 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});

        animal = engine.CreateObject("Animal");
        animal->transform()->SetEulerAngles({0, 90, 0});
        body = animal->AddComponent<Rigidbody>();
        // The animal cannot tip over, while the Y axis stays free because steering works through
        // angular velocity about it.
        body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
        animal->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
        animator = animal->AddComponent<Animator>();
        animator->SetController(AnimalStates());
        control = animal->AddComponent<AnimalController>();
        control->Mask.value = 1u;  // the Default layer is ground
        control->m_GroundCheckDistance = 0.3f;
        control->speedforward = 2;
        control->speedRun = 3;
        control->rotationSpeed = 90;

        fire = engine.CreateObject("Fire");
        // Kept from starting by itself, so that a playing effect can only come from DoAttack.
        fire->AddComponent<ParticleSystem>()->playOnAwake = false;
        fireVolume = engine.CreateObject("FireVolume");
        fireVolume->SetActive(false);
        control->fireParticle = fire;
        control->fireCollider = fireVolume;
        RunFrames(25);  // settle on the ground
    }
    ~FormsAnimalTest() override {
        // These values belong to the process, not to the engine object, and would still push the
        // animal of the next test.
        for (const char* axis : {"Vertical", "Horizontal"}) Input::state()->ReleaseAxis(axis);
        TouchInput::ReleaseAxis("Rotate");
    }

    /// Frames of 1/50 s: one physics step each.
    void RunFrames(int n) { engine.RunFrames(n, 50); }
    /// The keyboard's virtual axes (the on-screen stick at rest falls back to them).
    void Stick(float vertical, float horizontal = 0) {
        Input::state()->SetAxis("Vertical", vertical);
        Input::state()->SetAxis("Horizontal", horizontal);
    }
    Vector3 Position() const { return animal->transform()->position(); }
    float Heading() const { return animal->transform()->eulerAngles().y; }

    Engine engine;
    GameObject *animal = nullptr, *fire = nullptr, *fireVolume = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    AnimalController* control = nullptr;
};

TEST_F(FormsAnimalTest, WalksAtFullSpeedByTheSignOfTheStickAlone) {
    struct Case {
        float vertical;
        float metresAlongFacing;  // in one second
    };
    // Only the sign counts for the speed: 0.05 covers the same 2 metres as 1, and -0.3 goes back
    // the full 2. The animator still gets the raw value.
    for (const Case c : {Case{0.05f, 2}, Case{1, 2}, Case{-0.3f, -2}, Case{0, 0}}) {
        SCOPED_TRACE(c.vertical);
        Stick(c.vertical);
        // One frame for the new stick value to take effect before the distance is measured.
        RunFrames(1);
        const Vector3 start = Position();
        RunFrames(50);
        const Vector3 moved = Position() - start;
        EXPECT_TRUE(control->m_IsGrounded);
        EXPECT_TRUE(animator->applyRootMotion);
        EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), c.vertical);
        EXPECT_NEAR(moved.x, c.metresAlongFacing, 0.1f) << "the animal faces +X";
        EXPECT_NEAR(moved.z, 0, 0.05f);
        // The body has covered 2 metres and yet shows no speed along X, so the walking does not
        // come from its velocity.
        EXPECT_NEAR(body->velocity().x, 0, 1e-3f) << "horizontal drift is removed";
    }
}

TEST_F(FormsAnimalTest, TheOnScreenStickDrivesItToo) {
    TouchInput::SetAxis("Vertical", 0.5f);
    TouchInput::SetAxis("Horizontal", 0.5f);
    RunFrames(1);
    const Vector3 start = Position();
    RunFrames(25);
    TouchInput::ReleaseAxis("Vertical");
    TouchInput::ReleaseAxis("Horizontal");
    // Straight ahead it would be 2 m/s for half a second, 1 metre; the curve shortens the direct
    // distance, hence the lower limit.
    EXPECT_GT(Vector3::Distance(Position(), start), 0.6f) << "half a second of walking, turning";
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.5f);
    EXPECT_GT(body->angularVelocity().y, 1);
}

TEST_F(FormsAnimalTest, SteersByAngularVelocityAndTurnsInPlaceOnlyWithTheStickAtRest) {
    // Set afresh every step (friction with the floor takes a little off during the step).
    Stick(0, 0.5f);
    RunFrames(20);
    EXPECT_NEAR(body->angularVelocity().y, 0.5f * control->speedTurn, 0.3f);

    struct Case {
        float vertical;
        float degreesInOneSecond;
    };
    // At 90 degrees per second the turn control gives 90 degrees in the second, but nothing as
    // soon as the stick is pushed even slightly.
    for (const Case c : {Case{0, 90}, Case{0.2f, 0}}) {
        SCOPED_TRACE(c.vertical);
        Stick(c.vertical, 0);
        TouchInput::SetAxis("Rotate", 1);
        RunFrames(1);
        const float start = Heading();
        RunFrames(50);
        // DeltaAngle copes with the wrap at 360: from 350 to 80 it gives 90, not -270.
        EXPECT_NEAR(Mathf::DeltaAngle(start, Heading()), c.degreesInOneSecond, 2.0f);
    }
}

TEST_F(FormsAnimalTest, AirborneItKeepsItsDriftAndOnlySteers) {
    animal->transform()->SetPosition({0, 20, 0});
    // The drift runs along Z and the facing along X, so the two movements can be checked
    // separately. In the 0.2 s that follow the animal falls only about 0.2 metres and stays far
    // above the floor.
    body->SetVelocity({0, 0, 3});
    Stick(1, 1);
    RunFrames(10);
    EXPECT_FALSE(control->m_IsGrounded);
    EXPECT_FALSE(animator->applyRootMotion);
    EXPECT_NEAR(body->velocity().z, 3, 1e-3f) << "no clean-up in the air";
    EXPECT_NEAR(Position().x, 0, 1e-3f) << "no walking along its facing (+X) in the air";
    EXPECT_NEAR(body->angularVelocity().y, control->speedTurn, 0.05f);
}

TEST_F(FormsAnimalTest, RunningCarriesItForwardUntilStopped) {
    Stick(0);
    control->Run();
    EXPECT_TRUE(animator->GetBool("StartRun"));
    const Vector3 start = Position();
    RunFrames(50);
    EXPECT_NEAR((Position() - start).x, 3, 0.1f) << "running with the stick released";

    Stick(1);
    const Vector3 walking = Position();
    RunFrames(50);
    // Walking at 2 and running at 3 add up to 5 metres in the second.
    EXPECT_NEAR((Position() - walking).x, 5, 0.15f) << "running adds to walking";

    Stick(0);
    control->StopRun();
    EXPECT_FALSE(animator->GetBool("StartRun"));
    // Two frames let the last movement fade before the standstill is measured.
    RunFrames(2);
    const Vector3 stopped = Position();
    RunFrames(50);
    EXPECT_NEAR((Position() - stopped).x, 0, 0.02f);
}

TEST_F(FormsAnimalTest, NothingMovesWhileThePauseHoldsFrameTimeAtZero) {
    Stick(1);
    control->Run();
    Time::SetTimeScale(0);
    const Vector3 start = Position();
    RunFrames(50);
    EXPECT_LT(Vector3::Distance(Position(), start), 1e-5f);
}

TEST_F(FormsAnimalTest, FireAttackShowsTheEffectAndSwitchesTheDamageVolume) {
    auto* particles = fire->GetComponent<ParticleSystem>();
    control->DoAttack();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(fireVolume->activeSelf());
    control->StopAttack();
    EXPECT_FALSE(fireVolume->activeSelf());
    // Four seconds for the effect to end, since particles already emitted may outlive StopAttack;
    // the damage volume, by contrast, is off at once.
    RunFrames(200);
    EXPECT_FALSE(particles->isPlaying());
}

}  // namespace
