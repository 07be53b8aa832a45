// Bodies, forces and colliders on Bullet, and transforms moving what they carry, each in a small scene
// stepped on the simulated clock.
#include "tests/platform/physics/PhysicsFixture.h"

namespace mm::test {
namespace {

// ------------------------------------------------------------------------------------------ bodies

TEST_F(PhysicsTest, BodiesFallAndRestOnABox) {
    struct Case {
        const char* name;
        std::function<Component*(GameObject*)> shape;
        float restY;  // height of the object's origin at rest
    };
    // The expected height is the distance from the shape's lowest point up to the object's origin,
    // with the floor's top at y = 0. A sphere or box reaches 0.5 below its origin. The capsule
    // reaches 1 below its centre, and raising that centre by 1 puts the lowest point on the origin
    // itself, hence 0.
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
        // Keeps the shape upright, so the origin's height depends on the shape alone. A capsule
        // that toppled would come to rest at another height.
        body->SetFreezeRotation(true);
        // Ten steps of 0.02 s make 0.2 s: free fall covers about 0.2 m and reaches about -1.96
        // m/s, so both bounds below leave ample room.
        Step(10);
        EXPECT_LT(go->transform()->position().y, 3.0f - 0.1f) << "falls";
        EXPECT_LT(body->velocity().y, -1.0f);
        // Three more seconds, while the longest drop here, 3 m, takes about 0.8 s. The rest is for
        // settling.
        Step(150);
        EXPECT_NEAR(go->transform()->position().y, c.restY, 0.06f) << "rests on the floor";
        EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 0.05f);
        // Clears the floor as well as the body, because the next case builds its own.
        for (GameObject* o : engine.AllObjects()) engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ForceModesTreatMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one 0.02 s step with a push of 10 along +x
    };
    // Acceleration gives 10 * 0.02 = 0.2 whatever the mass. Force divides by mass first: 10 / 50 *
    // 0.02 = 0.004. Impulse ignores the step length, 10 / 2 = 5, and VelocityChange ignores both,
    // leaving 10.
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
    // Overwrites the whole vector, so the fall speed gained in the first step is gone and the
    // second measured below starts from y = 0.
    body->SetVelocity({3, 0, 0});
    Step(50);  // one second
    EXPECT_NEAR(body->gameObject()->transform()->position().x, 3.0f, 0.05f);
    // One step of gravity adds about 0.2 m/s, so the tolerance admits a difference of a single
    // step.
    EXPECT_NEAR(body->velocity().y, -9.81f * 1.0f, 0.25f);

    Physics::SetGravity({0, 0, 5});
    // Clears the fall from the first half. With gravity now along z, y has to stay at 0 while z
    // gains 5 * 1 s = 5.
    body->SetVelocity({});
    Step(50);
    EXPECT_NEAR(body->velocity().z, 5.0f, 0.15f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
}

// A form switched off at speed and brought back later starts at rest where it is put.
TEST_F(PhysicsTest, ABodySwitchedOffComesBackAtRest) {
    // Without gravity, motion can come from nothing but the velocities written below.
    Physics::SetGravity({});
    Rigidbody* body = Ball("Car", {0, 0, 0});
    Step();
    body->SetVelocity({30, 0, 0});
    body->SetAngularVelocity({0, 2, 0});
    Step(5);
    body->gameObject()->SetActive(false);
    // Moved while inactive, so the body has to take up this place when it returns, not the one
    // where it was switched off.
    body->gameObject()->transform()->SetPosition({0, 0, 50});
    body->gameObject()->SetActive(true);
    // At the old 30 m/s these 0.1 s would carry it 3 m along x, far outside the tolerance on x.
    Step(5);
    EXPECT_EQ(body->velocity(), Vector3{});
    EXPECT_EQ(body->angularVelocity(), Vector3{});
    EXPECT_NEAR(body->gameObject()->transform()->position().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationAndAngularVelocity) {
    Rigidbody* body = Ball("B", {0, 10, 0});
    body->SetUseGravity(false);
    Step();
    body->SetAngularVelocity({0, Mathf::PI, 0});  // half a turn per second
    Step(50);
    // Half a turn lands near 180 degrees, well away from the wrap at 0 and 360. The tolerance of 5
    // covers a little more than one step, which is 3.6 degrees.
    EXPECT_NEAR(std::fabs(body->transform()->eulerAngles().y - 180.0f), 0.0f, 5.0f);
    body->SetFreezeRotation(true);
    const Quaternion before = body->transform()->rotation();
    // Written after the freeze on purpose: unfrozen, 5 rad/s for 0.2 s would turn the ball by
    // about 57 degrees.
    body->SetAngularVelocity({0, 5, 0});
    Step(10);
    EXPECT_LT(Quaternion::Angle(before, body->transform()->rotation()), 0.01f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesAwayWithFallOff) {
    // A contact trigger that throws bodies on layer 8 away from its centre.
    BoxCollider* pad = Box("Pad", {0, 0, 0}, {2, 2, 2});
    pad->SetIsTrigger(true);
    ContactProbe* probe = Probe(pad);
    probe->onEnter = [&](Collider& other) {
        if (other.layer() != 8) return;
        if (Rigidbody* rb = other.attachedRigidbody())
            rb->AddExplosionForce(300, pad->transform()->position(), 15, 0, ForceMode::Force);
    };
    // Both balls overlap the pad from the start, at equal distances on opposite sides, so the
    // layer test in the callback is what tells them apart.
    Rigidbody* loose = Ball("Loose", {1.2f, 0, 0}, 0.5f, 8);
    Rigidbody* other = Ball("Other", {-1.2f, 0, 0}, 0.5f, 0);
    loose->SetUseGravity(false);
    other->SetUseGravity(false);
    // The push is added from inside a callback, so a second step is run for it to show up as
    // velocity.
    Step(2);
    EXPECT_GT(loose->velocity().x, 1.0f) << "pushed away along +x";
    EXPECT_NEAR(other->velocity().magnitude(), 0.0f, 1e-5f) << "another layer is left alone";

    // Fall-off: half force at half radius, none beyond it; an upward modifier lifts.
    struct Case {
        Vector3 at;
        float upwards;
        float expectX, expectY;
    };
    // With force 10 and radius 10, a body at distance 5 gets 10 * (1 - 5 / 10) = 5, which over
    // 0.02 s at mass 1 is 0.1 m/s. In the last case the direction is taken from a point 5 below
    // the centre, giving (5, 5) or 0.7071 on each axis, while the fall-off still uses the true
    // distance of 5.
    const Case cases[] = {{{5, 0, 0}, 0, 0.5f * 10 * 0.02f, 0},
                          {{11, 0, 0}, 0, 0, 0},
                          {{5, 0, 0}, 5, 0.7071f * 0.5f * 10 * 0.02f, 0.7071f * 0.5f * 10 * 0.02f}};
    for (const Case& c : cases) {
        Rigidbody* b = Ball("Probe", c.at);
        b->SetUseGravity(false);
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
    // Finds the capsule's highest point by casting a ray down its axis. EXPECT is needed here
    // because the ASSERT macros return without a value, which a lambda returning a float does not
    // allow.
    auto top = [&] {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), &hit, 10));
        return hit.point.y;
    };
    Step();
    EXPECT_NEAR(top(), 2.0f, 0.01f);
    // Height and centre are halved together so the feet stay put: the span goes from 0..2 to 0..1.
    // Halving the height alone would leave it hanging at 0.5..1.5.
    capsule->SetHeight(capsule->height() / 2);
    capsule->SetCenter(capsule->center() / 2);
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
    // Two triangles share the diagonal from corner 0 to corner 2, and both are wound so that their
    // normals point up.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    Step(120);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});  // bad indices: logged, left empty
    EXPECT_TRUE(mesh->indices().empty());
    // In 0.6 s of free fall the ball drops about 1.8 m from its rest at 0.5, so it ends clearly
    // below the old surface.
    Step(30);
    EXPECT_LT(ball->transform()->position().y, 0.0f) << "an empty mesh holds nothing";
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider&, Rigidbody&)> setUp;
        bool fallsThrough;
    };
    const Case cases[] = {
        {"colliding layers", [](BoxCollider&, Rigidbody&) {}, false},
        {"ignored layer pair", [](BoxCollider&, Rigidbody&) { Physics::IgnoreLayerCollision(0, 8); }, true},
        {"ignored collider pair",
         [](BoxCollider& f, Rigidbody& b) { Physics::IgnoreCollision(f, *b.GetComponent<Collider>()); }, true},
        {"disabled floor", [](BoxCollider& f, Rigidbody&) { f.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from default settings, so the layer pair ignored by one case does not decide the
        // result of the next.
        world->SetSettings(PhysicsSettings{});
        BoxCollider* floor = Floor();
        Rigidbody* ball = Ball("Ball", {0, 1, 0}, 0.5f, 8);
        // Both colliders are in the world before the rule changes, so the change has to reach
        // existing bodies. The ball is still clear of the floor at this point.
        Step();
        c.setUp(*floor, *ball);
        // Unhindered, 1.2 s of falling covers about 7 m, while a ball that is held stays near 0.5.
        // The threshold of -1 separates the two plainly.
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
    // The arm keeps its world position when parented, so it sits 2 along z from the platform,
    // which has no collider or body of its own.
    arm->transform()->SetParent(platform->transform());
    arm->AddComponent<BoxCollider>();
    arm->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
    Step(5);

    ball->transform()->SetPosition({4, 3, 0});  // teleport
    Step();
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-4f);
    EXPECT_LT(ball->transform()->position().y, 3.0f);

    platform->transform()->SetPosition({-3, 5, 0});  // the kinematic child comes along
    RaycastHit hit;
    // Cast before any step, so the query itself must see the moved parent. The arm is now at (-3,
    // 5, 2) and its top is at 5 + 0.5.
    ASSERT_TRUE(Physics::Raycast({-3, 9, 2}, Vector3::down(), &hit, 10));
    EXPECT_EQ(hit.collider->gameObject(), arm);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_TRUE(hit.rigidbody->isKinematic());
    Step();
    EXPECT_NEAR(arm->transform()->position().x, -3.0f, 1e-5f) << "kinematic bodies never write back";
}

TEST_F(PhysicsTest, AKinematicBodyLeftAloneSleepsAndWakesWhenMoved) {
    Floor();
    GameObject* pusher = Object("Pusher", {-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    auto* body = pusher->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Rigidbody* ball = Ball("Ball", {0, 0.5f, 0});
    Step(200);
    EXPECT_TRUE(body->IsSleeping()) << "nothing moved it for four seconds";
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    for (int i = 1; i <= 50; ++i) {
        // Moves 0.05 per 0.02 s step, which is the 2.5 m/s expected afterwards. The box's front
        // face travels from -1.5 to 1.0, meeting the ball's near side at -0.5 on the way and
        // leaving its centre at about 1.5 or beyond.
        pusher->transform()->SetPosition({-2 + 0.05f * float(i), 0.5f, 0});
        Step();
        ASSERT_FALSE(body->IsSleeping()) << "moved at step " << i;
    }
    EXPECT_NEAR(body->velocity().x, 2.5f, 0.01f);
    EXPECT_GT(ball->transform()->position().x, 1.4f) << "the sleeping ball it ran into was pushed aside";
    // Three still steps are enough for a kinematic body to sleep again and for its derived
    // velocity to return to exactly zero.
    Step(3);
    EXPECT_TRUE(body->IsSleeping()) << "left alone again";
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace mm::test
