// The dragon's damped animation inputs and its 3 s fire breath, and the fire volume's hit rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "framework/GameManager.h"
#include "gameplay/DragonAniamtor.h"
#include "gameplay/FireDamage.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Register.h"

using namespace mm;

namespace {

/// Records the damage messages that reach its object.
class FireDamageProbe : public Behaviour {
public:
    // Holds one entry for each message delivered, in order of arrival, so a test can check both
    // the number of hits and their amount.
    std::vector<float> received;
    void ReceiveDamage(float amount) { received.push_back(amount); }
    // Exposes the method under the name the damage message is sent by. The fire can therefore
    // reach this test type without knowing it.
    static void Describe(TypeInfo<FireDamageProbe>& t) { t.Op("ReceiveDamage", &FireDamageProbe::ReceiveDamage); }
};

std::shared_ptr<AnimatorController> DragonStates() {
    // Parsed on the first call and then shared by every test in the run. The one state has no
    // transitions, so only the parameter values can change under a test.
    static const auto controller = AnimatorController::FromJson(Json::parse(R"({
        "parameters": [ { "name": "Forward", "type": "float" }, { "name": "Turn", "type": "float" },
                        { "name": "Attack", "type": "trigger" }, { "name": "AttackBall", "type": "trigger" } ],
        "layers": [ { "name": "Base", "states": [ { "name": "Fly" } ] } ] })"),
                                                                "dragon.controller.json");
    return controller;
}

class FormsDragonTest : public ::testing::Test {
protected:
    // Types and subsystems come first because the objects made below depend on them. GameManager
    // and the time scale outlive a single test, so both are put back to a known start.
    FormsDragonTest() {
        SetLogToStderr(false);
        app::RegisterAllTypes(Types());
        Types().Register<FireDamageProbe>("FireDamageProbe");
        engine.AddSubsystem<InputSubsystem>();
        animation::AddSubsystems(engine);
        render::AddSubsystems(engine);
        GameManager::ResetForTests();
        Time::SetTimeScale(1);

        // No field hands the Animator to the DragonAniamtor. The two are put on one object so that
        // the dragon's inputs reach this Animator.
        GameObject* go = engine.CreateObject("Dragon");
        animator = go->AddComponent<Animator>();
        animator->SetController(DragonStates());
        dragon = go->AddComponent<DragonAniamtor>();
        breath = engine.CreateObject("Breath");
        // Set while the object is still active. A particle system that started by itself would
        // make the breath look lit before any attack.
        breath->AddComponent<ParticleSystem>()->playOnAwake = false;
        breath->SetActive(false);
        volume = engine.CreateObject("BreathVolume");
        fire = volume->AddComponent<FireDamage>();
        // The volume test reads this amount back from the first hit.
        fire->damage = 25;
        volume->SetActive(false);
        dragon->fireAttack = breath;
        dragon->damageCollider = volume;
        // Runs the components' first frame after the references are set, so a test begins with a
        // dragon that is already started.
        RunFrames(1);
    }
    // The axes are static and outlive the engine, so a stick left held here would steer the dragon
    // of the next test.
    ~FormsDragonTest() override {
        TouchInput::ReleaseAxis("Horizontal");
        TouchInput::ReleaseAxis("Vertical");
    }

    /// Frames of 1/50 s: one physics step each.
    void RunFrames(int n) { engine.RunFrames(n, 50); }
    // True only while all three parts are on: the object, its particles and the damage volume. A
    // false result therefore says that at least one is off, not that all are.
    bool Breathing() const {
        return breath->activeSelf() && breath->GetComponent<ParticleSystem>()->isPlaying() && volume->activeSelf();
    }
    /// A tagged target with a collider and a damage probe.
    Collider& Target(const std::string& name, const std::string& tag) {
        GameObject* go = engine.CreateObject(name);
        go->tag = tag;
        go->AddComponent<FireDamageProbe>();
        return *go->AddComponent<BoxCollider>();
    }
    // The collider's own object must carry a probe, as those from Target do, because the lookup is
    // dereferenced unchecked.
    static size_t Hits(Collider& c) { return c.GetComponent<FireDamageProbe>()->received.size(); }

    Engine engine;
    Animator* animator = nullptr;
    DragonAniamtor* dragon = nullptr;
    GameObject *breath = nullptr, *volume = nullptr;
    FireDamage* fire = nullptr;
};

TEST_F(FormsDragonTest, StickAxesDriveForwardAndTurnThroughADamping) {
    // The stick's "Horizontal" is the dragon's "Forward" and its "Vertical" the "Turn".
    TouchInput::SetAxis("Horizontal", 1);
    // Opposite signs make a swap of the two axes show up as a wrong sign.
    TouchInput::SetAxis("Vertical", -1);
    RunFrames(1);
    // The component keeps the raw input, which is at full value after one frame. Only the
    // animator's parameters lag behind it.
    EXPECT_FLOAT_EQ(dragon->forwardMove, 1);
    EXPECT_FLOAT_EQ(dragon->turnMove, -1);
    EXPECT_GT(animator->GetFloat("Forward"), 0.05f);
    EXPECT_LT(animator->GetFloat("Forward"), 0.9f) << "moves towards the input, not to it at once";
    EXPECT_LT(animator->GetFloat("Turn"), -0.05f);
    EXPECT_GT(animator->GetFloat("Turn"), -0.9f);
    // 50 frames of 1/50 s are 1 s, about ten times the damping time, so what is left of the gap
    // falls within 0.01.
    RunFrames(50);
    EXPECT_NEAR(animator->GetFloat("Forward"), 1, 0.01f);
    EXPECT_NEAR(animator->GetFloat("Turn"), -1, 0.01f);

    TouchInput::ReleaseAxis("Horizontal");
    TouchInput::ReleaseAxis("Vertical");
    // Two frames are 0.04 s, less than half of the damping time, so a good part of the old value
    // must remain.
    RunFrames(2);
    EXPECT_GT(animator->GetFloat("Forward"), 0.1f) << "settles over about 0.1 s rather than jumping";
    RunFrames(25);
    EXPECT_NEAR(animator->GetFloat("Forward"), 0, 0.01f);
    EXPECT_NEAR(animator->GetFloat("Turn"), 0, 0.01f);
}

// Frames count as game time only while the scale is 1: 100 frames give 2.0 s, 45 more give 2.9 s
// and the last 10 give 3.1 s, just past the end.
TEST_F(FormsDragonTest, ABreathLastsThreeSecondsOfGameTime) {
    dragon->DoAttack();
    EXPECT_TRUE(Breathing());
    RunFrames(100);
    Time::SetTimeScale(0);
    // A timer on real time would run out in this stretch, since only 1 s of the breath is left.
    RunFrames(250);  // 5 s of real time paused
    EXPECT_TRUE(Breathing()) << "the pause holds the fire on";
    Time::SetTimeScale(1);
    RunFrames(45);
    EXPECT_TRUE(Breathing()) << "2.9 s of game time";
    RunFrames(10);
    // Each part is checked by itself, because Breathing() would already be false with just one of
    // them off.
    EXPECT_FALSE(breath->activeSelf());
    EXPECT_FALSE(volume->activeSelf());
    EXPECT_FALSE(breath->GetComponent<ParticleSystem>()->isPlaying());
}

// The second call comes at 1.5 s. If it restarted the timer the fire would last until 4.5 s, so
// finding it out at 3.1 s shows that the first call's end still holds.
TEST_F(FormsDragonTest, ASecondBreathDuringTheFirstEndsWithTheFirst) {
    dragon->DoAttack();
    RunFrames(75);
    dragon->DoAttack();
    RunFrames(80);  // 3.1 s after the first call
    EXPECT_FALSE(Breathing());
}

TEST_F(FormsDragonTest, OneVolumeFlagLetsEnemiesOnFootThroughAndHoldsVehiclesBack) {
    Collider& soldier = Target("Soldier", "Enemy");
    Collider& truck = Target("Truck", "EnemyCar");
    Collider& jeep = Target("Jeep", "EnemyCar");
    Collider& crate = Target("Crate", "Untagged");
    struct Step {
        bool enter;
        Collider* who;
        // Running totals expected after the step, not the hits of that step alone. The steps share
        // one FireDamage, so their order matters.
        size_t soldierHits, truckHits, jeepHits;
        bool inAttack;
        const char* why;
    };
    const Step steps[] = {
        {true, &truck, 0, 1, 0, true, "a vehicle is hit while the flag is clear"},
        {true, &jeep, 0, 1, 0, true, "a second vehicle is held back by the flag"},
        {true, &soldier, 1, 1, 0, true, "an enemy on foot is hit whatever the flag says"},
        {true, &soldier, 2, 1, 0, true, "... on every entry"},
        {true, &crate, 2, 1, 0, true, "untagged colliders are ignored"},
        {false, &crate, 2, 1, 0, true, "an untagged collider leaving clears nothing"},
        {false, &soldier, 2, 1, 0, false, "an enemy leaving clears the flag"},
        {true, &jeep, 2, 1, 1, true, "now the vehicle is hit"},
        {false, &truck, 2, 1, 1, false, "a vehicle leaving clears the flag too"},
    };
    // The handlers are called directly, without physics, which fixes the exact order of entries
    // and exits. All the counts are compared after every step, so a hit on the wrong target is
    // noticed too.
    for (const Step& s : steps) {
        if (s.enter)
            fire->OnTriggerEnter(*s.who);
        else
            fire->OnTriggerExit(*s.who);
        EXPECT_EQ(Hits(soldier), s.soldierHits) << s.why;
        EXPECT_EQ(Hits(truck), s.truckHits) << s.why;
        EXPECT_EQ(Hits(jeep), s.jeepHits) << s.why;
        EXPECT_EQ(fire->inAttack, s.inAttack) << s.why;
        EXPECT_EQ(Hits(crate), 0u) << s.why;
    }
    EXPECT_EQ(soldier.GetComponent<FireDamageProbe>()->received.front(), 25.0f);
}

// The tagged arm has no receiver but its parent has one. The message must stay on the arm's own
// object and not climb to the parent, while the flag is set all the same.
TEST_F(FormsDragonTest, TheHitGoesToTheObjectOfTheColliderThatEntered) {
    GameObject* enemy = engine.CreateObject("Enemy");
    auto* health = enemy->AddComponent<FireDamageProbe>();
    GameObject* arm = engine.CreateObject("Arm");
    arm->tag = "Enemy";
    arm->transform()->SetParent(enemy->transform());
    fire->OnTriggerEnter(*arm->AddComponent<BoxCollider>());
    EXPECT_TRUE(health->received.empty());
    EXPECT_TRUE(fire->inAttack) << "the hit counts even without a receiver";
}

}  // namespace
