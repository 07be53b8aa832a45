// Triggers and collisions: which callbacks run, in what order, with what they carry, and what happens
// when a receiver throws or a collider leaves while inside.
#include "tests/platform/physics/PhysicsFixture.h"

namespace mm::test {
namespace {

// ------------------------------------------------------------------------------------------ callbacks

TEST_F(PhysicsTest, TriggersReportEnterThenExit) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->SetIsTrigger(true);
    Probe(volume);
    GameObject* mover = Object("Mover", {-5, 0, 0});
    mover->AddComponent<SphereCollider>();
    // Kinematic, so the mover goes exactly where its transform is put and gravity cannot carry it
    // out of the volume.
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Probe(mover->GetComponent<Collider>());
    Step();
    // Each trace entry reads receiver, callback, then the other object. Taking the trace also
    // empties it, so every check sees just what happened since the previous one.
    EXPECT_EQ(TakeTrace(), "");
    mover->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(TakeTrace(), "Volume:OnTriggerEnter(Mover) Mover:OnTriggerEnter(Volume)");
    Step(3);
    EXPECT_EQ(TakeTrace(), "") << "no repeats while inside";
    mover->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(TakeTrace(), "Volume:OnTriggerExit(Mover) Mover:OnTriggerExit(Volume)");
}

TEST_F(PhysicsTest, ChildTriggerOfABodyReportsToBothObjects) {
    GameObject* robot = Object("Robot", {0, 5, 0});
    robot->AddComponent<Rigidbody>()->SetIsKinematic(true);
    robot->AddComponent<CapsuleCollider>();
    GameObject* fist = Object("Fist", {0, 5, 1});
    fist->transform()->SetParent(robot->transform());
    fist->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Probe(fist->GetComponent<Collider>());
    Probe(robot->GetComponent<Collider>());
    // Has no probe, so the enemy's own side never appears in the trace.
    Box("Enemy", {0, 5, 4}, {1, 1, 1}, 10);
    Step(2);
    EXPECT_EQ(TakeTrace(), "") << "a body's own colliders never touch";
    // The fist's centre moves to z = 3.5, exactly the enemy's near face, so it overlaps by its
    // radius. The trace lists the collider's own object first and the body's object after it.
    robot->transform()->SetPosition({0, 5, 2.5f});  // the fist reaches the enemy, the capsule does not
    Step();
    EXPECT_EQ(TakeTrace(), "Fist:OnTriggerEnter(Enemy) Robot:OnTriggerEnter(Enemy)");
}

TEST_F(PhysicsTest, CollisionEnterCarriesTheOtherSideAndContacts) {
    BoxCollider* floor = Floor();
    ContactProbe* floorProbe = Probe(floor);
    Rigidbody* ball = Ball("Ball", {0, 1, 0});
    ContactProbe* ballProbe = Probe(ball);
    // The ball has 0.5 m to fall and lands after about 0.32 s, so these 0.8 s include plenty of
    // resting contact, which must not add further enters.
    Step(40);
    EXPECT_EQ(TakeTrace(), "Floor:OnCollisionEnter(Ball) Ball:OnCollisionEnter(Floor)");
    // Stops the test here if the count is wrong, since the next line indexes the list.
    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    const Collision& c = ballProbe->collisions[0];
    EXPECT_EQ(c.collider, floor);
    // The floor is a collider without a Rigidbody, so there is no body to report.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, floor->gameObject());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "points from the floor towards the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // This is the other side's velocity minus the receiver's own: 0 - (-3.1) gives about +3.1 for
    // a drop of half a metre.
    EXPECT_GT(c.relativeVelocity.y, 0.5f) << "the floor approaches the falling ball";
    ASSERT_EQ(floorProbe->collisions.size(), 1u);
    EXPECT_EQ(floorProbe->collisions[0].rigidbody, ball);
    // The same contact seen from the floor, so the normal is reversed.
    EXPECT_NEAR(floorProbe->collisions[0].contacts[0].normal.y, -1.0f, 1e-3f);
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
    // The collider exists before it is parented, so it has to join the car's body through the
    // change of parent. The car has no shape of its own.
    bumper->AddComponent<BoxCollider>();
    bumper->transform()->SetParent(car->transform());
    Probe(bumper->GetComponent<Collider>());
    Step(100);
    // The box's centre is 0.5 above the origin and its half height is 0.5, so its underside is
    // level with the car's origin.
    EXPECT_NEAR(car->transform()->position().y, 0.0f, 0.05f) << "rests on its child box";
    EXPECT_EQ(body->colliders().size(), 1u);
    EXPECT_EQ(TakeTrace(), "Bumper:OnCollisionEnter(Floor) Car:OnCollisionEnter(Floor)");

    GameObject* loose = Object("Loose", {5, 1.5f, 0});  // a collider moved under the body joins it
    loose->AddComponent<SphereCollider>();
    loose->transform()->SetParent(car->transform());
    Step();
    EXPECT_EQ(body->colliders().size(), 2u);
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), body);

    // The sphere hangs clear of the floor and so adds nothing to the trace, but it must go too, or
    // the body would still have a shape to land on.
    loose->SetActive(false);
    bumper->GetComponent<Collider>()->SetEnabled(false);  // no shape left: the body drops through
    Step();
    EXPECT_EQ(TakeTrace(), "Bumper:OnCollisionExit(Floor) Car:OnCollisionExit(Floor)");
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
    // Disabling or deactivating leaves the exit to the next step. Destroying delivers it before
    // the call returns, and the following step must then not send it again.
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
        // Starts inside the volume and has no Rigidbody, so the enter shows that a trigger also
        // notices a plain collider.
        GameObject* coin = Object("Coin", {0, 0, 0});
        coin->AddComponent<SphereCollider>();
        Step();
        EXPECT_EQ(TakeTrace(), "Volume:OnTriggerEnter(Coin)");
        c.leave(*coin);
        EXPECT_EQ(TakeTrace(), c.afterLeave);
        Step();
        EXPECT_EQ(TakeTrace(), c.afterStep);
        Step();
        EXPECT_EQ(TakeTrace(), "") << "one exit only";
        for (GameObject* o : engine.AllObjects()) engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ReceiverThatThrowsIsLoggedAndOthersStillHearIt) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->SetIsTrigger(true);
    ContactProbe* first = Probe(volume);
    first->onEnter = [](Collider&) {
        // Reading through an empty Ref is what throws here.
        Ref<GameObject> never;
        (void)never->name;
    };
    // A second receiver on the same object, which has to be called even though the one before it
    // throws.
    Probe(volume)->trace = &trace;
    Object("Crate", {0, 0, 0})->AddComponent<BoxCollider>();
    // Must exist before the step, since the callback throws and is logged during it.
    LogCapture log;
    Step();
    // Two identical entries, one per probe: the first is recorded even though its handler throws.
    EXPECT_EQ(TakeTrace(), "Volume:OnTriggerEnter(Crate) Volume:OnTriggerEnter(Crate)");
    EXPECT_TRUE(log.Contains("OnTriggerEnter"));
}

}  // namespace
}  // namespace mm::test
