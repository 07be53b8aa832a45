// The scene utilities: timed destruction (and return to the weapon pool), waypoint markers and the waypoint rider's edge cases.
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/packages/Register.h"
#include "platform/packages/Weapons.h"
#include "platform/physics/Register.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Register.h"
#include "platform/render/Camera.h"
#include "utilities/Destroy.h"
#include "utilities/FaceCamera.h"
#include "utilities/Register.h"
#include "utilities/Waypoints.h"

namespace utiltest {
namespace {

// Registers the types most of these tests need; the pool test adds the packages types itself. Each
// test gets its own engine, so objects do not carry over from one test to the next.
class UtilitiesTest : public ::testing::Test {
protected:
    UtilitiesTest() {
        mm::SetLogToStderr(false);
        mm::physics::RegisterTypes(mm::Types());
        mm::render::RegisterTypes(mm::Types());
        mm::utilities::RegisterTypes(mm::Types());
    }
    /// "Waypoints" with children at these positions.
    mm::GameObject* Route(std::initializer_list<mm::Vector3> points) {
        // Children are created in list order as Point0, Point1 and so on, so a position's place in
        // the list is also its waypoint index and can be used in a path lookup.
        mm::GameObject* route = engine.CreateObject("Waypoints");
        int i = 0;
        for (mm::Vector3 p : points) {
            mm::GameObject* w = engine.CreateObject("Point" + std::to_string(i++));
            w->transform()->SetParent(route->transform());
            w->transform()->SetPosition(p);
            w->AddComponent<Waypoint>();
        }
        return route;
    }
    // No frame has run when this returns, so a test can still set fields such as _targetWaypoint
    // before the rider's first step.
    WaypointRider* Rider(mm::Vector3 at, float speed = 3) {
        mm::GameObject* go = engine.CreateObject("Rider");
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<WaypointRider>();
        r->movementSpeed = speed;
        return r;
    }
    /// Frames of 1/50 s: one physics step each.
    void Steps(int n) { engine.RunFrames(n, 50); }

    mm::Engine engine;
};

TEST_F(UtilitiesTest, DestroyRemovesTheObjectAfterItsLifetime) {
    struct Case {
        float lifetime;
        double aliveAt, goneAt;
    };
    // With lifetime 0 the object must be gone after a single 0.02 s frame, so the negative aliveAt
    // skips the alive check. With lifetime 1 it must still exist at 0.9 s and be gone by 1.1 s.
    for (const Case& c : {Case{0, -1, 0.02}, Case{1.0f, 0.9, 1.1}}) {
        mm::GameObject* go = engine.CreateObject("Effect");
        // The object is destroyed during the test, so its state is asked through a Ref; the raw
        // pointer must not be used after that.
        mm::Ref<mm::GameObject> ref(go);
        // A field set before Awake: add the component inactive, set the lifetime, then activate.
        go->SetActive(false);
        go->AddComponent<Destroy>()->lifetime = c.lifetime;
        // Taken just before activation, because Awake starts the countdown. The engine's clock
        // runs on from case to case, so the times in the table count from here: the second case
        // runs 0.9 s, then only the remaining 0.2 s.
        const double start = mm::Time::time();
        go->SetActive(true);
        if (c.aliveAt >= 0) {
            engine.RunSeconds(c.aliveAt - (mm::Time::time() - start), 50);
            EXPECT_TRUE(ref.Alive()) << c.lifetime;
        }
        engine.RunSeconds(c.goneAt - (mm::Time::time() - start), 50);
        EXPECT_FALSE(ref.Alive()) << c.lifetime;
    }
}

TEST_F(UtilitiesTest, PooledEffectsGoBackToThePoolAfterTheirLifetime) {
    mm::packages::RegisterTypes(mm::Types());
    auto* pool = engine.CreateObject("Pool")->AddComponent<mm::WeaponObjectPool>();
    mm::GameObject* templ = engine.CreateObject("Spark");
    // Deactivated before Destroy is added, so the template's own Awake does not run and schedule
    // the template itself for destruction.
    templ->SetActive(false);
    templ->AddComponent<Destroy>()->lifetime = 0.3f;
    mm::Ref<mm::GameObject> effect = pool->Spawn(templ, {}, mm::Quaternion::identity());
    ASSERT_TRUE(effect.Alive());
    // In each round the effect is 0.2 s into its 0.3 s lifetime at the first check and past it, at
    // 0.4 s, at the second. The second round shows that OnEnable times a reused object afresh.
    for (int round = 0; round < 2; ++round) {
        engine.RunSeconds(0.2, 50);
        EXPECT_TRUE(effect->activeInHierarchy()) << round;
        engine.RunSeconds(0.2, 50);
        ASSERT_TRUE(effect.Alive()) << "back in the pool, not destroyed (" << round << ")";
        EXPECT_FALSE(effect->activeInHierarchy()) << round;
        EXPECT_EQ(pool->idleCount(), 1) << round;
        // This Spawn is also what starts the next round: it takes the idle effect out again, and
        // enabling it restarts the return timer.
        EXPECT_EQ(pool->Spawn(templ, {}, mm::Quaternion::identity()), effect.Get()) << "reused, and timed again";
    }
    // Three Spawn calls were made in all, one before the loop and one per round, and a single
    // object served them.
    EXPECT_EQ(pool->createdCount(), 1);
}

TEST_F(UtilitiesTest, WaypointsHideTheirRenderersAndAreListed) {
    Route({{0, 0, 0}, {1, 0, 0}});
    mm::GameObject* marker = engine.FindByPath("Waypoints/Point1", true);
    // Added after the Waypoint component, so the marker has to hide it during the frame below
    // rather than at the moment Waypoint was added.
    auto* renderer = marker->AddComponent<mm::MeshRenderer>();
    auto* manager = engine.CreateObject("Manager")->AddComponent<WaypointManager>();
    Steps(1);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(manager->Waypoints.size(), 2u);
}

TEST_F(UtilitiesTest, RiderMovesAtItsSpeedAndTurnsHalfWayEachStep) {
    Route({{10, 0, 0}, {10, 0, 10}});
    WaypointRider* r = Rider({0, 0, 0}, 5);
    // Two steps of 0.1 m give x = 0.2, still far from the waypoint at x = 10, so the heading stays
    // +X throughout.
    Steps(2);  // first frame finds the route; one step = 5 m/s * 0.02 s
    const float x = r->transform()->position().x;
    EXPECT_NEAR(x, 0.2f, 1e-4f);
    // The yaw goes from 0 to 45 to 67.5. A single half turn would stay under the lower bound, and
    // turning all the way at once would reach the upper one.
    const float yaw = r->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 60);  // heading +X is 90 degrees: two half-way turns give 67.5
    EXPECT_LT(yaw, 90);
}

TEST_F(UtilitiesTest, RiderAdvancesWithoutMovingAndIsRemovedAtTheLastWaypoint) {
    Route({{0, 0, 0}, {0, 0, 5}});
    // At 0.05 from the waypoint the rider is inside the 0.1 reach distance. At the default speed
    // of 3 a moving step would cover 0.06, so the unchanged z below shows that this step did not
    // move it.
    WaypointRider* r = Rider({0, 0, 0.05f});  // on the first waypoint
    mm::Ref<mm::GameObject> rider(r->gameObject());
    engine.RunFrames(1, 50);
    EXPECT_EQ(r->_targetWaypoint, 1) << "the step that reaches a waypoint only advances";
    EXPECT_NEAR(r->transform()->position().z, 0.05f, 1e-5f);

    WaypointRider* last = Rider({0, 0, 4.95f});
    // Set before the rider's first frame, so it starts out aiming at (0, 0, 5), which is 0.05
    // away.
    last->_targetWaypoint = 1;
    mm::Ref<mm::GameObject> lastRef(last->gameObject());
    engine.RunFrames(1, 50);
    EXPECT_FALSE(lastRef.Alive()) << "removed on its first step within 0.1 of the last waypoint";
    // The first rider aims at the same last waypoint but is still almost 5 m away, so being on the
    // final leg alone does not remove it.
    EXPECT_TRUE(rider.Alive());
}

TEST_F(UtilitiesTest, RiderWithoutAUsableRouteStopsWithAnError) {
    struct Case {
        bool route;
        bool children;
        int index;
        const char* text;
    };
    // The cases are no route at all, a route with no children, and a route whose single child
    // allows only index 0 while the rider asks for 7.
    for (const Case& c : {Case{false, false, 0, "no object named"}, Case{true, false, 0, "without children"},
                          Case{true, true, 7, "outside the children"}}) {
        mm::LogCapture log;
        mm::GameObject* route =
            c.route ? (c.children ? Route({{0, 0, 3}}) : engine.CreateObject("Waypoints")) : nullptr;
        WaypointRider* r = Rider({0, 0, 0});
        r->_targetWaypoint = c.index;
        Steps(3);
        EXPECT_TRUE(log.Contains(mm::LogLevel::Error, c.text)) << c.text;
        EXPECT_FALSE(r->enabled());
        // In the last case a rider that fell back to the child at z = 3 would have moved off the
        // origin during the three steps.
        EXPECT_EQ(r->transform()->position(), mm::Vector3::zero());
        mm::DestroyImmediate(r->gameObject());
        // Removed at once, since no frame runs between cases. A leftover empty "Waypoints" would
        // otherwise share its name with the next case's route and could be found in its place.
        if (route) mm::DestroyImmediate(route);
    }
}

}  // namespace
}  // namespace utiltest

namespace utiltest {
namespace {

// A sign over an enemy turns its back to the camera, so its face is what the camera sees, and stays upright.
TEST(FaceCameraTest, TurnsToTheMainCameraAboutTheVertical) {
    mm::SetLogToStderr(false);
    mm::render::RegisterTypes(mm::Types());
    mm::utilities::RegisterTypes(mm::Types());
    mm::Engine engine;
    mm::GameObject* cam = engine.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<mm::Camera>();
    mm::GameObject* sign = engine.CreateObject("HealthBar");
    sign->transform()->SetPosition({0, 0, 10});
    sign->AddComponent<FaceCamera>();
    struct Case {
        mm::Vector3 camera, forward;
    };
    // The expected forward is the sign's position minus the camera's, with y dropped and then
    // normalized. For the camera at (10, 5, 10) that is (-10, -5, 0), flattened to (-10, 0, 0),
    // giving (-1, 0, 0).
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 1}}, Case{{10, 5, 10}, {-1, 0, 0}}, Case{{0, 30, 20}, {0, 0, -1}}}) {
        cam->transform()->SetPosition(c.camera);
        // The turn is made in LateUpdate, so a frame has to run after the camera moves.
        engine.RunFrames(1);
        const mm::Vector3 f = sign->transform()->forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
        EXPECT_NEAR(f.y, c.forward.y, 1e-4f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
    }
}

// The sign keeps facing the camera whatever moved since its last turn, including changes that leave
// its offset from the camera as it was (its parent turning round it, other code turning the sign), the
// rig that carries the camera, and another camera taking over.
TEST(FaceCameraTest, FacesTheCameraAgainAfterWhateverMovedSinceItsLastTurn) {
    mm::SetLogToStderr(false);
    mm::render::RegisterTypes(mm::Types());
    mm::utilities::RegisterTypes(mm::Types());
    mm::Engine engine;
    mm::GameObject* rig = engine.CreateObject("Rig");
    mm::GameObject* cam = engine.CreateObject("Camera");
    cam->transform()->SetParent(rig->transform());
    cam->tag = "MainCamera";
    cam->AddComponent<mm::Camera>();
    cam->transform()->SetPosition({0, 4, 0});
    mm::GameObject* other = engine.CreateObject("OtherCamera");
    other->tag = "MainCamera";
    other->transform()->SetPosition({8, 2, 20});
    auto* otherLens = other->AddComponent<mm::Camera>();
    otherLens->depth = -1;  // first of the two once it is on
    // Both cameras carry the MainCamera tag, so this one stays off until its case comes up.
    otherLens->SetEnabled(false);
    mm::GameObject* enemy = engine.CreateObject("Enemy");
    enemy->transform()->SetPosition({0, 0, 10});
    mm::GameObject* sign = engine.CreateObject("HealthBar");
    sign->transform()->SetParent(enemy->transform());
    // On the enemy's vertical axis, a turn on the spot changes the sign's rotation but not its
    // position. The offset from the camera stays the same, and only the transform version tells
    // FaceCamera to turn again.
    sign->transform()->SetLocalPosition({0, 3, 0});  // straight over the enemy's pivot
    auto* face = sign->AddComponent<FaceCamera>();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each case starts from the state the previous one left, so reordering
    // them changes what is tested. The "nothing" entries cover frames where the last turn still
    // holds.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the enemy turns on the spot", [&] { enemy->transform()->Rotate(mm::Vector3::up(), 70); }},
        {"the enemy tilts", [&] { enemy->transform()->Rotate(mm::Vector3::right(), 30); }},
        {"other code turns the sign", [&] { sign->transform()->SetLocalRotation(mm::Quaternion::Euler(0, 120, 0)); }},
        {"the camera moves",
         [&] {
             // Here the sign's own transform is untouched, so the changed offset is what brings on
             // the new turn.
             cam->transform()->SetPosition({-6, 4, 2});
         }},
        {"the rig carries the camera",
         [&] {
             // The camera is moved only through its parent, from (-6, 4, 2) to (-3, 4, -2), so the
             // offset has to come from its world position.
             rig->transform()->SetPosition({3, 0, -4});
         }},
        {"the rig turns", [&] { rig->transform()->Rotate(mm::Vector3::up(), 90); }},
        {"another camera takes over", [&] { otherLens->SetEnabled(true); }},
        {"the first camera is back", [&] { otherLens->SetEnabled(false); }},
        {"the enemy walks",
         [&] {
             enemy->transform()->SetPosition({5, 0, 12});
         }},
        {"the sign may tilt", [&] { face->upright = false; }},
        {"nothing again", [] {}},
    };
    for (const Case& c : cases) {
        c.change();
        engine.RunFrames(1);
        const mm::GameObject* seeing = otherLens->enabled() ? other : cam;
        // Worked out afresh from the final world positions, so a turn skipped by mistake shows up
        // as a stale forward.
        mm::Vector3 away = sign->transform()->position() - seeing->transform()->position();
        if (face->upright) away.y = 0;
        const mm::Vector3 want = away.normalized();
        const mm::Vector3 f = sign->transform()->forward();
        EXPECT_NEAR(f.x, want.x, 1e-4f) << c.what;
        EXPECT_NEAR(f.y, want.y, 1e-4f) << c.what;
        EXPECT_NEAR(f.z, want.z, 1e-4f) << c.what;
        if (face->upright) {
            // The forward vector alone would not reveal a roll about the viewing axis; the up
            // vector does.
            EXPECT_NEAR(sign->transform()->up().y, 1.0f, 1e-4f) << c.what;
        }
    }
}

}  // namespace
}  // namespace utiltest
