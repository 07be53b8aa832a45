#include "app/Run.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/AutoPlay.h"
#include "app/CommandLine.h"
#include "app/ContentChecks.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WindowLoop.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/Window.h"


namespace mm::app {
namespace {

// Exit status of a bad command line or script.
constexpr int kUsageStatus = 2;
// Simulated seconds a run without window support plays when no limit or script is given.
constexpr double kWindowFallbackSeconds = 10;

int CountJsonFiles(const std::filesystem::path& folder, const char* skip) {
    namespace fs = std::filesystem;
    int n = 0;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != skip) ++n;
    return n;
}

int CheckContent(const Options& options) {
    const std::string content = ContentFolder(options);
    if (!std::filesystem::is_directory(content)) {
        std::cerr << "mechmorph: content folder " << content << " does not exist" << std::endl;
        return 1;
    }
    SetLogToStderr(false);  // the check reports on its own; loader chatter would only hide the errors
    std::vector<std::string> errors;
    {
        Engine engine;
        RegisterAllTypes(Types());
        SetContentFolder(content);
        errors = CheckAllContent();
        for (std::string& e : CheckGameContent()) errors.push_back(std::move(e));
    }
    SetLogToStderr(true);
    for (const std::string& e : errors) std::cerr << e << std::endl;
    if (!errors.empty()) {
        std::cerr << "content has " << errors.size() << (errors.size() == 1 ? " error" : " errors") << std::endl;
        return 1;
    }
    std::cout << "content OK: " << CountJsonFiles(std::filesystem::path(content) / "scenes", "build.json")
              << " scenes, " << CountJsonFiles(std::filesystem::path(content) / "prefabs", "") << " prefabs"
              << std::endl;
    return 0;
}

}  // namespace

int RunMechmorph(const std::vector<std::string>& args) {
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "mechmorph: " << parsed.error << "\n\n" << UsageText();
        return kUsageStatus;
    }
    Options options = *parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "mechmorph " << kVersion << std::endl;
        return 0;
    }
    if (options.checkContent) return CheckContent(options);

    std::optional<ScriptRunner> runner;
    if (options.script) {
        std::string error;
        auto script = LoadScript(*options.script, &error);
        if (!script) {
            std::cerr << "mechmorph: " << error << std::endl;
            return kUsageStatus;
        }
        runner.emplace(std::move(*script));
    }
    // A window needs a display; without one the run goes on headless, as scripted runs do.
    bool windowed = !options.headless;
    if (windowed && !render::Window::DisplayAvailable()) {
        windowed = false;
        if (!options.seconds && !runner && !options.screenshot) {
            options.seconds = kWindowFallbackSeconds;
            std::cerr << "no display for a window; running headless for 10 seconds of simulated time" << std::endl;
        } else {
            std::cerr << "no display for a window; running headless" << std::endl;
        }
    }

    Game game(options);
    std::string error;
    if (!game.Start(&error)) {
        LogError("mechmorph cannot start: " + error);
        return 1;
    }
    input::SetScreenSize(options.windowWidth, options.windowHeight);
    HeadlessDriver driver(game.engine(), options.fps);
    std::optional<AutoPlayer> bot;
    if (options.autoplay) {
        bot.emplace(SeedFor(options));
        driver.SetAutoPlayer(&*bot, options.levels);
    }
    if (options.screenshot) driver.ScreenshotAfter(options.screenshotFrames, *options.screenshot);
    std::unique_ptr<render::Window> window;
    std::optional<WindowHooks> hooks;
    auto* renderer = game.engine().GetSubsystem<render::RenderSubsystem>();
    if (windowed && renderer) {
        render::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        window = render::Window::Open(windowOptions, &error);
        if (!window) {
            std::cerr << "mechmorph: cannot open a window (" << error << "); running headless" << std::endl;
            if (!options.seconds && !runner && !options.screenshot) options.seconds = kWindowFallbackSeconds;
        } else {
            LogInfo("window open, OpenGL " + window->glVersion());
            renderer->AttachWindow(window.get());
            hooks.emplace(*window);
            driver.SetHooks(&*hooks);
        }
    }
    const int status = driver.Run(runner ? &*runner : nullptr, options.seconds);
    if (renderer) renderer->AttachWindow(nullptr);
    return status;
}

}  // namespace mm::app
