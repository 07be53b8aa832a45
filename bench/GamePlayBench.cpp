// The assembled game's frame: the real content, survival level 1 of the GamePlay scene with its own
// waves, plus 0, 50 or 200 extra EnemyRobot prefabs placed round the robot (health bars facing the
// camera, bodies, agents, animators, launchers and pooled shots). The robot stands still and is healed
// before every frame, so the enemies keep chasing and shooting. Reports the time of one frame, and the
// heap allocations made over all the measured frames (with their number); the summary after the run
// compares the three sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "bench/Allocations.h"
#include "bench/MinTime.h"
#include "bench/Scratch.h"
#include "framework/GameManager.h"
#include "gameplay/Enemy_Wave_Spawner.h"
#include "gameplay/Transformation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/packages/Weapons.h"
#include "platform/services/Settings.h"
#include "player/HealthManager.h"

namespace bench {

namespace {

using namespace mm;

constexpr double kFrame = 1.0 / 60;
constexpr int kSettleFrames = 600;         // ten seconds of the fight
constexpr int kMaxWaveFrames = 3600;       // the level's own wave is created within a minute
constexpr int kMaxFirstShotFrames = 3600;  // a minute for every enemy to reach the robot and fire

struct Level {
    std::filesystem::path data;
    std::unique_ptr<app::Game> game;
    std::vector<WeaponLauncher*> guns;

    explicit Level(int extraEnemies) {
        SetLogToStderr(false);
        data = bench::ScratchFolder("mm-gameplay-bench-" + std::to_string(extraEnemies));
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        std::filesystem::create_directories(data);
        app::Options options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = data.string();
        game = std::make_unique<app::Game>(options);
        std::string error;
        if (!game->Start(&error)) throw std::runtime_error("the game did not start: " + error);
        SetLogToStderr(false);
        // Straight into play: survival level 1 without the fly-over.
        Settings().SetInt("CutScene", 1);
        GameManager& gm = GameManager::Instance();
        gm.survivalMode = true;
        gm.CurrentLevel = 1;
        Engine& engine = game->engine();
        if (!engine.LoadSceneNow("GamePlay"))
            throw std::runtime_error("GamePlay did not load: " + engine.lastLoadError());
        Run(60);
        AddEnemies(extraEnemies);
        // Steady state: the level's own wave is complete (its enemies come 8 s apart, and each one
        // created is a prefab built in that frame), every enemy has reached the robot and fired, or a
        // minute has passed (in the stock level the wave's enemies are slow to come, and some fire their
        // first shot only in the measured frames), then ten seconds of the fight.
        Run(kSettleFrames);
        for (int i = 0; i < kMaxWaveFrames && !WaveComplete(); ++i) Frame();
        for (int i = 0; i < kMaxFirstShotFrames && !EveryEnemyHasFired(); ++i) Frame();
        Run(kSettleFrames);
        guns = engine.FindObjectsOfType<WeaponLauncher>();
    }
    ~Level() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    GameObject* Player() const {
        auto* forms = game->engine().FindObjectOfType<Transformation>();
        return forms ? forms->currentPlayer.Get() : nullptr;
    }

    // Rings of enemies between 12 and 40 m from the robot, each on the navigation mesh.
    void AddEnemies(int count) {
        if (count == 0) return;
        const auto templ = Prefab::LoadAsset("prefabs/gameplay/EnemyRobot.json");
        const Vector3 centre = Player()->transform()->position();
        for (int i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
            const float radius = 12.0f + 28.0f * static_cast<float>(i % 10) / 10.0f;
            const Vector3 want = centre + Vector3{radius * std::cos(angle), 0, radius * std::sin(angle)};
            const auto hit = NavMesh::SamplePosition(want, 10.0f);
            Instantiate(templ, hit ? hit->position : want, Quaternion::identity());
        }
    }

    bool WaveComplete() const {
        const auto* spawner = game->engine().FindObjectOfType<Enemy_Wave_Spawner>();
        return !spawner || (spawner->RandEnemyVal > 0 && spawner->WaveCreated() >= spawner->RandEnemyVal);
    }

    // Every gun on an enemy in play has fired at least once.
    bool EveryEnemyHasFired() const {
        bool all = true;
        game->engine().ForEachObjectOfType<WeaponLauncher>([&](WeaponLauncher* gun) {
            const GameObject* root = gun->transform()->root()->gameObject();
            const bool enemy = root->CompareTag("Enemy") || root->CompareTag("EnemyCar");
            if (enemy && gun->shotsFired() == 0) all = false;
            return !all;
        });
        return all;
    }

    void KeepAlive() const {
        if (GameObject* p = Player())
            if (auto* health = p->GetComponent<HealthManager>()) health->playerHealth = health->MaxHealth;
    }

    void Frame() {
        KeepAlive();
        game->engine().Frame(kFrame);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    int Shots() const {
        int n = 0;
        for (const WeaponLauncher* g : guns) n += g->shotsFired();
        return n;
    }
};

// One measured frame, a function of its own so a profiler can collect only these
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(Level& level) {
    counting = true;
    level.Frame();
    counting = false;
}

void BM_GamePlayFrame(benchmark::State& state) {
    const int extra = static_cast<int>(state.range(0));
    Level level(extra);
    const int shotsBefore = level.Shots();
    long frames = 0;
    allocations = 0;
    for (auto _ : state) {
        MeasuredFrame(level);
        ++frames;
    }
    const long counted = allocations.load();
    const double n = static_cast<double>(frames ? frames : 1);
    const double shots = static_cast<double>(level.Shots() - shotsBefore) / n;
    // The exact count over the measured frames, and the frames it covers: zero per frame is zero made
    // over that many frames, not a small figure rounded away.
    state.counters["allocs"] = static_cast<double>(counted);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(counted) / n;
    state.counters["shots/frame"] = shots;
    state.counters["objects"] = static_cast<double>(level.game->engine().AllObjects().size());
    state.SetLabel("GamePlay survival level 1, +" + std::to_string(extra) + " EnemyRobot");
}
// MM_BENCH_FRAMES=N measures exactly N frames of each size instead of a second's worth, so two builds
// profiled under callgrind compare the same frames of the same fight.
void FrameCount(benchmark::internal::Benchmark* b) {
    const char* frames = std::getenv("MM_BENCH_FRAMES");
    const long n = frames ? std::strtol(frames, nullptr, 10) : 0;
    if (n > 0)
        b->Iterations(n);
    else
        b->MinTime(MinSeconds(1));
}
BENCHMARK(BM_GamePlayFrame)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Apply(FrameCount);

}  // namespace
}  // namespace bench
