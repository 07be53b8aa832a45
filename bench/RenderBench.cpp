// Drawing benchmarks: one frame of the render test scene (a lit composite robot, sky, shapes, sparks,
// a trail, a line and a UI with text) and one frame of the town level (GamePlay as the player meets it,
// enemies coming; drawn plainly and batched, with the sun's shadows and without, from a still camera and
// from a moving one), each drawn at 1280 × 720 through an offscreen OpenGL context; and the CPU-only
// particle simulation. Reports draw calls and triangles per frame, and for the town the main thread's CPU
// time spent drawing (submitting to the driver) and the CPU time of all threads per frame, llvmpipe's
// drawing threads included.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bench/MinTime.h"
#include "bench/Scratch.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/input/SdlDevices.h"
#include "platform/packages/Register.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Quality.h"
#include "platform/render/Register.h"
#include "platform/render/RenderSubsystem.h"

namespace {

using namespace mm;

// llvmpipe keeps the shaders it compiles in the user's shader cache without the LP_PERF switches they were
// compiled under, and a later run loads them: a run that switched texturing off leaves shaders that draw
// untextured (the plain town then differs from the batched one almost everywhere). Runs with LP_PERF keep
// their shaders to themselves.
[[maybe_unused]] const bool kPerfSwitchesKeepTheirShaders = [] {
    if (std::getenv("LP_PERF")) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return true;
}();

// The engine with the test scene loaded; null with the reason when the scene does not load.
std::unique_ptr<Engine> SceneEngine(std::string* error) {
    SetLogToStderr(false);
    auto engine = std::make_unique<Engine>();
    render::AddSubsystems(*engine);
    packages::AddSubsystems(*engine);
    app::RegisterAllTypes(Types());
    app::SetContentFolder(MM_SOURCE_CONTENT_DIR);
    InstallContentLoader(*engine);
    std::vector<BuildEntry> list = engine->buildList();
    list.push_back({"RenderTest", "scenes/RenderTest.json"});
    engine->SetBuildList(list);
    if (!engine->LoadSceneNow("RenderTest")) {
        *error = engine->lastLoadError();
        return nullptr;
    }
    engine->RunFrames(30, 60);  // the sparks and the trail fill up
    return engine;
}

void BM_DrawRenderTestScene(benchmark::State& state) {
    std::string error;
    auto engine = SceneEngine(&error);
    if (!engine) {
        state.SkipWithError(("the render test scene does not load: " + error).c_str());
        return;
    }
    input::SetScreenSize(1280, 720);
    auto* renderer = engine->GetSubsystem<render::RenderSubsystem>();
    if (!renderer->DrawNow(1280, 720, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        engine->Frame(1.0 / 60);
        renderer->DrawNow(1280, 720, &error);
        glFinish();  // the GPU's (llvmpipe's) work counts, not just the submission
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["shadowCalls"] = renderer->stats().shadowDrawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
}
BENCHMARK(BM_DrawRenderTestScene)->Unit(benchmark::kMillisecond)->MinTime(bench::MinSeconds(2));

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Pixels of two pictures of the same size whose channels differ by more than `tolerance`, and the
// largest difference of any channel.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance, int& largest) {
    int differing = 0;
    largest = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])));
        largest = std::max(largest, d);
        differing += d > tolerance ? 1 : 0;
    }
    return differing;
}

// The town level started as a returning player starts it (the intro already seen), three seconds in,
// the first wave on its way; that frame drawn again and again. Argument 0 draws every part on its own
// (the plain way), 1 merges static meshes and instances the rest; the batched run also compares its
// picture with the plain one. The second argument: 1 with the sun's shadows (the default setting, High), 2
// with the Low shadows (the smaller, shorter map), 0 without.
// The third: 0 draws the same still frame every time; 1 moves the camera between drawn frames as a running
// player's camera moves (6 m/s along a circle, turning 30° a second), so that what is kept from one frame
// to the next is paid for as often as a player would pay for it.
// With MM_DRAW_PICTURES=PREFIX a batched run also writes both pictures it compares, as PNG files named by
// the prefix and its arguments (PREFIX-1-1-0-batched.png, PREFIX-1-1-0-plain.png), to be looked at when they
// differ.
void BM_DrawGamePlay(benchmark::State& state) {
    const bool batching = state.range(0) != 0;
    const bool moving = state.range(2) != 0;
    struct KeepQuality {
        render::RenderQuality before = render::CurrentRenderQuality();
        ~KeepQuality() { render::CurrentRenderQuality() = before; }
    } keep;
    const std::filesystem::path data = bench::ScratchFolder("mm-render-bench");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json") << R"({ "LinkTrue": 1, "CutScene": 1 })";
    app::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.scene = "GamePlay";
    options.seed = 1;
    std::string error;
    {
        app::Game game(options);
        if (!game.Start(&error)) {
            state.SkipWithError(("the town level does not start: " + error).c_str());
            return;
        }
        SetLogToStderr(false);
        // After the game read the settings.
        render::CurrentRenderQuality().shadows = state.range(1) != 0;
        render::CurrentRenderQuality().shadowDetail =
            state.range(1) == 2 ? render::ShadowDetail::Low : render::ShadowDetail::High;
        Engine& engine = game.engine();
        input::SetScreenSize(1280, 720);
        engine.RunFrames(180, 60);
        auto* renderer = engine.GetSubsystem<render::RenderSubsystem>();
        renderer->SetBatching(batching);
        if (!renderer->DrawNow(1280, 720, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Camera* camera = Camera::main();
        Transform* eye = camera ? camera->transform() : nullptr;
        double drawCpu = 0;
        int frames = 0, staticShadowFrames = 0;
        const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (auto _ : state) {
            if (moving && eye) {
                eye->Rotate({0, 0.5f, 0}, Space::World);
                const Vector3 ahead = eye->forward();
                eye->SetPosition(eye->position() + Vector3(ahead.x, 0, ahead.z).normalized() * 0.1f);
            }
            const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            renderer->DrawNow(1280, 720, &error);
            drawCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
            glFinish();  // the GPU's (llvmpipe's) work counts, not just the submission
            staticShadowFrames += renderer->stats().staticShadowDrawn ? 1 : 0;
            ++frames;
        }
        const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        state.counters["drawCalls"] = renderer->stats().drawCalls;
        state.counters["shadowCalls"] = renderer->stats().shadowDrawCalls;
        state.counters["triangles"] = renderer->stats().triangles;
        // The main thread's CPU time in the drawing step: gathering the meshes and talking to the driver.
        state.counters["drawCpuMs"] = frames ? drawCpu * 1000 / frames : 0;
        // Every thread's CPU time, the driver's drawing threads included: on a busy machine the frame
        // rate follows this more than the wall time.
        state.counters["allThreadsCpuMs"] = frames ? processCpu * 1000 / frames : 0;
        // The share of frames that drew the static shapes into the shadow map (the rest reused it).
        state.counters["staticShadowShare"] = frames ? static_cast<double>(staticShadowFrames) / frames : 0;
        if (batching) {
            std::vector<uint8_t> merged, plain;
            int w = 0, h = 0, largest = 0;
            renderer->Capture(merged, w, h, &error);
            renderer->SetBatching(false);
            renderer->Capture(plain, w, h, &error);
            state.counters["differingPixels"] = DifferingPixels(merged, plain, 2, largest);
            if (const char* keep = std::getenv("MM_DRAW_PICTURES")) {
                const std::string name = std::string(keep) + "-" + std::to_string(state.range(0)) + "-" +
                                         std::to_string(state.range(1)) + "-" + std::to_string(state.range(2));
                stbi_write_png((name + "-batched.png").c_str(), w, h, 4, merged.data(), w * 4);
                stbi_write_png((name + "-plain.png").c_str(), w, h, 4, plain.data(), w * 4);
            }
            state.counters["largestDifference"] = largest;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_DrawGamePlay)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 1})
    ->Args({1, 0, 1})
    ->Args({1, 2, 0})
    ->Args({1, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::MinSeconds(3));

void BM_SimulateParticles(benchmark::State& state) {
    Engine engine;
    GameObject* go = engine.CreateObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emissionRate = 2000;
    ps->startLifetime = 1;
    ps->maxParticles = 5000;
    for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60);
    for (auto _ : state) ps->Simulate(1.0f / 60);
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_SimulateParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
