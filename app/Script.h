#pragma once
// The headless driver's script language: one command a line, `#` comments, double-quoted words that may
// hold spaces (\" and \\ inside). Parsing checks every line up front, so a typo on line 40 fails before the
// game has run a single frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mm::app {

/// What a script line asks for.
enum class CommandKind {
    Wait,          ///< wait S
    WaitScene,     ///< wait-scene NAME [timeout]
    WaitLog,       ///< wait-log "text" [timeout]
    Click,         ///< click PATH
    PointerClick,  ///< pointer-click PATH
    ClickAt,       ///< click-at X Y
    Call,          ///< call PATH Component Operation [arg]
    Axis,          ///< axis NAME V
    Button,        ///< button NAME down|up
    Key,           ///< key NAME down|up
    Pad,           ///< pad AXIS V
    ExpectScene,   ///< expect-scene NAME
    ExpectLog,     ///< expect-log "text"
    ExpectNoLog,   ///< expect-no-log "text"
    ExpectText,    ///< expect-text PATH "value"
    ExpectActive,  ///< expect-active PATH true|false
    ExpectField,   ///< expect-field PATH Component field value
    Place,         ///< place PATH x y z [yaw]
    ExpectNear,    ///< expect-near PATH x y z distance
    Screenshot,    ///< screenshot FILE
    Quit,          ///< quit [code]
};

/// Time-out of wait-scene and wait-log when the script gives none, seconds of simulated time.
inline constexpr double kDefaultTimeout = 30;
/// Slack when comparing simulated times, which are sums of 1/fps: far below one frame, above rounding.
inline constexpr double kTimeSlack = 1e-6;

/// One parsed line.
struct Command {
    CommandKind kind = CommandKind::Wait;  ///< what to do
    int line = 0;                          ///< 1-based line in the script file
    std::string source;                    ///< the line without its comment, trimmed (echoed to the log)
    std::vector<std::string> args;         ///< the words after the command name, quotes removed
    double seconds = 0;                    ///< wait: how long; wait-scene / wait-log: the time-out
    float value = 0;                       ///< axis, pad: the value held
    bool flag = false;                     ///< button / key: true for down; expect-active: the expected flag
    int code = 0;                          ///< quit: the exit status
    std::vector<double> numbers;           ///< place / expect-near / click-at: the coordinates (and yaw or distance)
};

/// A whole parsed script.
struct Script {
    std::string name;               ///< file name as given, used in messages ("first_start.mms:12: ...")
    std::vector<Command> commands;  ///< in order
};

/// Why a script did not parse.
struct ScriptError {
    int line = 0;         ///< 1-based line of the fault
    std::string message;  ///< what is wrong with it
};

/// A finite decimal number filling the whole text.
std::optional<double> ParseNumber(const std::string& text);

/// Splits one line into words: blanks separate, "..." groups (with \" and \\), `#` outside quotes ends the
/// line. nullopt with the reason in `error` for an unterminated or misplaced quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error = nullptr);

/// Parses a script; nullopt with the first fault in `error` when any line is bad.
std::optional<Script> ParseScript(std::string_view text, std::string name, ScriptError* error = nullptr);

/// Reads and parses a script file; nullopt with a message naming the file (and line) in `error`.
std::optional<Script> LoadScript(const std::string& path, std::string* error);

/// The language summary for --help: one line per command.
std::string ScriptCommandsHelp();

}  // namespace mm::app
