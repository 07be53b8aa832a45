// What the robot's content calls by name: the operations its buttons and clip events are bound to (special
// attacks, camera shake), the sword trail switched by the swing clips, footsteps of the walk clip.
#include <set>

#include "PlayerFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/SwordTrail.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Button.h"
#include "player/ShakeObject.h"

namespace playertest {
namespace {

class RobotEventsTest : public PlayerTest {
protected:
    mm::Animator& Anim() const { return *controller->anime; }
    ShakeObject* Shake() const { return controller->mainCam->gameObject()->GetComponent<ShakeObject>(); }
    /// Runs frames until the condition holds, at most `limit` frames; whether it came to hold.
    template <class F>
    bool RunUntil(F condition, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            RunFrames(1);
        }
        return condition();
    }
};

TEST_F(RobotEventsTest, NamedOperationsReachTheControllerAndTheRig) {
    SpawnRobot(0, 3);
    mm::GameObject* rig = controller->mainCam->gameObject();
    struct Case {
        const char* what;
        bool onRig;  // sent to the rig (ShakeObject) rather than to the robot (PlayerController)
        const char* text;
        float power, duration;  // the shake expected; a bad text leaves the earlier one
        bool bad;
    };
    const Case cases[] = {
        {"robot", false, "0.3 0.5", 0.3f, 0.5f, false},
        {"rig", true, "0.25 1", 0.25f, 1.0f, false},
        {"blanks around", true, "  0.1\t0.2 ", 0.1f, 0.2f, false},
        {"one number", false, "0.3", 0, 0, true},
        {"words", true, "strong long", 0, 0, true},
        {"negative duration", true, "0.3 -1", 0, 0, true},
        {"three numbers", false, "0.1 0.2 0.3", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shake()->ShakeCamera(0.01f, 0.02f);
        mm::LogCapture log;
        (c.onRig ? rig : robot)->SendMessage("ShakeCamera", mm::Arg{std::string(c.text)}, true);
        if (c.bad) {
            EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "takes \"power duration\"")) << c.text;
            EXPECT_FLOAT_EQ(Shake()->shakeAmount, 0.01f);
            EXPECT_FLOAT_EQ(Shake()->shakeTimer, 0.02f);
        } else {
            EXPECT_FLOAT_EQ(Shake()->shakeAmount, c.power);
            EXPECT_FLOAT_EQ(Shake()->shakeTimer, c.duration);
        }
    }

    // "SpecialAttack" with a number starts that special; without one (a plain button) a random one.
    robot->SendMessage("SpecialAttack", mm::Arg{2}, true);
    EXPECT_EQ(controller->chacheIndexforSpecial, 2);
    EXPECT_EQ(Anim().GetInteger("SpecialBase"), 2);
    controller->RemoveAllListenerForSpecial();
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        robot->SendMessage("SpecialAttack", mm::Arg{}, true);
        drawn.insert(controller->chacheIndexforSpecial);
        controller->RemoveAllListenerForSpecial();
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(RobotEventsTest, StompButtonStartsTheGroundSlamAndLocksItself) {
    struct Case {
        int robot;
        int special;  // the robot's ground slam, else its first special
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(c.robot);
        SpawnRobot(c.robot, 3);
        auto* stomp = Part("RobotControls/StompButton")->GetComponent<mm::Button>();
        ASSERT_TRUE(stomp->Press());
        EXPECT_EQ(controller->chacheIndexforSpecial, c.special);
        EXPECT_EQ(Anim().GetInteger("SpecialBase"), c.special);
        EXPECT_FALSE(stomp->interactable) << "the cooldown locks the button";
        mm::DestroyImmediate(root);
    }
}

TEST_F(RobotEventsTest, GroundSlamShakesTheCameraWhenTheFistsLand) {
    SpawnRobot(0, 3);
    controller->SpecialAttack(1);  // robot 0: special 1 is the ground slam
    EXPECT_FLOAT_EQ(Shake()->shakeAmount, 0.08f) << "the special's own shake";
    ASSERT_TRUE(RunUntil([&] { return Anim().GetCurrentAnimatorStateInfo(0).IsName("Special1"); }, 10));
    EXPECT_TRUE(RunUntil([&] { return Shake()->shakeAmount == 0.15f; }, 40)) << "the clip's event at the blow";
    EXPECT_GT(Shake()->shakeTimer, 0.2f);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo(0).IsName("Special1"));
}

TEST_F(RobotEventsTest, SwordSwingRunsItsTrailInSlowMotion) {
    SpawnRobot(2, 3);  // the sword robot
    mm::GameObject* sword = Part("Robot/Body/UpperBody/Sword");
    auto* trail = sword->GetComponent<mm::TrailRenderer>();
    auto* swordTrail = sword->GetComponent<mm::SwordTrail>();
    ASSERT_EQ(controller->Trail.Get(), swordTrail);
    EXPECT_FALSE(trail->emitting);

    Anim().Play("Sword1");  // the slash: trail on at 0.1 s with time scale 0.5, off at 0.56 s
    ASSERT_TRUE(RunUntil([&] { return swordTrail->isEmitting(); }, 20));
    RunFrames(1);
    EXPECT_TRUE(trail->emitting);
    EXPECT_FLOAT_EQ(mm::Time::timeScale(), 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !swordTrail->isEmitting(); }, 100));
    RunFrames(1);
    EXPECT_FALSE(trail->emitting);
    EXPECT_FLOAT_EQ(mm::Time::timeScale(), 1.0f);
}

TEST_F(RobotEventsTest, WalkingPlaysTheFootstepsOnTheRobotsAudioSource) {
    SpawnRobot(0);
    ASSERT_TRUE(controller->leftFootStep && controller->rightFootStep);
    EXPECT_NE(controller->leftFootStep, controller->rightFootStep);
    EXPECT_GT(controller->leftFootStep->length(), 0.05f);
    EXPECT_LT(controller->leftFootStep->length(), 0.5f);
    mm::AudioSource* audio = controller->myAudio.Get();
    RunFrames(50);
    EXPECT_FALSE(audio->isPlaying()) << "no steps while standing";

    mm::TouchInput::SetAxis("Vertical", 1);
    EXPECT_TRUE(RunUntil([&] { return audio->isPlaying(); }, 100));
    mm::TouchInput::SetAxis("Vertical", 0);
}

}  // namespace
}  // namespace playertest
