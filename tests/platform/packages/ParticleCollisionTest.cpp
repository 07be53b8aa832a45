// Particles that meet colliders: one OnParticleCollision per object and frame with impacts, the impacts'
// points on the surface hit, layer masks, receivers found by type or by named operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/packages/ParticleCollision.h"
#include "platform/packages/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Register.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Register.h"

namespace mm::test {
namespace {

/// Counts the impacts it hears of, frame by frame, and keeps the points of the last one.
class ImpactProbe : public Behaviour, public ParticleCollisionReceiver {
public:
    std::vector<std::string> hits;               // "frame:object" per call
    std::vector<ParticleCollisionEvent> events;  // scratch, reused
    std::vector<Vector3> points;                 // every impact point heard of
    bool destroyOther = false;

    void OnParticleCollision(GameObject& other) override {
        hits.push_back(std::to_string(Engine::Current().clock().frameCount) + ":" + other.name);
        const int n = GetCollisionEvents(*GetComponent<ParticleSystem>(), other, events);
        for (int i = 0; i < n; ++i) points.push_back(events[static_cast<size_t>(i)].intersection);
        if (destroyOther) DestroyImmediate(&other);
    }
    static void Describe(TypeInfo<ImpactProbe>&) {}
};

/// A receiver of the older kind: a named operation taking the object hit.
class NamedImpactProbe : public Behaviour {
public:
    int calls = 0;
    std::string lastOther;
    void OnParticleCollision(GameObject* other) {
        ++calls;
        lastOther = other ? other->name : "";
    }
    static void Describe(TypeInfo<NamedImpactProbe>& t) {
        t.Op("OnParticleCollision", &NamedImpactProbe::OnParticleCollision);
    }
};

class ParticleCollisionTest : public ::testing::Test {
protected:
    ParticleCollisionTest() {
        SetLogToStderr(false);
        physics::RegisterTypes(Types());
        render::RegisterTypes(Types());
        packages::RegisterTypes(Types());
        Types().Register<ImpactProbe>("ImpactProbe");
        Types().Register<NamedImpactProbe>("NamedImpactProbe");
        physics::AddSubsystems(engine);
        render::AddSubsystems(engine);
        engine.GetSubsystem<PhysicsWorld>()->SetSettings(PhysicsSettings{});
    }
    ~ParticleCollisionTest() override { SetLogToStderr(true); }

    /// A box wall of 2 x 2 x 1 whose front face (towards the emitter) is at z = 5.
    GameObject* Wall(const std::string& name, int layer = 0, float frontZ = 5) {
        GameObject* go = engine.CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition({0, 0, frontZ + 0.5f});
        go->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
        return go;
    }
    /// A straight jet along +Z from the origin, 10 m/s, 10 particles a second, with collision tests.
    ParticleSystem* Jet(ParticleSimulationSpace space = ParticleSimulationSpace::World) {
        GameObject* go = engine.CreateObject("Jet");
        engine.BeginBatch();
        ps = go->AddComponent<ParticleSystem>();
        ps->shapeAngle = 0;
        ps->startSpeed = 10;
        ps->startLifetime = 3;
        ps->emissionRate = 10;
        ps->simulationSpace = space;
        collision = go->AddComponent<ParticleCollision>();
        probe = go->AddComponent<ImpactProbe>();
        engine.EndBatch();
        return ps;
    }
    void Run(int frames) { engine.RunFrames(frames, 50); }

    Engine engine;
    ParticleSystem* ps = nullptr;
    ParticleCollision* collision = nullptr;
    ImpactProbe* probe = nullptr;
};

TEST_F(ParticleCollisionTest, EachFrameWithImpactsCallsOnceWithPointsOnTheFrontFace) {
    struct Case {
        const char* name;
        ParticleSimulationSpace space;
        float radius;
        float surfaceZ;  // where the impact points lie: the face, or a radius before it for spheres
    };
    const Case cases[] = {{"world rays", ParticleSimulationSpace::World, 0, 5},
                          {"local rays", ParticleSimulationSpace::Local, 0, 5},
                          {"world spheres", ParticleSimulationSpace::World, 0.1f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* go : engine.AllObjects()) DestroyImmediate(go);
        Wall("Wall");
        Jet(c.space);
        collision->radius = c.radius;
        Run(150);  // 3 s: the jet reaches the wall after 0.5 s, then a particle arrives every 0.1 s
        ASSERT_GE(probe->hits.size(), 20u);
        EXPECT_LE(probe->hits.size(), 26u);
        // One call per frame at most: no frame appears twice.
        for (size_t i = 1; i < probe->hits.size(); ++i) EXPECT_NE(probe->hits[i], probe->hits[i - 1]);
        for (const std::string& h : probe->hits) EXPECT_NE(h.find(":Wall"), std::string::npos) << h;
        ASSERT_EQ(probe->points.size(), probe->hits.size());  // one particle per frame at this rate
        for (const Vector3& p : probe->points) {
            EXPECT_NEAR(p.z, c.surfaceZ, 1e-3f);
            EXPECT_NEAR(p.x, 0, 1e-3f);
            EXPECT_NEAR(p.y, 0, 1e-3f);
        }
    }
}

TEST_F(ParticleCollisionTest, MaskedOutLayersAndTriggersAreNotHit) {
    Wall("Ignored", 8);
    GameObject* trigger = Wall("Trigger", 0, 3);
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Jet();
    collision->collidesWith.value = ~(1u << 8);
    Run(100);
    EXPECT_TRUE(probe->hits.empty());
    EXPECT_TRUE(collision->collisionEvents().empty());

    collision->hitTriggers = true;
    Run(10);
    ASSERT_FALSE(probe->hits.empty());
    EXPECT_NE(probe->hits.back().find(":Trigger"), std::string::npos);
}

TEST_F(ParticleCollisionTest, EventsAreReadPerObjectAndOnlyForTheFrameOfTheImpact) {
    // Two walls side by side, the jet spread wide enough to reach both.
    GameObject* left = Wall("Left");
    left->transform()->SetPosition({-1.5f, 0, 5.5f});
    GameObject* right = Wall("Right");
    right->transform()->SetPosition({1.5f, 0, 5.5f});
    Jet();
    ps->shapeAngle = 30;
    ps->emissionRate = 400;
    ps->randomSeed = 7;
    Run(40);
    std::vector<ParticleCollisionEvent> events;
    int total = 0;
    for (GameObject* wall : {left, right}) {
        const int n = collision->GetCollisionEvents(*wall, events);
        ASSERT_EQ(n, static_cast<int>(events.size()));
        EXPECT_GT(n, 0) << wall->name;
        for (const ParticleCollisionEvent& e : events) {
            EXPECT_EQ(e.collider.Get(), wall->GetComponent<BoxCollider>());
            EXPECT_NEAR(e.intersection.z, 5, 1e-3f);
            EXPECT_NEAR(e.normal.z, -1, 1e-3f);
            EXPECT_GT(e.velocity.z, 0);
        }
        total += n;
    }
    EXPECT_EQ(total, static_cast<int>(collision->collisionEvents().size()));
    // Both walls are heard of in a frame where both were hit, each once.
    ASSERT_FALSE(probe->hits.empty());
    const std::string frame = probe->hits.back().substr(0, probe->hits.back().find(':'));
    EXPECT_EQ(std::count(probe->hits.begin(), probe->hits.end(), frame + ":Left"), 1);
    EXPECT_EQ(std::count(probe->hits.begin(), probe->hits.end(), frame + ":Right"), 1);

    // Nothing emits any more: once the last particles are past, a new frame reports nothing.
    ps->Stop();
    ps->Clear();
    Run(1);
    EXPECT_EQ(collision->GetCollisionEvents(*left, events), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ParticleCollisionTest, ReceiversAreFoundByTypeOrByNamedOperationAndMayDestroyWhatTheyHit) {
    Wall("Wall");
    Jet();
    auto* named = ps->gameObject()->AddComponent<NamedImpactProbe>();
    probe->destroyOther = true;  // the first impact removes the wall
    Run(60);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(named->calls, 0);  // the wall was gone before the second receiver's turn

    Wall("Wall2");
    probe->destroyOther = false;
    probe->SetEnabled(false);  // disabled receivers hear nothing
    const size_t before = probe->hits.size();
    Run(30);
    EXPECT_EQ(probe->hits.size(), before);
    EXPECT_GT(named->calls, 0);
    EXPECT_EQ(named->lastOther, "Wall2");
}

TEST_F(ParticleCollisionTest, AFrozenOrStoppedEffectReportsNothing) {
    Wall("Wall");
    Jet();
    Run(40);
    ASSERT_FALSE(probe->hits.empty());
    const size_t before = probe->hits.size();
    engine.clock().timeScale = 0;
    Run(20);
    EXPECT_EQ(probe->hits.size(), before);
    engine.clock().timeScale = 1;
    ps->SetEnabled(false);
    Run(20);
    EXPECT_EQ(probe->hits.size(), before);
    EXPECT_TRUE(collision->collisionEvents().empty());
}

}  // namespace
}  // namespace mm::test
