// The robot's attacks on the robot prefab: the attack-button dispatch, hit boxes armed by the attack
// states (one hit per arming, again on every entry), special attacks and their listeners.
#include <set>

#include "PlayerFixture.h"
#include "player/HitBoxDamage.h"
#include "player/ShakeObject.h"

namespace playertest {
namespace {

class AttackTest : public PlayerTest {
protected:
    /// An enemy overlapping the robot's right fist where it rests, below the shoulder.
    EnemyHealthStandIn* EnemyAtRightHand(const std::string& name, mm::Vector3 offset = {}, int layer = 10) {
        mm::GameObject* hand = Part("Robot/Body/UpperBody/RightHand");
        const mm::Vector3 fist = hand->transform()->TransformPoint(hand->GetComponent<mm::SphereCollider>()->center());
        mm::GameObject* e = MakeBox(name, fist + offset, {0.3f, 0.3f, 0.3f}, layer, "Enemy", true, true);
        return e->GetComponent<EnemyHealthStandIn>();
    }
    HitBoxDamage* RightHand() const { return Part("Robot/Body/UpperBody/RightHand")->GetComponent<HitBoxDamage>(); }
    mm::Animator& Anim() const { return *controller->anime; }
    bool Hurt(EnemyHealthStandIn* e) const {
        return e->GetComponent<mm::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Hurt");
    }
    /// Runs until the robot's base layer is back in "Grounded" (at most two seconds).
    void BackToGround() {
        for (int i = 0; i < 100 && !Anim().GetCurrentAnimatorStateInfo(0).IsName("Grounded"); ++i) RunFrames(1);
        RunFrames(3);
    }
};

TEST_F(AttackTest, HeldAttackButtonDrivesTheRobotsAttackFlag) {
    struct Case {
        int robot;
        const char* flag;
        const char* other;
    };
    for (const Case& c : {Case{0, "Melee", "Sword"}, Case{2, "Sword", "Melee"}}) {
        SCOPED_TRACE(c.flag);
        SpawnRobot(c.robot, 5);
        std::set<int> specials;
        mm::TouchInput::SetButton("FireBullets", true);
        for (int i = 0; i < 40; ++i) {
            RunFrames(1);
            EXPECT_TRUE(Anim().GetBool(c.flag));
            EXPECT_FALSE(Anim().GetBool(c.other));
            const int s = Anim().GetInteger("Special");
            EXPECT_GE(s, 0);
            EXPECT_LE(s, 9);
            specials.insert(s);
        }
        EXPECT_GT(specials.size(), 4u) << "a new draw every frame the button is held";
        mm::TouchInput::SetButton("FireBullets", false);
        RunFrames(1);
        EXPECT_FALSE(Anim().GetBool(c.flag));
        mm::DestroyImmediate(root);
    }
}

TEST_F(AttackTest, OneHitPerArmingAndAgainOnEveryEntry) {
    SpawnRobot(0);
    EnemyHealthStandIn* a = EnemyAtRightHand("EnemyA");
    EnemyHealthStandIn* b = EnemyAtRightHand("EnemyB", {-0.1f, 0, 0.15f});
    RunFrames(2);
    EXPECT_TRUE(a->received.empty() && b->received.empty()) << "the hand is off outside attacks";

    Anim().Play("Melee1");  // robot 0: Melee1 is a right-hand punch of 20
    RunFrames(5);
    const size_t hits = a->received.size() + b->received.size();
    ASSERT_EQ(hits, 1u) << "two enemies in the volume, one hit";
    EnemyHealthStandIn* first = a->received.empty() ? b : a;
    EXPECT_FLOAT_EQ(first->received[0], 20.0f);
    EXPECT_EQ(controller->Target.Get(), first->gameObject());
    EXPECT_TRUE(Hurt(first)) << "an ordinary hit sets the target's Hit trigger";
    EXPECT_FALSE(RightHand()->Attack) << "spent";
    RunFrames(10);
    EXPECT_EQ(a->received.size() + b->received.size(), 1u) << "a spent hit box ignores further contacts";

    BackToGround();
    EXPECT_FALSE(controller->HitBox[0]->enabled()) << "leaving the state switches the hit box off";
    Anim().Play("Melee1");
    RunFrames(5);
    EXPECT_EQ(a->received.size() + b->received.size(), 2u) << "a new entry re-arms the hit box";
}

// A player faces what they punch: every robot's held attack (fists, feet or sword, with the combinations
// the random draw picks) reaches an enemy-sized body in front of it, from touching distance to about
// 2 m, and nothing at its sides, behind it or out of reach.
TEST_F(AttackTest, HeldAttacksHitWhatIsInFrontWithinReach) {
    struct Spot {
        const char* where;
        mm::Vector3 position;  // the enemy's centre on the ground, the robot at the origin facing +z
        bool hit;
    };
    const Spot spots[] = {
        {"in front, close", {0, 0, 1.0f}, true},    {"in front, 1.5 m", {0, 0, 1.5f}, true},
        {"in front, 2 m", {0, 0, 2.0f}, true},      {"front left", {-0.4f, 0, 1.5f}, true},
        {"at the right side", {1.3f, 0, 0}, false}, {"at the left side", {-1.3f, 0, 0}, false},
        {"behind", {0, 0, -1.3f}, false},           {"out of reach", {0, 0, 3.0f}, false},
    };
    for (int index = 0; index < 4; ++index) {
        for (const Spot& spot : spots) {
            SCOPED_TRACE(::testing::Message() << "robot " << index << ", enemy " << spot.where);
            SpawnRobot(index, 5);
            // An enemy robot's body: 1 m across, 2.6 m tall.
            mm::GameObject* enemy =
                MakeBox("Enemy", spot.position + mm::Vector3{0, 1.3f, 0}, {1, 2.6f, 1}, 10, "Enemy", true, true);
            mm::TouchInput::SetButton("FireBullets", true);
            RunFrames(200);
            mm::TouchInput::SetButton("FireBullets", false);
            RunFrames(50);
            const size_t hits = enemy->GetComponent<EnemyHealthStandIn>()->received.size();
            if (spot.hit)
                EXPECT_GE(hits, 2u);
            else
                EXPECT_EQ(hits, 0u);
            mm::DestroyImmediate(enemy);
            mm::DestroyImmediate(root);
            RunFrames(1);
        }
    }
}

TEST_F(AttackTest, ContactsOffTheEnemyLayerAreIgnoredAndLeaveTheBoxArmed) {
    SpawnRobot(0);
    EnemyHealthStandIn* wall = EnemyAtRightHand("Crate", {}, 0);
    Anim().Play("Melee1");
    RunFrames(5);
    EXPECT_TRUE(wall->received.empty());
    EXPECT_TRUE(RightHand()->Attack);
    EXPECT_FALSE(controller->Target.Alive());
}

TEST_F(AttackTest, SpecialHitSendsTheBoxesDamageWithoutHitTrigger) {
    SpawnRobot(0);
    EnemyHealthStandIn* e = EnemyAtRightHand("Enemy");
    RightHand()->DamageAmount = 33;  // what the last melee attack on this hand would have left
    auto* shake = controller->mainCam->gameObject()->GetComponent<ShakeObject>();

    controller->SpecialAttack(1);  // robot 0: special 1 uses the right hand, configured damage 60
    EXPECT_EQ(controller->chacheIndexforSpecial, 1);
    EXPECT_EQ(Anim().GetInteger("SpecialBase"), 1);
    EXPECT_EQ(RightHand()->TriggerEnter.listenerCount(), 1);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 0.2f);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.08f);
    RunFrames(5);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo(0).IsName("Special1"));
    EXPECT_EQ(Anim().GetInteger("SpecialBase"), 0) << "the special starts only once";
    ASSERT_EQ(e->received.size(), 1u);
    EXPECT_FLOAT_EQ(e->received[0], 33.0f);
    EXPECT_FALSE(Hurt(e));

    controller->SpecialAttack(1);  // a second press while the special runs
    EXPECT_EQ(RightHand()->TriggerEnter.listenerCount(), 2);
    for (int i = 0; i < 100 && Anim().GetCurrentAnimatorStateInfo(0).IsName("Special1"); ++i) RunFrames(1);
    EXPECT_EQ(RightHand()->TriggerEnter.listenerCount(), 0) << "leaving the state removes every run-time listener";
    // The second press left "SpecialBase" at 1, so the special plays once more; after it the hand is off.
    RunFrames(3);
    BackToGround();
    EXPECT_FALSE(RightHand()->IsSpecial);
    EXPECT_FALSE(controller->HitBox[0]->enabled());
}

TEST_F(AttackTest, RandomSpecialsCoverOneToMaxAndBadNumbersAreRefused) {
    SpawnRobot(0, 3);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        controller->SpecialAttack();
        seen.insert(controller->chacheIndexforSpecial);
        controller->RemoveAllListenerForSpecial();
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));

    mm::LogCapture log;
    controller->chacheIndexforSpecial = 2;
    for (int bad : {0, 4, -1}) controller->SpecialAttack(bad);
    EXPECT_EQ(controller->chacheIndexforSpecial, 2);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "has no such special"));
}

TEST_F(AttackTest, GiveIndexFallsBackToEntryZero) {
    SpawnRobot(1, 3);  // robot 1 has no sword
    EXPECT_EQ(controller->GiveIndex(ColliderType::Sword), 0);
    EXPECT_EQ(controller->GiveIndex(ColliderType::LeftKick), 3);
    mm::AnimatorStateInfo info;
    info.name = "Sword2";
    EXPECT_EQ(controller->GiveIndex(info), 0);
    info.name = "Melee2";
    EXPECT_EQ(controller->GiveIndex(info), 1);
}

}  // namespace
}  // namespace playertest
