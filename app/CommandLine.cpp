/*
 * Turns the program's arguments into an Options value or one sentence saying what is wrong, and
 * builds the --help text. Both jobs run off the kOptions table: ParseCommandLine looks up each
 * argument's row and either sets the row's flag or passes the value to its apply function, while
 * OptionsHelp prints the same rows. An apply function reports through its string, where empty
 * means accepted. Rules that tie several options together are checked after the last argument, so
 * the order on the command line does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/Script.h"

namespace mm::app {
namespace {

// Names are matched exactly, so "Linux" is not found. The --platform row below spells this list
// out again in its help and its refusal, so a new entry has to be added there too.
constexpr std::pair<const char*, RuntimePlatform> kPlatforms[] = {
    {"linux", RuntimePlatform::LinuxPlayer},   {"windows", RuntimePlatform::WindowsPlayer},
    {"osx", RuntimePlatform::OSXPlayer},       {"android", RuntimePlatform::Android},
    {"iphone", RuntimePlatform::IPhonePlayer}, {"webgl", RuntimePlatform::WebGLPlayer},
};

// Accepts the full range of uint64_t in decimal digits only: from_chars skips no spaces and takes
// no sign for an unsigned type, so "-1" and "+1" are refused instead of wrapping round.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end pointer must reach the end of the text, or "12x" would pass as 12. A number too
    // large for 64 bits comes back as an error in ec.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// A whole number from `low` to `high` (a count of frames or levels, a size in pixels).
std::optional<int> ParseCount(const std::string& text, int low, int high) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The range test comes last, since v holds a parsed number only once the earlier tests have
    // passed. A minus sign does parse here, so it is `low` that keeps negative counts out.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

std::optional<RuntimePlatform> PlatformFromName(const std::string& name) {
    for (auto& [n, p] : kPlatforms)
        if (name == n) return p;
    return std::nullopt;
}

namespace {

// What an option does with its value: nothing to say when it took it, else why not.
using ApplyValue = std::string (*)(Options&, const std::string& value);

// One command-line option: its name, the value it takes (null for a flag), its help lines, and for a
// flag the switch it sets, for an option with a value what it does with it.
struct OptionRow {
    // Includes the leading dashes, because it is compared with the argument as typed, cut before
    // any "=".
    const char* name;
    // Also decides the branch in ParseCommandLine: null leads to `flag`, anything else to `apply`.
    // The chosen member is used there without a null check, so each row must fill the one that
    // matches.
    const char* value;
    const char* help;  // lines after the first start with a newline and are indented under it
    bool Options::*flag;
    ApplyValue apply;
};

// Callers store the value before asking this. That does no harm, as an error makes
// ParseCommandLine drop the whole Options.
std::string NotEmpty(const std::string& value, const char* name, const char* what) {
    return value.empty() ? std::string(name) + " needs " + what : std::string();
}

// The result is never empty, so returning it from an apply function always stops the parsing.
std::string Refused(const char* name, const char* what, const std::string& value) {
    return std::string(name) + " takes " + what + ", not '" + value + "'";
}

// The help lists the options in this order. The lambdas capture nothing, which lets them convert
// to plain function pointers in a constexpr table. Each one overwrites its field, so an option
// given twice keeps the last value.
constexpr OptionRow kOptions[] = {
    {"--headless", nullptr, "run without a window on a simulated clock (each frame is exactly 1/fps s)",
     &Options::headless, nullptr},
    {"--script", "FILE",
     "drive and check the game with a script (see below); exit 0 at its end,\n"
     "1 when an expectation fails or a wait times out",
     nullptr,
     [](Options& o, const std::string& v) {
         o.script = v;
         return NotEmpty(v, "--script", "a file name");
     }},
    {"--seconds", "N",
     "simulated seconds to run; with a script, the script must end by then\n"
     "(headless without script or --seconds: run until the game quits)",
     nullptr,
     [](Options& o, const std::string& v) {
         auto s = ParseNumber(v);
         if (!s || *s < 0) return Refused("--seconds", "a number >= 0", v);
         o.seconds = *s;
         return std::string();
     }},
    {"--fps", "N", "frames per simulated second (default 60)", nullptr,
     [](Options& o, const std::string& v) {
         auto f = ParseNumber(v);
         // Zero is refused because a frame lasts 1/fps seconds.
         if (!f || *f <= 0 || *f > 1000) return Refused("--fps", "a number above 0 and up to 1000", v);
         o.fps = *f;
         return std::string();
     }},
    {"--seed", "N", "seed of the game's random numbers (default 0 headless, clock-based in a window)", nullptr,
     [](Options& o, const std::string& v) {
         auto s = ParseSeed(v);
         if (!s) return Refused("--seed", "a whole number >= 0", v);
         // The field is optional, so an explicit seed of 0 stays distinct from no seed at all.
         o.seed = *s;
         return std::string();
     }},
    {"--data-dir", "D",
     "folder for the save file, settings and mechmorph.log (default\n"
     "$MECHMORPH_DATA_DIR, else $XDG_DATA_HOME/mechmorph, else ~/.local/share/mechmorph)",
     nullptr,
     [](Options& o, const std::string& v) {
         o.dataDir = v;
         return NotEmpty(v, "--data-dir", "a folder");
     }},
    {"--content-dir", "D", "content folder to load (default: the installed content, else the source tree's)", nullptr,
     [](Options& o, const std::string& v) {
         o.contentDir = v;
         return NotEmpty(v, "--content-dir", "a folder");
     }},
    {"--check-content", nullptr, "validate every scene and prefab without running them; exit 1 on errors",
     &Options::checkContent, nullptr},
    {"--platform", "NAME",
     "behave as linux, windows, osx, android, iphone or webgl (android: phone\n"
     "behaviour such as the back key)",
     nullptr,
     [](Options& o, const std::string& v) {
         auto p = PlatformFromName(v);
         if (!p) return Refused("--platform", "linux, windows, osx, android, iphone or webgl", v);
         o.platform = *p;
         return std::string();
     }},
    {"--autoplay", nullptr, "let a bot play: menus, every mode in turn, fights; prints a report at the end",
     &Options::autoplay, nullptr},
    {"--levels", "N", "with --autoplay: stop once the bot has ended N levels", nullptr,
     [](Options& o, const std::string& v) {
         auto n = ParseCount(v, 1, 1000000);
         if (!n) return Refused("--levels", "a whole number from 1", v);
         o.levels = *n;
         return std::string();
     }},
    {"--record", "FILE",
     "write a replay of the run to FILE (every run also keeps its replay as\n"
     "last.replay in the data folder: attach it to a bug report)",
     nullptr,
     [](Options& o, const std::string& v) {
         o.record = v;
         return NotEmpty(v, "--record", "a file name");
     }},
    {"--replay", "FILE",
     "play a replay again headless, in a fresh data folder (or an empty\n"
     "--data-dir), to the same log lines and save file",
     nullptr,
     [](Options& o, const std::string& v) {
         o.replay = v;
         return NotEmpty(v, "--replay", "a file name");
     }},
    {"--replay-window", nullptr, "with --replay: play it in a window", &Options::replayWindow, nullptr},
    {"--screenshot", "FILE",
     "after --screenshot-frames frames, write a PNG picture of the frame and quit\n"
     "(windowed, or headless through an offscreen OpenGL context; exit 1 without GL)",
     nullptr,
     [](Options& o, const std::string& v) {
         o.screenshot = v;
         return NotEmpty(v, "--screenshot", "a file name");
     }},
    {"--screenshot-frames", "N", "frames to run before that picture (default 5)", nullptr,
     [](Options& o, const std::string& v) {
         auto n = ParseCount(v, 1, 1000000);
         if (!n) return Refused("--screenshot-frames", "a whole number from 1", v);
         o.screenshotFrames = *n;
         return std::string();
     }},
    {"--window-size", "WxH", "size of the window, or of headless pictures, in pixels (default 1280x720)", nullptr,
     [](Options& o, const std::string& v) {
         const size_t x = v.find('x');
         // For "1280x720" x is 4, giving "1280" here and "720" below. Without an "x", substr takes
         // the whole text and the height stays unset, so the value is refused. "800x600x2" fails
         // too, on the height "600x2".
         auto w = ParseCount(v.substr(0, x), 16, 8192);
         auto h = x == std::string::npos ? std::nullopt : ParseCount(v.substr(x + 1), 16, 8192);
         if (!w || !h) return Refused("--window-size", "WIDTHxHEIGHT in pixels (16 to 8192)", v);
         o.windowWidth = *w;
         o.windowHeight = *h;
         // Recorded separately because 1280x720 may be typed as well as being the default, so the
         // numbers alone cannot tell.
         o.windowSizeGiven = true;
         return std::string();
     }},
    {"--scene", "NAME|FILE",
     "start in this scene: a build-list name, or a scene file under the content\n"
     "folder by name or path (RenderTest, scenes/RenderTest.json)",
     nullptr,
     [](Options& o, const std::string& v) {
         o.scene = v;
         return NotEmpty(v, "--scene", "a scene name or a scene file");
     }},
    {"--help", nullptr, "this text", &Options::help, nullptr},
    {"--version", nullptr, "the version", &Options::version, nullptr},
};

// Returns a pointer into the static table, or null for an unknown name. The short form -h borrows
// the --help row, so that row has to stay in the table.
const OptionRow* FindOption(const std::string& name) {
    if (name == "-h") return FindOption("--help");
    for (const OptionRow& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// The options part of the help: each name and value in a column, its help beside it.
std::string OptionsHelp() {
    constexpr size_t kColumn = 24;
    std::string out;
    for (const OptionRow& option : kOptions) {
        std::string head =
            std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : std::string());
        // The comparison guards the unsigned subtraction, which would wrap for a head longer than
        // the column. "  --fps N" has 9 characters and gets 15 spaces; a head of 24 or more gets a
        // single space and pushes its help to the right.
        head += head.size() < kColumn ? std::string(kColumn - head.size(), ' ') : std::string(" ");
        out += head;
        for (const char* c = option.help; *c; ++c) {
            out += *c;
            // Continuation lines are indented here, so the help strings in the table hold bare
            // newlines.
            if (*c == '\n') out += std::string(kColumn, ' ');
        }
        out += '\n';
    }
    return out;
}

}  // namespace

// Reads from left to right and stops at the first error, so a bad option after --help still makes
// the whole command line bad.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    auto bad = [](std::string why) { return ParsedCommandLine{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // Optional, to tell "--script=" (an empty value was given) from "--script" (the value is
        // the next argument).
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first "=" only, so "--data-dir=/tmp/a=b" keeps "/tmp/a=b" as its
            // value. The value has to be copied out before resize cuts it off the name.
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const OptionRow* option = FindOption(name);
        if (!option)
            return bad(name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument '" + name + "'");
        if (!option->value) {
            if (inlineValue) return bad(name + " takes no value");
            o.*(option->flag) = true;
            continue;
        }
        // An option with a value reads it from "=value" or from the next argument.
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--seconds -1" reaches the
            // option's own range check. Advancing i keeps the loop from reading the value as an
            // option.
            value = args[++i];
        } else {
            return bad(name + " needs a value");
        }
        if (std::string why = option->apply(o, value); !why.empty()) return bad(why);
    }
    // Tests whether a value was given, not its size. Waiting until the loop is over lets --levels
    // come before --autoplay.
    if (o.levels && !o.autoplay) return bad("--levels goes with --autoplay");
    if (o.replayWindow && !o.replay) return bad("--replay-window goes with --replay");
    if (o.replay && (o.script || o.autoplay || o.record))
        return bad("--replay plays a recorded run: it takes no --script, --autoplay or --record");
    return ParsedCommandLine{o, {}};
}

// Joins hand-written text with two generated parts, the options from kOptions and the commands
// from ScriptCommandsHelp. The paragraphs written out here repeat some behaviour, such as the exit
// statuses, and must be kept in step by hand.
std::string UsageText() {
    std::string out =
        "usage: mechmorph [options]\n"
        "\n"
        "Plays mechmorph. Without --headless the game opens a window (OpenGL 3.3); closing it quits, Escape\n"
        "goes back (pauses a level; on the main menu it asks whether to quit), F11 switches to full\n"
        "screen. Without a display it says so and runs headless (for 10\n"
        "seconds of simulated time when neither --script nor --seconds is given).\n"
        "\n"
        "options:\n";
    out += OptionsHelp();
    out +=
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
