// Enemy robots and bikes: attack, chase or wander by the strict radii, the wander timer held while the
// player is detected, a stopped enemy that stays stopped while wandering, bikes that set no animation
// parameters, and the aim and fire of the enemy's launchers at the player's current form.
#include "EnemyFixture.h"
#include "gameplay/EnemyWeaponAim.h"
#include "gameplay/Robot_AI.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/Weapons.h"

namespace enemytest {
namespace {

class EnemyRobotTest : public EnemyTest {
protected:
    EnemyRobotTest() { BuildGround(80); }

    /// An enemy at the origin (on the mesh) with an agent, a state machine unless it is a bike, and
    /// Robot_AI; its first frame run with the player far away.
    Robot_AI* MakeRobot(bool bike = false, float detection = 20, float attack = 10) {
        player->transform()->SetPosition({35, 0, 35});
        mm::GameObject* go = engine.CreateObject("Robot");
        agent = go->AddComponent<mm::NavMeshAgent>();
        if (!bike) {
            anim = go->AddComponent<mm::Animator>();
            anim->SetController(EnemyController());
        }
        ai = go->AddComponent<Robot_AI>();
        ai->Detection_Radius = detection;
        ai->Attack_Radius = attack;
        ai->Is_Bike = bike;
        ai->wanderRadius = 10;
        ai->wanderTimer = 100;
        RunSeconds(0.02);
        go->transform()->SetPosition({0, go->transform()->position().y, 0});
        return ai;
    }
    /// A gun on the enemy that fires a plain bullet prefab every half second, aimed by EnemyWeaponAim.
    mm::WeaponLauncher* MountGun() {
        mm::GameObject* gun = engine.CreateObject("Gun");
        gun->transform()->SetParent(ai->transform(), false);
        auto* launcher = gun->AddComponent<mm::WeaponLauncher>();
        launcher->Projectile = WritePrefab("Bullet", R"({ "name": "Bullet" })");
        launcher->FireRate = 0.5f;
        ai->gameObject()->AddComponent<EnemyWeaponAim>();
        return launcher;
    }
    /// Puts the player `d` metres from the enemy along +X, at the enemy's height, and runs one frame.
    void PlayerAt(float d) {
        const mm::Vector3 e = ai->transform()->position();
        player->transform()->SetPosition({e.x + d, e.y, e.z});
        RunSeconds(0.02);
    }

    mm::NavMeshAgent* agent = nullptr;
    mm::Animator* anim = nullptr;
    Robot_AI* ai = nullptr;
};

TEST_F(EnemyRobotTest, RadiiAreStrict) {
    enum class Act { Attack, Chase, Wander };
    struct Case {
        const char* name;
        float detection, attack, d;
        Act act;
    };
    const Case cases[] = {
        {"inside attack range", 20, 10, 5, Act::Attack},
        {"exactly at the attack radius", 20, 10, 10, Act::Chase},
        {"between the radii", 20, 10, 15, Act::Chase},
        {"exactly at the detection radius", 20, 10, 20, Act::Wander},
        {"beyond detection", 20, 10, 30, Act::Wander},
        {"attack radius beyond detection: attacks when detected", 20, 30, 15, Act::Attack},
        {"attack radius beyond detection: never chases", 20, 30, 25, Act::Wander},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRobot(false, c.detection, c.attack);
        agent->isStopped = c.act != Act::Attack;  // the opposite of what the frame must leave
        PlayerAt(c.d);
        switch (c.act) {
            case Act::Attack:
                EXPECT_TRUE(agent->isStopped);
                EXPECT_TRUE(anim->GetBool("Shoot"));
                break;
            case Act::Chase:
                EXPECT_FALSE(agent->isStopped);
                EXPECT_FLOAT_EQ(agent->speed, Robot_AI::kChaseSpeed);
                EXPECT_TRUE(anim->GetBool("Run"));
                EXPECT_FALSE(anim->GetBool("Shoot"));
                EXPECT_LT(NavFlat(agent->destination(), player->transform()->position()), 0.5f);
                break;
            case Act::Wander:
                EXPECT_TRUE(agent->isStopped) << "wandering resumes nothing";
                EXPECT_FALSE(anim->GetBool("Run"));
                EXPECT_FALSE(anim->GetBool("Shoot"));
                break;
        }
        engine.DestroyImmediate(ai->gameObject());
    }
}

TEST_F(EnemyRobotTest, WanderTimerIsHeldWhileThePlayerIsDetected) {
    MakeRobot();
    ai->wanderTimer = 3;
    const float start = ai->timer;
    PlayerAt(40);
    RunSeconds(1.0);
    const float afterWander = ai->timer;
    EXPECT_NEAR(afterWander - start, 1.02f, 0.03f);
    PlayerAt(15);  // detected for two seconds
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(ai->timer, afterWander) << "held";
    PlayerAt(40);  // lost again: the timer goes on from where it was
    RunSeconds(1.0);
    EXPECT_NEAR(ai->timer, afterWander + 1.02f, 0.03f);
}

TEST_F(EnemyRobotTest, WanderPicksANearbyPointAtWalkingSpeed) {
    MakeRobot();
    ai->wanderTimer = 0.5f;
    PlayerAt(40);
    agent->speed = 1;
    RunSeconds(0.48);
    EXPECT_LT(ai->timer, 0.05f) << "reset at the new destination";
    EXPECT_FLOAT_EQ(agent->speed, Robot_AI::kWanderSpeed);
    EXPECT_TRUE(agent->hasPath() || agent->pathPending());
    EXPECT_LE(NavFlat(agent->destination(), ai->transform()->position()), 20.5f) << "within twice wanderRadius";
}

TEST_F(EnemyRobotTest, StoppedEnemyThatLosesThePlayerStaysStopped) {
    MakeRobot();
    ai->wanderTimer = 0.2f;
    PlayerAt(5);
    ASSERT_TRUE(agent->isStopped);
    PlayerAt(40);
    const mm::Vector3 at = ai->transform()->position();
    RunSeconds(2);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_LT(NavFlat(ai->transform()->position(), at), 0.05f) << "it did not walk";
    PlayerAt(15);  // detected again: the chase resumes it
    EXPECT_FALSE(agent->isStopped);
}

TEST_F(EnemyRobotTest, BikesSetNoAnimationParameters) {
    struct Case {
        const char* name;
        bool withAnimator;
    };
    for (const Case c : {Case{"no state machine", false}, Case{"state machine without the parameters", true}}) {
        SCOPED_TRACE(c.name);
        MakeRobot(true);
        if (c.withAnimator) ai->anim = ai->gameObject()->AddComponent<mm::Animator>();
        for (float d : {5.0f, 15.0f, 40.0f}) PlayerAt(d);
        EXPECT_FALSE(log.Contains(mm::LogLevel::Error, "Robot"));
        EXPECT_FALSE(log.Contains(mm::LogLevel::Warning, "Run"));
        EXPECT_FALSE(log.Contains(mm::LogLevel::Warning, "Shoot"));
        PlayerAt(5);
        EXPECT_TRUE(agent->isStopped);
        PlayerAt(15);
        EXPECT_FALSE(agent->isStopped);
        EXPECT_FLOAT_EQ(agent->speed, Robot_AI::kChaseSpeed);
        engine.DestroyImmediate(ai->gameObject());
    }
}

TEST_F(EnemyRobotTest, FollowsTheCurrentForm) {
    MakeRobot();
    mm::GameObject* car = engine.CreateObject("Car");
    transformation->currentPlayer = car;
    car->transform()->SetPosition(ai->transform()->position() + mm::Vector3(5, 0, 0));
    RunSeconds(0.02);
    EXPECT_TRUE(anim->GetBool("Shoot")) << "the car is close; the robot form far away";
}

TEST_F(EnemyRobotTest, LaunchersAimAtTheCurrentFormAndFireWhileShooting) {
    MakeRobot();
    mm::WeaponLauncher* launcher = MountGun();
    auto* health = ai->gameObject()->AddComponent<EnemyHealthManager>();
    health->Health = health->TotalHealth = 10;

    PlayerAt(40);  // wandering: aimed, not firing
    RunSeconds(1);
    EXPECT_EQ(launcher->Target.Get(), player->transform());
    EXPECT_EQ(launcher->shotsFired(), 0);

    PlayerAt(5);  // "Shoot" set: fires at the launcher's rate
    RunSeconds(0.9);
    EXPECT_EQ(launcher->shotsFired(), 2);
    const mm::Vector3 aim = launcher->lastShot().back()->transform()->forward();
    EXPECT_GT(aim.x, 0.99f) << "toward the player";

    mm::GameObject* car = engine.CreateObject("Car");
    car->transform()->SetPosition(ai->transform()->position() + mm::Vector3(0, 0, -5));
    transformation->currentPlayer = car;
    RunSeconds(0.6);
    EXPECT_EQ(launcher->Target.Get(), car->transform());
    EXPECT_LT(launcher->lastShot().back()->transform()->forward().z, -0.99f);

    health->dead = true;  // a dying enemy holds its fire
    const int fired = launcher->shotsFired();
    RunSeconds(1.0);
    EXPECT_EQ(launcher->shotsFired(), fired);
}

TEST_F(EnemyRobotTest, ABikeWhoseGunIsAlwaysReadyFiresOnlyOnceItHasDetectedThePlayer) {
    // A bike's state machine keeps "Shoot" set from the start and its behaviour never touches it.
    static const auto ready = mm::AnimatorController::FromJson(mm::Json::parse(R"({
        "parameters": [ { "name": "Shoot", "type": "bool", "default": true } ],
        "layers": [ { "name": "Base", "states": [ { "name": "Ride" } ] } ] })"),
                                                               "bike.controller.json");
    MakeRobot(true, 20, 8);
    ai->gameObject()->AddComponent<mm::Animator>()->SetController(ready);
    mm::WeaponLauncher* launcher = MountGun();

    struct Step {
        const char* name;
        float d;
        bool fires;
    };
    const Step steps[] = {
        {"wandering, far beyond detection", 30, false},
        {"exactly at the detection radius", 20, false},
        {"chasing", 15, true},
        {"attacking", 5, true},
        {"lost again", 25, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        PlayerAt(s.d);
        const int before = launcher->shotsFired();
        RunSeconds(1.2);
        EXPECT_EQ(ai->PlayerDetected(), s.d < 20);
        if (s.fires)
            EXPECT_GE(launcher->shotsFired() - before, 2);
        else
            EXPECT_EQ(launcher->shotsFired(), before);
    }
}

}  // namespace
}  // namespace enemytest
