// Navigation benchmarks: one crowd update with 50 agents walking across a town (target under 0.3 ms),
// and the navigation-mesh build of a 300 × 300 m level with 50 buildings, voxelised and from the cache
// (target for the cached load: under 10 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/Scratch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSubsystem.h"
#include "platform/navigation/Register.h"

namespace {

using namespace mm;

/// A 300 × 300 m ground with 50 not-walkable buildings on a 10 × 5 grid.
struct Town {
    Engine engine;
    // Borrowed from the engine, which must outlive its use; both live in this struct.
    NavigationSubsystem* nav = nullptr;
    std::filesystem::path cache;

    // Lays out the sources but doesn't build the mesh: each benchmark calls Build itself, since
    // that call is either the thing measured or part of its setup.
    explicit Town(const std::string& cacheName) {
        SetLogToStderr(false);
        navigation::RegisterTypes(Types());
        navigation::AddSubsystems(engine);
        nav = engine.GetSubsystem<NavigationSubsystem>();
        cache = bench::ScratchFolder(cacheName);
        // Starts with no cache files from an earlier run, so the first Build can't pick up an old
        // mesh.
        std::filesystem::remove_all(cache);
        nav->SetCacheFolder(cache.string());
        nav->SetConfig(NavigationConfig{});
        Box("Ground", {0, -0.5f, 0}, {300, 1, 300}, NavMesh::Walkable);
        for (int i = 0; i < 50; ++i) {
            // Building 37 is in column 7, row 3: x = -135 + 210 = 75, z = -120 + 180 = 60, height
            // 8 + 2 × 3 = 14. Half the height as the centre's y puts each base on the ground at y
            // = 0. Streets are 18 m wide along x and 44 m along z.
            const float x = -135 + (i % 10) * 30.0f;
            const float z = -120 + (i / 10) * 60.0f;
            const float h = 8 + (i % 7) * 3.0f;
            Box("Building", {x, h * 0.5f, z}, {12, h, 16}, NavMesh::NotWalkable);
        }
    }
    ~Town() { std::filesystem::remove_all(cache); }

    void Box(const std::string& name, Vector3 center, Vector3 size, int area) {
        GameObject* go = engine.CreateObject(name);
        go->transform()->SetPosition(center);
        auto* s = go->AddComponent<NavMeshSource>();
        s->size = size;
        s->area = area;
    }
};

void BM_NavMeshBuild300m(benchmark::State& state) {
    Town town("mm-nav-bench-build");
    // Kept outside the loop so that the last build's polygon count can be reported.
    NavMeshBuildReport r;
    for (auto _ : state) {
        town.nav->SetCacheFolder("");  // no cache: voxelise every time
        r = town.nav->Build();
    }
    state.counters["polygons"] = r.polygons;
}
BENCHMARK(BM_NavMeshBuild300m)->Unit(benchmark::kMillisecond);

void BM_NavMeshCachedLoad300m(benchmark::State& state) {
    Town town("mm-nav-bench-cache");
    town.nav->Build();  // fills the cache
    bool cached = true;
    // Once a build misses the cache, && stops calling Build, and the remaining iterations do
    // nothing. Their times would mean nothing, hence the error below.
    for (auto _ : state) cached = cached && town.nav->Build().fromCache;
    if (!cached) state.SkipWithError("the cache was not used");
    // This further Build runs after the timing and is there for the path of the cache file.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(town.nav->Build().cacheFile));
}
BENCHMARK(BM_NavMeshCachedLoad300m)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate50Agents(benchmark::State& state) {
    Town town("mm-nav-bench-crowd");
    town.nav->Build();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = town.engine.CreateObject("Agent");
        // Ten columns and five rows, 2 m apart, in one corner of the ground and clear of the first
        // building, whose near side is at z = -128.
        go->transform()->SetPosition({-140 + (i % 10) * 2.0f, 0, -145 + (i / 10) * 2.0f});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 6;
        agents.push_back(a);
    }
    town.engine.RunFrames(1);
    // Gives each agent its own target in the corner that side selects, 3 m from its neighbours'.
    // Agent 23 goes to (131, 134) for side 1 and to (-131, -134) for side -1.
    auto sendAll = [&](float side) {
        for (int i = 0; i < 50; ++i)
            agents[i]->SetDestination({side * (140 - (i % 10) * 3.0f), 0, side * (140 - (i / 10) * 3.0f)});
    };
    float side = 1;
    sendAll(side);
    town.engine.RunFrames(30);  // paths planned, everyone under way
    int frames = 0;
    for (auto _ : state) {
        // Called directly instead of through a whole engine frame, so the time is that of the
        // navigation step alone.
        town.nav->Navigate(1.0f / 60);
        // At speed 6 an agent covers at most 120 m in 1200 updates, well short of the roughly 400
        // m between the corners, so the first turn comes while all are still walking.
        if (++frames % 1200 == 0) {  // every 20 s of walking, turn everyone round so nobody idles
            // Keeps the 50 SetDestination calls out of the measured time.
            state.PauseTiming();
            side = -side;
            sendAll(side);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
