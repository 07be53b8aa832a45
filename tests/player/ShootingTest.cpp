// The robot's shooting mode on the robot prefab: entering and leaving it (controls, camera rig, steering,
// attack type), aiming (crosshair tint, target, gun direction) and firing.
#include "PlayerFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "player/FollowCamera.h"
#include "player/IKControl.h"
#include "player/SmoothMouseLook.h"
#include "player/ThirdPersonUserControl.h"

namespace playertest {
namespace {

// The helpers go through `root` and `controller`, which stay null until SpawnRobot has run, so
// each test spawns a robot before it calls them.
class ShootingTest : public PlayerTest {
protected:
    // Part gives null for a path that is not in the prefab and the result is used unchecked, so a
    // renamed child crashes the test instead of failing it.
    bool Active(const char* path) const { return Part(path)->activeSelf(); }
    // This is the rig's transform, which shooting mode moves and turns. The lens is a child of it
    // and can sit off the aim ray.
    mm::Transform* Rig() const { return controller->mainCam.Get(); }
    /// Shooting mode with the rig held level, looking along +Z from its mount.
    void EnterAndLookAhead(mm::Quaternion look = mm::Quaternion::identity()) {
        // The call is a toggle, so this helper must run once, from outside shooting mode; a second
        // run would leave the mode again.
        controller->GroundShootingMode();
        LookAlong(look);
    }
    /// The look camera settles on this world rotation (no look input reaches it).
    void LookAlong(mm::Quaternion look) {
        // SmoothMouseLook is enabled only in shooting mode, so the look direction takes hold only
        // there. The 40 frames (0.8 s) give the camera time to settle before anything is measured.
        Rig()->gameObject()->GetComponent<SmoothMouseLook>()->originalRotation = look;
        RunFrames(40);
    }
    mm::Color CrossHairTint() const { return Part("RobotControls/CrossHair")->GetComponent<mm::Image>()->color; }
};

TEST_F(ShootingTest, EnteringAndLeavingSwapsControlsRigAndSteering) {
    SpawnRobot(0);
    // With no sprite set, the button would show null both inside and outside the mode, and the two
    // override checks below could not tell them apart.
    controller->overRideSprite = mm::Sprite::MakeSolid("Gun", {1, 1, 1, 1}, {8, 8});
    mm::GameObject* rig = Rig()->gameObject();
    auto* follow = rig->GetComponent<FollowCamera>();
    auto* look = rig->GetComponent<SmoothMouseLook>();
    // Exactly one of the two components may drive the rig: FollowCamera outside shooting mode,
    // SmoothMouseLook inside it. These asserts fix the starting side of the swap.
    ASSERT_TRUE(follow->enabled());
    ASSERT_FALSE(look->enabled());

    // No frame runs between this call and the checks, so the whole swap has to happen inside the
    // call.
    controller->GroundShootingMode();
    EXPECT_TRUE(controller->shootingMode);
    EXPECT_EQ(controller->Attack, PlayerController::AttackType::Shoot);
    EXPECT_FALSE(controller->tpu->takeHorizontalInput);
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(look->enabled());
    EXPECT_TRUE(look->dzAiming);
    // The second camera target is the mount for aiming. A zero local position puts the rig exactly
    // on it, so the rig is carried along with the mount.
    EXPECT_EQ(Rig()->parent(), controller->camTargetObject[1].Get());
    EXPECT_EQ(Rig()->localPosition(), mm::Vector3::zero());
    EXPECT_TRUE(controller->anime->GetBool("Aim"));
    for (const char* shown : {"RobotControls/TouchPanel", "RobotControls/CrossHair", "RobotControls/FireBulletButton",
                              "Robot/Body/UpperBody/Gun"})
        EXPECT_TRUE(Active(shown)) << shown;
    // MissileButton is hidden here only as long as the setting "bazokaActivated" is not 1.
    for (const char* hidden :
         {"RobotControls/TransformButton", "RobotControls/JumpButton", "RobotControls/PunchButton",
          "RobotControls/StompButton", "RobotControls/MissileButton", "RobotControls/SpecialButton"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_EQ(controller->fireModeBtn->GetComponent<mm::Image>()->overrideSprite, controller->overRideSprite);

    RunFrames(10);
    // The same method leaves the mode, again with every effect due before the next frame.
    controller->GroundShootingMode();
    EXPECT_FALSE(controller->shootingMode);
    EXPECT_EQ(controller->Attack, PlayerController::AttackType::Melee);
    EXPECT_TRUE(controller->tpu->takeHorizontalInput);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(Rig()->parent(), nullptr);
    EXPECT_FALSE(controller->anime->GetBool("Aim"));
    for (const char* shown : {"RobotControls/TransformButton", "RobotControls/JumpButton", "RobotControls/PunchButton",
                              "RobotControls/StompButton", "RobotControls/SpecialButton"})
        EXPECT_TRUE(Active(shown)) << shown;
    // MissileButton is in the hidden list on this side too: leaving the mode hides it whatever the
    // setting, unlike the melee buttons, which come back.
    for (const char* hidden : {"RobotControls/TouchPanel", "RobotControls/CrossHair", "RobotControls/FireBulletButton",
                               "RobotControls/MissileButton", "Robot/Body/UpperBody/Gun"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_EQ(controller->fireModeBtn->GetComponent<mm::Image>()->overrideSprite, nullptr);
    // Aiming tilts this transform with the camera's pitch; without the reset the robot would walk
    // on with its upper body still bent.
    EXPECT_EQ(controller->dumyUperRotation->localRotation(), mm::Quaternion::identity());
}

TEST_F(ShootingTest, MissileButtonOnlyWhenBazookaIsExactlyOne) {
    struct Case {
        bool stored;
        int value;
        bool shown;
    };
    // A missing key and a stored 0 are separate cases. The value 2 tells a comparison with exactly
    // 1 from a mere non-zero test.
    for (const Case& c : {Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, false}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << " value " << c.value);
        // The setting is in place before the robot spawns, so the result holds whether it is read
        // at start-up or on entering the mode.
        if (c.stored)
            mm::Settings().SetInt("bazokaActivated", c.value);
        else
            mm::Settings().DeleteKey("bazokaActivated");
        SpawnRobot(0, 2);
        controller->GroundShootingMode();
        EXPECT_EQ(Active("RobotControls/MissileButton"), c.shown);
        // SpawnRobot overwrites `root`, so the old robot has to go first or it would stay in the
        // scene beside the next one.
        mm::DestroyImmediate(root);
    }
    // The last case leaves a 2 behind; removing the key keeps it from reaching later users of the
    // settings.
    mm::Settings().DeleteKey("bazokaActivated");
}

TEST_F(ShootingTest, ChangingTheAttackTypeLeavesShootingModeAsMelee) {
    SpawnRobot(0, 2);
    controller->GroundShootingMode();
    controller->UpdateEnum(2);  // Sword: leaving shooting mode makes it Melee
    EXPECT_FALSE(controller->shootingMode);
    EXPECT_EQ(controller->Attack, PlayerController::AttackType::Melee);
    controller->UpdateEnum(7);  // no such type: nothing changes
    EXPECT_EQ(controller->Attack, PlayerController::AttackType::Melee);

    // The same argument now sticks, because the robot is no longer in shooting mode when the type
    // changes.
    controller->UpdateEnum(2);
    EXPECT_EQ(controller->Attack, PlayerController::AttackType::Sword);
    EXPECT_FALSE(controller->fireModeBtn->gameObject()->activeSelf()) << "a sword robot offers no shooting mode";
    controller->UpdateEnum(0);
    EXPECT_FALSE(controller->fireModeBtn->gameObject()->activeSelf()) << "and Melee does not bring it back";
}

TEST_F(ShootingTest, CrossHairIsRedOnlyOnALiveEnemyInRange) {
    SpawnRobot(0);
    EnterAndLookAhead();
    struct Case {
        const char* tag;
        bool health, dead;
        float distance;
        bool red;
    };
    // Each green row differs from the red first row in one respect: a dead enemy, no health
    // component, a wrong tag, or a distance beyond the range.
    const Case cases[] = {
        {"Enemy", true, false, 12, true},   {"EnemyCar", true, false, 12, true},  {"Enemy", true, true, 12, false},
        {"Enemy", false, false, 12, false}, {"Untagged", true, false, 12, false}, {"Enemy", true, false, 200, false},
    };
    const mm::Vector3 eye = Rig()->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.tag << " health " << c.health << " dead " << c.dead << " at " << c.distance);
        mm::GameObject* target =
            MakeBox("Target", eye + mm::Vector3{0, 0, c.distance}, {3, 3, 0.4f}, 10, c.tag, c.health);
        // The flag is set before any frame runs, so aiming never sees the dead enemy alive.
        if (c.health) target->GetComponent<EnemyHealthStandIn>()->dead = c.dead;
        RunFrames(2);
        EXPECT_EQ(CrossHairTint(), c.red ? controller->Red : controller->Green);
        // Within range the target is whatever the ray hits, even when the tint stays green: the
        // dead enemy at 12 m is still the Target.
        if (c.distance < controller->Range) {
            EXPECT_EQ(controller->Target.Get(), target);
        }
        mm::DestroyImmediate(target);
        RunFrames(1);
    }
}

TEST_F(ShootingTest, CrossHairSitsOnTheScreenPointOfTheHit) {
    SpawnRobot(0);
    EnterAndLookAhead();
    const mm::Vector3 eye = Rig()->position();
    MakeBox("Target", eye + mm::Vector3{2, 0, 12}, {2, 4, 0.4f}, 10, "Enemy", true);
    // With the lens on the aim ray each hit would project to the screen centre, and a crosshair
    // that never moves would pass.
    Rig()->GetChild(0)->SetLocalPosition({1, 0.5f, -2});  // the lens sits off the aim ray
    // Measured from `eye`, the ray meets the box's front face (z = 11.8) at about x = 1.97, y =
    // -0.49, well inside its span of x 1 to 3 and y -2 to 2.
    LookAlong(mm::Quaternion::LookRotation({2, -0.5f, 12}));
    const mm::Vector2 screen = mm::input::ScreenSize();
    const mm::Vector3 expected = controller->camComponent->WorldToScreenPoint(controller->hit.point, screen);
    const mm::Vector2 at =
        Part("RobotControls/CrossHair")->GetComponent<mm::RectTransform>()->GetWorldRect(screen).center();
    // Guards the test itself: the expected point must be clearly off centre, or the two
    // comparisons below would prove nothing.
    EXPECT_GT(mm::Mathf::Abs(expected.x - screen.x / 2), 10.0f);
    EXPECT_NEAR(at.x, expected.x, 1.0f);
    EXPECT_NEAR(at.y, expected.y, 1.0f);
}

TEST_F(ShootingTest, GunResetsWhenAimingWouldTurnItBeyondEightyDegrees) {
    SpawnRobot(0);
    EnterAndLookAhead();
    struct Case {
        float wallDistance;  // in front of the rig; the gun is moved 40 m to its right
        bool reset;
    };
    // Seen from the gun, the far wall's hit lies atan(40 / 24.9), about 58 degrees, off straight
    // ahead, and the near one's atan(40 / 2.4), about 87 degrees. The order matters: the first
    // case leaves the gun turned, so the second shows a real reset and not a rotation that was
    // never touched.
    for (const Case& c : {Case{25, false}, Case{2.5f, true}}) {
        SCOPED_TRACE(c.wallDistance);
        const mm::Vector3 eye = Rig()->position();
        mm::GameObject* wall = MakeBox("Wall", eye + mm::Vector3{0, 0, c.wallDistance}, {8, 8, 0.2f});
        controller->bulletSpawnPoint->SetPosition(eye + mm::Vector3{40, 0, 0});
        RunFrames(1);
        mm::Transform* gun = controller->bulletSpawnPoint.Get();
        if (c.reset) {
            EXPECT_LT(mm::Quaternion::Angle(gun->localRotation(), mm::Quaternion::identity()), 0.01f);
        } else {
            const mm::Vector3 toHit = (controller->hit.point - gun->position()).normalized();
            // A dot product of 0.999 allows the gun to be about 2.6 degrees off the hit point.
            EXPECT_GT(mm::Vector3::Dot(gun->forward(), toHit), 0.999f);
        }
        mm::DestroyImmediate(wall);
    }
}

TEST_F(ShootingTest, FiringSendsOneDamageAndReleaseStopsTheStream) {
    SpawnRobot(0);
    EnterAndLookAhead();
    mm::GameObject* enemy =
        MakeBox("Enemy", Rig()->position() + mm::Vector3{0, 0, 10}, {3, 3, 0.4f}, 10, "Enemy", true);
    RunFrames(2);
    auto* bullets = controller->bullets.Get();
    // The held button keeps the stream alive and ShootBullet stands for the click. Without the
    // hold the stream would be taken as released.
    mm::TouchInput::SetButton("FireBullets", true);
    controller->ShootBullet();
    RunFrames(20);
    // Comparing the whole list checks amount and count at once: 20 frames of streaming add no
    // second entry.
    EXPECT_EQ(enemy->GetComponent<EnemyHealthStandIn>()->received, std::vector<float>{30.0f});
    EXPECT_TRUE(bullets->isPlaying());
    EXPECT_TRUE(controller->muzzle->isPlaying());
    EXPECT_TRUE(controller->anime->GetBool("Shoot"));
    EXPECT_FLOAT_EQ(bullets->emissionRate, controller->fireRate);

    // The stream is pushed off its place so that the return to zero on release can be seen.
    bullets->transform()->SetLocalPosition({0, 0, 0.3f});
    mm::TouchInput::SetButton("FireBullets", false);
    RunFrames(1);
    EXPECT_FALSE(controller->groundShooting);
    EXPECT_FALSE(bullets->isPlaying());
    EXPECT_FALSE(controller->muzzle->isPlaying());
    EXPECT_FALSE(controller->anime->GetBool("Shoot"));
    EXPECT_EQ(bullets->transform()->localPosition(), mm::Vector3::zero());
}

// The fire keys and the pad's fire button do what the on-screen fire button does: a press fires (one
// damage, the stream and the pose) and the stream runs while the key is held. The on-screen button fires
// through its click, so holding it does not fire a second time.
TEST_F(ShootingTest, FireKeysFireWhileHeldInShootingMode) {
    SpawnRobot(0);
    EnterAndLookAhead();
    mm::GameObject* enemy =
        MakeBox("Enemy", Rig()->position() + mm::Vector3{0, 0, 10}, {3, 3, 0.4f}, 10, "Enemy", true);
    RunFrames(2);
    auto& received = enemy->GetComponent<EnemyHealthStandIn>()->received;
    // ShootBullet is not called in this loop, so the shot has to come from the key alone.
    for (const char* key : {"f", "left ctrl", "gamepad x"}) {
        SCOPED_TRACE(key);
        received.clear();
        ASSERT_TRUE(mm::Input::state()->SetKey(key, true));
        RunFrames(30);
        EXPECT_TRUE(controller->groundShooting);
        EXPECT_TRUE(controller->bullets->isPlaying());
        EXPECT_TRUE(controller->anime->GetBool("Shoot"));
        EXPECT_EQ(received, std::vector<float>{30.0f}) << "one damage a press, however long it is held";
        // The frame after the release lets the robot see the key go up, so the next key counts as
        // a new press.
        mm::Input::state()->SetKey(key, false);
        RunFrames(1);
        EXPECT_FALSE(controller->groundShooting);
        EXPECT_FALSE(controller->bullets->isPlaying());
    }

    received.clear();
    mm::TouchInput::SetButton("FireBullets", true);  // the on-screen button held, as its press reports it
    // If the held button fired as well as the click, the list would hold 30 twice.
    controller->ShootBullet();
    RunFrames(30);
    EXPECT_EQ(received, std::vector<float>{30.0f});
    mm::TouchInput::SetButton("FireBullets", false);
    RunFrames(1);
    EXPECT_FALSE(controller->groundShooting);
}

TEST_F(ShootingTest, BodyFollowsTheCameraYawInShootingMode) {
    SpawnRobot(0);
    EnterAndLookAhead();
    // The two angles are split: the yaw of 70 turns the whole body, while the pitch goes to the
    // upper body alone.
    LookAlong(mm::Quaternion::Euler(10, 70, 0));
    // DeltaAngle takes the short way round, so 359.9 and 0.1 count as 0.2 apart.
    EXPECT_NEAR(mm::Mathf::DeltaAngle(robot->transform()->eulerAngles().y, 70), 0, 0.5f);
    EXPECT_NEAR(mm::Mathf::DeltaAngle(controller->dumyUperRotation->eulerAngles().x, Rig()->eulerAngles().x), 0, 0.5f);
}

TEST_F(ShootingTest, HandsReachForTheGunOnlyInShootingMode) {
    SpawnRobot(0);
    auto* ik = robot->GetComponent<IKControl>();
    // The two weights differ from each other and from 0 and 1, so a swapped hand or a fixed full
    // weight would show.
    ik->LeftHandIK.PositionWeight = 0.7f;
    ik->RightHandIK.RotationWeight = 0.4f;
    mm::Animator& a = *controller->anime;
    RunFrames(1);
    for (auto goal : {mm::AvatarIKGoal::LeftHand, mm::AvatarIKGoal::RightHand}) {
        EXPECT_FLOAT_EQ(a.GetIKPositionWeight(goal), 0);
        EXPECT_FLOAT_EQ(a.GetIKRotationWeight(goal), 0);
    }
    controller->GroundShootingMode();
    RunFrames(30);  // the upper body has settled on the camera's pitch
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(mm::AvatarIKGoal::LeftHand), 0.7f);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(mm::AvatarIKGoal::RightHand), 0.4f);
    EXPECT_LT((a.GetIKPosition(mm::AvatarIKGoal::RightHand) - ik->RightHandIK.Target->position()).magnitude(), 1e-3f);

    mm::LogCapture log;
    // `controller` dangles from here on; the rest of the test uses only the log and `ik`, which
    // must report the loss and switch itself off.
    mm::DestroyImmediate(controller);
    RunFrames(2);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "IKControl finds no PlayerController"));
    EXPECT_FALSE(ik->enabled());
}

TEST_F(ShootingTest, BulletImpactMovesTheHitEffectThereAndPlaysIt) {
    SpawnRobot(0);
    EnterAndLookAhead();
    mm::GameObject* enemy =
        MakeBox("Enemy", Rig()->position() + mm::Vector3{0, 0, 10}, {3, 3, 0.4f}, 10, "Enemy", true);
    RunFrames(2);
    auto* sparks = Part("Robot/HitSparks")->GetComponent<mm::ParticleSystem>();
    ASSERT_FALSE(sparks->isPlaying());

    // Real bullets: the stream flies until its particles meet the enemy's front face.
    mm::TouchInput::SetButton("FireBullets", true);
    controller->ShootBullet();
    // Stops at the first frame with sparks, at most 50 frames (1 s), so the effect is examined
    // right where it was started.
    for (int i = 0; i < 50 && !sparks->isPlaying(); ++i) RunFrames(1);
    EXPECT_TRUE(sparks->isPlaying());
    // The box is 0.4 m thick, so its front face lies 0.2 m before its centre.
    EXPECT_NEAR(sparks->transform()->position().z, enemy->transform()->position().z - 0.2f, 0.05f);
    EXPECT_EQ(enemy->GetComponent<EnemyHealthStandIn>()->received, std::vector<float>{30.0f})
        << "the press dealt the damage; the bullets deal none";

    mm::GameObject* elsewhere = MakeBox("Elsewhere", {30, 1, 0}, {1, 1, 1});
    // No frame runs between this and the check, so a real impact of the stream, which is still on,
    // cannot restart the effect.
    sparks->StopAndClear();
    // The collision message is sent by hand and names a box away from the stream, so the handler
    // has to look for an actual impact on that object before it plays anything.
    controller->bullets->gameObject()->SendMessage("OnParticleCollision", mm::Arg{mm::Ref<mm::GameObject>(elsewhere)},
                                                   false);
    EXPECT_FALSE(sparks->isPlaying()) << "no impact on an object the bullets did not reach";
    mm::TouchInput::SetButton("FireBullets", false);
}

}  // namespace
}  // namespace playertest
