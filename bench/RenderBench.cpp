// Drawing benchmarks: one frame of the render test scene (a lit composite robot, sky, shapes, sparks,
// a trail, a line and a UI with text) drawn at 1280 × 720 through an offscreen OpenGL context, and the
// CPU-only particle simulation. Reports draw calls and triangles per frame as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/SdlDevices.h"
#include "platform/packages/Register.h"
#include "platform/render/Gl.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Register.h"
#include "platform/render/RenderSubsystem.h"

namespace {

using namespace mm;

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
    state.counters["triangles"] = renderer->stats().triangles;
}
BENCHMARK(BM_DrawRenderTestScene)->Unit(benchmark::kMillisecond)->MinTime(2);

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
