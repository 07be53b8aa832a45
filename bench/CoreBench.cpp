// Engine core benchmarks: frame dispatch against a plain loop of virtual calls, named messages, and
// loading a large scene file. Prints the dispatch ratio at the end (target: at most 1.2), and the
// summary of the game frame benchmark (GamePlayBench.cpp) when it ran. Exits 1 when a benchmark stopped with
// an error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Scratch.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace {

using namespace mm;

/// A behaviour with a little per-frame work so the call cannot be optimised away.
class Spinner : public Behaviour {
public:
    float angle = 0;
    float speed = 1;
    void Update() override { angle += speed; }
    void Hit(float amount) { angle -= amount; }
    static void Describe(TypeInfo<Spinner>& t) {
        t.Field("angle", &Spinner::angle);
        t.Field("speed", &Spinner::speed);
        t.Op("Hit", &Spinner::Hit);
    }
};

constexpr int kBehaviours = 10000;

struct World {
    Engine engine;
    std::vector<Behaviour*> behaviours;
    World() {
        SetLogToStderr(false);
        Types().Register<Spinner>("Spinner");
        for (int i = 0; i < kBehaviours; ++i) {
            GameObject* go = engine.CreateObject("spinner");
            behaviours.push_back(go->AddComponent<Spinner>());
        }
        engine.RunFrames(2);  // Start has run for everyone
    }
};

void BM_EngineFrameUpdate(benchmark::State& state) {
    World w;
    for (auto _ : state) w.engine.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        for (Behaviour* b : w.behaviours) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_SendMessage(benchmark::State& state) {
    World w;
    GameObject* target = w.behaviours[0]->gameObject();
    for (auto _ : state) target->SendMessage("Hit", Arg{1.0f}, false);
}
BENCHMARK(BM_SendMessage);

void BM_LoadSceneFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = bench::ScratchFolder("mechmorph-bench-content");
    fs::create_directories(root / "scenes");
    {
        Json objects = Json::array();
        for (int i = 0; i < 1000; ++i) {
            Json o = {{"name", "Object " + std::to_string(i)},
                      {"transform", {{"position", {i % 40, 0, i / 40}}, {"rotation", {0, i % 360, 0}}}},
                      {"components", Json::array({Json{{"type", "Spinner"}, {"speed", 0.5 + i % 3}}})}};
            if (i % 10 == 0) o["children"] = Json::array({Json{{"name", "Child"}}});
            objects.push_back(o);
        }
        std::ofstream(root / "scenes" / "Big.json") << Json{{"objects", objects}}.dump(1);
        std::ofstream(root / "scenes" / "build.json") << R"({"scenes": [{"name": "Big", "path": "scenes/Big.json"}]})";
    }
    SetLogToStderr(false);
    Engine engine;
    Types().Register<Spinner>("Spinner");
    SetContentRoot(root);
    InstallContentLoader(engine);
    for (auto _ : state) {
        engine.LoadSceneNow("Big");
        benchmark::DoNotOptimize(engine.activeScene()->roots().size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

/// Keeps the time per iteration of each benchmark so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    struct GameFrame {
        double cpuMs = 0;
        double allocations = 0;  // over all the measured frames
        double frames = 0;
        double shots = 0;
    };
    std::map<int, GameFrame> gameFrames;  // by extra enemies
    /// "name: why" of each benchmark that stopped with an error, but for a machine without OpenGL.
    std::vector<std::string> failed;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred && r.error_message.rfind("no OpenGL available", 0) != 0)
                failed.push_back(r.benchmark_name() + ": " + r.error_message);
            perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
            const std::string name = r.benchmark_name();
            const std::string prefix = "BM_GamePlayFrame/";
            if (name.rfind(prefix, 0) == 0 && r.run_type == Run::RT_Iteration) {
                const int extra = std::atoi(name.c_str() + prefix.size());
                GameFrame& g = gameFrames[extra];
                // Milliseconds per frame of the main thread's CPU time (the unit the benchmark reports in).
                g.cpuMs = r.GetAdjustedCPUTime();
                auto counter = [&](const char* key) {
                    auto it = r.counters.find(key);
                    return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
                };
                g.allocations = counter("allocs");
                g.frames = counter("frames");
                g.shots = counter("shots/frame");
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.perIteration;
    if (t.count("BM_EngineFrameUpdate") && t.count("BM_PlainVirtualLoop") && t["BM_PlainVirtualLoop"] > 0) {
        std::printf("\nframe dispatch / plain virtual loop over %d behaviours: %.2f (target <= 1.2)\n", kBehaviours,
                    t["BM_EngineFrameUpdate"] / t["BM_PlainVirtualLoop"]);
    }
    auto& g = reporter.gameFrames;
    if (!g.empty()) {
        std::printf("\nGamePlay frame (CPU time of one frame; heap allocations over the measured frames)\n");
        std::printf("  extra enemies | ms/frame | frames | allocations | allocations/frame | shots/frame\n");
        for (auto& [extra, f] : g)
            std::printf("  %13d | %8.3f | %6.0f | %11.0f | %17.6f | %11.2f\n", extra, f.cpuMs, f.frames, f.allocations,
                        f.frames > 0 ? f.allocations / f.frames : 0.0, f.shots);
        if (g.count(0) && g.count(50) && g[0].cpuMs > 0)
            std::printf("  +50 / stock: %.2f (target <= 3, and +50 <= 0.3 ms)\n", g[50].cpuMs / g[0].cpuMs);
        if (g.count(50) && g.count(200) && g[50].cpuMs > 0)
            std::printf("  +200 / +50: %.2f (target <= 4.5, and +200 <= 1.5 ms)\n", g[200].cpuMs / g[50].cpuMs);
    }
    // A benchmark stopped by an error is broken (what it loads no longer loads, or it measures the wrong
    // thing), and the run fails; one that found no OpenGL to draw with only cannot run on this machine.
    for (const std::string& f : reporter.failed) std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
    benchmark::Shutdown();
    return reporter.failed.empty() ? 0 : 1;
}
