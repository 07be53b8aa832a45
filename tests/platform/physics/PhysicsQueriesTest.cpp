// Queries of the physics world: rays, sphere casts, overlaps and the ground probe, through layer masks
// and the choice about triggers.
#include "tests/platform/physics/PhysicsFixture.h"

namespace mm::test {
namespace {

// ------------------------------------------------------------------------------------------ queries

TEST_F(PhysicsTest, RaycastReportsTheClosestHitThroughMaskAndTriggerChoice) {
    // The boxes stand in a row along +z, so the distances expected below are centre z minus half
    // the depth: Glass 1.5 - 0.1 = 1.4, Near 3 - 0.5 = 2.5, Far 5.5 and Hidden 8.5.
    Box("Near", {0, 0, 3}, {1, 1, 1}, 10);
    Box("Far", {0, 0, 6}, {1, 1, 1}, 0);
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
    // Rows differ in mask, trigger choice and reach. With triggers ignored, a reach of 2 ends
    // short of Near's face at 2.5 and reports nothing. A mask of bits 2 and 3 lets the ray pass
    // the boxes on layers 0 and 10 and meet Hidden.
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
        // The ray starts at the origin with a unit direction along +z, so the hit's distance and
        // its point's z are the same number and are both checked against c.distance.
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, c.maxDistance, c.mask, c.triggers);
        // The hit's object is read only after a hit; a miss becomes an empty string, which is what
        // the rows without a hit expect.
        EXPECT_EQ(any ? hit.gameObject()->name : "", c.expected);
        if (any) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        }
    }
    // Near spans z 2.5 to 3.5. The ray starts at its centre and ends at 3.2, still inside, so no
    // other face is in reach. The null hit pointer asks for the yes or no alone.
    EXPECT_FALSE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, nullptr, 0.2f, kAllLayers, QueryTriggerInteraction::Ignore))
        << "a ray that starts inside a collider does not report it";
}

// A sphere cast's distance is how far the centre travels, while its point lies on the surface that
// was hit. With radius 0.5 and the Wall's face at 7.5, the centre stops at 7.0, so the two numbers
// differ by the radius.
TEST_F(PhysicsTest, SphereCastThatIgnoresTriggersPassesThroughOne) {
    BoxCollider* fog = Box("Fog", {0, 1, 3}, {4, 4, 1});
    fog->SetIsTrigger(true);
    Box("Wall", {0, 1, 8}, {4, 4, 1});
    Box("Self", {0, 1, 0}, {1, 1, 1});  // the caster's own body, overlapped at the start
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, &hit, 20, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    EXPECT_NEAR(hit.distance, 7.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 7.5f, 0.02f);
    // The same cast with triggers included stops earlier: the front face of Fog is at 3 - 0.5 =
    // 2.5. The earlier hit is reused, so the name check proves it was overwritten.
    ASSERT_TRUE(
        Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, &hit, 20, kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name, "Fog");
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, -1}, &hit, 20)) << "nothing behind";

    // A crouching robot's headroom test starts inside its own capsule and must see only the ceiling.
    GameObject* robot = Object("Robot", {20, 0, 0});
    auto* capsule = robot->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    robot->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // There is no ceiling yet, so a hit here could only come from the robot's own capsule. No step
    // runs before the cast, so the query must know the new colliders without one.
    EXPECT_FALSE(Physics::SphereCast({20, 0.25f, 0}, 0.25f, Vector3::up(), &hit, 1.75f, kAllLayers,
                                     QueryTriggerInteraction::Ignore));
    // The underside is at 1.8 - 0.1 = 1.7 and the top of the sphere starts at 0.25 + 0.25 = 0.5,
    // which leaves the 1.2 of travel expected below.
    Box("Ceiling", {20, 1.8f, 0}, {2, 0.2f, 2});
    ASSERT_TRUE(Physics::SphereCast({20, 0.25f, 0}, 0.25f, Vector3::up(), &hit, 1.75f, kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Ceiling");
    EXPECT_NEAR(hit.distance, 1.2f, 0.02f);
}

// The order of the result is part of the contract: colliders come back in the order they were
// added to the scene, whatever their distance or direction from the centre.
TEST_F(PhysicsTest, OverlapSphereListsEachColliderOnceInEntryOrder) {
    Box("A", {1, 0, 0}, {1, 1, 1});
    Box("B", {0, 0, 1}, {1, 1, 1}, 10);
    // Its nearest face is at x = 8.5, far outside the 1.2 radius, while the faces of A, B and T
    // start 0.5 from the centre.
    Box("Far", {9, 0, 0}, {1, 1, 1});
    BoxCollider* t = Box("T", {-1, 0, 0}, {1, 1, 1});
    t->SetIsTrigger(true);
    // One object with two colliders gives two entries, sphere before box as they were added, and
    // the Rigidbody that comes after them must neither merge nor reorder them.
    GameObject* body = Object("Body", {0, 0, -1});
    body->AddComponent<SphereCollider>();
    body->AddComponent<BoxCollider>();
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    // A space follows each entry, the last one too, so the expected strings end with a space.
    auto names = [](const std::vector<Collider*>& cs) {
        std::string out;
        for (Collider* c : cs) out += c->name() + "/" + c->TypeName() + " ";
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.2f)),
              "A/BoxCollider B/BoxCollider T/BoxCollider Body/SphereCollider Body/BoxCollider ");
    // Clearing bit 10 drops B, and ignoring triggers drops T; what remains keeps its order.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.2f, ~(1u << 10), QueryTriggerInteraction::Ignore)),
              "A/BoxCollider Body/SphereCollider Body/BoxCollider ");
    EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1).empty());
}

TEST_F(PhysicsTest, GroundProbeFindsWalkableLayersOnly) {
    Floor()->gameObject()->layer = 0;
    // The water covers x from 4 to 6, while the probes below are made at x = 0, over the floor
    // alone.
    BoxCollider* water = Box("Water", {5, -0.5f, 0}, {2, 1, 2}, 4);
    water->SetIsTrigger(true);
    RaycastHit hit;
    // The floor's top is at y = 0. A probe from 0.02 above it reaches the floor with 0.2, but one
    // from 0.5 does not.
    EXPECT_TRUE(Physics::ProbeGround({0, 0.02f, 0}, 0.2f, 1u << 0, &hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::ProbeGround({0, 0.02f, 0}, 0.2f, 1u << 4)) << "layer not in the mask";
    EXPECT_FALSE(Physics::ProbeGround({0, 0.5f, 0}, 0.2f, 1u << 0)) << "too high";
    EXPECT_FALSE(Physics::ProbeGround({0, 0.02f, 0}, 0.2f, 0)) << "empty mask never hits";
}

TEST_F(PhysicsTest, RaysMeetEachPrimitiveWhereverItIsTurned) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> shape;
        Vector3 euler, scale;
        Vector3 origin, direction;
        float distance;  // -1: miss
        Vector3 normal;
    };
    // The half extents are 1, 0.5 and 2. Seen along z the face is at -2, so a ray from -10 travels
    // 8; after a quarter turn about y the shorter side lies along z and the ray travels 9.
    auto box = [](GameObject* g) { g->AddComponent<BoxCollider>()->SetSize({2, 1, 4}); };
    auto sphere = [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(1); };
    // The axis is 0 for x, 1 for y and 2 for z. With radius 0.5 and height 3 the tips are 1.5 from
    // the centre, and the centres of the round caps are 1 from it.
    auto capsule = [](int axis) {
        return [axis](GameObject* g) {
            auto* c = g->AddComponent<CapsuleCollider>();
            c->SetDirection(axis);
            c->SetRadius(0.5f);
            c->SetHeight(3);
        };
    };
    const Vector3 one{1, 1, 1};
    // The diagonal direction is not of unit length, yet the distance is in world units: 4 along x
    // and 4 along z give 4 * 1.414. On the capsule rim, 0.3 off the axis, the cap rises sqrt(0.25
    // - 0.09) = 0.4 above its centre at y = 1, so the ray travels 5 - 1.4 = 3.6 and the normal is
    // (0.3, 0.4) / 0.5.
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
        // Rotation and scale are set before the collider exists, so the shape must pick up the
        // pose its object already has.
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        c.shape(go);
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, &hit, 50);
        EXPECT_EQ(any, c.distance >= 0);
        if (any && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
            EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 2e-3f);
            RaycastHit swept;  // a thin sphere agrees with the ray
            ASSERT_TRUE(Physics::SphereCast(c.origin, 0.001f, c.direction, &swept, 50));
            EXPECT_NEAR(swept.distance, c.distance, 0.02f);
        }
        // The shapes all stand at the origin, so one left behind would block the rays of the next
        // case.
        engine.DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, DestroyedVolumeTellsTheBodiesInsideAtOnce) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->SetIsTrigger(true);
    Rigidbody* body = Ball("Ball", {0, 0, 0});
    body->SetUseGravity(false);
    Probe(body);
    // This step lets the overlap begin; without a reported enter there would be no exit to send
    // when the volume goes.
    Step();
    EXPECT_EQ(TakeTrace(), "Ball:OnTriggerEnter(Volume)");
    // The exit has to arrive during the destroy call, with no step in between, while the volume's
    // name can still be read. The two steps afterwards prove it is not sent again.
    engine.DestroyImmediate(volume->gameObject());
    EXPECT_EQ(TakeTrace(), "Ball:OnTriggerExit(Volume)");
    Step(2);
    EXPECT_EQ(TakeTrace(), "");
}

}  // namespace
}  // namespace mm::test
