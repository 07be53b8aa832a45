// The physics settings file, the vehicle, physics components without a world, and the fields the
// physics components register for content.
#include "tests/platform/physics/PhysicsFixture.h"

namespace mm::test {
namespace {

// ------------------------------------------------------------------------------------------ settings

TEST_F(PhysicsTest, SettingsFileReadsGravityAndTheLayerMatrix) {
    // The settings below name layers by text, so Player and Loose must have numbers before the
    // file is read. Layer 3 has no name here and is given as a plain number.
    SetLayerNames({{0, "Default"}, {8, "Loose"}, {9, "Player"}});
    const PhysicsSettings s = PhysicsSettings::FromJson(
        Json::parse(
            R"({"gravity": [0, -20, 0], "queriesHitTriggers": false, "ignoreLayerCollisions": [["Player", "Loose"], [3, 3]]})"),
        "config/physics.json");
    EXPECT_EQ(s.gravity, Vector3(0, -20, 0));
    EXPECT_FALSE(s.queriesHitTriggers);
    // Each entry of collides is a row of bits, one for each other layer. A pair listed once must
    // be cleared in both rows, 9 against 8 and 8 against 9, and [3, 3] stops a layer from meeting
    // itself.
    EXPECT_FALSE((s.collides[9] >> 8) & 1u);
    EXPECT_FALSE((s.collides[8] >> 9) & 1u);
    EXPECT_FALSE((s.collides[3] >> 3) & 1u);
    // Pairs that the file does not list keep colliding.
    EXPECT_TRUE((s.collides[9] >> 0) & 1u);

    struct Bad {
        const char* json;
        const char* mentions;
    };
    // Each row pairs broken content with the text its error must contain. Where that is a path, it
    // leads to the culprit: /ignoreLayerCollisions/0/1 is the second entry of the first pair, the
    // out-of-range layer 40, while a pair with one entry is reported as a whole.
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
            // Reached only when nothing was thrown, so content that is quietly accepted fails the
            // test.
            ADD_FAILURE() << b.json;
        } catch (const ContentError& e) {
            // The message must name the file as well as the fault, so that someone editing content
            // can find both.
            EXPECT_NE(std::string(e.what()).find("config/physics.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
    // Layer names are shared by the whole process; clearing them keeps this test's names out of
    // the tests that follow.
    SetLayerNames({});
}

TEST_F(PhysicsTest, ShippedSettingsFileIsValid) {
    const std::filesystem::path content = std::filesystem::path(MM_TEST_FIXTURES) / ".." / ".." / "content";
    std::ifstream layers(content / "config" / "layers.json");
    ASSERT_TRUE(layers) << "content folder not found";
    // The names have to be in place first, because the layer matrix and the LayerFromName lookups
    // below depend on them.
    ReadLayerNames(Json::parse(layers), "config/layers.json");
    const PhysicsSettings s = PhysicsSettings::LoadFile(content / "config" / "physics.json", "config/physics.json");
    EXPECT_EQ(s.gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE((s.collides[LayerFromName("Player")] >> LayerFromName("Enemy")) & 1u) << "the player meets enemies";

    // The content root is process-wide too, so it is saved here and put back at the end.
    const std::filesystem::path saved = ContentRoot();
    SetContentRoot(content);  // the world reads the same file by itself
    // A separate world is used because the fixture gave its own world default settings instead of
    // those in the file.
    PhysicsWorld fresh;
    fresh.LoadSettings();
    EXPECT_EQ(fresh.gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(fresh.GetIgnoreLayerCollision(LayerFromName("UI"), 0));
    SetContentRoot(saved);
    SetLayerNames({});
}

// ------------------------------------------------------------------------------------------ vehicle

TEST_F(PhysicsTest, VehicleDrivesSteersAndBrakesFromItsInputs) {
    Box("Road", {0, -0.5f, 0}, {200, 1, 200});
    GameObject* car = Object("Car", {0, 1.0f, 0});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(800);
    auto* vehicle = car->AddComponent<Vehicle>();
    // The front pair sits at z = 1.4 and the rear pair at z = -1.4. The first two flags are
    // swapped between the pairs, and the third is set on all four wheels.
    vehicle->wheels = {{{-0.8f, -0.2f, 1.4f}, true, false, true},
                       {{0.8f, -0.2f, 1.4f}, true, false, true},
                       {{-0.8f, -0.2f, -1.4f}, false, true, true},
                       {{0.8f, -0.2f, -1.4f}, false, true, true}};
    // One simulated second lets the car drop from its starting height and settle, so the inputs
    // are tried with all four wheels on the road.
    Step(50);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(vehicle->IsWheelGrounded(i)) << i;
    vehicle->SetInput(1, 0);
    Step(100);
    EXPECT_GT(vehicle->forwardSpeed(), 3.0f);
    EXPECT_GT(car->transform()->position().z, 3.0f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.3f) << "straight ahead";
    // The first input drives, the second steers and the third, left out until the last phase,
    // brakes. The phases build on each other: the turn starts with the speed gained in the two
    // seconds before it.
    vehicle->SetInput(0.5f, 1);
    Step(75);
    EXPECT_GT(car->transform()->position().x, 0.5f) << "positive steer turns right";
    vehicle->SetInput(0, 0, 1);
    Step(150);
    EXPECT_LT(std::fabs(vehicle->forwardSpeed()), 0.5f) << "brakes to a stop";
}

TEST(PhysicsWithoutWorld, ComponentsStayPlainDataAndQueriesFindNothing) {
    // This test does without the fixture, so it silences the log, registers the types and restores
    // the log itself.
    SetLogToStderr(false);
    physics::RegisterTypes(Types());
    Engine engine;  // no physics step added
    GameObject* go = engine.CreateObject("Crate");
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetVelocity({1, 2, 3});
    // A velocity change ignores mass and, with no step to wait for, takes effect at once: (1, 2,
    // 3) + (1, 0, 0) = (2, 2, 3).
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body->velocity(), Vector3(2, 2, 3));
    engine.RunFrames(3);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0)) << "nothing simulates it";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5).empty());
    // Without a world to ask, the gravity query still answers with the usual default.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    SetLogToStderr(true);
}

// ------------------------------------------------------------------------------------------ content

TEST_F(PhysicsTest, ComponentsRegisterTheirFields) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    // The lists name fields that content relies on; a type may register more without failing here.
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
        EXPECT_TRUE(d->create) << c.type;
        for (const char* f : c.fields) EXPECT_NE(d->FindField(f), nullptr) << c.type << "." << f;
    }
    GameObject* go = Object("Made", {0, 0, 0});
    // Adding by type name returns the base type, so the cast also proves that the name made the
    // right class.
    auto* capsule = dynamic_cast<CapsuleCollider*>(go->AddComponent("CapsuleCollider"));
    ASSERT_NE(capsule, nullptr);
    ReadContext ctx;
    ctx.file = "test.json";
    // A field's reader takes a plain Component pointer, hence the cast back; this is how a value
    // from content reaches the height.
    Types().Find("CapsuleCollider")->FindField("height")->read(static_cast<Component*>(capsule), Json(3.0), ctx);
    EXPECT_FLOAT_EQ(capsule->height(), 3.0f);

    // A body whose content gives no usable mass says so and still falls.
    LogCapture log;
    engine.BeginBatch();
    GameObject* heavy = Object("Heavy", {0, 10, 0});
    auto* body = dynamic_cast<Rigidbody*>(heavy->AddComponent("Rigidbody"));
    ASSERT_NE(body, nullptr);
    // The mass is read while the batch is still open, so the body has its bad value before the
    // batch ends, and the message must be there once it has.
    Types().Find("Rigidbody")->FindField("mass")->read(static_cast<Component*>(body), Json(-2.0), ctx);
    engine.EndBatch();
    EXPECT_TRUE(log.Contains("Rigidbody on Heavy: mass must be above 0"));
    Step(5);
    // Falling at all shows that the body took part in the simulation in spite of the refused mass.
    EXPECT_LT(heavy->transform()->position().y, 10.0f);
}

}  // namespace
}  // namespace mm::test
