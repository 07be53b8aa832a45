/*
 * Turns a command line into one run and its exit status. The options are the state the steps share
 * and rewrite: a replay, the stored settings or a missing display can change them before the
 * driver runs. Order matters: script, replay and data files are read before the game starts, and
 * the window size is settled before it is recorded. A run either plays a replay or records itself,
 * not both. The window comes last and is optional; without it the driver keeps its simulated
 * clock.
 */
#include "app/Run.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/AutoPlay.h"
#include "app/CommandLine.h"
#include "app/ContentChecks.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/Replay.h"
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
#include "platform/services/PlayerSettings.h"
#include "platform/services/Application.h"
#include "platform/services/Files.h"

namespace mm::app {
namespace {

// Exit status of a bad command line or script.
constexpr int kUsageStatus = 2;
// Simulated seconds a run without window support plays when no limit or script is given.
constexpr double kWindowFallbackSeconds = 10;

// Counts .json files at any depth, leaving out those whose file name is skip; an empty skip leaves
// out none. A missing folder counts as 0.
int CountJsonFiles(const std::filesystem::path& folder, const char* skip) {
    namespace fs = std::filesystem;
    int n = 0;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != skip) ++n;
    return n;
}

// Runs the content checks with an engine but no game. Returns 1 when the folder is missing or a
// check reports an error, otherwise 0.
int CheckContent(const Options& options) {
    const std::string content = ContentFolder(options);
    if (!std::filesystem::is_directory(content)) {
        std::cerr << "mechmorph: content folder " << content << " does not exist" << std::endl;
        return 1;
    }
    SetLogToStderr(false);  // the check reports on its own; loader chatter would only hide the errors
    std::vector<std::string> errors;
    {
        // The engine lives just for this block, while errors outlives it. The content folder is
        // set before the checks, which take no arguments and so cannot be told it directly.
        Engine engine;
        RegisterAllTypes(Types());
        SetContentFolder(content);
        errors = CheckAllContent();
        for (std::string& e : CheckGameContent()) errors.push_back(std::move(e));
    }
    // Logging comes back after the engine is gone, so its shutdown stays quiet too.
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

// A replay from the file, checked against this build and content, with the options set to play it: its
// seed, frame rate, window and bot, and a data folder holding the files the recorded run started from
// (a fresh one, or an empty --data-dir). Empty with the reason when it cannot be played.
std::optional<Replay> PrepareReplay(Options& options, std::string* error) {
    namespace fs = std::filesystem;
    // The options change only in the last step, once the checks have passed and the files are
    // written, so a failure leaves them as the caller had them.
    const std::optional<std::string> text = ReadWholeFile(*options.replay);
    if (!text) {
        *error = "cannot read the replay " + *options.replay;
        return std::nullopt;
    }
    std::optional<Replay> replay = ParseReplay(*text, *options.replay, error);
    if (!replay) return std::nullopt;
    const std::string mismatch = ReplayMismatch(replay->header, kVersion, ContentDigest(ContentFolder(options)));
    if (!mismatch.empty()) {
        *error = *options.replay + ": " + mismatch;
        return std::nullopt;
    }
    std::error_code ec;
    fs::path folder;
    if (options.dataDir) {
        folder = *options.dataDir;
        // Both names are looked for, even one the replay does not list: a file the recorded run
        // did not have could change how this run starts.
        for (const char* name : kReplayDataFiles)
            if (fs::exists(folder / name, ec)) {
                *error = "a replay starts from the files it carries: " + (folder / name).string() +
                         " is in the way (give an empty --data-dir, or none for a fresh folder)";
                return std::nullopt;
            }
    } else {
        // mkdtemp creates the folder and replaces the six X in place, so pattern holds the real
        // name afterwards.
        std::string pattern = (fs::temp_directory_path(ec) / "mechmorph-replay-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            *error = "cannot make a data folder for the replay";
            return std::nullopt;
        }
        folder = pattern;
    }
    // A data file missing from the header stays missing, as it was when the recorded run started.
    for (const auto& [name, bytes] : replay->header.dataFiles) {
        std::string why;
        if (!WriteFileAtomic(folder / name, bytes, &why)) {
            *error = "cannot write " + name + " for the replay: " + why;
            return std::nullopt;
        }
    }
    const ReplayHeader& h = replay->header;
    // From here the recorded values replace those of the command line, and dataDir points the run
    // at the folder just filled.
    options.dataDir = folder.string();
    options.seed = h.seed;
    options.fps = h.fps;
    options.windowWidth = h.width;
    options.windowHeight = h.height;
    options.autoplay = h.autoplay;
    options.headless = !options.replayWindow;
    std::cerr << "replay: plays " << *options.replay << " in the data folder " << options.dataDir->c_str() << std::endl;
    return replay;
}

// Starts the run's replay: last.replay in the data folder (the one before kept as last-prev.replay),
// and the --record file. A file that cannot be made is a warning; the run goes on.
void StartRecording(ReplayWriter& writer, const Options& options, ReplayHeader header) {
    namespace fs = std::filesystem;
    // The caller supplies just dataFiles; the other fields are set here from the options as they
    // now stand, so the window size must be final before this call.
    header.version = kVersion;
    header.contentDigest = ContentDigest(ContentFolder(options));
    header.seed = SeedFor(options);
    header.fps = options.fps;
    header.width = options.windowWidth;
    header.height = options.windowHeight;
    header.autoplay = options.autoplay;
    const fs::path data = App().persistentDataPath();
    std::error_code ec;
    // The older recording has to move away before Open, which writes over that name.
    if (fs::exists(data / kLastReplayFileName, ec))
        fs::rename(data / kLastReplayFileName, data / kPreviousReplayFileName, ec);
    std::vector<fs::path> files = {data / kLastReplayFileName};
    if (options.record) files.emplace_back(*options.record);
    for (const fs::path& file : files) {
        std::string why;
        // A file that fails is not added to the writer. If none opens, the writer stays inactive
        // and the driver is not told to record.
        if (!writer.Open(file, header, &why)) LogWarning("The replay " + file.string() + " cannot be written: " + why);
    }
}

}  // namespace

// Returns 2 for a command line, script or replay that cannot be used and 1 when the game cannot
// start. Help and version return 0, the content check returns its own result, and a run returns
// the driver's.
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
    std::optional<Replay> replay;
    if (options.replay) {
        std::string error;
        replay = PrepareReplay(options, &error);
        if (!replay) {
            std::cerr << "mechmorph: " << error << std::endl;
            return kUsageStatus;
        }
    }
    // The seed is fixed once, so the replay names the one the run used.
    options.seed = SeedFor(options);
    // The data files the run starts from go into its replay.
    ReplayHeader recorded;
    // Read before the game starts, so the recording holds what the run began with, not what it
    // saved later. A file that cannot be read is left out. A replayed run is not recorded and
    // skips this.
    if (!replay) {
        const std::string data = ResolveDataFolder(options.dataDir);
        for (const char* name : kReplayDataFiles)
            if (std::optional<std::string> bytes = ReadWholeFile(std::filesystem::path(data) / name))
                recorded.dataFiles[name] = std::move(*bytes);
    }
    // A window needs a display; without one the run goes on headless, as scripted runs do.
    bool windowed = !options.headless;
    if (windowed && !render::Window::DisplayAvailable()) {
        windowed = false;
        // The limit is set only when no time, script or screenshot was given to end the run, which
        // could otherwise go on without end.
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
    // A window opens as the player left the settings (a command-line size or a replay's size wins).
    const PlayerSettings& stored = CurrentPlayerSettings();
    if (windowed && !replay && !options.windowSizeGiven) {
        options.windowWidth = stored.windowWidth;
        options.windowHeight = stored.windowHeight;
    }
    input::SetScreenSize(options.windowWidth, options.windowHeight);
    HeadlessDriver driver(game.engine(), options.fps);
    // Declared outside the if because the driver keeps a pointer to the bot and uses it during
    // Run.
    std::optional<AutoPlayer> bot;
    if (options.autoplay) {
        bot.emplace(SeedFor(options));
        driver.SetAutoPlayer(&*bot, options.levels);
    }
    if (options.screenshot) driver.ScreenshotAfter(options.screenshotFrames, *options.screenshot);
    ReplayWriter writer;
    if (replay) {
        driver.PlayBack(&*replay);
    } else {
        StartRecording(writer, options, std::move(recorded));
        if (writer.active()) driver.RecordTo(&writer);
    }
    // Locals are destroyed in reverse order, so the hooks go before the window they were built on,
    // and the window before the game.
    std::unique_ptr<render::Window> window;
    std::optional<WindowHooks> hooks;
    auto* renderer = game.engine().GetSubsystem<render::RenderSubsystem>();
    if (windowed && renderer) {
        render::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        // A replay ignores the stored full-screen setting and asks for a window of its recorded
        // size.
        windowOptions.fullscreen = stored.fullScreen && !replay;
        window = render::Window::Open(windowOptions, &error);
        if (!window) {
            std::cerr << "mechmorph: cannot open a window (" << error << "); running headless" << std::endl;
            // Without a window the run is in the same position as without a display, so the same
            // limit applies.
            if (!options.seconds && !runner && !options.screenshot) options.seconds = kWindowFallbackSeconds;
        } else {
            LogInfo("window open, OpenGL " + window->glVersion());
            renderer->AttachWindow(window.get());
            hooks.emplace(*window);
            // During a replay the input comes from the recording, and live input would make the
            // run differ from it.
            hooks->TakeInputFromDevices(!replay);
            driver.SetHooks(&*hooks);
        }
    }
    const int status = driver.Run(runner ? &*runner : nullptr, options.seconds);
    // The renderer comes from the game's engine and outlives the window, so it has to let go
    // before the window is destroyed on return.
    if (renderer) renderer->AttachWindow(nullptr);
    return status;
}

}  // namespace mm::app
