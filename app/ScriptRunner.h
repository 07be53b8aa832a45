#pragma once
// Runs a parsed script against the current engine, between frames: every command that needs no time runs
// at once, a wait holds the script until enough simulated time has passed or its condition holds.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "platform/core/Math.h"

namespace mm::app {

/// Where a script stands after Advance.
enum class ScriptStatus {
    Running,   ///< waiting: run a frame, then call Advance again
    Finished,  ///< every command ran (or the game asked to quit)
    Failed,    ///< a check failed or a command could not run; see failure()
};

/// Executes one script on Engine::Current().
class ScriptRunner {
public:
    /// A runner at the script's first command.
    explicit ScriptRunner(Script script);

    /// Runs commands until one has to wait for frames, the script ends or a command fails.
    ScriptStatus Advance();
    /// "file:LINE: expected ..., found ..." once Advance returned Failed.
    const std::string& failure() const { return failure_; }
    /// The script being run.
    const Script& script() const { return script_; }

private:
    enum class Step { Done, Pending, Failed };
    Step Execute(const Command& c);
    Step Fail(std::string message);
    bool LogContains(const std::string& text, std::string* line = nullptr);
    void ReadNewLogLines();
    void Echo(const std::string& text);

    Script script_;
    size_t next_ = 0;       // index of the command being run
    bool started_ = false;  // the current command has been echoed and its clock started
    double startedAt_ = 0;  // simulated time the current command began
    int sceneFrame_ = -1;   // frame a waited-for scene was first seen active
    int pointerPhase_ = 0;  // pointer-click / click-at: 0 before the press, 1 held, 2 released
    Vector2 pointerAt_;     // where that pointer presses
    // The log is read as it grows, for the texts the script's log checks ask about: the game keeps only
    // its recent lines, and a check may ask about a line of long ago.
    std::map<std::string, std::optional<std::string>> logMatches_;  // text -> first game line holding it
    uint64_t logRead_ = 0;                                          // number of the next line to read
    std::vector<uint64_t> ownLines_;  // numbers of the lines the runner wrote, which checks must not match
    std::string failure_;
};

}  // namespace mm::app
