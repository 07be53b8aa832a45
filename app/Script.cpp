/*
 * Turns script text into a list of commands that are fully checked before the first one runs.
 * LoadScript reads the text and hands it to ParseScript, which takes it line by line: SplitWords
 * cuts the words, the first word selects a row of kSyntax, the row bounds the argument count, and
 * CheckValues converts the words into typed members. The first bad line ends the parse, so a
 * caller gets a whole script or none. ScriptCommandsHelp prints the same table, which keeps the
 * help in step with what is accepted. Nothing is kept between calls.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/input/InputConfig.h"
#include "platform/services/Files.h"

namespace mm::app {
namespace {

// One command word of the language. The argument counts leave out the command word itself, and the
// usage text also serves the error for a wrong count.
struct Syntax {
    const char* name;
    CommandKind kind;
    int minArgs;
    int maxArgs;
    const char* usage;  // the arguments as --help shows them
    const char* help;   // what the command does
};

// The order of the rows is the order of the help. The counts also protect CheckValues and the
// runner, which index args without testing its size; lowering a minArgs means checking both.
constexpr Syntax kSyntax[] = {
    {"wait", CommandKind::Wait, 1, 1, "S", "let S seconds of simulated time pass"},
    {"wait-scene", CommandKind::WaitScene, 1, 2, "NAME [timeout]",
     "until that scene is active and has run a frame (time-out 30 s)"},
    {"wait-log", CommandKind::WaitLog, 1, 2, "\"text\" [timeout]", "until a log line of the run contains the text"},
    {"click", CommandKind::Click, 1, 1, "PATH",
     "run a UI button's click at once (active and interactable), without the pointer"},
    {"pointer-click", CommandKind::PointerClick, 1, 1, "PATH",
     "click the middle of the object on screen with the mouse; what lies on top takes it"},
    {"click-at", CommandKind::ClickAt, 2, 2, "X Y", "click the mouse at a screen point (pixels from the bottom-left)"},
    {"call", CommandKind::Call, 3, 4, "PATH Component Operation [arg]",
     "run a named operation; @GameManager / @SaveData take Component -"},
    {"axis", CommandKind::Axis, 2, 2, "NAME V", "hold a virtual axis at V until changed"},
    {"button", CommandKind::Button, 2, 2, "NAME down|up", "hold or release a virtual button"},
    {"key", CommandKind::Key, 2, 2, "NAME down|up", "hold or release a key"},
    {"pad", CommandKind::Pad, 2, 2, "AXIS V",
     "move a gamepad stick (leftx, lefty, rightx, righty: -1..1) or trigger (lefttrigger, righttrigger: 0..1) to V"},
    {"expect-scene", CommandKind::ExpectScene, 1, 1, "NAME", "the active scene is NAME"},
    {"expect-log", CommandKind::ExpectLog, 1, 1, "\"text\"", "some log line so far contains the text"},
    {"expect-no-log", CommandKind::ExpectNoLog, 1, 1, "\"text\"", "no log line so far contains the text"},
    {"expect-text", CommandKind::ExpectText, 2, 2, "PATH \"value\"", "the object's Text shows exactly this"},
    {"expect-active", CommandKind::ExpectActive, 2, 2, "PATH true|false", "the object is active in the hierarchy"},
    {"expect-field", CommandKind::ExpectField, 4, 4, "PATH Component field value",
     "a registered field has this value (numbers within 1e-4)"},
    {"place", CommandKind::Place, 4, 5, "PATH x y z [yaw]",
     "move an object there (its body with it), facing yaw degrees"},
    {"expect-near", CommandKind::ExpectNear, 5, 5, "PATH x y z D", "the object is within D metres of that point"},
    {"screenshot", CommandKind::Screenshot, 1, 1, "FILE", "save a picture of the frame (needs the renderer)"},
    {"quit", CommandKind::Quit, 0, 1, "[code]", "end the run with that exit status (default 0)"},
};

// Exact, case-sensitive match. The result points into the static table, so it stays valid; null
// means an unknown command.
const Syntax* FindSyntax(std::string_view name) {
    for (const Syntax& s : kSyntax)
        if (name == s.name) return &s;
    return nullptr;
}

// '\r' counts as blank because ParseScript cuts lines at '\n' only, and a file with CRLF endings
// leaves a '\r' at the end of each line.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the same characters, so it lives only as long as they do.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A word as an error message quotes it: whole when short, else its start and its length, so a huge token
// is not repeated whole in the message.
std::string Quoted(std::string_view word) {
    // A word of 60 characters is shown whole; one of 61 becomes its first 60, then "...' (61
    // characters)".
    constexpr size_t kShown = 60;
    if (word.size() <= kShown) return "'" + std::string(word) + "'";
    return "'" + std::string(word.substr(0, kShown)) + "...' (" + std::to_string(word.size()) + " characters)";
}

// from_chars takes no leading blank or plus sign and reports overflow through ec. The pointer test
// rejects trailing characters, so "3x" and "+3" both give nullopt.
std::optional<int> ParseInt(const std::string& text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// Fills the typed members of a command from its words; false with the reason when a value is bad.
bool CheckValues(Command& c, std::string* why) {
    // Indexing below relies on ParseScript having checked the argument count against the table
    // first.
    const auto& a = c.args;
    // A missing time-out becomes kDefaultTimeout; a given one must be above zero, so "wait-scene
    // Menu 0" is an error.
    auto timeout = [&](size_t index) {
        if (a.size() <= index) {
            c.seconds = kDefaultTimeout;
            return true;
        }
        auto t = ParseNumber(a[index]);
        if (!t || *t <= 0) {
            *why = "time-out must be a positive number of seconds, not " + Quoted(a[index]);
            return false;
        }
        c.seconds = *t;
        return true;
    };
    // Only the state word is checked here. An unknown key name comes to light when the command
    // runs, in HoldKey.
    auto upDown = [&](const std::string& word) {
        if (word != "down" && word != "up") {
            *why = "expected down or up, not " + Quoted(word);
            return false;
        }
        c.flag = word == "down";
        return true;
    };
    switch (c.kind) {
        case CommandKind::Wait: {
            auto s = ParseNumber(a[0]);
            if (!s || *s < 0) {
                *why = "wait takes a number of seconds >= 0, not " + Quoted(a[0]);
                return false;
            }
            c.seconds = *s;
            return true;
        }
        case CommandKind::WaitScene:
        case CommandKind::WaitLog:
            return timeout(1);
        case CommandKind::Axis: {
            auto v = ParseNumber(a[1]);
            if (!v) {
                *why = "axis value must be a number, not " + Quoted(a[1]);
                return false;
            }
            c.value = static_cast<float>(*v);
            return true;
        }
        case CommandKind::Button:
        case CommandKind::Key:
            return upDown(a[1]);
        case CommandKind::Pad: {
            // Count stands for "no such name". MovePad passes its own lookup on without a test, so
            // this check is what keeps unknown names from it.
            const GamepadAxis axis = GamepadAxisFromName(a[0]);
            if (axis == GamepadAxis::Count) {
                *why = "unknown gamepad axis " + Quoted(a[0]) +
                       " (leftx, lefty, rightx, righty, lefttrigger, righttrigger)";
                return false;
            }
            const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
            auto v = ParseNumber(a[1]);
            // The lower bound depends on the axis: "leftx -0.5" passes, "lefttrigger -0.5" does
            // not.
            if (!v || *v > 1 || *v < (trigger ? 0 : -1)) {
                *why = std::string("a gamepad ") + (trigger ? "trigger goes from 0 to 1" : "stick goes from -1 to 1") +
                       ", not " + Quoted(a[1]);
                return false;
            }
            c.value = static_cast<float>(*v);
            return true;
        }
        case CommandKind::ExpectActive:
            if (a[1] != "true" && a[1] != "false") {
                *why = "expected true or false, not " + Quoted(a[1]);
                return false;
            }
            c.flag = a[1] == "true";
            return true;
        case CommandKind::Place:
        case CommandKind::ExpectNear:
        case CommandKind::ClickAt:
            // click-at has no PATH, so its numbers start at word 0; the other two skip the path.
            // "place Box 1 2 3 90" gives numbers {1, 2, 3, 90}.
            for (size_t i = c.kind == CommandKind::ClickAt ? 0 : 1; i < a.size(); ++i) {
                auto v = ParseNumber(a[i]);
                if (!v) {
                    *why = "expected a number, not " + Quoted(a[i]);
                    return false;
                }
                c.numbers.push_back(*v);
            }
            // numbers[3] exists because the table demands exactly five words for expect-near: the
            // path and four numbers.
            if (c.kind == CommandKind::ExpectNear && c.numbers[3] < 0) {
                *why = "the distance must not be negative";
                return false;
            }
            return true;
        case CommandKind::Quit: {
            // code keeps its default of 0.
            if (a.empty()) return true;
            auto code = ParseInt(a[0]);
            if (!code || *code < 0 || *code > 255) {
                *why = "exit code must be a whole number 0..255, not " + Quoted(a[0]);
                return false;
            }
            c.code = *code;
            return true;
        }
        // The other kinds carry plain words that are looked up or compared only when the command
        // runs.
        default:
            return true;
    }
}

}  // namespace

// strtod must consume the whole text. Empty text is refused first, since strtod would return 0
// with end already on the terminator. The finite test drops "nan", "inf" and overflows such as
// 1e999.
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// One scan from left to right, each pass skipping a blank, stopping at a comment or collecting one
// word. A line reading wait-log "a \"b\"" 5 # x yields three words: wait-log, a "b" and 5.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            const size_t open = i++;
            bool closed = false;
            while (i < n) {
                const char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                if (ch == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += ch;
            }
            if (!closed) {
                if (error) *error = "unterminated quote at column " + std::to_string(open + 1);
                return std::nullopt;
            }
            // i is already past the closing quote, so "a"b is reported at column 4, where the b
            // stands.
            if (i < n && !IsBlank(line[i]) && line[i] != '#') {
                if (error) *error = "a closing quote must end the word (column " + std::to_string(i + 1) + ")";
                return std::nullopt;
            }
        } else {
            while (i < n && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    if (error) *error = "a quote must start a word (column " + std::to_string(i + 1) + ")";
                    return std::nullopt;
                }
                word += line[i++];
            }
        }
        // An empty pair of quotes is pushed as an empty word, which lets expect-text ask for an
        // empty text.
        words.push_back(std::move(word));
    }
    // A blank or comment-only line gives an empty list, not nullopt; ParseScript tells the two
    // apart.
    return words;
}

std::optional<Script> ParseScript(std::string_view text, std::string name, ScriptError* error) {
    Script script;
    script.name = std::move(name);
    int lineNo = 0;
    size_t pos = 0;
    // Captures lineNo by reference, so the error carries the line being parsed at the time of the
    // call.
    auto fail = [&](std::string message) {
        if (error) *error = ScriptError{lineNo, std::move(message)};
        return std::nullopt;
    };
    // With <= the last line is read even without a final newline. After a final newline one more
    // empty line is seen and skipped. Setting pos to end + 1 moves it past size() and ends the
    // loop.
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string why;
        auto words = SplitWords(raw, &why);
        if (!words) return fail(why);
        // Skipped lines have already been counted, so later line numbers still match the file.
        if (words->empty()) continue;
        const Syntax* syntax = FindSyntax(words->front());
        if (!syntax) return fail("unknown command " + Quoted(words->front()));
        Command c;
        c.kind = syntax->kind;
        c.line = lineNo;
        c.args.assign(words->begin() + 1, words->end());
        const int count = static_cast<int>(c.args.size());
        // Must come before CheckValues, which indexes the arguments freely.
        if (count < syntax->minArgs || count > syntax->maxArgs)
            return fail(std::string("usage: ") + syntax->name + " " + syntax->usage);
        if (!CheckValues(c, &why)) return fail(std::string(syntax->name) + ": " + why);
        // The echo shows the command as written, without its comment.
        std::string_view source = raw;
        // SplitWords has dropped quotes and positions, so the comment's start is found again in
        // the raw line. A '#' inside quotes does not count.
        size_t cut = 0;
        bool quoted = false;
        for (; cut < source.size(); ++cut) {
            // Steps over the escaped character, so a \" does not flip the quoted state.
            if (source[cut] == '\\' && quoted) {
                ++cut;
                continue;
            }
            if (source[cut] == '"') quoted = !quoted;
            if (source[cut] == '#' && !quoted) break;
        }
        c.source = std::string(Trim(source.substr(0, std::min(cut, source.size()))));
        script.commands.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string* error) {
    auto text = ReadWholeFile(path);
    if (!text) {
        if (error) *error = "cannot read script " + path;
        return std::nullopt;
    }
    // The path doubles as the script's name, so run-time failures quote it in the same
    // "path:line:" form as parse errors.
    ScriptError e;
    auto script = ParseScript(*text, path, &e);
    if (!script && error) *error = path + ":" + std::to_string(e.line) + ": " + e.message;
    return script;
}

std::string ScriptCommandsHelp() {
    std::string out;
    for (const Syntax& s : kSyntax) {
        std::string head = std::string("  ") + s.name + " " + s.usage;
        // Pads the help text to column 42. The longest head in the table, expect-field, has 41
        // characters and still gets one blank; a head of 42 or more would get two.
        if (head.size() < 42)
            head.resize(42, ' ');
        else
            head += "  ";
        out += head + s.help + "\n";
    }
    return out;
}

}  // namespace mm::app
