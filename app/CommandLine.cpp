#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/Script.h"

namespace mm::app {
namespace {

constexpr std::pair<const char*, RuntimePlatform> kPlatforms[] = {
    {"linux", RuntimePlatform::LinuxPlayer},   {"windows", RuntimePlatform::WindowsPlayer},
    {"osx", RuntimePlatform::OSXPlayer},       {"android", RuntimePlatform::Android},
    {"iphone", RuntimePlatform::IPhonePlayer}, {"webgl", RuntimePlatform::WebGLPlayer},
};

std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<RuntimePlatform> PlatformFromName(const std::string& name) {
    for (auto& [n, p] : kPlatforms)
        if (name == n) return p;
    return std::nullopt;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    auto bad = [](std::string why) { return ParsedCommandLine{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        // Options that take a value read it from "=value" or from the next argument.
        std::string value;
        auto takeValue = [&]() -> bool {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto flag = [&](bool& target) -> std::optional<ParsedCommandLine> {
            if (inlineValue) return bad(name + " takes no value");
            target = true;
            return std::nullopt;
        };
        std::optional<ParsedCommandLine> failure;
        if (name == "--headless") failure = flag(o.headless);
        else if (name == "--check-content") failure = flag(o.checkContent);
        else if (name == "--autoplay") failure = flag(o.autoplay);
        else if (name == "--replay-window") failure = flag(o.replayWindow);
        else if (name == "--help" || name == "-h") failure = flag(o.help);
        else if (name == "--version") failure = flag(o.version);
        else if (name == "--script" || name == "--data-dir" || name == "--content-dir" || name == "--seconds" ||
                 name == "--fps" || name == "--seed" || name == "--platform" || name == "--screenshot" ||
                 name == "--screenshot-frames" || name == "--scene" || name == "--window-size" || name == "--levels" ||
                 name == "--record" || name == "--replay") {
            if (!takeValue()) return bad(name + " needs a value");
            if (name == "--script") {
                if (value.empty()) return bad("--script needs a file name");
                o.script = value;
            } else if (name == "--screenshot") {
                if (value.empty()) return bad("--screenshot needs a file name");
                o.screenshot = value;
            } else if (name == "--screenshot-frames") {
                auto n = ParseSeed(value);
                if (!n || *n < 1 || *n > 1000000) return bad("--screenshot-frames takes a whole number from 1, not '" + value + "'");
                o.screenshotFrames = static_cast<int>(*n);
            } else if (name == "--record" || name == "--replay") {
                if (value.empty()) return bad(name + " needs a file name");
                (name == "--record" ? o.record : o.replay) = value;
            } else if (name == "--levels") {
                auto n = ParseSeed(value);
                if (!n || *n < 1 || *n > 1000000) return bad("--levels takes a whole number from 1, not '" + value + "'");
                o.levels = static_cast<int>(*n);
            } else if (name == "--window-size") {
                const size_t x = value.find('x');
                auto w = ParseSeed(value.substr(0, x)), h = x == std::string::npos ? std::nullopt : ParseSeed(value.substr(x + 1));
                if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
                    return bad("--window-size takes WIDTHxHEIGHT in pixels (16 to 8192), not '" + value + "'");
                o.windowWidth = static_cast<int>(*w);
                o.windowHeight = static_cast<int>(*h);
                o.windowSizeGiven = true;
            } else if (name == "--scene") {
                if (value.empty()) return bad("--scene needs a scene name or a scene file");
                o.scene = value;
            } else if (name == "--data-dir") {
                if (value.empty()) return bad("--data-dir needs a folder");
                o.dataDir = value;
            } else if (name == "--content-dir") {
                if (value.empty()) return bad("--content-dir needs a folder");
                o.contentDir = value;
            } else if (name == "--seconds") {
                auto s = ParseNumber(value);
                if (!s || *s < 0) return bad("--seconds takes a number >= 0, not '" + value + "'");
                o.seconds = *s;
            } else if (name == "--fps") {
                auto f = ParseNumber(value);
                if (!f || *f <= 0 || *f > 1000) return bad("--fps takes a number above 0 and up to 1000, not '" + value + "'");
                o.fps = *f;
            } else if (name == "--seed") {
                auto s = ParseSeed(value);
                if (!s) return bad("--seed takes a whole number >= 0, not '" + value + "'");
                o.seed = *s;
            } else {
                auto p = PlatformFromName(value);
                if (!p) return bad("--platform takes linux, windows, osx, android, iphone or webgl, not '" + value + "'");
                o.platform = *p;
            }
        } else if (name.rfind("-", 0) == 0) {
            return bad("unknown option " + name);
        } else {
            return bad("unexpected argument '" + name + "'");
        }
        if (failure) return *failure;
    }
    if (o.levels && !o.autoplay) return bad("--levels goes with --autoplay");
    if (o.replayWindow && !o.replay) return bad("--replay-window goes with --replay");
    if (o.replay && (o.script || o.autoplay || o.record))
        return bad("--replay plays a recorded run: it takes no --script, --autoplay or --record");
    return ParsedCommandLine{o, {}};
}

std::string UsageText() {
    std::string out =
        "usage: mechmorph [options]\n"
        "\n"
        "Plays mechmorph. Without --headless the game opens a window (OpenGL 3.3); closing it quits, Escape\n"
        "goes back (pauses a level; on the main menu it asks whether to quit), F11 switches to full\n"
        "screen. Without a display it says so and runs headless (for 10\n"
        "seconds of simulated time when neither --script nor --seconds is given).\n"
        "\n"
        "options:\n"
        "  --headless            run without a window on a simulated clock (each frame is exactly 1/fps s)\n"
        "  --script FILE         drive and check the game with a script (see below); exit 0 at its end,\n"
        "                        1 when an expectation fails or a wait times out\n"
        "  --seconds N           simulated seconds to run; with a script, the script must end by then\n"
        "                        (headless without script or --seconds: run until the game quits)\n"
        "  --fps N               frames per simulated second (default 60)\n"
        "  --seed N              seed of the game's random numbers (default 0 headless, clock-based in a window)\n"
        "  --data-dir D          folder for the save file, settings and mechmorph.log (default\n"
        "                        $MECHMORPH_DATA_DIR, else $XDG_DATA_HOME/mechmorph, else ~/.local/share/mechmorph)\n"
        "  --content-dir D       content folder to load (default: the installed content, else the source tree's)\n"
        "  --check-content       validate every scene and prefab without running them; exit 1 on errors\n"
        "  --platform NAME       behave as linux, windows, osx, android, iphone or webgl (android: phone\n"
        "                        behaviour such as the back key)\n"
        "  --autoplay            let a bot play: menus, every mode in turn, fights; prints a report at the end\n"
        "  --levels N            with --autoplay: stop once the bot has ended N levels\n"
        "  --record FILE         write a replay of the run to FILE (every run also keeps its replay as\n"
        "                        last.replay in the data folder: attach it to a bug report)\n"
        "  --replay FILE         play a replay again headless, in a fresh data folder (or an empty\n"
        "                        --data-dir), to the same log lines and save file\n"
        "  --replay-window       with --replay: play it in a window\n"
        "  --screenshot FILE     after --screenshot-frames frames, write a PNG picture of the frame and quit\n"
        "                        (windowed, or headless through an offscreen OpenGL context; exit 1 without GL)\n"
        "  --screenshot-frames N frames to run before that picture (default 5)\n"
        "  --window-size WxH     size of the window, or of headless pictures, in pixels (default 1280x720)\n"
        "  --scene NAME|FILE     start in this scene: a build-list name, or a scene file under the content\n"
        "                        folder by name or path (RenderTest, scenes/RenderTest.json)\n"
        "  --help                this text\n"
        "  --version             the version\n"
        "\n"
        "script commands (one a line, # starts a comment, \"quoted words\" may hold spaces, \\\" a quote):\n";
    out += ScriptCommandsHelp();
    out +=
        "\n"
        "  PATH is an object path from a root of the active scene or of the objects kept across loads\n"
        "  (Canvas/Panel/Accept; inactive objects are found too); * is the first object carrying the\n"
        "  named component; @GameManager and @SaveData name the singletons (their Component is -).\n"
        "  expect-active checks activeInHierarchy. Times are simulated seconds; a failure prints\n"
        "  FILE:LINE: expected ..., found ... and exits with status 1.\n"
        "\n"
        "exit status: 0 success, 1 failure (script, content, start-up), 2 bad command line\n";
    return out;
}

}  // namespace mm::app
