// Physics benchmarks: closest-hit rays in a scene of 500 static colliders (target under 2 µs a cast), and
// one physics step of 200 dynamic bodies piled on a floor (target under 0.5 ms a step).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace mm;

/// An engine with the physics step and nothing else.
struct PhysicsScene {
    Engine engine;
    PhysicsWorld* world;
    PhysicsScene() {
        SetLogToStderr(false);
        world = engine.AddSubsystem<PhysicsWorld>();
        world->SetSettings(PhysicsSettings{});
    }
    ~PhysicsScene() { SetLogToStderr(true); }
    GameObject* Object(Vector3 pos) {
        GameObject* go = engine.CreateObject("obj");
        go->transform()->SetPosition(pos);
        return go;
    }
};

void BM_RaycastAmong500Colliders(benchmark::State& state) {
    PhysicsScene s;
    // A 25 x 20 grid of boxes, spheres and capsules over 100 x 80 metres, some on other layers.
    for (int i = 0; i < 500; ++i) {
        GameObject* go = s.Object({float(i % 25) * 4.0f - 50, float(i % 3), float(i / 25) * 4.0f - 40});
        go->layer = i % 7 == 0 ? 10 : 0;
        if (i % 3 == 0)
            go->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
        else if (i % 3 == 1)
            go->AddComponent<SphereCollider>()->SetRadius(0.8f);
        else
            go->AddComponent<CapsuleCollider>();
    }
    s.engine.RunFrames(2);
    int n = 0, hits = 0;
    for (auto _ : state) {
        // Rays in many directions from points across the field, 60 m long.
        const float a = float(n % 360) * Mathf::Deg2Rad;
        const Vector3 origin{float(n % 50) * 2.0f - 50, 0.5f, float((n / 50) % 40) * 2.0f - 40};
        RaycastHit hit;
        hits += Physics::Raycast(origin, {Mathf::Cos(a), -0.05f, Mathf::Sin(a)}, &hit, 60, kDefaultRaycastLayers);
        benchmark::DoNotOptimize(hit);
        ++n;
    }
    state.counters["hit share"] = double(hits) / double(n);
}
BENCHMARK(BM_RaycastAmong500Colliders)->Unit(benchmark::kMicrosecond);

void BM_StepWith200Bodies(benchmark::State& state) {
    PhysicsScene s;
    GameObject* floor = s.Object({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    Rigidbody* bodies[200];
    for (int i = 0; i < 200; ++i) {
        GameObject* go =
            s.Object({float(i % 10) * 1.5f - 7, 0.6f + float(i / 100) * 1.3f, float((i / 10) % 10) * 1.5f - 7});
        if (i % 2)
            go->AddComponent<SphereCollider>();
        else
            go->AddComponent<BoxCollider>();
        bodies[i] = go->AddComponent<Rigidbody>();
    }
    s.engine.RunFrames(2);
    int n = 0;
    for (auto _ : state) {
        // Keep the pile awake and busy: one body gets a kick each step.
        bodies[n % 200]->AddForce({0, 3, 0.5f}, ForceMode::VelocityChange);
        s.world->FixedStep(0.02f);
        s.world->AfterFixedStep();
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_StepWith200Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
