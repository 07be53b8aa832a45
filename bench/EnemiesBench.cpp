// Enemy benchmarks: one frame of 30 enemy robots with Robot_AI on a 200 × 200 m navigation mesh, the
// player walking a circle through them so some attack, some chase and the rest wander; and the same
// frame with each enemy aiming and firing a launcher from a shared pool.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/Scratch.h"
#include "app/Game.h"
#include "gameplay/EnemyWeaponAim.h"
#include "gameplay/Robot_AI.h"
#include "gameplay/Transformation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/Register.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/navigation/Register.h"
#include "platform/packages/Weapons.h"
#include "platform/physics/Register.h"

namespace {

using namespace mm;

// The starting angles divide the circle by this number, so 30 enemies stand 12° apart. Both
// benchmark labels spell out 30 as text and don't follow a change here.
constexpr int kEnemies = 30;

// A small scene that steps itself: the constructor builds the mesh, the player and the enemies,
// then Step moves the player and runs one engine frame. The process-wide content root points into
// this object's scratch folder for its whole life.
struct Battlefield {
    Engine engine;
    std::filesystem::path folder;
    GameObject* player = nullptr;
    // Borrowed pointers, as in agents: the engine made these components and nothing here deletes
    // them. Stays empty in the unarmed scene, where Shots is then 0.
    std::vector<WeaponLauncher*> guns;
    std::vector<NavMeshAgent*> agents;
    float angle = 0;

    explicit Battlefield(bool armed) {
        SetLogToStderr(false);
        folder = bench::ScratchFolder("mm-enemies-bench");
        // Clears what an interrupted run may have left, the mesh cache included.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "content/prefabs");
        SetContentRoot(folder / "content");
        // Comes before the prefab is loaded, because Bullet.json names its component type by
        // string.
        app::RegisterAllTypes(Types());
        navigation::AddSubsystems(engine);
        physics::AddSubsystems(engine);
        animation::AddSubsystems(engine);
        auto* nav = engine.GetSubsystem<NavigationSubsystem>();
        nav->SetCacheFolder((folder / "cache").string());
        nav->SetConfig(NavigationConfig{});
        // A fixed seed starts the global random sequence at the same point in each run, which
        // keeps runs comparable.
        GlobalRandom().Seed(3);

        GameObject* ground = engine.CreateObject("Ground");
        // A box 1 m high centred at -0.5 has its top at y = 0, the height at which the player and
        // the enemies are placed.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<NavMeshSource>()->size = {200, 1, 200};
        // The mesh is built once the ground exists and before any agent is added.
        nav->Build();

        player = engine.CreateObject("Player");
        auto* forms = engine.CreateObject("Transformation")->AddComponent<Transformation>();
        // Disabled, the component serves here just to hold the currentPlayer reference.
        forms->SetEnabled(false);
        forms->currentPlayer = player;

        // One controller is shared by all the animators. It has the Run and Shoot parameters but a
        // single state and no transitions, so animation stays at its cheapest.
        const auto controller = AnimatorController::FromJson(Json::parse(R"({ "parameters": [
            { "name": "Run", "type": "bool" }, { "name": "Shoot", "type": "bool" } ],
            "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })"),
                                                             "bench-enemy.controller.json");
        std::shared_ptr<Prefab> bullet;
        if (armed) {
            engine.CreateObject("Pool")->AddComponent<WeaponObjectPool>();
            // The temporary stream closes at the end of this statement, so the file is complete on
            // disk before LoadAsset reads it.
            std::ofstream(folder / "content/prefabs/Bullet.json") << R"({ "object": { "name": "Bullet", "components": [
                       { "type": "WeaponProjectile", "Speed": 60, "LifeTime": 1 } ] } })";
            bullet = Prefab::LoadAsset("prefabs/Bullet.json");
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* go = engine.CreateObject("Enemy");
            const float a = static_cast<float>(i) * 6.2831853f / kEnemies;
            // Five rings, from 15 to 75 m. Enemy 7 gets 84° and 15 + 2 × 15 = 45 m. The player's
            // circle has a radius of 40 m, so the rings at 30 and 45 m come within the attack
            // radius of 12, those at 15 and 60 m only within the detection radius of 30, and the
            // one at 75 m stays outside both, as far as starting places go.
            const float r = 15.0f + static_cast<float>(i % 5) * 15.0f;
            go->transform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
            agents.push_back(go->AddComponent<NavMeshAgent>());
            go->AddComponent<Animator>()->SetController(controller);
            auto* ai = go->AddComponent<Robot_AI>();
            ai->Detection_Radius = 30;
            ai->Attack_Radius = 12;
            ai->wanderRadius = 15;
            ai->wanderTimer = 3;
            if (armed) {
                auto* gun = go->AddComponent<WeaponLauncher>();
                gun->Projectile = bullet;
                gun->FireRate = 0.5f;
                guns.push_back(gun);
                go->AddComponent<EnemyWeaponAim>();
            }
        }
        for (int i = 0; i < 120; ++i) Step();  // two seconds to settle into the crowd
    }
    // Runs before the members are destroyed, so the engine still exists while the folder goes. The
    // content root is put back first, so that it doesn't name a deleted folder.
    ~Battlefield() {
        SetContentRoot("content");
        std::filesystem::remove_all(folder);
    }

    void Step() {
        // In radians: 0.01 a frame is 0.6 a second, or 24 m/s on the 40 m circle, with a full
        // round in about 628 frames.
        angle += 0.01f;
        player->transform()->SetPosition({40 * std::cos(angle), 0, 40 * std::sin(angle)});
        engine.Frame(1.0 / 60);
    }

    /// Shots fired so far by all the launchers, and enemies standing to attack now.
    int Shots() const {
        int n = 0;
        for (const WeaponLauncher* g : guns) n += g->shotsFired();
        return n;
    }
    // A snapshot after the latest frame, not a total: it takes a stopped agent as the sign of an
    // attacking enemy.
    int Attacking() const {
        int n = 0;
        for (const NavMeshAgent* a : agents) n += a->isStopped ? 1 : 0;
        return n;
    }
};

void BM_EnemiesFrame30(benchmark::State& state) {
    Battlefield field(false);
    for (auto _ : state) field.Step();
    state.counters["attacking"] = field.Attacking();
    state.SetLabel("30 Robot_AI agents, frame of 1/60 s");
}
BENCHMARK(BM_EnemiesFrame30)->Unit(benchmark::kMicrosecond);

void BM_EnemiesFrame30Armed(benchmark::State& state) {
    Battlefield field(true);
    // The launchers have been counting since the settling frames, so that share is subtracted
    // below.
    const int before = field.Shots();
    for (auto _ : state) field.Step();
    state.counters["shots/frame"] =
        static_cast<double>(field.Shots() - before) / static_cast<double>(state.iterations());
    state.SetLabel("30 Robot_AI agents aiming and firing pooled shots");
}
BENCHMARK(BM_EnemiesFrame30Armed)->Unit(benchmark::kMicrosecond);

}  // namespace
