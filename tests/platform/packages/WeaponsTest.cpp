// The weapons package: the shared pool (spawn, return, return after a time, entries in place before the
// pooled object wakes), the launcher (rate, trigger, aim, found targets, owner hand-over) and the
// projectile mover (straight flight, homing, physical shots, life time).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/packages/Register.h"
#include "platform/packages/Weapons.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "tests/TempFolder.h"

namespace mm::test {
namespace {

/// Sits on the shot templates: records what it saw when it woke and who fired it.
class ShotProbe : public Behaviour {
public:
    bool entryAtAwake = false;  // a WeaponPoolEntry was on the object when Awake ran
    // Tells a fresh object from a reused one: 1 after the first hand-out, 2 after the second.
    int enables = 0;
    Ref<GameObject> ownerAtEnable;  // the owner known when the shot was enabled
    Ref<GameObject> owner;
    std::shared_ptr<Prefab> Effect;  // a template the shot names (what it would leave where it lands)
    void Awake() override { entryAtAwake = GetComponent<WeaponPoolEntry>() != nullptr; }
    // Copies the owner as it is at this moment. An owner set later changes only the other field,
    // which is how the cases tell whether the hand-over came before or after enabling.
    void OnEnable() override {
        ++enables;
        ownerAtEnable = owner;
    }
    void SetOwner(GameObject* o) { owner = o; }
    // These names are what prefab content uses to fill in the effect and what lets the launcher
    // hand over the owner without knowing this type.
    static void Describe(TypeInfo<ShotProbe>& t) {
        t.Field("Effect", &ShotProbe::Effect).Op("SetOwner", &ShotProbe::SetOwner);
    }
};

// Gives each case an engine with physics and a temporary content folder, in which prefabs are
// written as JSON and loaded back through the normal asset path. Launchers are not handed a pool
// here; they use the one present in the scene.
class WeaponsTest : public ::testing::Test {
protected:
    WeaponsTest() {
        SetLogToStderr(false);
        physics::RegisterTypes(Types());
        packages::RegisterTypes(Types());
        // Has to come before the Shot prefab is made below, whose JSON names this type.
        Types().Register<ShotProbe>("ShotProbe");
        physics::AddSubsystems(engine);
        // Set before the first prefab is loaded, because asset paths such as prefabs/Shot.json are
        // resolved against this root.
        SetContentRoot(content.path());
        std::filesystem::create_directories(content / "prefabs");
        shot = WritePrefab("Shot", R"([ { "type": "ShotProbe" } ])");
        Time::SetTimeScale(1);
    }
    ~WeaponsTest() override {
        // The temporary folder goes away with the fixture, so the root must not keep pointing at
        // it.
        SetContentRoot("content");
        SetLogToStderr(true);
    }

    std::shared_ptr<Prefab> WritePrefab(const std::string& name, const std::string& components) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before LoadAsset reads it. The components argument is the text of a
        // JSON array and goes in unescaped.
        std::ofstream(content / ("prefabs/" + name + ".json"))
            << R"({ "object": { "name": ")" << name << R"(", "components": )" << components << " } }";
        return Prefab::LoadAsset("prefabs/" + name + ".json");
    }
    WeaponObjectPool* MakePool() { return engine.CreateObject("Pool")->AddComponent<WeaponObjectPool>(); }
    WeaponLauncher* MakeLauncher(Vector3 at = {}) {
        GameObject* go = engine.CreateObject("Gun");
        go->transform()->SetPosition(at);
        auto* l = go->AddComponent<WeaponLauncher>();
        l->Projectile = shot;
        return l;
    }
    GameObject* Tagged(const std::string& tag, Vector3 at) {
        GameObject* go = engine.CreateObject(tag);
        go->tag = tag;
        go->transform()->SetPosition(at);
        return go;
    }
    // Frames last 0.02 s, which sets how late a timed event can show up in the checks below.
    void RunSeconds(double s) { engine.RunSeconds(s, 50); }

    // Declared before the engine and therefore destroyed after it, so the folder outlives the
    // objects made from its prefabs.
    TempFolder content;
    Engine engine;
    std::shared_ptr<Prefab> shot;
};

TEST_F(WeaponsTest, PoolReusesReturnedObjectsAndPreparesThemBeforeTheyWake) {
    WeaponObjectPool* pool = MakePool();
    GameObject* owner = engine.CreateObject("Owner");
    int prepared = 0;
    // Counts its calls, since the pool must run it at each hand-out and not just when an object is
    // made. The owner it sets must already be visible in OnEnable.
    auto prepare = [&](GameObject& go) {
        ++prepared;
        EXPECT_FALSE(go.activeInHierarchy()) << "prepare runs before the object is enabled";
        go.GetComponent<ShotProbe>()->owner = owner;
    };
    GameObject* a = pool->Spawn(shot, {1, 2, 3}, Quaternion::Euler(0, 90, 0), prepare);
    ASSERT_NE(a, nullptr);
    auto* probe = a->GetComponent<ShotProbe>();
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), nullptr) << "handed out at the top of the scene";
    EXPECT_TRUE(probe->entryAtAwake);
    EXPECT_EQ(probe->ownerAtEnable.Get(), owner);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {1, 2, 3}), 1e-4f);
    auto* entry = a->GetComponent<WeaponPoolEntry>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Active());
    EXPECT_EQ(entry->pool.Get(), pool);

    pool->Return(a);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(entry->Active());
    EXPECT_EQ(pool->idleCount(), 1);
    pool->Return(a);  // a second return changes nothing
    EXPECT_EQ(pool->idleCount(), 1);

    // A new position is passed so that a reused object left at its old place would be noticed.
    GameObject* b = pool->Spawn(shot, {4, 5, 6}, Quaternion::identity(), prepare);
    EXPECT_EQ(b, a) << "the returned object is reused";
    EXPECT_EQ(pool->createdCount(), 1);
    EXPECT_EQ(prepared, 2);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_TRUE(entry->Active());
    EXPECT_LT(Vector3::Distance(b->transform()->position(), {4, 5, 6}), 1e-4f);

    // The only object is in use, so the pool makes one to hand out and one spare: 1 + 2 = 3.
    GameObject* c = pool->Spawn(shot, {}, Quaternion::identity());
    EXPECT_NE(c, a) << "an object in use is not handed out twice";
    EXPECT_EQ(pool->createdCount(), 3) << "a new one, and a spare beside it";

    pool->Return(c);
    GameObject* d = pool->Spawn(WritePrefab("Other", "[]"), {}, Quaternion::identity());
    EXPECT_NE(d, c) << "an idle object of another template is not handed out";
    EXPECT_EQ(d->name, "Other");
    // The two idle ones are the spare and c. The Other object is out, and as the first of its
    // template it was made without a spare.
    EXPECT_EQ(pool->idleCount(), 2);
}

// Running dry with n objects makes one to hand out and n spares, so the total goes 1, 3, 7, 15,
// 31. With 4 out, the fourth spawn finds 3 in use and makes 1 + 3, which gives 7.
TEST_F(WeaponsTest, ATemplateThatRunsDryDoublesWithSparesThatWakeLikeNewShots) {
    struct Case {
        int outAtOnce;  // objects handed out and not returned
        int made;       // objects of the template made by then
    };
    // The first is made alone; each time the template runs dry it gets as many spares as it has objects.
    const Case cases[] = {{1, 1}, {2, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 15}, {16, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outAtOnce);
        WeaponObjectPool* pool = MakePool();
        pool->maxPerTemplate = 1;  // the most ever out decides what is kept, not this
        GameObject* owner = engine.CreateObject("Owner");
        const auto prepare = [&](GameObject& go) { go.GetComponent<ShotProbe>()->owner = owner; };
        std::vector<GameObject*> out;
        for (int i = 0; i < c.outAtOnce; ++i) {
            GameObject* go = pool->Spawn(shot, {7, 0, 0}, Quaternion::identity(), prepare);
            out.push_back(go);
            auto* probe = go->GetComponent<ShotProbe>();
            EXPECT_TRUE(go->activeInHierarchy());
            EXPECT_EQ(go->transform()->parent(), nullptr);
            EXPECT_TRUE(probe->entryAtAwake) << "a spare knows its pool when it wakes";
            EXPECT_EQ(probe->enables, 1) << "and wakes only when handed out";
            EXPECT_EQ(probe->ownerAtEnable.Get(), owner) << "prepared before it is enabled";
            EXPECT_LT(Vector3::Distance(go->transform()->position(), {7, 0, 0}), 1e-4f);
        }
        EXPECT_EQ(pool->createdCount(), c.made);
        EXPECT_EQ(pool->madeCount(shot), c.made);
        EXPECT_EQ(pool->inUseCount(shot), c.outAtOnce);
        EXPECT_EQ(pool->idleCount(), c.made - c.outAtOnce) << "spares wait for the next shots";
        // With 8 out and 15 made, the limit for keeping is 2 * 8 = 16, so none of the 15 is
        // dropped even though maxPerTemplate is 1.
        for (GameObject* go : out) pool->Return(go);
        EXPECT_EQ(pool->inUseCount(shot), 0);
        EXPECT_EQ(pool->idleCount(), c.made) << "kept: twice the most ever out covers every spare";
        for (int i = 0; i < c.outAtOnce; ++i) pool->Spawn(shot, {}, Quaternion::identity());
        EXPECT_EQ(pool->createdCount(), c.made) << "the same fight again makes nothing";
        engine.DestroyImmediate(pool->gameObject());
        engine.DestroyImmediate(owner);
        engine.RunFrames(1);
    }
}

// Reserving a shot follows its Effect field to the template named there and reserves that too.
// After 5 and then 1 there are 6 bullets and 6 hits, 12 objects, and firing them off must not make
// a thirteenth.
TEST_F(WeaponsTest, AReservedPoolHandsOutShotsAndTheirEffectsWithoutMakingAny) {
    auto hit = WritePrefab("Hit", R"([ { "type": "ShotProbe" } ])");
    auto bullet = WritePrefab("Bullet", R"([ { "type": "ShotProbe", "Effect": "prefabs/Hit.json" } ])");
    WeaponObjectPool* pool = MakePool();
    pool->maxPerTemplate = 2;
    pool->Reserve(bullet, 5);
    EXPECT_EQ(pool->madeCount(bullet), 5);
    EXPECT_EQ(pool->madeCount(hit), 5) << "the effect the shot names is reserved as many times";
    EXPECT_EQ(pool->idleCount(), 10);
    pool->Reserve(bullet, 1);
    EXPECT_EQ(pool->madeCount(bullet), 6) << "reservations add up";

    std::vector<GameObject*> out;
    for (int i = 0; i < 6; ++i) {
        out.push_back(pool->Spawn(bullet, {0, 0, 1}, Quaternion::identity()));
        out.push_back(pool->Spawn(hit, {0, 0, 2}, Quaternion::identity()));
    }
    EXPECT_EQ(pool->createdCount(), 12) << "everything handed out was waiting";
    for (GameObject* go : out) {
        EXPECT_TRUE(go->activeInHierarchy());
        EXPECT_TRUE(go->GetComponent<ShotProbe>()->entryAtAwake);
        // One enable means that waiting in the reserve did not enable the object; that happened at
        // the hand-out.
        EXPECT_EQ(go->GetComponent<ShotProbe>()->enables, 1);
    }
    for (GameObject* go : out) pool->Return(go);
    EXPECT_EQ(pool->idleCount(), 12) << "a reservation is kept idle beyond maxPerTemplate";

    // Release takes back the claim but not the objects, so the same 6 can be claimed again at no
    // cost.
    pool->Release(bullet, 6);
    pool->Reserve(bullet, 6);
    EXPECT_EQ(pool->createdCount(), 12) << "a released reservation leaves its objects for the next one";
    // A missing template is reported by an exception and not passed over in silence.
    EXPECT_THROW(pool->Reserve(nullptr, 1), MissingReference);
}

// A reservation is the number of volleys that can be out at once times the shots per volley.
// FireRate is the seconds between volleys, and the pool's record of the longest use tells how long
// a shot stays out.
TEST_F(WeaponsTest, LauncherReservesWhatItCanHaveInFlight) {
    WeaponObjectPool* pool = MakePool();
    WeaponLauncher* gun = MakeLauncher();
    gun->FireRate = 0.5f;
    gun->ShotsPerFire = 2;
    // Rate and volley size must be set before the first frame, because the launcher works out its
    // reservation when it starts.
    engine.RunFrames(1, 50);  // the launcher starts
    EXPECT_EQ(gun->reservedShots(), 4) << "two volleys out at the end of an interval";
    EXPECT_EQ(pool->madeCount(shot), 4);

    // Shots that stay out 1.2 s: a launcher started after one came back reserves for that.
    gun->Fire();
    for (const Ref<GameObject>& s : gun->lastShot()) pool->ReturnAfter(s.Get(), 1.2f);
    RunSeconds(1.5);
    EXPECT_EQ(pool->createdCount(), 4) << "firing took what was waiting";
    // The return happens on a frame, so the measured time may run a little past 1.2 s.
    EXPECT_NEAR(pool->LongestUse(shot), 1.2f, 0.03f);
    WeaponLauncher* second = MakeLauncher();
    second->FireRate = 0.5f;
    engine.RunFrames(1, 50);
    // 1.2 / 0.5 = 2.4 intervals, rounded up to 3 shots. The first launcher still holds its claim
    // on 4, so these come on top and make 7.
    EXPECT_EQ(second->reservedShots(), 3) << "one shot every 0.5 s, each out 1.2 s";
    EXPECT_EQ(pool->madeCount(shot), 7);

    // A launcher that goes gives its reservation back: the one after it finds its shots waiting.
    engine.DestroyImmediate(gun->gameObject());
    WeaponLauncher* third = MakeLauncher();
    third->FireRate = 0.5f;
    third->ShotsPerFire = 2;
    engine.RunFrames(1, 50);
    // The same 3 volleys with 2 shots each make 6. With the first launcher's 4 given back, 3 + 6 =
    // 9 are claimed, and only 2 have to be made beyond the 7 that exist.
    EXPECT_EQ(third->reservedShots(), 6);
    EXPECT_EQ(pool->madeCount(shot), 9) << "7 made, 3 + 6 reserved";

    WeaponLauncher* plain = MakeLauncher();
    plain->UsePool = false;
    engine.RunFrames(1, 50);
    EXPECT_EQ(plain->reservedShots(), 0) << "a launcher that does not use the pool reserves nothing";
}

// Return and reuse only switch a shot off and on as long as it is still at the top of the scene.
// Its sibling index is noted before the return, and a move to the pool and back would put it
// behind the later root.
TEST_F(WeaponsTest, ReusedShotsStayWhereTheyAreInTheHierarchy) {
    WeaponObjectPool* pool = MakePool();
    GameObject* a = pool->Spawn(shot, {}, Quaternion::identity());
    GameObject* after = engine.CreateObject("After");  // a root made after the shot
    const int place = a->transform()->GetSiblingIndex();
    pool->Return(a);
    EXPECT_EQ(a->transform()->parent(), nullptr) << "a returned shot waits at the top of the scene";
    EXPECT_FALSE(a->activeSelf()) << "switched off while it waits";
    EXPECT_EQ(a->transform()->GetSiblingIndex(), place);
    ASSERT_EQ(pool->Spawn(shot, {}, Quaternion::identity()), a);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), place) << "handed out again without moving";
    EXPECT_LT(place, after->transform()->GetSiblingIndex());
    EXPECT_EQ(a->GetComponent<ShotProbe>()->enables, 2);

    // One that was put under something else while out goes back under the pool, and comes out on top.
    GameObject* holder = engine.CreateObject("Holder");
    a->transform()->SetParent(holder->transform());
    pool->Return(a);
    // Its parent may be destroyed or switched off at some point, so a shot found under another
    // object is not left waiting there.
    EXPECT_TRUE(a->transform()->IsChildOf(pool->transform()));
    ASSERT_EQ(pool->Spawn(shot, {}, Quaternion::identity()), a);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
}

// A returned shot waits at the top of the scene and not below the pool, so destroying the pool's
// object does not take it along through the hierarchy. The pool has to remove its idle shots
// itself.
TEST_F(WeaponsTest, IdleShotsGoWithTheirPool) {
    WeaponObjectPool* pool = MakePool();
    // Refs are used because they can still be asked whether the object lives after it has been
    // destroyed; a raw pointer cannot.
    Ref<GameObject> idle = pool->Spawn(shot, {}, Quaternion::identity());
    Ref<GameObject> out = pool->Spawn(shot, {}, Quaternion::identity());
    pool->Return(idle.Get());
    Destroy(pool->gameObject());
    engine.RunFrames(2);
    EXPECT_FALSE(idle.Alive()) << "an idle shot goes with the pool";
    ASSERT_TRUE(out.Alive()) << "a shot in flight stays";
    out->GetComponent<WeaponPoolEntry>()->Return();  // with no pool left: removed
    engine.RunFrames(1);
    EXPECT_FALSE(out.Alive());
}

TEST_F(WeaponsTest, ReturnAfterWaitsScaledSecondsAndStrangersAreDestroyed) {
    WeaponObjectPool* pool = MakePool();
    GameObject* a = pool->Spawn(shot, {}, Quaternion::identity());
    pool->ReturnAfter(a, 0.5f);
    // The delay of 0.5 s counts game time only: 0.4 s here, nothing during the pause, then 0.2 s
    // more, which passes it at 0.6 s.
    RunSeconds(0.4);
    EXPECT_TRUE(a->activeInHierarchy());
    Time::SetTimeScale(0);  // a paused game holds the return
    RunSeconds(1.0);
    EXPECT_TRUE(a->activeInHierarchy());
    Time::SetTimeScale(1);
    RunSeconds(0.2);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ(pool->idleCount(), 1);

    // The entry's own operation does the same; a later spawn cancels nothing it should not.
    GameObject* b = pool->Spawn(shot, {}, Quaternion::identity());
    ASSERT_EQ(b, a);
    b->GetComponent<WeaponPoolEntry>()->ReturnAfter(0.1f);
    RunSeconds(0.2);
    EXPECT_FALSE(b->activeInHierarchy());

    // Created directly and so without a pool entry.
    Ref<GameObject> stranger = engine.CreateObject("Stranger");
    pool->Return(stranger.Get());
    engine.RunFrames(1);
    EXPECT_FALSE(stranger.Alive()) << "an object the pool did not make is destroyed";
}

TEST_F(WeaponsTest, LauncherKeepsItsRate) {
    struct Case {
        const char* name;
        bool automatic;
        bool trigger;
        int fireCallsPerFrame;  // Fire() calls made by hand each frame
        int expected;           // shots in 1.0 s at FireRate 0.25 (first at once, then every 0.25 s)
    };
    const Case cases[] = {
        {"automatic, trigger held", true, true, 0, 4},
        {"automatic, trigger released", true, false, 0, 0},
        {"trigger without automatic mode", false, true, 0, 0},
        {"Fire() every frame, twice", false, false, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponLauncher* gun = MakeLauncher();
        gun->FireRate = 0.25f;
        gun->Automatic = c.automatic;
        // Set once and left alone: the trigger is a held state, not a pulse for a single shot.
        gun->SetTrigger(c.trigger);
        for (int frame = 0; frame < 49; ++frame) {  // frames cover t = 0 .. 0.96 s
            for (int i = 0; i < c.fireCallsPerFrame; ++i) gun->Fire();
            engine.RunFrames(1, 50);
        }
        EXPECT_EQ(gun->shotsFired(), c.expected);
        engine.DestroyImmediate(gun->gameObject());
    }
}

TEST_F(WeaponsTest, LauncherAimsHandsOverTheOwnerAndFindsTaggedTargets) {
    GameObject* robot = engine.CreateObject("Robot");
    WeaponLauncher* gun = MakeLauncher({0, 1, 0});
    // Makes the robot the root above the gun, which is the owner the shots should be given when
    // none is named.
    gun->gameObject()->transform()->SetParent(robot->transform());
    GameObject* near = Tagged("Player", {10, 1, 0});
    // One decoy is tagged right but lies 30 m away, beyond the range of 20; the next is only 2 m
    // away but has the wrong tag.
    Tagged("Player", {0, 1, 30});
    Tagged("Other", {0, 1, 2});

    struct Case {
        const char* name;
        bool pooled;
    };
    for (const Case c : {Case{"plain instance", false}, Case{"from the pool", true}}) {
        SCOPED_TRACE(c.name);
        WeaponObjectPool* pool = c.pooled ? MakePool() : nullptr;
        // Cleared so that the launcher has to search again and does not keep the target found in
        // the previous round.
        gun->Target = nullptr;
        gun->TargetTags = {"Player"};
        gun->TargetRange = 20;
        ASSERT_TRUE(gun->TryFire());
        ASSERT_EQ(gun->lastShot().size(), 1u);
        GameObject* s = gun->lastShot()[0].Get();
        EXPECT_EQ(gun->Target.Get(), near->transform()) << "the nearest tagged object in range";
        EXPECT_LT(Vector3::Distance(s->transform()->forward(), {1, 0, 0}), 1e-4f) << "pointed at it";
        EXPECT_EQ(s->GetComponent<ShotProbe>()->owner.Get(), robot) << "the owner defaults to the root";
        // A pooled shot gets its owner in the prepare step, while a plain instance is enabled on
        // creation and gets its owner afterwards. The expected result therefore equals the pooled
        // flag.
        EXPECT_EQ(s->GetComponent<ShotProbe>()->ownerAtEnable.Get() == robot, c.pooled)
            << "a pooled shot knows its owner before it is enabled";
        EXPECT_EQ(s->GetComponent<WeaponPoolEntry>() != nullptr, c.pooled);
        if (pool) engine.DestroyImmediate(pool->gameObject());
        // Lets the firing interval run out, so the next TryFire is not refused.
        engine.RunSeconds(1, 50);
    }

    // Out of range: nothing found, the shot goes straight ahead along the muzzle.
    gun->Target = nullptr;
    gun->TargetRange = 5;
    // Turned to face -X while the gun itself faces +Z, so the direction of the shot shows which of
    // the two was used.
    gun->Muzzle = engine.CreateObject("Muzzle")->transform();
    gun->Muzzle->SetRotation(Quaternion::Euler(0, -90, 0));
    ASSERT_TRUE(gun->TryFire());
    EXPECT_FALSE(gun->Target.Alive());
    EXPECT_LT(Vector3::Distance(gun->lastShot()[0]->transform()->forward(), {-1, 0, 0}), 1e-4f);
}

TEST_F(WeaponsTest, SpreadStaysInsideItsCone) {
    WeaponLauncher* gun = MakeLauncher();
    // With no interval TryFire succeeds on each call, and 200 shots can be taken without running a
    // frame.
    gun->FireRate = 0;
    gun->Spread = 10;
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(gun->TryFire());
        widest = std::max(widest, Vector3::Angle({0, 0, 1}, gun->lastShot()[0]->transform()->forward()));
        engine.DestroyImmediate(gun->lastShot()[0].Get());
    }
    // The angle is measured from the axis, so Spread is the half-angle of the cone; the 0.01
    // allows for rounding.
    EXPECT_LE(widest, 10.01f);
    EXPECT_GT(widest, 5.0f) << "the shots do spread";
}

// At 10 m/s for 1.5 s a rocket covers at most 15 m, so it cannot reach the target 20 m away and
// only its life time ends the flight. Checks come at 1.0 s, in flight, and at 1.6 s, when it is
// over.
TEST_F(WeaponsTest, ProjectileFliesHomesAndExpires) {
    auto mover = WritePrefab("Rocket", R"([ { "type": "WeaponProjectile", "Speed": 10, "LifeTime": 1.5 } ])");
    GameObject* target = Tagged("Target", {20, 0, 0});

    struct Case {
        const char* name;
        bool homing;
        bool pooled;
    };
    const Case cases[] = {{"straight", false, false}, {"homing", true, false}, {"homing, pooled", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponObjectPool* pool = c.pooled ? MakePool() : nullptr;
        GameObject* s =
            pool ? pool->Spawn(mover, {}, Quaternion::identity()) : Instantiate(mover, {}, Quaternion::identity());
        // The plain instance is destroyed, after which only this reference may be asked about it.
        Ref<GameObject> ref = s;
        auto* p = s->GetComponent<WeaponProjectile>();
        p->Homing = c.homing;
        p->TurnSpeed = 360;
        p->Target = target->transform();
        RunSeconds(1.0);
        const Vector3 at = s->transform()->position();
        if (c.homing) {
            // It starts facing +Z with the target along +X. At 360 degrees a second the quarter
            // turn takes about 0.25 s, which leaves some 0.75 s, or 7.5 m, mostly along +X.
            EXPECT_GT(at.x, 5.0f) << "turned toward the target";
        } else {
            EXPECT_NEAR(at.z, 10.0f, 0.3f) << "Speed metres a second forward";
            EXPECT_NEAR(at.x, 0.0f, 1e-4f);
        }
        RunSeconds(0.6);
        if (pool) {
            EXPECT_FALSE(s->activeInHierarchy()) << "returned to the pool after its life time";
            EXPECT_EQ(pool->idleCount(), 1);
            engine.DestroyImmediate(pool->gameObject());
        } else {
            EXPECT_FALSE(ref.Alive()) << "destroyed after its life time";
        }
    }
}

TEST_F(WeaponsTest, PhysicalProjectileGetsAVelocity) {
    auto ball = WritePrefab("Ball", R"([ { "type": "Rigidbody", "useGravity": false },
                                        { "type": "SphereCollider", "radius": 0.1 },
                                        { "type": "WeaponProjectile", "Speed": 12 } ])");
    GameObject* s = Instantiate(ball, {0, 5, 0}, Quaternion::Euler(0, 90, 0));
    // No frame has run yet, so the velocity must be set while the object is being created. A yaw
    // of 90 degrees turns forward to +X.
    EXPECT_LT(Vector3::Distance(s->GetComponent<Rigidbody>()->velocity(), {12, 0, 0}), 1e-3f);
    RunSeconds(0.5);
    // 12 m/s for 0.5 s is 6 m. If the mover also shifted the transform, the ball would get about
    // twice as far.
    EXPECT_NEAR(s->transform()->position().x, 6.0f, 0.4f) << "the physics flies it, once";
}

}  // namespace
}  // namespace mm::test
