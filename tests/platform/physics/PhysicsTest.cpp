// Physics on Bullet: bodies, forces, colliders, the transform link, triggers and collisions, queries,
// settings and the vehicle, each in a small scene stepped on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"

namespace mm::test {
namespace {

/// Records the trigger and collision callbacks of its object as "object:Callback(other)".
class ContactProbe : public Behaviour, public TriggerReceiver, public CollisionReceiver {
public:
    // Not owned. Probe() points it at the fixture's list, which several probes share so that their
    // calls end up in one order; while it is null nothing is written down.
    std::vector<std::string>* trace = nullptr;
    // Copies kept from the enter callbacks, so a test can look at contacts and velocities after
    // the step is over.
    std::vector<Collision> collisions;
    // Optional reaction of a test, run inside the trigger callback and therefore in the middle of
    // a step.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        // The note is made before the hook runs, so an enter shows up in the trace even if the
        // hook throws.
        Note("OnTriggerEnter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Note("OnTriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("OnCollisionEnter", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", *c.collider); }
    static void Describe(TypeInfo<ContactProbe>&) {}

private:
    void Note(const char* what, Collider& other) {
        // Gives entries such as "Ball:OnTriggerEnter(Volume)", with the receiver in front and the
        // other side in brackets.
        if (trace) trace->push_back(name() + ":" + what + "(" + other.name() + ")");
    }
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty engine and its
// own world. Tests usually make objects with Object, Box or Ball, attach a Probe, advance time
// with Step, and then compare TakeTrace with the exact callbacks they expect.
class PhysicsTest : public ::testing::Test {
protected:
    // The order matters: the subsystems must be added before the world can be fetched from the
    // engine. Default settings are then put in place, so results do not depend on a settings file.
    PhysicsTest() {
        SetLogToStderr(false);
        physics::RegisterTypes(Types());
        Types().Register<ContactProbe>("ContactProbe");
        physics::AddSubsystems(engine);
        world = engine.GetSubsystem<PhysicsWorld>();
        world->SetSettings(PhysicsSettings{});
    }
    ~PhysicsTest() override { SetLogToStderr(true); }

    // The position is set before any component is added, so colliders and bodies start out at the
    // right place. The name matters as well, since traces and query checks identify objects by it.
    GameObject* Object(const std::string& name, Vector3 pos, int layer = 0) {
        GameObject* go = engine.CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        return go;
    }
    // The position is the centre of the box: a box at y = -0.5 with height 1 has its top at y = 0.
    BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
        auto* box = Object(name, pos, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// A 20 x 1 x 20 floor whose top is at y = 0.
    BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    // The collider is added before the body. With radius r a ball comes to rest with its centre r
    // above the floor.
    Rigidbody* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, int layer = 0) {
        GameObject* go = Object(name, pos, layer);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
    // Takes any component, so a test can pass a collider or a body. Each call adds another probe,
    // even on an object that already has one.
    ContactProbe* Probe(Component* on) {
        auto* p = on->gameObject()->AddComponent<ContactProbe>();
        p->trace = &trace;
        return p;
    }
    // Joins the entries with single spaces and empties the list, so each call returns only what
    // was heard since the one before. An empty string therefore means that nothing was reported.
    std::string TakeTrace() {
        std::string out;
        for (auto& s : trace) out += (out.empty() ? "" : " ") + s;
        trace.clear();
        return out;
    }
    /// One frame of exactly one physics step.
    void Step(int n = 1) {
        // At 0.02 s a frame, Step(50) is one simulated second; the expected speeds and distances
        // in the tests are worked out from that.
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }

    // Members are destroyed in reverse order of declaration. Declared below the engine, this list
    // would be gone while probes still write their last exits to it.
    std::vector<std::string> trace;  // outlives the engine, whose teardown still reports exits
    Engine engine;
    PhysicsWorld* world = nullptr;
};

// ------------------------------------------------------------------------------------------ bodies

TEST_F(PhysicsTest, BodiesFallAndRestOnABox) {
    struct Case {
        const char* name;
        std::function<Component*(GameObject*)> shape;
        float restY;  // height of the object's origin at rest
    };
    // The rest height depends on where the shape sits around the origin. The sphere and box reach
    // 0.5 below it, while the capsule, raised by 1, has its lowest point at the origin and so
    // rests at 0.
    const Case cases[] = {
        {"sphere", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, 0.5f},
        {"box", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, 0.5f},
        {"capsule with its centre raised",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetCenter({0, 1, 0});
             return c;
         },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Floor();
        GameObject* go = Object("Body", {0, 3, 0});
        c.shape(go);
        auto* body = go->AddComponent<Rigidbody>();
        // Without this the box or capsule could tip over, and the height of the origin would no
        // longer say whether the shape rests correctly.
        body->SetFreezeRotation(true);
        // After 0.2 s of free fall the body has dropped about 0.2 m and moves at about 2 m/s,
        // comfortably past both limits below.
        Step(10);
        EXPECT_LT(go->transform()->position().y, 3.0f - 0.1f) << "falls";
        EXPECT_LT(body->velocity().y, -1.0f);
        Step(150);
        EXPECT_NEAR(go->transform()->position().y, c.restY, 0.06f) << "rests on the floor";
        EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 0.05f);
        // Clears the scene, since the next case makes its own floor and body in the same place.
        for (GameObject* o : engine.AllObjects()) engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ForceModesTreatMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one 0.02 s step with a push of 10 along +x
    };
    // Acceleration ignores mass: 10 * 0.02 = 0.2 at mass 1 and at 50. Force divides by it: 10 / 50
    // * 0.02 = 0.004. Impulse leaves out the time: 10 / 2 = 5. VelocityChange leaves out both and
    // adds the full 10.
    const Case cases[] = {
        {ForceMode::Acceleration, 1, 0.2f}, {ForceMode::Acceleration, 50, 0.2f}, {ForceMode::Force, 1, 0.2f},
        {ForceMode::Force, 50, 0.004f},     {ForceMode::Impulse, 2, 5.0f},       {ForceMode::VelocityChange, 50, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Rigidbody* body = Ball("B", {0, 10, 0});
        body->SetUseGravity(false);
        body->SetMass(c.mass);
        Step();  // into the world
        // The push is given between steps and shows in the velocity after the next one. That
        // single step is the 0.02 s in the expected numbers.
        body->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f) << "gravity off";
        engine.DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsTest, VelocityWritesAndGravityVector) {
    Rigidbody* body = Ball("B", {0, 10, 0});
    Step();
    body->SetVelocity({3, 0, 0});
    // Sideways motion is untouched by gravity, so 3 m/s for one second gives 3 m, while the fall
    // builds up about 9.81 m/s. There is no floor to interrupt it.
    Step(50);  // one second
    EXPECT_NEAR(body->gameObject()->transform()->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 1.0f, 0.25f);

    // Gravity is changed for a body that is already in the world, which must follow the new vector
    // from the next step on.
    Physics::SetGravity({0, 0, 5});
    // Clearing the velocity removes the earlier fall, so after another second the speed is the new
    // gravity's alone: 5 along z and nothing along y.
    body->SetVelocity({});
    Step(50);
    EXPECT_NEAR(body->velocity().z, 5.0f, 0.15f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
}

// A form switched off at speed and brought back later starts at rest where it is put.
TEST_F(PhysicsTest, ABodySwitchedOffComesBackAtRest) {
    // With no gravity, any speed found at the end could only be left over from before the
    // switch-off.
    Physics::SetGravity({});
    Rigidbody* body = Ball("Car", {0, 0, 0});
    Step();
    body->SetVelocity({30, 0, 0});
    body->SetAngularVelocity({0, 2, 0});
    // The body really is moving by now: 30 m/s over 0.1 s has carried it about 3 m along x.
    Step(5);
    body->gameObject()->SetActive(false);
    // Moved while inactive; the body has to come back at this position and not at the one it had
    // when it was switched off.
    body->gameObject()->transform()->SetPosition({0, 0, 50});
    body->gameObject()->SetActive(true);
    Step(5);
    // Compared exactly and not within a tolerance: the old motion must be dropped entirely, not
    // merely slowed.
    EXPECT_EQ(body->velocity(), Vector3{});
    EXPECT_EQ(body->angularVelocity(), Vector3{});
    EXPECT_NEAR(body->gameObject()->transform()->position().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationAndAngularVelocity) {
    Rigidbody* body = Ball("B", {0, 10, 0});
    body->SetUseGravity(false);
    Step();
    // The angular velocity is in radians per second, so PI over the 50 steps that follow comes to
    // 180 degrees.
    body->SetAngularVelocity({0, Mathf::PI, 0});  // half a turn per second
    Step(50);
    EXPECT_NEAR(std::fabs(body->transform()->eulerAngles().y - 180.0f), 0.0f, 5.0f);
    body->SetFreezeRotation(true);
    const Quaternion before = body->transform()->rotation();
    // Set after the freeze on purpose: unfrozen, 5 rad/s over 0.2 s would turn the body by 1 rad,
    // about 57 degrees, far above the limit below.
    body->SetAngularVelocity({0, 5, 0});
    Step(10);
    EXPECT_LT(Quaternion::Angle(before, body->transform()->rotation()), 0.01f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesAwayWithFallOff) {
    // A contact trigger that throws bodies on layer 8 away from its centre.
    BoxCollider* pad = Box("Pad", {0, 0, 0}, {2, 2, 2});
    // As a trigger the pad does not push the balls by contact, so any speed they gain comes from
    // the explosion.
    pad->SetIsTrigger(true);
    ContactProbe* probe = Probe(pad);
    // Runs inside the step that finds the overlap. Both balls overlap the pad, reaching x = 0.7
    // and -0.7 inside its faces at 1 and -1, so only the layer test tells them apart.
    probe->onEnter = [&](Collider& other) {
        if (other.layer() != 8) return;
        // A collider with no body above it has nothing to push, so a null result is passed over.
        if (Rigidbody* rb = other.attachedRigidbody())
            rb->AddExplosionForce(300, pad->transform()->position(), 15, 0, ForceMode::Force);
    };
    Rigidbody* loose = Ball("Loose", {1.2f, 0, 0}, 0.5f, 8);
    Rigidbody* other = Ball("Other", {-1.2f, 0, 0}, 0.5f, 0);
    loose->SetUseGravity(false);
    other->SetUseGravity(false);
    // Two steps are used because the force is added from a callback of the first; the second turns
    // it into speed.
    Step(2);
    EXPECT_GT(loose->velocity().x, 1.0f) << "pushed away along +x";
    EXPECT_NEAR(other->velocity().magnitude(), 0.0f, 1e-5f) << "another layer is left alone";

    // Fall-off: half force at half radius, none beyond it; an upward modifier lifts.
    struct Case {
        Vector3 at;
        float upwards;
        float expectX, expectY;
    };
    // At distance 5 of radius 10 half the force is left: 0.5 * 10 * 0.02 = 0.1. At 11 the body is
    // out of range. An upward modifier of 5 lowers the point the push comes from by 5, so it runs
    // along (5, 5) and splits into 0.7071 for each axis, while the fall-off still uses the real
    // distance.
    const Case cases[] = {{{5, 0, 0}, 0, 0.5f * 10 * 0.02f, 0},
                          {{11, 0, 0}, 0, 0, 0},
                          {{5, 0, 0}, 5, 0.7071f * 0.5f * 10 * 0.02f, 0.7071f * 0.5f * 10 * 0.02f}};
    for (const Case& c : cases) {
        Rigidbody* b = Ball("Probe", c.at);
        b->SetUseGravity(false);
        // Brings the body into the world before it is pushed, so the next step applies the force
        // over exactly 0.02 s.
        Step();
        b->AddExplosionForce(10, {0, 0, 0}, 10, c.upwards);
        Step();
        EXPECT_NEAR(b->velocity().x, c.expectX, 1e-3f);
        EXPECT_NEAR(b->velocity().y, c.expectY, 1e-3f);
        engine.DestroyImmediate(b->gameObject());
    }
}

// ------------------------------------------------------------------------------------------ colliders

TEST_F(PhysicsTest, CapsuleHalvesItsHeightAndGrowsBack) {
    GameObject* robot = Object("Robot", {0, 0, 0});
    auto* capsule = robot->AddComponent<CapsuleCollider>();
    capsule->SetHeight(2);
    capsule->SetCenter({0, 1, 0});
    // Measures the capsule from outside by casting a ray down from y = 5, so it sees the shape the
    // world uses and not just the stored fields. EXPECT is used because the ASSERT macros cannot
    // return from a lambda that yields a value.
    auto top = [&] {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), &hit, 10));
        return hit.point.y;
    };
    Step();
    EXPECT_NEAR(top(), 2.0f, 0.01f);
    // Halving the height and the centre together keeps the feet in place: the lowest point is 1 -
    // 2 / 2 = 0 before and 0.5 - 1 / 2 = 0 after. Changing only one of them would lift the capsule
    // or sink it.
    capsule->SetHeight(capsule->height() / 2);
    capsule->SetCenter(capsule->center() / 2);
    // No step has run since the change, so the query itself must take account of the new shape.
    EXPECT_NEAR(top(), 1.0f, 0.01f) << "crouched at once, between steps too";
    Step();
    EXPECT_NEAR(top(), 1.0f, 0.01f);
    capsule->SetHeight(2);
    capsule->SetCenter({0, 1, 0});
    Step();
    EXPECT_NEAR(top(), 2.0f, 0.01f) << "stands up again";
}

TEST_F(PhysicsTest, MeshColliderFromTrianglesCarriesABody) {
    GameObject* ground = Object("Ground", {0, 0, 0});
    auto* mesh = ground->AddComponent<MeshCollider>();
    // Two triangles form a 20 x 20 square at y = 0. In both, the cross product of the first two
    // edges from vertex 0 points along +y, towards the ball.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    // In 2.4 s the ball drops from y = 2 and settles with its centre one radius above the surface.
    Step(120);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    // With one vertex only index 0 is valid. The whole mesh is refused, not just the bad entries,
    // and the old triangles do not stay behind.
    mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});  // bad indices: logged, left empty
    EXPECT_TRUE(mesh->indices().empty());
    // The ball was at rest, yet it must notice that its support is gone. From y = 0.5, 0.6 s of
    // free fall takes it well below zero.
    Step(30);
    EXPECT_LT(ball->transform()->position().y, 0.0f) << "an empty mesh holds nothing";
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider&, Rigidbody&)> setUp;
        bool fallsThrough;
    };
    // The first row is the control: with nothing changed the floor holds. The others remove the
    // contact by layer, by one pair of colliders, and by disabling the floor.
    const Case cases[] = {
        {"colliding layers", [](BoxCollider&, Rigidbody&) {}, false},
        {"ignored layer pair", [](BoxCollider&, Rigidbody&) { Physics::IgnoreLayerCollision(0, 8); }, true},
        {"ignored collider pair",
         [](BoxCollider& f, Rigidbody& b) { Physics::IgnoreCollision(f, *b.GetComponent<Collider>()); }, true},
        {"disabled floor", [](BoxCollider& f, Rigidbody&) { f.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IgnoreLayerCollision changes the world's own matrix and not the objects, so without this
        // reset the ignored pair would carry over into the cases after it.
        world->SetSettings(PhysicsSettings{});
        BoxCollider* floor = Floor();
        // Layer 8 here and layer 0 for the floor are the pair that the second case ignores.
        Rigidbody* ball = Ball("Ball", {0, 1, 0}, 0.5f, 8);
        // The change is made after both are in the world, which shows that the rules may change at
        // run time. The ball's underside is still well above the floor at this point.
        Step();
        c.setUp(*floor, *ball);
        // Over 1.2 s a free ball falls about 7 m, while a held one stays near 0.5, so -1 separates
        // the two clearly.
        Step(60);
        EXPECT_EQ(ball->transform()->position().y < -1.0f, c.fallsThrough);
        for (GameObject* o : engine.AllObjects()) engine.DestroyImmediate(o);
    }
}

// ------------------------------------------------------------------------------------------ transforms

TEST_F(PhysicsTest, MovedTransformsMoveTheirBodiesAndChildrenFollow) {
    Floor();
    GameObject* platform = Object("Platform", {0, 5, 0});
    GameObject* arm = Object("Arm", {0, 5, 2});
    // Parenting keeps the arm at its world position (0, 5, 2), as the ray further down relies on:
    // it looks for the arm at that z after the platform has moved.
    arm->transform()->SetParent(platform->transform());
    arm->AddComponent<BoxCollider>();
    arm->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
    Step(5);

    ball->transform()->SetPosition({4, 3, 0});  // teleport
    // One step shows both halves of the teleport: x is the new 4, and y is a little under 3
    // because the fall goes on from the new place.
    Step();
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-4f);
    EXPECT_LT(ball->transform()->position().y, 3.0f);

    platform->transform()->SetPosition({-3, 5, 0});  // the kinematic child comes along
    RaycastHit hit;
    // Cast before any step, so the query must already see the moved parent. The arm is now centred
    // at (-3, 5, 2), and its unit box has its top at 5.5.
    ASSERT_TRUE(Physics::Raycast({-3, 9, 2}, Vector3::down(), &hit, 10));
    EXPECT_EQ(hit.collider->gameObject(), arm);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_TRUE(hit.rigidbody->isKinematic());
    // For a kinematic body the transform leads; a step must not pull the arm back to where the
    // body used to be.
    Step();
    EXPECT_NEAR(arm->transform()->position().x, -3.0f, 1e-5f) << "kinematic bodies never write back";
}

// ------------------------------------------------------------------------------------------ callbacks

TEST_F(PhysicsTest, TriggersReportEnterThenExit) {
    // Both sides carry a probe, so the trace also fixes who is told first: the volume, then the
    // mover.
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->SetIsTrigger(true);
    Probe(volume);
    GameObject* mover = Object("Mover", {-5, 0, 0});
    mover->AddComponent<SphereCollider>();
    // Kinematic, so the mover goes exactly where its transform is put, with neither gravity nor
    // contacts shifting it.
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Probe(mover->GetComponent<Collider>());
    Step();
    EXPECT_EQ(TakeTrace(), "");
    // A jump straight into the volume, with no path through its side; being inside at the next
    // step is enough for an enter.
    mover->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(TakeTrace(), "Volume:OnTriggerEnter(Mover) Mover:OnTriggerEnter(Volume)");
    Step(3);
    EXPECT_EQ(TakeTrace(), "") << "no repeats while inside";
    // Leaving works the same way: the exit is found at the step after the jump.
    mover->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(TakeTrace(), "Volume:OnTriggerExit(Mover) Mover:OnTriggerExit(Volume)");
}

TEST_F(PhysicsTest, ChildTriggerOfABodyReportsToBothObjects) {
    GameObject* robot = Object("Robot", {0, 5, 0});
    robot->AddComponent<Rigidbody>()->SetIsKinematic(true);
    robot->AddComponent<CapsuleCollider>();
    GameObject* fist = Object("Fist", {0, 5, 1});
    // As a child of the robot, the fist's trigger belongs to the robot's body and has no body of
    // its own.
    fist->transform()->SetParent(robot->transform());
    fist->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Probe(fist->GetComponent<Collider>());
    Probe(robot->GetComponent<Collider>());
    Box("Enemy", {0, 5, 4}, {1, 1, 1}, 10);
    Step(2);
    EXPECT_EQ(TakeTrace(), "") << "a body's own colliders never touch";
    // The fist is now centred at z = 3.5 and reaches 4, past the Enemy's face at 3.5. The capsule,
    // half a metre thick around z = 2.5, ends at 3.
    robot->transform()->SetPosition({0, 5, 2.5f});  // the fist reaches the enemy, the capsule does not
    Step();
    // One touch is reported twice, to the object that holds the collider and then to the object
    // that holds its body.
    EXPECT_EQ(TakeTrace(), "Fist:OnTriggerEnter(Enemy) Robot:OnTriggerEnter(Enemy)");
}

TEST_F(PhysicsTest, CollisionEnterCarriesTheOtherSideAndContacts) {
    BoxCollider* floor = Floor();
    ContactProbe* floorProbe = Probe(floor);
    Rigidbody* ball = Ball("Ball", {0, 1, 0});
    ContactProbe* ballProbe = Probe(ball);
    // The ball has 0.5 m to fall, which takes about 0.32 s or 16 steps, so most of the 40 are
    // spent resting. The single enter in the trace shows that resting does not repeat it.
    Step(40);
    EXPECT_EQ(TakeTrace(), "Floor:OnCollisionEnter(Ball) Ball:OnCollisionEnter(Floor)");
    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    const Collision& c = ballProbe->collisions[0];
    EXPECT_EQ(c.collider, floor);
    // The floor is a plain collider without a body, so the receiver must be ready for a null
    // rigidbody here.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, floor->gameObject());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "points from the floor towards the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // The relative velocity is the other side's motion as seen by the receiver, so for the falling
    // ball it points up.
    EXPECT_GT(c.relativeVelocity.y, 0.5f) << "the floor approaches the falling ball";
    ASSERT_EQ(floorProbe->collisions.size(), 1u);
    // The same contact from the other side: the floor is given the ball's body, and the normal is
    // reversed.
    EXPECT_EQ(floorProbe->collisions[0].rigidbody, ball);
    EXPECT_NEAR(floorProbe->collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);
    // Taking the ball away ends the contact without a bounce, and the next step must notice it.
    ball->transform()->SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(TakeTrace(), "Floor:OnCollisionExit(Ball) Ball:OnCollisionExit(Floor)");
}

TEST_F(PhysicsTest, ChildCollidersShapeTheirBodyAndReportToIt) {
    Floor();
    GameObject* car = Object("Car", {0, 3, 0});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    Probe(body);
    GameObject* bumper = Object("Bumper", {0, 3.5f, 0});  // half a metre above the body's origin
    bumper->AddComponent<BoxCollider>();
    // The collider exists before it gets its parent, so the body must take in a shape that arrives
    // later. The box reaches half a metre below its centre, exactly to the car's origin, which is
    // why the car rests at 0.
    bumper->transform()->SetParent(car->transform());
    Probe(bumper->GetComponent<Collider>());
    Step(100);
    EXPECT_NEAR(car->transform()->position().y, 0.0f, 0.05f) << "rests on its child box";
    EXPECT_EQ(body->colliders().size(), 1u);
    // The collider's own object hears first and the body's object second, the same order as for
    // triggers.
    EXPECT_EQ(TakeTrace(), "Bumper:OnCollisionEnter(Floor) Car:OnCollisionEnter(Floor)");

    GameObject* loose = Object("Loose", {5, 1.5f, 0});  // a collider moved under the body joins it
    // Unlike the bumper, this collider joins after the body has been simulated for a while, so the
    // list of shapes must be renewed on a living body.
    loose->AddComponent<SphereCollider>();
    loose->transform()->SetParent(car->transform());
    Step();
    EXPECT_EQ(body->colliders().size(), 2u);
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), body);

    // The two shapes are lost in different ways, one by deactivating its object and one by
    // disabling the component; either must take the shape off the body.
    loose->SetActive(false);
    bumper->GetComponent<Collider>()->SetEnabled(false);  // no shape left: the body drops through
    Step();
    EXPECT_EQ(TakeTrace(), "Bumper:OnCollisionExit(Floor) Car:OnCollisionExit(Floor)");
    // A body without shapes is still moved by gravity; 0.6 s of fall is about 1.8 m.
    Step(30);
    EXPECT_LT(car->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, ColliderLeavingAVolumeWhileInsideGetsItsExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> leave;
        std::string afterLeave;  // trace right after the call
        std::string afterStep;   // trace after the next step
    };
    // The moment of the exit differs. A collider that is switched off still exists, so its exit
    // can wait for the next step. A destroyed one has to be reported within the call, while it can
    // still be named.
    const Case cases[] = {
        {"collider disabled", [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); }, "",
         "Volume:OnTriggerExit(Coin)"},
        {"object deactivated", [](GameObject& g) { g.SetActive(false); }, "", "Volume:OnTriggerExit(Coin)"},
        {"object destroyed", [this](GameObject& g) { engine.DestroyImmediate(&g); }, "Volume:OnTriggerExit(Coin)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
        volume->SetIsTrigger(true);
        Probe(volume);
        // The coin has no body and neither has the volume, so two unmoving colliders must still be
        // reported to each other.
        GameObject* coin = Object("Coin", {0, 0, 0});
        coin->AddComponent<SphereCollider>();
        Step();
        EXPECT_EQ(TakeTrace(), "Volume:OnTriggerEnter(Coin)");
        c.leave(*coin);
        EXPECT_EQ(TakeTrace(), c.afterLeave);
        Step();
        EXPECT_EQ(TakeTrace(), c.afterStep);
        // One more step catches an exit that is sent a second time, for example once by the call
        // and again by the step.
        Step();
        EXPECT_EQ(TakeTrace(), "") << "one exit only";
        for (GameObject* o : engine.AllObjects()) engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ReceiverThatThrowsIsLoggedAndOthersStillHearIt) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->SetIsTrigger(true);
    ContactProbe* first = Probe(volume);
    // Using an unset Ref is the failure on trial: it throws out of the callback, in the middle of
    // sending events.
    first->onEnter = [](Collider&) {
        Ref<GameObject> never;
        (void)never->name;
    };
    Probe(volume)->trace = &trace;
    Object("Crate", {0, 0, 0})->AddComponent<BoxCollider>();
    LogCapture log;
    Step();
    // The same entry twice, once from each probe on the volume. The first wrote its note before
    // its hook threw, and the second was still called afterwards.
    EXPECT_EQ(TakeTrace(), "Volume:OnTriggerEnter(Crate) Volume:OnTriggerEnter(Crate)");
    // The log entry has to name the callback, so the failing receiver can be traced.
    EXPECT_TRUE(log.Contains("OnTriggerEnter"));
}

// ------------------------------------------------------------------------------------------ queries

TEST_F(PhysicsTest, RaycastReportsTheClosestHitThroughMaskAndTriggerChoice) {
    Box("Near", {0, 0, 3}, {1, 1, 1}, 10);
    Box("Far", {0, 0, 6}, {1, 1, 1}, 0);
    // A thin trigger in front of the solid boxes, with its face at z = 1.4: whether the ray
    // reports it or goes on to the boxes depends on the trigger choice alone.
    BoxCollider* glass = Box("Glass", {0, 0, 1.5f}, {1, 1, 0.2f}, 0);
    glass->SetIsTrigger(true);
    Box("Hidden", {0, 0, 9}, {1, 1, 1}, 2);  // "Ignore Raycast"
    struct Case {
        const char* name;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // object hit, "" for none
        float distance;
    };
    // UseGlobal falls back on the world's settings, here the defaults from the fixture, under
    // which triggers are hit. The last row includes triggers but allows a layer with no object on
    // it, so the mask decides first.
    const Case cases[] = {
        {"triggers hit by default", kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100, "Glass", 1.4f},
        {"triggers ignored", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, "Near", 2.5f},
        {"mask hides layer 10", ~(1u << 10), QueryTriggerInteraction::Ignore, 100, "Far", 5.5f},
        {"too short", kAllLayers, QueryTriggerInteraction::Ignore, 2, "", 0},
        {"default mask skips Ignore Raycast", 1u << 2 | 1u << 3, QueryTriggerInteraction::Ignore, 100, "Hidden", 8.5f},
        {"nothing on the mask", 1u << 20, QueryTriggerInteraction::Collide, 100, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(any ? hit.gameObject()->name : "", c.expected);
        if (any) {
            // The tolerance of a millimetre leaves room for float error but not for a hit on a
            // neighbouring box.
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        }
    }
    // The end of the ray, z = 3.2, is still within the box, so neither the start nor the way out
    // gives a hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, nullptr, 0.2f, kAllLayers, QueryTriggerInteraction::Ignore))
        << "a ray that starts inside a collider does not report it";
}

// Two things that must not stop a cast are combined here: a trigger in its way, and a solid
// collider that the sphere already overlaps when it starts.
TEST_F(PhysicsTest, SphereCastThatIgnoresTriggersPassesThroughOne) {
    BoxCollider* fog = Box("Fog", {0, 1, 3}, {4, 4, 1});
    fog->SetIsTrigger(true);
    Box("Wall", {0, 1, 8}, {4, 4, 1});
    Box("Self", {0, 1, 0}, {1, 1, 1});  // the caster's own body, overlapped at the start
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, &hit, 20, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The centre travels 7.0 and the contact point is a radius further on, at 7.5; callers who
    // place an object at the hit want the former.
    EXPECT_NEAR(hit.distance, 7.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 7.5f, 0.02f);
    ASSERT_TRUE(
        Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, &hit, 20, kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name, "Fog");
    // Backwards there is just Self, which the sphere overlaps at the start, so the cast finds
    // nothing.
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, -1}, &hit, 20)) << "nothing behind";

    // A crouching robot's headroom test starts inside its own capsule and must see only the ceiling.
    GameObject* robot = Object("Robot", {20, 0, 0});
    auto* capsule = robot->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    robot->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The sphere's centre could climb to y = 2 and its top to 2.25. The robot's own capsule lies
    // on that path and must not count as an obstacle.
    EXPECT_FALSE(Physics::SphereCast({20, 0.25f, 0}, 0.25f, Vector3::up(), &hit, 1.75f, kAllLayers,
                                     QueryTriggerInteraction::Ignore));
    Box("Ceiling", {20, 1.8f, 0}, {2, 0.2f, 2});
    ASSERT_TRUE(Physics::SphereCast({20, 0.25f, 0}, 0.25f, Vector3::up(), &hit, 1.75f, kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Ceiling");
    // From a top of 0.5 to the ceiling's underside at 1.7 is 1.2, well inside the 1.75 the cast
    // may travel.
    EXPECT_NEAR(hit.distance, 1.2f, 0.02f);
}

// A body with several colliders must give one entry for each of them, with no repeats, and the
// order must be stable from call to call so that callers can rely on it.
TEST_F(PhysicsTest, OverlapSphereListsEachColliderOnceInEntryOrder) {
    Box("A", {1, 0, 0}, {1, 1, 1});
    Box("B", {0, 0, 1}, {1, 1, 1}, 10);
    Box("Far", {9, 0, 0}, {1, 1, 1});
    BoxCollider* t = Box("T", {-1, 0, 0}, {1, 1, 1});
    // Listed by the first query, which leaves the trigger choice at its default, and left out of
    // the second, which ignores triggers.
    t->SetIsTrigger(true);
    GameObject* body = Object("Body", {0, 0, -1});
    body->AddComponent<SphereCollider>();
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto names = [](const std::vector<Collider*>& cs) {
        std::string out;
        for (Collider* c : cs) out += c->name() + "/" + c->TypeName() + " ";
        return out;
    };
    // The string comparison checks membership, order and duplicates in one go.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.2f)),
              "A/BoxCollider B/BoxCollider T/BoxCollider Body/SphereCollider Body/BoxCollider ");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.2f, ~(1u << 10), QueryTriggerInteraction::Ignore)),
              "A/BoxCollider Body/SphereCollider Body/BoxCollider ");
    EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1).empty());
}

TEST_F(PhysicsTest, GroundProbeFindsWalkableLayersOnly) {
    Floor()->gameObject()->layer = 0;
    BoxCollider* water = Box("Water", {5, -0.5f, 0}, {2, 1, 2}, 4);
    water->SetIsTrigger(true);
    RaycastHit hit;
    // The four probes change one condition at a time: a good one, a mask of another layer, too
    // great a height, and a mask of zero.
    EXPECT_TRUE(Physics::ProbeGround({0, 0.02f, 0}, 0.2f, 1u << 0, &hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::ProbeGround({0, 0.02f, 0}, 0.2f, 1u << 4)) << "layer not in the mask";
    EXPECT_FALSE(Physics::ProbeGround({0, 0.5f, 0}, 0.2f, 1u << 0)) << "too high";
    EXPECT_FALSE(Physics::ProbeGround({0, 0.02f, 0}, 0.2f, 0)) << "empty mask never hits";
}

// Each case puts one shape at the origin with a rotation and scale and checks distance and normal
// in world space, so mistakes in turning the shape or its normal show up.
TEST_F(PhysicsTest, RaysMeetEachPrimitiveWhereverItIsTurned) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> shape;
        Vector3 euler, scale;
        Vector3 origin, direction;
        float distance;  // -1: miss
        Vector3 normal;
    };
    // The three sides differ on purpose: with equal ones a swapped axis would go unnoticed.
    auto box = [](GameObject* g) { g->AddComponent<BoxCollider>()->SetSize({2, 1, 4}); };
    auto sphere = [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(1); };
    // Returns a function bound to the axis, so one helper serves the upright and the lying
    // capsules.
    auto capsule = [](int axis) {
        return [axis](GameObject* g) {
            auto* c = g->AddComponent<CapsuleCollider>();
            c->SetDirection(axis);
            c->SetRadius(0.5f);
            c->SetHeight(3);
        };
    };
    const Vector3 one{1, 1, 1};
    // The grazing ray runs at y = 0.99 on a unit sphere, where the surface is only sqrt(1 -
    // 0.9801) = 0.141 in front of the centre plane, so it travels 6 - 0.141 = 5.859. A scale of 2
    // doubles the sphere's radius, and from y = 6 the distance is 4. The last capsule has radius
    // 0.5 and is missed by 0.1.
    const Case cases[] = {
        {"box face", box, {}, one, {0, 0, -10}, {0, 0, 1}, 8, {0, 0, -1}},
        {"box turned 90 about y", box, {0, 90, 0}, one, {0, 0, -10}, {0, 0, 1}, 9, {0, 0, -1}},
        {"box from above", box, {}, one, {0.9f, 5, 1.9f}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        {"box missed", box, {}, one, {1.1f, 5, 0}, {0, -1, 0}, -1, {}},
        {"box diagonal", box, {}, one, {-5, 0, -5}, {1, 0, 1}, 4 * 1.41421356f, {-1, 0, 0}},
        {"sphere", sphere, {}, one, {-6, 0, 0}, {1, 0, 0}, 5, {-1, 0, 0}},
        {"sphere scaled", sphere, {}, {2, 2, 2}, {0, 6, 0}, {0, -1, 0}, 4, {0, 1, 0}},
        {"sphere grazed",
         sphere,
         {},
         one,
         {-6, 0.99f, 0},
         {1, 0, 0},
         6 - std::sqrt(1 - 0.99f * 0.99f),
         {-std::sqrt(1 - 0.99f * 0.99f), 0.99f, 0}},
        {"upright capsule side", capsule(1), {}, one, {-5, 1, 0}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        {"upright capsule top", capsule(1), {}, one, {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        {"upright capsule rim", capsule(1), {}, one, {0.3f, 5, 0}, {0, -1, 0}, 5 - 1 - 0.4f, {0.6f, 0.8f, 0}},
        {"capsule along x, end on", capsule(0), {}, one, {-5, 0, 0}, {1, 0, 0}, 3.5f, {-1, 0, 0}},
        {"capsule along z turned to x", capsule(2), {0, 90, 0}, one, {5, 0, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
        {"capsule passed beside", capsule(1), {}, one, {-5, 0, 0.6f}, {1, 0, 0}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object("Shape", {0, 0, 0});
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        c.shape(go);
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, &hit, 50);
        // A negative distance stands for a miss. When hit and expectation disagree, only this
        // check fails and the numbers below are left alone.
        EXPECT_EQ(any, c.distance >= 0);
        if (any && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
            EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 2e-3f);
            RaycastHit swept;  // a thin sphere agrees with the ray
            // The sweep is a second route to the same answer. Its limit is ten times wider than
            // the ray's, which covers the sphere's own radius of 0.001.
            ASSERT_TRUE(Physics::SphereCast(c.origin, 0.001f, c.direction, &swept, 50));
            EXPECT_NEAR(swept.distance, c.distance, 0.02f);
        }
        engine.DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, DestroyedVolumeTellsTheBodiesInsideAtOnce) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->SetIsTrigger(true);
    Rigidbody* body = Ball("Ball", {0, 0, 0});
    body->SetUseGravity(false);
    // The probe is on the ball, the side that survives, since it is the one that must learn that
    // the volume is gone.
    Probe(body);
    Step();
    EXPECT_EQ(TakeTrace(), "Ball:OnTriggerEnter(Volume)");
    engine.DestroyImmediate(volume->gameObject());
    // Already in the trace before the next step, so code that counts the volumes around a body
    // stays correct in the meantime.
    EXPECT_EQ(TakeTrace(), "Ball:OnTriggerExit(Volume)");
    Step(2);
    EXPECT_EQ(TakeTrace(), "");
}

// ------------------------------------------------------------------------------------------ settings

TEST_F(PhysicsTest, SettingsFileReadsGravityAndTheLayerMatrix) {
    // The second pair in the file uses numbers and the first uses names, so both ways of writing a
    // layer are read.
    SetLayerNames({{0, "Default"}, {8, "Loose"}, {9, "Player"}});
    const PhysicsSettings s = PhysicsSettings::FromJson(
        Json::parse(
            R"({"gravity": [0, -20, 0], "queriesHitTriggers": false, "ignoreLayerCollisions": [["Player", "Loose"], [3, 3]]})"),
        "config/physics.json");
    EXPECT_EQ(s.gravity, Vector3(0, -20, 0));
    EXPECT_FALSE(s.queriesHitTriggers);
    EXPECT_FALSE((s.collides[9] >> 8) & 1u);
    EXPECT_FALSE((s.collides[8] >> 9) & 1u);
    EXPECT_FALSE((s.collides[3] >> 3) & 1u);
    // Row 9 loses only the bit for layer 8; its bit for layer 0 is still set.
    EXPECT_TRUE((s.collides[9] >> 0) & 1u);

    struct Bad {
        const char* json;
        const char* mentions;
    };
    // A misspelt key is an error and not ignored; otherwise a typing mistake would silently leave
    // the default gravity in place.
    const Bad bad[] = {
        {R"({"gravty": [0, 1, 0]})", "/gravty"},
        {R"({"gravity": "down"})", "gravity"},
        {R"({"ignoreLayerCollisions": [["Player"]]})", "/ignoreLayerCollisions/0"},
        {R"({"ignoreLayerCollisions": [["Player", "Nowhere"]]})", "Nowhere"},
        {R"({"ignoreLayerCollisions": [[0, 40]]})", "/ignoreLayerCollisions/0/1"},
    };
    for (const Bad& b : bad) {
        try {
            PhysicsSettings::FromJson(Json::parse(b.json), "config/physics.json");
            ADD_FAILURE() << b.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("config/physics.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
    SetLayerNames({});
}

TEST_F(PhysicsTest, ShippedSettingsFileIsValid) {
    const std::filesystem::path content = std::filesystem::path(MM_TEST_FIXTURES) / ".." / ".." / "content";
    std::ifstream layers(content / "config" / "layers.json");
    // Stops the test here, since without the file the parse that follows would fail with a far
    // less helpful message.
    ASSERT_TRUE(layers) << "content folder not found";
    ReadLayerNames(Json::parse(layers), "config/layers.json");
    const PhysicsSettings s = PhysicsSettings::LoadFile(content / "config" / "physics.json", "config/physics.json");
    EXPECT_EQ(s.gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE((s.collides[LayerFromName("Player")] >> LayerFromName("Enemy")) & 1u) << "the player meets enemies";

    const std::filesystem::path saved = ContentRoot();
    // LoadSettings is given no path, so it depends on the content root set here.
    SetContentRoot(content);  // the world reads the same file by itself
    PhysicsWorld fresh;
    fresh.LoadSettings();
    EXPECT_EQ(fresh.gravity(), Vector3(0, -9.81f, 0));
    // The shipped file keeps the UI layer apart from layer 0, which also proves that the world
    // took over the matrix and not just gravity.
    EXPECT_TRUE(fresh.GetIgnoreLayerCollision(LayerFromName("UI"), 0));
    SetContentRoot(saved);
    SetLayerNames({});
}

// ------------------------------------------------------------------------------------------ vehicle

TEST_F(PhysicsTest, VehicleDrivesSteersAndBrakesFromItsInputs) {
    // The road is 200 long and wide, so the car cannot run off it in the 7.5 simulated seconds of
    // the test.
    Box("Road", {0, -0.5f, 0}, {200, 1, 200});
    GameObject* car = Object("Car", {0, 1.0f, 0});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(800);
    auto* vehicle = car->AddComponent<Vehicle>();
    vehicle->wheels = {{{-0.8f, -0.2f, 1.4f}, true, false, true},
                       {{0.8f, -0.2f, 1.4f}, true, false, true},
                       {{-0.8f, -0.2f, -1.4f}, false, true, true},
                       {{0.8f, -0.2f, -1.4f}, false, true, true}};
    Step(50);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(vehicle->IsWheelGrounded(i)) << i;
    vehicle->SetInput(1, 0);
    // Forward is +z, so two seconds of drive without steering should change z and leave x almost
    // as it was.
    Step(100);
    EXPECT_GT(vehicle->forwardSpeed(), 3.0f);
    EXPECT_GT(car->transform()->position().z, 3.0f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.3f) << "straight ahead";
    vehicle->SetInput(0.5f, 1);
    Step(75);
    EXPECT_GT(car->transform()->position().x, 0.5f) << "positive steer turns right";
    vehicle->SetInput(0, 0, 1);
    Step(150);
    // The speed is signed, so the absolute value also rules out a car that brakes and then rolls
    // backwards.
    EXPECT_LT(std::fabs(vehicle->forwardSpeed()), 0.5f) << "brakes to a stop";
}

TEST(PhysicsWithoutWorld, ComponentsStayPlainDataAndQueriesFindNothing) {
    SetLogToStderr(false);
    physics::RegisterTypes(Types());
    Engine engine;  // no physics step added
    GameObject* go = engine.CreateObject("Crate");
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* body = go->AddComponent<Rigidbody>();
    // Written and read back as plain data: with no simulation the stored velocity does not move
    // the object, as the frames below confirm.
    body->SetVelocity({1, 2, 3});
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body->velocity(), Vector3(2, 2, 3));
    engine.RunFrames(3);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0)) << "nothing simulates it";
    // The ray would meet the crate's top at y = 1 if there were a world; without one the query
    // answers no instead of failing.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5).empty());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    SetLogToStderr(true);
}

// ------------------------------------------------------------------------------------------ content

TEST_F(PhysicsTest, ComponentsRegisterTheirFields) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger"}},
        {"Vehicle", {"wheels", "wheelRadius", "maxEngineForce", "maxBrakeForce", "maxSteerAngle"}},
    };
    for (const Case& c : cases) {
        const TypeDesc* d = Types().Find(c.type);
        ASSERT_NE(d, nullptr) << c.type;
        // Without a create function a type could be looked up but not made from its name, as
        // content needs.
        EXPECT_TRUE(d->create) << c.type;
        for (const char* f : c.fields) EXPECT_NE(d->FindField(f), nullptr) << c.type << "." << f;
    }
    GameObject* go = Object("Made", {0, 0, 0});
    auto* capsule = dynamic_cast<CapsuleCollider*>(go->AddComponent("CapsuleCollider"));
    ASSERT_NE(capsule, nullptr);
    ReadContext ctx;
    ctx.file = "test.json";
    // Goes through the registered reader and not SetHeight, so it proves that the field is tied to
    // the right member.
    Types().Find("CapsuleCollider")->FindField("height")->read(static_cast<Component*>(capsule), Json(3.0), ctx);
    EXPECT_FLOAT_EQ(capsule->height(), 3.0f);

    // A body whose content gives no usable mass says so and still falls.
    LogCapture log;
    // The batch keeps the new body from being finished until its fields are read, as when an
    // object is loaded from content.
    engine.BeginBatch();
    GameObject* heavy = Object("Heavy", {0, 10, 0});
    auto* body = dynamic_cast<Rigidbody*>(heavy->AddComponent("Rigidbody"));
    ASSERT_NE(body, nullptr);
    Types().Find("Rigidbody")->FindField("mass")->read(static_cast<Component*>(body), Json(-2.0), ctx);
    engine.EndBatch();
    // The message names the component and the object, so that a wrong value can be found in a
    // large scene.
    EXPECT_TRUE(log.Contains("Rigidbody on Heavy: mass must be above 0"));
    Step(5);
    EXPECT_LT(heavy->transform()->position().y, 10.0f);
}

}  // namespace
}  // namespace mm::test
