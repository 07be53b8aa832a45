#pragma once
// The headless main loop: frames of exactly 1/fps seconds of simulated real time, so a run with the same
// seed and script always does the same thing, whatever the machine's speed.
#include <optional>

namespace mm {
class Engine;
}

namespace mm::app {

class ScriptRunner;

/// Exit status of a run whose script failed or ran out of time.
inline constexpr int kScriptFailedStatus = 1;

/// Runs an engine on the simulated clock.
class HeadlessDriver {
public:
    /// A driver for the engine at `fps` frames per simulated second (default 60).
    explicit HeadlessDriver(Engine& engine, double fps = 60);

    /// Runs frames until the game quits (its exit code), the script ends (0) or fails (1), or `seconds`
    /// have passed (0 without a script; 1 with one that has not ended). With neither a script nor a
    /// limit it runs until the game quits.
    int Run(ScriptRunner* script, std::optional<double> seconds);

private:
    Engine& engine_;
    double frameSeconds_;
};

}  // namespace mm::app
