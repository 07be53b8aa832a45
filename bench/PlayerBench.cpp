// Robot frame benchmark: one robot prefab on a ground plane with three enemies, run in steady state in
// normal play (walking, turning, attack held) and in shooting mode (aim ray, crosshair, body following).
// Reports the time of one frame and the heap allocations made during it; the robot's per-frame and
// per-step work is meant to allocate nothing.
// The counting allocator is the program's own (Allocations.cpp).
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "bench/Allocations.h"
#include "platform/animation/Register.h"
#include "platform/audio/Register.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/Register.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/packages/Register.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/ui/Register.h"
#include "player/PlayerController.h"
#include "player/Register.h"
#include "utilities/Register.h"

namespace {

std::atomic<bool> g_measuring{false};  // a measured frame runs
std::atomic<bool> g_skipInput{false};  // leave the engine's input sampling out of the count

using namespace mm;

/// Placed around the input step: stops counting before it and resumes after it, so the count can show
/// the robot's frame without the engine's own input sampling.
struct CountGate : Subsystem {
    explicit CountGate(bool resume) : resume_(resume) {}
    void SampleInput() override { bench::counting = g_measuring && (resume_ || !g_skipInput); }
    bool resume_;
};

/// The robot scene, built once per benchmark run.
struct RobotScene {
    Engine engine;
    PlayerController* controller = nullptr;

    explicit RobotScene(bool shooting) {
        SetLogToStderr(false);
        SetContentRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
        LoadLayerTable();
        TypeRegistry& types = Types();
        input::RegisterTypes(types);
        audio::RegisterTypes(types);
        ui::RegisterTypes(types);
        physics::RegisterTypes(types);
        animation::RegisterTypes(types);
        render::RegisterTypes(types);
        packages::RegisterTypes(types);
        player::RegisterTypes(types);
        utilities::RegisterTypes(types);
        engine.AddSubsystem<CountGate>(false);
        engine.AddSubsystem<InputSubsystem>();
        engine.AddSubsystem<CountGate>(true);
        physics::AddSubsystems(engine);
        animation::AddSubsystems(engine);
        render::AddSubsystems(engine);

        GameObject* ground = engine.CreateObject("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        for (int i = 0; i < 3; ++i) {
            GameObject* e = engine.CreateObject("Enemy" + std::to_string(i));
            e->layer = 10;
            e->tag = "Enemy";
            e->transform()->SetPosition({-4.0f + 4.0f * static_cast<float>(i), 1, 30});
            e->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        }
        GameObject* root = Instantiate(*Prefab::LoadAsset("prefabs/robot/Robot0.json"));
        controller = root->transform()->Find("Robot")->gameObject()->GetComponent<PlayerController>();
        engine.RunFrames(10);
        if (shooting) controller->GroundShootingMode();
        TouchInput::SetAxis("Vertical", 1);
        TouchInput::SetAxis("Rotate", 0.3f);
        if (!shooting) TouchInput::SetButton("FireBullets", true);
        engine.RunFrames(300);  // past every first-use cost: steady state
    }
    ~RobotScene() { SetContentRoot("content"); }
};

/// Runs measured frames; `skipInput` leaves the input step out of the allocation count.
void RunRobotFrames(benchmark::State& state, bool shooting, bool skipInput) {
    RobotScene scene(shooting);
    long frames = 0;
    bench::allocations = 0;
    g_skipInput = skipInput;
    for (auto _ : state) {
        g_measuring = true;
        bench::counting = true;
        scene.engine.Frame(1.0 / 60.0);
        bench::counting = false;
        g_measuring = false;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::allocations.load()) / static_cast<double>(frames ? frames : 1));
}

void BM_RobotFrameNormalPlay(benchmark::State& state) {
    RunRobotFrames(state, false, false);
}
void BM_RobotFrameShootingMode(benchmark::State& state) {
    RunRobotFrames(state, true, false);
}
void BM_RobotFrameNormalPlayWithoutInputStep(benchmark::State& state) {
    RunRobotFrames(state, false, true);
}
void BM_RobotFrameShootingModeWithoutInputStep(benchmark::State& state) {
    RunRobotFrames(state, true, true);
}

}  // namespace

BENCHMARK(BM_RobotFrameNormalPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RobotFrameShootingMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RobotFrameNormalPlayWithoutInputStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RobotFrameShootingModeWithoutInputStep)->Unit(benchmark::kMicrosecond);
