#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "ads/AdqCaller.h"
#include "ads/Register.h"
#include "framework/Register.h"
#include "framework/VKR_AdsManager.h"
#include "framework/VKR_GameController.h"
#include "gameplay/Register.h"
#include "menus/Register.h"
#include "menus/SettingsMenu.h"
#include "platform/services/PlayerSettings.h"
#include "platform/animation/Register.h"
#include "platform/audio/Register.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/Register.h"
#include "platform/navigation/Register.h"
#include "platform/packages/Register.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"
#include "platform/services/Resources.h"
#include "platform/ui/Register.h"
#include "player/Register.h"
#include "utilities/Register.h"

namespace mm::app {
namespace {

// "  12.350 " — the simulated clock in front of every log line, so a log reads like a timeline.
std::string ClockPrefix() {
    if (!Engine::HasCurrent()) return "       - ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%8.3f ", Engine::Current().clock().unscaledTime);
    return buffer;
}

// Keeps the previous run's log beside the new one, so each file holds exactly one run.
bool OpenLogFile(const std::string& dataFolder) {
    namespace fs = std::filesystem;
    const fs::path log = fs::path(dataFolder) / kLogFileName;
    std::error_code ec;
    if (fs::exists(log, ec)) fs::rename(log, fs::path(dataFolder) / kPreviousLogFileName, ec);
    return SetLogFile(log.string());
}

// --scene: a scene of the build list by name, or a scene file under content added to the list for this
// run (test scenes stay out of the game's own list).
bool AddStartScene(Engine& engine, const std::string& scene, std::string& name, std::string* error) {
    for (const BuildEntry& e : engine.buildList())
        if (e.name == scene || e.path == scene) {
            name = e.name;
            return true;
        }
    // A bare name outside the build list: the scene file of that name ("RobotTest" -> scenes/RobotTest.json).
    if (!scene.ends_with(".json") && ContentFileExists("scenes/" + scene + ".json"))
        return AddStartScene(engine, "scenes/" + scene + ".json", name, error);
    if (!scene.ends_with(".json") || !ContentFileExists(scene)) {
        if (error)
            *error = "--scene " + scene +
                     ": no scene of that name in the build list and no such scene file in the content folder";
        return false;
    }
    name = std::filesystem::path(scene).stem().string();
    std::vector<BuildEntry> list = engine.buildList();
    list.push_back({name, scene});
    engine.SetBuildList(std::move(list));
    return true;
}

// Interstitials asked for by the game reach the ads sequencer; an ad closed over the pause menu leaves
// the game paused.
void ConnectAds() {
    VKR_AdsManager::SetInterstitialHandler(&AdqCaller::ShowInterstitialOnInstance);
    AdqCaller::GamePaused = [] {
        GameObject* go = FindWithTag("GameController");
        auto* controller = go ? go->GetComponent<VKR_GameController>() : nullptr;
        return controller && controller->IsPaused();
    };
}

}  // namespace

void SetContentFolder(const std::string& folder) {
    SetContentRoot(folder);
}

void RegisterAllTypes(TypeRegistry& types) {
    input::RegisterTypes(types);
    audio::RegisterTypes(types);
    ui::RegisterTypes(types);
    physics::RegisterTypes(types);
    navigation::RegisterTypes(types);
    animation::RegisterTypes(types);
    render::RegisterTypes(types);
    packages::RegisterTypes(types);
    framework::RegisterTypes(types);
    Adq::RegisterTypes(types);
    utilities::RegisterTypes(types);
    player::RegisterTypes(types);
    gameplay::RegisterTypes(types);
    menus::RegisterTypes(types);
}

std::string ContentFolder(const Options& options) {
    if (options.contentDir) return *options.contentDir;
    // An installed game keeps its content in share/mechmorph beside its bin/ folder; a game run from
    // its build folder reads the source tree's content.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "mechmorph";
        if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", error)) return installed.string();
    }
    return MM_SOURCE_CONTENT_DIR;
}

uint64_t SeedFor(const Options& options) {
    if (options.seed) return *options.seed;
    if (options.headless) return 0;
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() {
    engine_.reset();
    SetLogPrefix(nullptr);
    SetLogFile("");
}

bool Game::Start(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    App().Reset();
    if (options_.platform) App().SetPlatform(*options_.platform);

    const std::string dataFolder = ResolveDataFolder(options_.dataDir);
    App().SetDataFolder(dataFolder);
    ClearLogHistory();
    SetLogPrefix(ClockPrefix);
    if (!OpenLogFile(dataFolder)) LogWarning("Cannot open the log file in " + dataFolder);

    const uint64_t seed = SeedFor(options_);
    GlobalRandom().Seed(seed);

    const std::string content = ContentFolder(options_);
    if (!std::filesystem::is_directory(content)) return fail("content folder " + content + " does not exist");
    LogInfo(std::string("mechmorph ") + kVersion + ", seed " + std::to_string(seed) + ", data folder " + dataFolder +
            ", content " + content);

    ApplyPlayerSettings(CurrentPlayerSettings());

    engine_ = std::make_unique<Engine>();
    engine_->AddSubsystem<InputSubsystem>();
    physics::AddSubsystems(*engine_);
    navigation::AddSubsystems(*engine_);
    animation::AddSubsystems(*engine_);
    render::AddSubsystems(*engine_);
    packages::AddSubsystems(*engine_);
    RegisterAllTypes(Types());
    ConnectAds();
    SetContentFolder(content);
    try {
        InstallContentLoader(*engine_);
    } catch (const ContentError& e) {
        return fail(e.what());
    }
    if (engine_->buildList().empty()) return fail("the build list of " + content + " names no scene");
    std::string first = engine_->buildList().front().name;
    if (options_.scene) {
        std::string why;
        if (!AddStartScene(*engine_, *options_.scene, first, &why)) return fail(why);
    }
    if (!engine_->LoadSceneNow(first))
        return fail("the first scene " + first + " did not load: " + engine_->lastLoadError());
    return true;
}

}  // namespace mm::app
