// The command line: every option, both value spellings, and a clear error for anything else.
#include "app/CommandLine.h"

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

namespace mm::app {
namespace {

// Feeds argument lists to ParseCommandLine and checks the options or the error message that come
// back. Accepted arguments are written as one line, which this helper cuts at blanks, and each is
// paired with a check on the parsed options. Refused ones are given as ready-made lists and paired
// with a part of the message the user should read. A last test looks for key words in the usage
// text. To cover a new option, add rows to the tables and its name to that word list.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(CommandLine, DefaultsWithoutArguments) {
    auto parsed = ParseCommandLine({});
    // A result carries either options or an error, so the options must be there before they are
    // read. The error is printed if they are not.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& o = *parsed.options;
    EXPECT_FALSE(o.headless);
    // The script and the folders are strings that can be absent, so false here means that none was
    // given, which differs from an empty name.
    EXPECT_FALSE(o.script);
    EXPECT_FALSE(o.seconds);
    EXPECT_DOUBLE_EQ(o.fps, 60);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.dataDir);
    EXPECT_FALSE(o.contentDir);
    EXPECT_FALSE(o.platform);
    EXPECT_FALSE(o.checkContent || o.autoplay || o.help || o.version);
}

TEST(CommandLine, GoodArguments) {
    struct Case {
        // Cut at blanks before parsing, so no value in this table can hold a blank or be empty.
        const char* args;
        std::function<bool(const Options&)> check;
    };
    // Both spellings occur, the value as the next argument and the value after an equals sign.
    // Limits are tried from the accepted side: 0 seconds, 1000 frames per second, the largest
    // 64-bit seed, and a window of 16 by 8192. The first screenshot row also fixes the default of
    // 5 frames.
    const Case cases[] = {
        {"--headless", [](const Options& o) { return o.headless; }},
        {"--headless --script tests/e2e/first_start.mms",
         [](const Options& o) { return o.headless && o.script == "tests/e2e/first_start.mms"; }},
        {"--script=a.mms", [](const Options& o) { return o.script == "a.mms"; }},
        {"--seconds 55", [](const Options& o) { return o.seconds == 55.0; }},
        {"--seconds 0", [](const Options& o) { return o.seconds == 0.0; }},
        {"--seconds=0.25", [](const Options& o) { return o.seconds == 0.25; }},
        {"--fps 30", [](const Options& o) { return o.fps == 30; }},
        {"--fps 1000", [](const Options& o) { return o.fps == 1000; }},
        {"--seed 7", [](const Options& o) { return o.seed == 7u; }},
        {"--seed 18446744073709551615", [](const Options& o) { return o.seed == 18446744073709551615ull; }},
        {"--data-dir /tmp/d --content-dir c",
         [](const Options& o) { return o.dataDir == "/tmp/d" && o.contentDir == "c"; }},
        {"--check-content", [](const Options& o) { return o.checkContent; }},
        {"--platform android", [](const Options& o) { return o.platform == RuntimePlatform::Android; }},
        {"--platform=webgl", [](const Options& o) { return o.platform == RuntimePlatform::WebGLPlayer; }},
        {"--autoplay", [](const Options& o) { return o.autoplay; }},
        {"--autoplay --levels 1", [](const Options& o) { return o.autoplay && o.levels == 1; }},
        {"--record run.replay", [](const Options& o) { return o.record == "run.replay"; }},
        {"--replay run.replay --replay-window",
         [](const Options& o) { return o.replay == "run.replay" && o.replayWindow; }},
        {"--help", [](const Options& o) { return o.help; }},
        {"-h", [](const Options& o) { return o.help; }},
        {"--version", [](const Options& o) { return o.version; }},
        {"--screenshot out.png", [](const Options& o) { return o.screenshot == "out.png" && o.screenshotFrames == 5; }},
        {"--screenshot a.png --screenshot-frames 1", [](const Options& o) { return o.screenshotFrames == 1; }},
        {"--scene scenes/RenderTest.json", [](const Options& o) { return o.scene == "scenes/RenderTest.json"; }},
        {"--window-size 800x600", [](const Options& o) { return o.windowWidth == 800 && o.windowHeight == 600; }},
        {"--window-size 16x8192", [](const Options& o) { return o.windowWidth == 16 && o.windowHeight == 8192; }},
        // A later value wins, as with most programs.
        {"--fps 30 --fps 50", [](const Options& o) { return o.fps == 50; }},
    };
    for (const Case& c : cases) {
        auto parsed = ParseCommandLine(Split(c.args));
        // An assertion, since the check below reads through the options. A failure here ends the
        // test, and the rows after it are not tried.
        ASSERT_TRUE(parsed.options) << c.args << ": " << parsed.error;
        EXPECT_TRUE(c.check(*parsed.options)) << c.args;
    }
}

// Being refused is not enough: the message has to name the option and, where a value is at fault,
// what it would accept.
TEST(CommandLine, BadArgumentsSayWhy) {
    struct Case {
        // Kept as separate arguments because some rows need an empty value, which Split could
        // never produce.
        std::vector<std::string> args;
        const char* error;  // part of the message
    };
    // Several rows sit just outside a limit: 0 and 1001 for --fps, 8193 for the window height, and
    // a seed too large for 64 bits. "nan" and "60fps" start out like numbers and must still be
    // refused. "-1" after --seconds is read as its value and not as another option. "--window"
    // shows that the start of a longer option's name is not accepted for it. The last rows combine
    // options that need or exclude each other.
    const Case cases[] = {
        {{"--window"}, "unknown option --window"},
        {{"-x"}, "unknown option -x"},
        {{"level3"}, "unexpected argument 'level3'"},
        {{"--script"}, "--script needs a value"},
        {{"--headless", "--seconds"}, "--seconds needs a value"},
        {{"--script="}, "--script needs a file name"},
        {{"--seconds", "ten"}, "--seconds takes a number >= 0, not 'ten'"},
        {{"--seconds", "-1"}, "--seconds takes a number >= 0"},
        {{"--seconds", "nan"}, "--seconds takes a number"},
        {{"--fps", "0"}, "--fps takes a number above 0"},
        {{"--fps", "1001"}, "--fps takes a number above 0 and up to 1000"},
        {{"--fps", "60fps"}, "--fps takes"},
        {{"--seed", "-3"}, "--seed takes a whole number >= 0, not '-3'"},
        {{"--seed", "1.5"}, "--seed takes a whole number"},
        {{"--seed", "99999999999999999999"}, "--seed takes a whole number"},
        {{"--platform", "amiga"}, "--platform takes linux, windows, osx, android, iphone or webgl, not 'amiga'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--screenshot-frames", "0"}, "--screenshot-frames takes a whole number from 1, not '0'"},
        {{"--window-size", "10x10"}, "--window-size takes WIDTHxHEIGHT in pixels (16 to 8192), not '10x10'"},
        {{"--window-size", "800x8193"}, "--window-size takes WIDTHxHEIGHT"},
        {{"--window-size", "800"}, "--window-size takes WIDTHxHEIGHT"},
        {{"--autoplay", "--levels", "0"}, "--levels takes a whole number from 1, not '0'"},
        {{"--levels", "1"}, "--levels goes with --autoplay"},
        {{"--replay-window"}, "--replay-window goes with --replay"},
        {{"--replay", "a.replay", "--autoplay"},
         "--replay plays a recorded run: it takes no --script, --autoplay or --record"},
        {{"--record", ""}, "--record needs a file name"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseCommandLine(c.args);
        // Bad input yields no options at all, so a caller cannot go on with a half-read command
        // line.
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << "got: " << parsed.error;
    }
}

TEST(CommandLine, UsageListsOptionsAndScriptCommands) {
    const std::string usage = UsageText();
    // Besides the options, the text has to explain the script language, so the list ends with two
    // script commands, a field name and an object reference.
    for (const char* word : {"--headless", "--script", "--seconds", "--fps", "--seed", "--data-dir", "--content-dir",
                             "--check-content", "--platform", "--autoplay", "--levels", "--record", "--replay",
                             "--help", "--version", "wait-scene", "expect-field", "activeInHierarchy", "@GameManager"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace mm::app
