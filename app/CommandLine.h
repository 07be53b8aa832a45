#pragma once
// The mechmorph command line: what a run was asked to do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Application.h"

namespace mm::app {

/// Version the binary reports.
inline constexpr const char* kVersion = MM_VERSION;  // the project version of CMakeLists.txt

/// Everything the command line can ask for; unset optionals take the run's defaults.
struct Options {
    bool headless = false;                    ///< --headless: no window, simulated clock
    std::optional<std::string> script;        ///< --script FILE: drive and check the game
    std::optional<double> seconds;            ///< --seconds N: simulated seconds to run (>= 0)
    double fps = 60;                          ///< --fps N: frames per simulated second (0 < N <= 1000)
    std::optional<uint64_t> seed;             ///< --seed N: random seed (default 0 headless, clock-based windowed)
    std::optional<std::string> dataDir;       ///< --data-dir D: saves, settings and the log
    std::optional<std::string> contentDir;    ///< --content-dir D: content folder (default: the source tree's)
    bool checkContent = false;                ///< --check-content: validate every scene and prefab, then exit
    std::optional<RuntimePlatform> platform;  ///< --platform NAME: behave as that platform
    bool autoplay = false;                    ///< --autoplay: let the bot play
    std::optional<int> levels;                ///< --levels N: with --autoplay, stop once N levels have ended
    std::optional<std::string> record;        ///< --record FILE: also write the run's replay there
    std::optional<std::string> replay;        ///< --replay FILE: play a recorded run again (headless)
    bool replayWindow = false;                ///< --replay-window: play it in a window
    std::optional<std::string> screenshot;    ///< --screenshot FILE: write a picture after some frames, then quit
    int screenshotFrames = 5;                 ///< --screenshot-frames N: frames run before that picture (>= 1)
    std::optional<std::string> scene;         ///< --scene NAME|FILE: start in this scene instead of build index 0
    int windowWidth = 1280;                   ///< --window-size WxH: the window's (or offscreen picture's) width
    int windowHeight = 720;                   ///< ... and height, pixels
    bool windowSizeGiven = false;             ///< --window-size was given (else a window takes the stored size)
    bool help = false;                        ///< --help
    bool version = false;                     ///< --version
};

/// Result of parsing: the options, or the reason they are bad.
struct ParsedCommandLine {
    std::optional<Options> options;  ///< set when the command line is good
    std::string error;               ///< what is wrong otherwise ("unknown option --x")
};

/// Parses the arguments after the program name; `--name value` and `--name=value` both work.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The platform of a --platform name ("linux", "windows", "osx", "android", "iphone", "webgl").
std::optional<RuntimePlatform> PlatformFromName(const std::string& name);

/// The --help text: options and script commands.
std::string UsageText();

}  // namespace mm::app
