// The animation state machine as the game drives it: parameters, transitions (triggers, bools, exit
// time, self-transitions), state hooks, clip events, override tables, root motion, hand goals and time.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "AnimationFixture.h"

namespace mm::test {
namespace {

// Runs small controllers from the fixture folder on the simulated clock and checks what the state
// machine does with them. A test builds an object, sets parameters, lets frames pass, and then
// compares the current state, the hook trace, the clip events or the bone positions. Setting a
// parameter does not move the state machine by itself; the transition happens in a following
// frame, so the order of set, run and check matters. Loops that build a robot per case destroy it
// at the end of the round. The last tests cover reading the component's fields and the errors for
// malformed controllers.
class AnimatorTest : public AnimationFixture {};

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    Animator* a = MakeRobot();
    RunFrames(2);
    EXPECT_EQ(State(a), "Idle");
    a->SetTrigger("Jump");
    // A trigger can be read like a bool: true while it is pending, false once a transition has
    // used it.
    EXPECT_TRUE(a->GetBool("Jump"));
    RunFrames(1);
    EXPECT_EQ(State(a), "Jump");
    EXPECT_FALSE(a->GetBool("Jump")) << "the transition consumes its trigger";
    // The Jump clip lasts 0.5 s, so 0.6 s is enough for its exit time to lead back to Idle.
    RunSeconds(0.6);
    EXPECT_EQ(State(a), "Idle");
    RunSeconds(1.0);
    EXPECT_EQ(State(a), "Idle") << "a consumed trigger does not fire again";

    // A trigger set where no transition tests it waits until one does.
    a->SetBool("Run", true);
    RunFrames(1);
    // Nothing leading out of Run tests this trigger, so it stays pending for the whole half
    // second.
    a->SetTrigger("Jump");
    RunSeconds(0.5);
    EXPECT_EQ(State(a), "Run");
    EXPECT_TRUE(a->GetBool("Jump"));
    a->SetBool("Run", false);
    // Two frames, because the way leads through Idle: one transition leaves Run, and the next
    // takes the waiting trigger from Idle to Jump.
    RunFrames(2);
    EXPECT_EQ(State(a), "Jump");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAtEverySpeed) {
    struct Case {
        float speed;
        double seconds;  // the Jump clip is 0.5 s long
    };
    // The time spent in the state is the clip length divided by the speed: 0.5 / 2 = 0.25 s and
    // 0.5 / 0.5 = 1 s.
    for (const Case c : {Case{1, 0.5}, Case{2, 0.25}, Case{0.5, 1.0}}) {
        SCOPED_TRACE(c.speed);
        Animator* a = MakeRobot();
        a->speed = c.speed;
        a->SetTrigger("Jump");
        RunFrames(1);
        ASSERT_EQ(State(a), "Jump");
        // Stops three frames before the end. At speed 2 that is 0.2 s of 0.25 s, or about 0.8 of
        // the clip; at speed 0.5 it is 0.95 s of 1 s. Both lie within the bounds below.
        RunSeconds(c.seconds - 3.0 / 60);
        EXPECT_EQ(State(a), "Jump");
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("Jump"));
        // The reported length is the clip's own and does not shrink or grow with the speed.
        EXPECT_FLOAT_EQ(info.length, 0.5f);
        EXPECT_GT(info.normalizedTime, 0.75f);
        EXPECT_LT(info.normalizedTime, 1.0f);
        RunFrames(3);
        EXPECT_EQ(State(a), "Idle");
        engine.DestroyImmediate(robot);
    }
}

TEST_F(AnimatorTest, BoolConditionLeavesAndReenters) {
    Animator* a = MakeRobot();
    RunFrames(1);
    // The second round shows that the transitions work again after the state has been left once.
    for (int round = 0; round < 2; ++round) {
        a->SetBool("Run", true);
        RunFrames(1);
        EXPECT_EQ(State(a), "Run") << "round " << round;
        // With the bool unchanged, the state must hold and not flip back.
        RunFrames(10);
        EXPECT_EQ(State(a), "Run");
        a->SetBool("Run", false);
        RunFrames(1);
        EXPECT_EQ(State(a), "Idle") << "round " << round;
    }
    // Idle plays a 1 s clip, so one frame after re-entry is about 0.017. Time carried over from
    // the first stay would be larger than the bound.
    EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f) << "re-entry starts the state again";
}

TEST_F(AnimatorTest, DampedFloatSettlesOverAboutTheDampTime) {
    Animator* a = MakeRobot();
    for (float damp : {0.1f, 0.5f}) {
        SCOPED_TRACE(damp);
        // Both rounds use the same animator, so the value must go back to 0 or the second would
        // start near the target.
        a->SetFloat("Forward", 0);
        const float dt = 1.0f / 60;
        // Gives 6 steps for 0.1 s and 30 for 0.5 s. Rounding is needed because the float quotient
        // may land just below the whole number, and a plain cast would then lose a step.
        const int perDamp = static_cast<int>(std::lround(damp / dt));
        float last = 0;
        // Calls SetFloat directly without running frames: the damping depends on the dt passed in,
        // not on the engine's clock.
        for (int i = 1; i <= perDamp * 4; ++i) {
            a->SetFloat("Forward", 1, damp, dt);
            const float v = a->GetFloat("Forward");
            EXPECT_GE(v, last) << "the value only moves toward the target";
            EXPECT_LE(v, 1.0f) << "no overshoot";
            last = v;
            // The band is wide enough for an exponential approach, which reaches 1 - 1/e, about
            // 0.63, after one damp time and about 0.98 after four.
            if (i == perDamp) {
                EXPECT_GT(v, 0.45f) << "about the damp time brings it well on its way";
                EXPECT_LT(v, 0.75f);
            }
        }
        EXPECT_GT(last, 0.97f);
        a->SetFloat("Forward", 1, damp, 0);
        EXPECT_EQ(a->GetFloat("Forward"), last) << "no time, no change";
    }
    a->SetFloat("Forward", -0.25f);
    EXPECT_EQ(a->GetFloat("Forward"), -0.25f) << "the plain set is immediate";
}

TEST_F(AnimatorTest, HooksEnterAndExitInOrderAndOnSelfTransition) {
    Animator* a = MakeRobot();
    // No frame has run yet: the hooks awake when the controller is set, while the Enter of the
    // first state waits for the first frame.
    EXPECT_EQ(TakeTrace(), "idle:Awake attack:Awake") << "one hook per state is created with the state machine";
    RunFrames(1);
    EXPECT_EQ(TakeTrace(), "idle:Enter:Idle");
    // Long enough for the 1 s Idle clip to wrap twice.
    RunSeconds(2.5);
    EXPECT_EQ(TakeTrace(), "") << "a looping clip is not a new entry";

    a->SetTrigger("Attack");
    RunFrames(1);
    EXPECT_EQ(TakeTrace(), "idle:Exit:Idle attack:Enter:Attack");
    // Moves about a quarter into the 0.4 s clip. Without a restart the normalised time would stay
    // above the 0.1 checked below; one frame after a restart it is about 0.04.
    RunFrames(6);
    a->SetTrigger("Attack");
    RunFrames(1);
    EXPECT_EQ(TakeTrace(), "attack:Exit:Attack attack:Enter:Attack") << "a transition into itself re-enters";
    EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);
    RunSeconds(0.5);
    EXPECT_EQ(TakeTrace(), "attack:Exit:Attack idle:Enter:Idle");

    // A second state machine has hooks of its own.
    MakeRobot();
    EXPECT_EQ(TakeTrace(), "idle:Awake attack:Awake");
}

TEST_F(AnimatorTest, AFailingHookIsReportedAndTheStateMachineGoesOn) {
    auto c = AnimatorController::LoadAsset("animation/Robot.controller.json");
    // Edits a copy, so the controller that was loaded stays as it is.
    auto broken = std::make_shared<AnimatorController>(*c);
    // Must happen before SetController, which creates the hooks. The index relies on Attack being
    // the fourth state in the fixture.
    broken->layers[0].states[3].hooks[0].fields["throwOnEnter"] = true;  // the Attack state's hook
    GameObject* go = engine.CreateObject("Broken");
    Animator* a = go->AddComponent<Animator>();
    a->SetController(broken);
    RunFrames(1);
    a->SetTrigger("Attack");
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TraceHook.OnStateEnter"));
    // The throwing hook neither cancels the entry nor blocks the exit time that leads back to
    // Idle.
    EXPECT_EQ(State(a), "Attack");
    RunSeconds(0.5);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, OverrideTableSwapsTheClipAndItsLength) {
    auto table = AnimatorOverrideController::LoadAsset("animation/RobotOverrides.json");
    ASSERT_EQ(table->overridesCount(), 1);
    Animator* a = MakeRobot(table);
    a->SetTrigger("Attack");
    RunFrames(1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.8f) << "Kick plays where Melee1 stood";
    // 0.6 s lies between the placeholder's 0.4 s and the override's 0.8 s, so still being in
    // Attack proves that the exit time follows the override. The next 0.3 s passes 0.8 s.
    RunSeconds(0.6);
    EXPECT_EQ(State(a), "Attack") << "the placeholder's 0.4 s would be over";
    RunSeconds(0.3);
    EXPECT_EQ(State(a), "Idle");

    // Changed in code, the table reaches the running state machine; null goes back to the placeholder.
    (*table)["Melee1"] = AnimationClip::LoadAsset("animation/clips/Sweep.json");
    a->SetTrigger("Attack");
    RunFrames(1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.5f);
    // The state is still Attack here, so the length changes in the middle of a state, one frame
    // after the table does.
    table->SetClip("Melee1", nullptr);
    RunFrames(1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.4f);
    EXPECT_FALSE(std::shared_ptr<AnimationClip>((*table)["Melee1"]));
}

TEST_F(AnimatorTest, EventCallsItsOperationOncePerPass) {
    // At 3.5 frames per second a step is about 0.29 s, so the event time falls inside a frame and
    // not on one. It must be neither skipped nor sent twice.
    for (double fps : {60.0, 7.0, 3.5}) {
        SCOPED_TRACE(fps);
        MakeRobot();
        auto* counter = robot->AddComponent<StepCounter>();
        // The event is passed at 0.5, 1.5 and 2.5 s, hence three calls, with half a second to
        // spare for a rounded frame count.
        RunSeconds(3.0, fps);  // Idle loops a 1 s clip with an event at 0.5 s
        ASSERT_EQ(counter->steps.size(), 3u);
        EXPECT_EQ(counter->steps[0], 2.0f) << "the event's argument is passed";
        engine.DestroyImmediate(robot);
    }
    // Without a receiver the event is reported, and the game goes on.
    Animator* a = MakeRobot();
    RunSeconds(0.6);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Step"));
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, RootMotionGoesToOnAnimatorMoveOrIsApplied) {
    struct Case {
        const char* name;
        bool receiver;
        bool applyRootMotion;
        float expectedMove;  // metres from the start after one second of running
    };
    // Running covers 2 m while turning 90 degrees: a quarter circle whose chord is 2 * r * sin(45) with
    // r = 2 / (pi / 2).
    const float chord = 2 * (2 / (Mathf::PI / 2)) * std::sin(Mathf::PI / 4);
    // The chord comes to about 1.80 m, shorter than the 2 m path because applied motion also turns
    // the robot.
    const Case cases[] = {
        {"a receiver takes it and nothing moves by itself", true, true, 0},
        {"applied without receiver", false, true, chord},
        {"neither taken nor applied", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* a = MakeRobot();
        a->applyRootMotion = c.applyRootMotion;
        MoveTaker* taker = c.receiver ? robot->AddComponent<MoveTaker>() : nullptr;
        robot->transform()->SetEulerAngles({0, 90, 0});  // forward is +X
        RunFrames(1);
        a->SetBool("Run", true);
        RunFrames(1);
        // Measured only after the change to Run, so that frame does not count toward the distance.
        const Vector3 start = robot->transform()->position();
        RunSeconds(1.0);
        const Vector3 moved = robot->transform()->position() - start;
        EXPECT_NEAR(moved.magnitude(), c.expectedMove, 0.05f);
        if (taker) {
            // The receiver is also called in the frames before the measured second, so the count
            // goes beyond its 60 frames.
            EXPECT_GT(taker->calls, 60);
            // Nothing turns the robot while a receiver takes the motion. It keeps facing +X, and
            // the steps add up to the full 2 m in a straight line.
            EXPECT_NEAR(taker->total.x, 2.0f, 0.1f) << "the displacement is in world space";
            EXPECT_NEAR(taker->total.z, 0.0f, 0.01f);
        }
        if (c.expectedMove > 0) {
            EXPECT_NEAR(robot->transform()->eulerAngles().y, 180.0f, 3.0f) << "the turn is applied too";
        }
        // Holds in all three cases: the velocity is reported even when the motion is neither taken
        // nor applied.
        EXPECT_NEAR(a->velocity().magnitude(), 2.0f, 0.05f);
        engine.DestroyImmediate(robot);
    }
}

// The calls reach the behaviours on the object as it is now: receivers added, disabled, enabled again and
// destroyed between frames (root motion is applied whenever no enabled receiver takes it).
TEST_F(AnimatorTest, RootMotionAndIKReachTheReceiversTheObjectHasNow) {
    Animator* a = MakeRobot();
    a->applyRootMotion = true;
    RunFrames(1);
    a->SetBool("Run", true);
    RunFrames(1);
    MoveTaker* first = nullptr;
    MoveTaker* second = nullptr;
    HandReacher* reacher = nullptr;
    // The flags say what the single frame after the change must show; `applied` means that the
    // robot itself moved.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool firstCalled, secondCalled, reacherCalled, applied;
    };
    // The steps build on each other and must stay in this order. The lambdas capture by reference
    // because one step creates the receivers that later ones disable or destroy.
    const Step steps[] = {
        {"no receivers", [] {}, false, false, false, true},
        {"a mover and a hand reacher are added",
         [&] {
             first = robot->AddComponent<MoveTaker>();
             reacher = robot->AddComponent<HandReacher>();
         },
         true, false, true, false},
        {"the mover is disabled", [&] { first->SetEnabled(false); }, false, false, true, true},
        {"it is enabled again and a second mover added",
         [&] {
             first->SetEnabled(true);
             second = robot->AddComponent<MoveTaker>();
         },
         true, true, true, false},
        {"the first mover is destroyed",
         [&] {
             engine.DestroyImmediate(first);
             // The loop below reads the counters through these pointers, so a destroyed receiver
             // must be set to null.
             first = nullptr;
         },
         false, true, true, false},
        {"the hand reacher is disabled", [&] { reacher->SetEnabled(false); }, false, true, false, false},
        {"the second mover and the reacher are destroyed",
         [&] {
             engine.DestroyImmediate(second);
             engine.DestroyImmediate(reacher);
             second = nullptr;
             reacher = nullptr;
         },
         false, false, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Taken after the change, so a receiver added in this step starts from its own count and a
        // missing one from 0.
        const int firstBefore = first ? first->calls : 0;
        const int secondBefore = second ? second->calls : 0;
        const size_t reacherBefore = reacher ? reacher->layers.size() : 0;
        const Vector3 before = robot->transform()->position();
        RunFrames(1);
        EXPECT_EQ(first && first->calls > firstBefore, step.firstCalled);
        EXPECT_EQ(second && second->calls > secondBefore, step.secondCalled);
        EXPECT_EQ(reacher && reacher->layers.size() > reacherBefore, step.reacherCalled);
        // One frame at 2 m/s moves the robot about 0.033 m, well above the threshold.
        EXPECT_EQ((robot->transform()->position() - before).magnitude() > 1e-3f, step.applied);
    }
}

// A blend state over Forward: Stand (2 s, still) at 0, Stride (1 s, 2 m/s, Body rises 1 m a cycle, a
// step event) at 0.5, Sprint (0.5 s, 6 m/s, Body rises 1 m a cycle, a step event) at 1.
class BlendTest : public AnimatorTest {
protected:
    // Stores the object in the fixture's `robot`, so tests find and destroy it in the same way as
    // one from MakeRobot.
    Animator* MakeMover() {
        robot = engine.CreateObject("Mover");
        Child("Body", robot, {0, 0, 0});
        Animator* a = robot->AddComponent<Animator>();
        a->applyRootMotion = true;
        a->SetController(AnimatorController::LoadAsset("animation/Blend.controller.json"));
        return a;
    }
};

TEST_F(BlendTest, NeighbouringMotionsShareSpeedLengthAndPose) {
    struct Case {
        float forward;
        float speed;   // metres per second of root motion
        float length;  // seconds of one cycle of the state
    };
    // Values outside 0 to 1 behave like the nearest end. At 0.25, halfway between Stand and
    // Stride, the speed is (0 + 2) / 2 = 1 and the length (2 + 1) / 2 = 1.5; at 0.75 they are (2 +
    // 6) / 2 = 4 and (1 + 0.5) / 2 = 0.75.
    const Case cases[] = {
        {-1, 0, 2}, {0, 0, 2}, {0.25f, 1, 1.5f}, {0.5f, 2, 1}, {0.75f, 4, 0.75f}, {1, 6, 0.5f}, {3, 6, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward);
        Animator* a = MakeMover();
        a->SetFloat("Forward", c.forward);
        RunFrames(2);
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("Move"));
        EXPECT_NEAR(info.length, c.length, 1e-4f);
        EXPECT_NEAR(a->velocity().magnitude(), c.speed, 0.01f);
        // Stand keeps Body down, the moving clips raise it with the normalised time: the pose is the mix.
        const float rising = Mathf::Clamp01(c.forward / 0.5f);
        // The normalised time goes on counting past 1 in a looping state, so only its fraction
        // gives the place in the cycle.
        const float expectedY = rising * (info.normalizedTime - std::floor(info.normalizedTime));
        EXPECT_NEAR(robot->transform()->Find("Body")->localPosition().y, expectedY, 0.02f);
        engine.DestroyImmediate(robot);
    }
}

TEST_F(BlendTest, ChangingTheParameterKeepsTheNormalisedTimeAndEventsFollowTheLeadingMotion) {
    Animator* a = MakeMover();
    auto* counter = robot->AddComponent<StepCounter>();
    a->SetFloat("Forward", 0.5f);
    RunSeconds(0.3);
    const float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetFloat("Forward", 1);  // the cycle shrinks from 1 s to 0.5 s
    RunFrames(1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before + (1.0f / 60) / 0.5f, 0.002f)
        << "no jump in the cycle when the length changes";
    // Drops the steps from the Stride part, so that only what follows is compared.
    counter->steps.clear();
    RunSeconds(2.0);  // four sprint cycles, one step each
    EXPECT_THAT(counter->steps, ::testing::ElementsAre(2.0f, 2.0f, 2.0f, 2.0f));
    counter->steps.clear();
    // 0.3 is 0.6 of the way from Stand to Stride, so a cycle lasts 0.4 * 2 + 0.6 * 1 = 1.4 s and
    // 2.8 s holds two. The argument 1 marks Stride's event, 2 marks Sprint's.
    a->SetFloat("Forward", 0.3f);  // Stride leads (0.6 of it): its step, once per cycle of 1.4 s
    RunSeconds(2.8);
    EXPECT_THAT(counter->steps, ::testing::ElementsAre(1.0f, 1.0f));
    counter->steps.clear();
    a->SetFloat("Forward", 0);
    RunSeconds(3.0);
    EXPECT_TRUE(counter->steps.empty()) << "standing has no steps";
}

TEST_F(AnimatorTest, ClipCurvesPoseChildTransforms) {
    Animator* a = MakeRobot();
    Transform* body = robot->transform()->Find("Body");
    RunFrames(1);
    a->SetBool("Run", true);
    RunFrames(1);
    RunSeconds(0.5);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 0.03f);
    a->SetBool("Run", false);
    RunFrames(1);
    EXPECT_EQ(body->localPosition().y, 0.0f) << "a state that does not animate it shows the rest pose";
}

TEST_F(AnimatorTest, HandGoalsPoseTheArmOnlyWithWeight) {
    MakeRobot();
    auto* reacher = robot->AddComponent<HandReacher>();
    Transform* hand = robot->transform()->Find("Arm/Forearm/Hand");
    // From the shoulder at (0, 1, 0) this is sqrt(0.09 + 0.36 + 0.04) = 0.7 m away, within the
    // arm's reach of 1 m, so the hand can arrive exactly.
    reacher->target = {0.3f, 1.6f, 0.2f};
    reacher->weight = 0;
    RunFrames(3);
    EXPECT_EQ(reacher->layers, (std::vector<int>{0, 0, 0})) << "one IK pass per frame for the IK layer";
    EXPECT_NEAR((hand->position() - Vector3{1, 1, 0}).magnitude(), 0.0f, 1e-5f) << "weight 0 leaves the pose alone";
    EXPECT_TRUE(hand->rotation() == Quaternion::identity());

    reacher->weight = 1;
    RunFrames(1);
    EXPECT_NEAR((hand->position() - reacher->target).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(hand->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.5f);
    // The elbow must stay 0.5 m from the shoulder: the goal may only rotate the bones, not stretch
    // them.
    EXPECT_NEAR((robot->transform()->Find("Arm/Forearm")->position() - Vector3{0, 1, 0}).magnitude(), 0.5f, 1e-4f)
        << "the bones keep their lengths";

    reacher->target = {5, 1, 0};  // out of reach: the arm stretches toward it
    RunFrames(1);
    // The target is 5 m from the shoulder but the arm is 1 m long, so the hand ends at (1, 1, 0).
    EXPECT_NEAR(hand->position().x, 1.0f, 1e-2f);
    EXPECT_NEAR(hand->position().y, 1.0f, 1e-2f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezes) {
    Animator* a = MakeRobot();
    auto* counter = robot->AddComponent<StepCounter>();
    a->SetBool("Run", true);
    RunSeconds(0.3);
    const Vector3 body = robot->transform()->Find("Body")->localPosition();
    const float norm = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Time::SetTimeScale(0);
    // Parameters can still be set while time stands still, but no transition looks at them until
    // it moves again.
    a->SetBool("Run", false);
    a->SetTrigger("Attack");
    RunSeconds(2.0);
    EXPECT_EQ(State(a), "Run");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, norm);
    EXPECT_TRUE(robot->transform()->Find("Body")->localPosition() == body);
    EXPECT_TRUE(a->GetBool("Attack"));
    EXPECT_TRUE(counter->steps.empty());
    Time::SetTimeScale(1);
    // In the first moving frame the pending trigger leads to Attack and not to Idle, although Run
    // is false by now as well.
    RunFrames(1);
    EXPECT_EQ(State(a), "Attack");
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
    Animator* a = MakeRobot();
    // Three sets of the same unknown name must leave a single warning.
    for (int i = 0; i < 3; ++i) a->SetFloat("Speed", 1);
    a->SetInteger("Run", 2);
    EXPECT_EQ(log.Count("no parameter \"Speed\""), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Run\" is a bool, not a int"));
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(a->GetBool("Run"));
    // A matching name and type still works after the refused calls.
    a->SetInteger("Special", 3);
    EXPECT_EQ(a->GetInteger("Special"), 3);
}

TEST_F(AnimatorTest, ComponentReadsItsFieldsFromContent) {
    const TypeDesc* d = Types().Find("Animator");
    ASSERT_NE(d, nullptr);
    GameObject* go = engine.CreateObject("Loaded");
    Animator* a = go->AddComponent<Animator>();
    // The context names the place being read, which is how an error can point to the scene file
    // and the field.
    ReadContext ctx;
    ctx.file = "scenes/Test.json";
    const Json values =
        Json::parse(R"({"controller": "animation/Robot.controller.json", "applyRootMotion": true, "speed": 0.5})");
    // Sets the values through the type description, as content does, without calling
    // SetController.
    for (auto& [key, value] : values.items())
        d->FindField(key)->read(static_cast<Component*>(a), value, ctx.Child(key));
    EXPECT_TRUE(a->applyRootMotion);
    EXPECT_EQ(a->speed, 0.5f);
    RunFrames(1);
    EXPECT_EQ(State(a), "Idle");
    // The error has to name both ends: the field that refers to the controller and the controller
    // file that is broken.
    try {
        d->FindField("controller")
            ->read(static_cast<Component*>(a), "animation/bad/UnknownState.json", ctx.Child("controller"));
        ADD_FAILURE() << "a bad controller must not load";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("scenes/Test.json:/controller"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("animation/bad/UnknownState.json"));
    }
}

TEST_F(AnimatorTest, MalformedControllerNamesItsFileAndField) {
    struct Case {
        const char* file;
        const char* where;  // what the error must name besides the file
    };
    // Each fragment holds the path to the faulty field and, in most rows, the reason. BadClip must
    // also name the clip file and its field, while Syntax gives a position because there is no
    // field to name.
    const Case cases[] = {
        {"ModeMismatch.json", ":/layers/0/states/0/transitions/0/conditions/0/mode: mode Greater does not fit"},
        {"UnknownState.json", ":/layers/0/states/0/transitions/0/to: no state \"Nowhere\""},
        {"BadClip.json", ":/layers/0/states/0/clip: animation/clips/BadLength.json:/length"},
        {"UnknownHook.json", ":/layers/0/states/0/hooks/0/type: unknown state hook type \"NoSuchHook\""},
        {"BadHookField.json", ":/layers/0/states/0/hooks/0/label"},
        {"NoLayers.json", ":/layers: a controller needs at least one layer"},
        {"Syntax.json", ":1:"},
        {"NeverFires.json", ":/layers/0/anyState/0: a transition needs conditions or an exit time"},
        {"Missing.json", ": no such file"},
        {"BlendNotFloat.json", ":/layers/0/states/0/blend/parameter: a blend follows a float parameter"},
        {"BlendThresholds.json", ":/layers/0/states/0/blend/motions/1/threshold: thresholds must rise"},
        {"BlendAndClip.json", ":/layers/0/states/0/blend: a state has a clip or a blend, not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string("animation/bad/") + c.file;
        try {
            AnimatorController::LoadAsset(path);
            // Reached only when nothing was thrown, so a bad file that loads fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            // The message must begin with the controller's own path, even when the fault lies in a
            // clip it refers to.
            EXPECT_THAT(e.what(), ::testing::StartsWith(path));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.where));
        }
    }
}

}  // namespace
}  // namespace mm::test
