// The hit rules of shots: which message a ray shot, a contact projectile and an explosion send to which
// tag, the ignored tags and the projectile's own tag, one message per collider reached, the miss that
// still explodes at full range, the owner a ray passes through, the life of pooled and plain shots, and
// a launched projectile that flies into an enemy.
#include "EnemyFixture.h"
#include "gameplay/DamageBase.h"
#include "platform/animation/Animator.h"
#include "platform/packages/Weapons.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Image.h"
#include "player/HealthManager.h"

namespace enemytest {
namespace {

/// Records the two damage messages as they arrive.
class DamageRecorder : public mm::Behaviour {
public:
    std::vector<float> applied;   // ApplyDamage amounts
    std::vector<float> received;  // ReceiveDamage amounts
    void ApplyDamage(float d) { applied.push_back(d); }
    void ReceiveDamage(float d) { received.push_back(d); }
    // Shots address these handlers by message name, so both must be listed here under exactly
    // these names; otherwise nothing is recorded and every row that expects silence would pass for
    // the wrong reason.
    static void Describe(mm::TypeInfo<DamageRecorder>& t) {
        t.Op("ApplyDamage", &DamageRecorder::ApplyDamage).Op("ReceiveDamage", &DamageRecorder::ReceiveDamage);
    }
};

enum class Shot { Ray, Contact, ContactBlast, Blast };  // ContactBlast: an explosive projectile touching
// RayShoot has a flag for each side, so Neither leaves both off. Damage knows only isPlayer, so
// for a projectile Neither would be the same as Enemy.
enum class Side { Enemy, Player, Neither };

// Builds targets and shots one by one, without spawner or level, so each test decides who stands
// where. Most shots run along +Z from the origin towards a target at z = 5.
class EnemyWeaponHitTest : public EnemyTest {
protected:
    EnemyWeaponHitTest() {
        mm::Types().Register<DamageRecorder>("DamageRecorder");
        // Only a bare DamageBase, so the tests can see where a ray's explosion was created and
        // which target tags it was given.
        blast = WritePrefab("Blast", R"({ "name": "Blast", "components": [ { "type": "DamageBase" } ] })");
    }

    /// A 2 m box at `at` with the tag and a recorder; a player form gets its health, an enemy on foot
    /// its state machine.
    DamageRecorder* Target(const std::string& tag, mm::Vector3 at = {0, 0, 5}) {
        mm::GameObject* go = engine.CreateObject("Target");
        go->tag = tag;
        go->transform()->SetPosition(at);
        // With the default position the box spans z 4 to 6, so a ray from the origin ends at z = 4
        // and a projectile at its default place touches the near face.
        go->AddComponent<mm::BoxCollider>()->SetSize({2, 2, 2});
        if (tag == "Player") {
            auto* h = go->AddComponent<HealthManager>();
            // Far more than one hit takes away, so the player survives and the remaining health
            // can be compared: 1000 - 35 = 965.
            h->playerHealth = h->MaxHealth = 1000;
            h->playerHealthSlider = engine.CreateObject("Slider")->AddComponent<mm::Image>();
            h->DamagImg = engine.CreateObject("Flash");
        }
        // Only the tag "Enemy" gets an animator. The message table uses its absence to skip the
        // animation check for the other tags, EnemyCar included.
        if (tag == "Enemy") go->AddComponent<mm::Animator>()->SetController(EnemyController());
        return go->AddComponent<DamageRecorder>();
    }
    /// A ray shot at the origin facing +Z; it fires on its first frame.
    RayShoot* Ray(Side side, int damage = 35) {
        mm::GameObject* go = engine.CreateObject("RayShot");
        auto* r = go->AddComponent<RayShoot>();
        r->Enemy = side == Side::Enemy;
        r->Player = side == Side::Player;
        r->Damage = damage;
        r->Range = 100;
        r->Explosion = blast;
        // A value the tests can recognise: the ray must hand it on to its explosion. It does not
        // make the ray itself damage buildings, as the message table shows.
        r->TargetTag = {"Building"};
        return r;
    }
    /// A projectile at `at` that the test sets off by hand.
    Damage* Projectile(Side side, bool explosive, mm::Vector3 at = {0, 0, 4}, int damage = 35) {
        mm::GameObject* go = engine.CreateObject("Projectile");
        go->transform()->SetPosition(at);
        auto* d = go->AddComponent<Damage>();
        d->isPlayer = side == Side::Player;
        d->Explosive = explosive;
        // Large enough to reach the default target from the default position, small enough to
        // leave a target at z = 40 alone.
        d->ExplosionRadius = 3;
        // Inside the class Damage the plain name means the class itself and hides the inherited
        // field, so the base has to be named to reach the amount.
        d->DamageBase::Damage = damage;
        return d;
    }
    // Fills in just the other object, its transform and its collider, so OnCollisionEnter can be
    // called directly, with no physics step and no real contact.
    static mm::Collision ContactWith(DamageRecorder* r) {
        mm::Collision c;
        c.gameObject = r->gameObject();
        c.transform = r->transform();
        c.collider = r->GetComponent<mm::Collider>();
        return c;
    }
    // Picks objects by name. A test that creates a helper under another name has to remove it
    // itself, or it stays in the scene for the next case.
    void Clear() {
        for (mm::GameObject* go : engine.AllObjects())
            if (go->transform()->parent() == nullptr &&
                (go->name == "Target" || go->name == "RayShot" || go->name == "Projectile" || go->name == "Blast"))
                engine.DestroyImmediate(go);
    }

    std::shared_ptr<mm::Prefab> blast;
};

TEST_F(EnemyWeaponHitTest, MessageTable) {
    struct Row {
        const char* name;
        Shot shot;
        Side side;
        const char* tag;
        bool apply;    // "ApplyDamage" sent
        bool receive;  // "ReceiveDamage" sent
    };
    // The three kinds of shot follow different rules. A PlayerCar is hurt by an enemy blast but
    // not by an enemy ray, a Building only by the player's blast, and an Enemy by a plain contact
    // from either side, although enemy rays and blasts spare it.
    const Row rows[] = {
        {"enemy ray on Player", Shot::Ray, Side::Enemy, "Player", true, false},
        {"enemy ray on PlayerCar", Shot::Ray, Side::Enemy, "PlayerCar", false, false},
        {"enemy ray on Enemy", Shot::Ray, Side::Enemy, "Enemy", false, false},
        {"player ray on Enemy", Shot::Ray, Side::Player, "Enemy", false, true},
        {"player ray on EnemyCar", Shot::Ray, Side::Player, "EnemyCar", false, true},
        {"player ray on Building", Shot::Ray, Side::Player, "Building", false, false},
        {"player ray on Player", Shot::Ray, Side::Player, "Player", false, false},
        {"ray of neither side on Enemy", Shot::Ray, Side::Neither, "Enemy", false, false},
        {"player contact on Enemy", Shot::Contact, Side::Player, "Enemy", false, true},
        {"player contact on EnemyCar", Shot::Contact, Side::Player, "EnemyCar", false, true},
        {"player contact on Building", Shot::Contact, Side::Player, "Building", false, false},
        {"enemy contact on Player", Shot::Contact, Side::Enemy, "Player", false, false},
        {"enemy contact on PlayerCar", Shot::Contact, Side::Enemy, "PlayerCar", false, false},
        {"enemy contact on Enemy", Shot::Contact, Side::Enemy, "Enemy", false, true},
        {"explosive enemy contact on Player: the area rule", Shot::ContactBlast, Side::Enemy, "Player", true, false},
        {"explosive player contact on Enemy: the area rule only", Shot::ContactBlast, Side::Player, "Enemy", false,
         true},
        {"player blast on Enemy", Shot::Blast, Side::Player, "Enemy", false, true},
        {"player blast on EnemyCar", Shot::Blast, Side::Player, "EnemyCar", false, true},
        {"player blast on Building", Shot::Blast, Side::Player, "Building", false, true},
        {"player blast on Player", Shot::Blast, Side::Player, "Player", false, false},
        {"enemy blast on Player", Shot::Blast, Side::Enemy, "Player", true, false},
        {"enemy blast on PlayerCar", Shot::Blast, Side::Enemy, "PlayerCar", true, false},
        {"enemy blast on Enemy", Shot::Blast, Side::Enemy, "Enemy", false, false},
        {"enemy blast on Building", Shot::Blast, Side::Enemy, "Building", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DamageRecorder* target = Target(row.tag);
        mm::Animator* anim = target->GetComponent<mm::Animator>();
        switch (row.shot) {
            case Shot::Ray:
                Ray(row.side);
                // A ray fires on its first frame, so frames must run here; contact and blast act
                // within the call itself.
                RunSeconds(0.04);
                break;
            case Shot::Contact:
            case Shot::ContactBlast: {
                Damage* d = Projectile(row.side, row.shot == Shot::ContactBlast);
                // With ContactBlast the touch sets the explosion off, and the area rule alone
                // decides who is hurt. If the contact rule applied as well, the enemy in the last
                // such row would receive two messages.
                d->OnCollisionEnter(ContactWith(target));
                break;
            }
            case Shot::Blast:
                Projectile(row.side, true)->Active();
                break;
        }
        // Comparing the whole list checks the amount and also that exactly one message came, or
        // none.
        EXPECT_EQ(target->applied, row.apply ? std::vector<float>{35} : std::vector<float>{});
        EXPECT_EQ(target->received, row.receive ? std::vector<float>{35} : std::vector<float>{});
        if (anim) {
            // The trigger only takes effect when the animator updates, so a little time passes
            // before its state is read.
            RunSeconds(0.04);
            // Only a ray plays the hurt state. A contact or a blast deals its damage without
            // setting the trigger.
            const bool hurt = row.shot == Shot::Ray && row.receive;
            EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).IsName("Hurt"), hurt) << "the trigger \"Hit\"";
        }
        if (auto* h = target->GetComponent<HealthManager>()) {
            // The health component sits beside the recorder and gets the same message, so this
            // proves that real health drops too: 965 after a hit of 35.
            EXPECT_FLOAT_EQ(h->playerHealth, row.apply ? 965 : 1000);
        }
        Clear();
    }
}

TEST_F(EnemyWeaponHitTest, IgnoredTagsAndTheProjectilesOwnTagAreNeverDamaged) {
    DamageRecorder* enemy = Target("Enemy", {0, 0, 5});
    // Its box spans x 0 to 2 and z 3 to 5, so it lies well inside the blast's radius; only the
    // ignored tag can spare it.
    DamageRecorder* car = Target("EnemyCar", {1, 0, 4});

    Damage* bomb = Projectile(Side::Player, true);
    bomb->IgnoreTag = {"EnemyCar"};
    EXPECT_TRUE(bomb->DoDamageCheck(*enemy->gameObject()));
    EXPECT_FALSE(bomb->DoDamageCheck(*car->gameObject()));
    bomb->Active();
    EXPECT_EQ(enemy->received.size(), 1u);
    EXPECT_TRUE(car->received.empty());

    struct Case {
        const char* name;
        const char* ownTag;
        std::vector<std::string> ignore;
    };
    const Case cases[] = {
        {"own tag", "Enemy", {}},
        {"ignored tag", "Untagged", {"Enemy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bomb above has already left one message here, which would otherwise be taken for a
        // hit of this case.
        enemy->received.clear();
        Damage* d = Projectile(Side::Player, false);
        d->gameObject()->tag = c.ownTag;
        d->IgnoreTag = c.ignore;
        // The handle tells whether the projectile still exists without touching a pointer that may
        // have become invalid.
        mm::Ref<mm::GameObject> ref = d->gameObject();
        d->OnCollisionEnter(ContactWith(enemy));
        // One frame, so that a removal requested during the contact would have taken place before
        // the handle is asked.
        engine.RunFrames(1, 50);
        EXPECT_TRUE(enemy->received.empty());
        EXPECT_TRUE(ref.Alive()) << "not set off either";
    }
}

TEST_F(EnemyWeaponHitTest, ExplosionSendsOneMessagePerColliderAndPushesBodies) {
    DamageRecorder* enemy = Target("Enemy", {0, 0, 5});
    // A second collider on the same object, also within the radius. Damage is sent per collider,
    // so an object with two of them takes 35 twice.
    auto* second = enemy->gameObject()->AddComponent<mm::SphereCollider>();
    second->SetRadius(0.5f);
    DamageRecorder* far = Target("Enemy", {0, 0, 40});
    DamageRecorder* crate = Target("Building", {2, 0, 4});
    auto* body = crate->gameObject()->AddComponent<mm::Rigidbody>();
    // Without gravity the blast is the only thing that moves the crate. It stands at x = 2 and the
    // blast at x = 0, so the push must point along +X.
    body->SetUseGravity(false);
    RunSeconds(0.02);

    Projectile(Side::Player, true)->Active();
    EXPECT_EQ(enemy->received, (std::vector<float>{35, 35})) << "two colliders, two messages";
    EXPECT_TRUE(far->received.empty()) << "out of the radius";
    EXPECT_EQ(crate->received.size(), 1u);
    // The push shows in the velocity only after the physics has stepped.
    RunSeconds(0.1);
    EXPECT_GT(body->velocity().x, 0.1f) << "pushed away from the blast";
}

TEST_F(EnemyWeaponHitTest, RayShotsExplodeWhereTheyEndAndDrawTheirTrail) {
    struct Case {
        const char* name;
        bool target;
        float endZ;
    };
    // The hit ends at z = 4, the near face of the box at 5 - 1. With nothing in the way the ray
    // ends at its Range of 100 and explodes there all the same.
    for (const Case c : {Case{"a hit", true, 4}, Case{"a miss, at full range", false, 100}}) {
        SCOPED_TRACE(c.name);
        if (c.target) Target("Enemy");
        RayShoot* r = Ray(Side::Player);
        mm::GameObject* lineObject = engine.CreateObject("Trail");
        r->Trail = lineObject->AddComponent<mm::LineRenderer>();
        mm::Ref<mm::GameObject> shot = r->gameObject();
        RunSeconds(0.02);
        EXPECT_NEAR(r->AimPoint.z, c.endZ, 1e-3f);
        const auto blasts = Named("Blast");
        // The checks below index the list, so the test must stop here if no explosion was created.
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_LT(mm::Vector3::Distance(blasts[0]->transform()->position(), r->AimPoint), 1e-3f);
        // The explosion looks along the shot. Turned to the face that was hit, it would look along
        // -Z.
        EXPECT_LT(mm::Vector3::Distance(blasts[0]->transform()->forward(), {0, 0, 1}), 1e-4f);
        EXPECT_EQ(blasts[0]->GetComponent<DamageBase>()->TargetTag, std::vector<std::string>{"Building"});
        ASSERT_EQ(r->Trail->positionCount(), 2);
        EXPECT_EQ(r->Trail->GetPosition(0), mm::Vector3(0, 0, 0));
        EXPECT_EQ(r->Trail->GetPosition(1), r->AimPoint);
        // Together with the first frame this makes 0.92 s, and 1.12 s after the next run, so the
        // default life time must lie between the two.
        RunSeconds(0.9);
        EXPECT_TRUE(shot.Alive());
        RunSeconds(0.2);
        EXPECT_FALSE(shot.Alive()) << "destroyed after its life time";
        Clear();
        // Clear does not know the name "Trail", so the line is removed by hand.
        engine.DestroyImmediate(lineObject);
    }
}

TEST_F(EnemyWeaponHitTest, RayPassesThroughItsOwner) {
    DamageRecorder* player = Target("Player", {0, 0, 8});
    mm::GameObject* owner = engine.CreateObject("Tank");
    mm::GameObject* hull = engine.CreateObject("Hull");
    hull->transform()->SetParent(owner->transform());
    hull->transform()->SetPosition({0, 0, 2});
    hull->AddComponent<mm::BoxCollider>()->SetSize({2, 2, 2});
    RayShoot* r = Ray(Side::Enemy);
    // The hull is both the shot's owner and the obstacle: it spans z 1 to 3. A ray stopped by it
    // would end at z = 1 and never reach the player, whose near face is at 8 - 1 = 7.
    r->SetOwner(hull);
    RunSeconds(0.02);
    EXPECT_EQ(player->applied.size(), 1u);
    EXPECT_NEAR(r->AimPoint.z, 7.0f, 1e-3f);
}

TEST_F(EnemyWeaponHitTest, PlayerTagWithoutItsHealthStopsTheShot) {
    // Built by hand, because Target would give anything tagged "Player" its health component, and
    // the missing component is the point here.
    mm::GameObject* go = engine.CreateObject("Target");
    go->tag = "Player";
    go->transform()->SetPosition({0, 0, 5});
    go->AddComponent<mm::BoxCollider>()->SetSize({2, 2, 2});
    RayShoot* r = Ray(Side::Enemy);
    r->Trail = engine.CreateObject("Trail")->AddComponent<mm::LineRenderer>();
    mm::Ref<mm::GameObject> shot = r->gameObject();
    RunSeconds(0.02);
    EXPECT_TRUE(log.Contains(mm::LogLevel::Error, "has no HealthManager"));
    EXPECT_EQ(r->Trail->positionCount(), 0) << "no trail";
    // Well beyond the life time after which a normal shot is gone. The error ends the shot's work
    // early, before the trail is drawn and the removal is scheduled.
    RunSeconds(2);
    EXPECT_TRUE(shot.Alive()) << "no destruction scheduled";
}

TEST_F(EnemyWeaponHitTest, PooledRayShotFiresAgainWhenReusedAndGoesBackAfterItsLife) {
    auto rayPrefab = WritePrefab("PooledRay", R"({ "name": "RayShot", "components": [
        { "type": "RayShoot", "Player": true, "Damage": 5, "Range": 50, "LifeTime": 0.5 } ] })");
    auto* pool = engine.CreateObject("Pool")->AddComponent<mm::WeaponObjectPool>();
    DamageRecorder* car = Target("EnemyCar");
    mm::GameObject* a = pool->Spawn(rayPrefab, {}, mm::Quaternion::identity());
    RunSeconds(0.02);
    EXPECT_EQ(car->received.size(), 1u);
    RunSeconds(0.6);
    EXPECT_FALSE(a->activeInHierarchy()) << "returned after its life time";
    mm::GameObject* b = pool->Spawn(rayPrefab, {}, mm::Quaternion::identity());
    // The pool must hand out the very same object; with a new one the next check would not test
    // reuse.
    ASSERT_EQ(b, a);
    // No frame has run since Spawn, so the second shot was fired while the object was being
    // enabled, unlike the first, which was given a frame.
    EXPECT_EQ(car->received.size(), 2u) << "fires again at once when enabled";
    RunSeconds(0.6);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(mm::Ref<mm::GameObject>(a).Alive()) << "kept for reuse, not destroyed";
}

TEST_F(EnemyWeaponHitTest, FuseSetsTheProjectileOff) {
    struct Case {
        const char* name;
        bool hitedActive;
        float timeActive;
        double offAfter;  // seconds until it goes off; < 0: never by itself
    };
    // HitedActive makes the projectile wait for a contact and TimeActive adds a fuse, where 0
    // means none. With neither it goes off at once; with only the contact it waits for as long as
    // nothing touches it.
    const Case cases[] = {
        {"fuse of half a second", true, 0.5f, 0.5},
        {"no contact trigger, no fuse: the first frame", false, 0, 0.02},
        {"contact only", true, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageRecorder* player = Target("Player", {0, 0, 5});
        Damage* d = Projectile(Side::Enemy, true);
        d->HitedActive = c.hitedActive;
        d->TimeActive = c.timeActive;
        mm::Ref<mm::GameObject> ref = d->gameObject();
        // Stops 0.04 s short of the expected moment: the half-second fuse is checked at 0.46 s and
        // again at 0.56 s. The case that never goes off gets two full seconds.
        RunSeconds(c.offAfter < 0 ? 2 : c.offAfter - 0.04);
        // Going off on the first frame leaves no time before it to look at, so that case skips the
        // check.
        if (c.offAfter > 0.1) {
            EXPECT_TRUE(player->applied.empty());
        }
        RunSeconds(0.1);
        EXPECT_EQ(player->applied.size(), c.offAfter < 0 ? 0u : 1u);
        // Going off also removes the projectile, so it survives only in the case that never goes
        // off.
        EXPECT_EQ(ref.Alive(), c.offAfter < 0);
        Clear();
    }
}

TEST_F(EnemyWeaponHitTest, LaunchedProjectileFliesIntoAnEnemyAndGoesBackToThePool) {
    auto missile = WritePrefab("Missile", R"({ "name": "Missile", "components": [
        { "type": "Rigidbody", "useGravity": false },
        { "type": "SphereCollider", "radius": 0.2 },
        { "type": "WeaponProjectile", "Speed": 20 },
        { "type": "Damage", "isPlayer": true, "Damage": 40 } ] })");
    // The pool must exist before the launcher fires, because a shot looks for its pool when it is
    // created.
    auto* pool = engine.CreateObject("Pool")->AddComponent<mm::WeaponObjectPool>();
    DamageRecorder* enemy = Target("Enemy", {0, 1, 10});
    mm::GameObject* robot = engine.CreateObject("Robot");
    // At the same height as the target and without gravity, so the flight is level. At a speed of
    // 20 the 9 metres to the enemy's near face take less than half a second of the one that
    // follows.
    robot->transform()->SetPosition({0, 1, 0});
    auto* launcher = robot->AddComponent<mm::WeaponLauncher>();
    launcher->Projectile = missile;
    launcher->Target = enemy->transform();
    launcher->Fire();  // the robot's missile button
    ASSERT_EQ(launcher->lastShot().size(), 1u);
    // The plain pointer stays usable after the hit, because a pooled shot is switched off and
    // kept, not destroyed.
    mm::GameObject* shot = launcher->lastShot()[0].Get();
    EXPECT_EQ(shot->GetComponent<Damage>()->Owner.Get(), robot);
    EXPECT_TRUE(shot->GetComponent<Damage>()->objPool.Alive()) << "found at creation";
    RunSeconds(1.0);
    EXPECT_EQ(enemy->received, std::vector<float>{40});
    EXPECT_FALSE(shot->activeInHierarchy()) << "back in the pool";
    EXPECT_EQ(pool->idleCount(), 2) << "with the second shot the launcher reserved when it started";
    EXPECT_EQ(pool->createdCount(), 2);
}

}  // namespace
}  // namespace enemytest
