#pragma once
// The main loop: by default frames of exactly 1/fps seconds of simulated real time, so a run with the
// same seed and script always does the same thing, whatever the machine's speed. A window replaces the
// clock with real time and shows each frame through FrameHooks; the loop itself stays the same.
#include <optional>
#include <string>

namespace mm {
class Engine;
}

namespace mm::app {

class AutoPlayer;
class ScriptRunner;

/// Exit status of a run whose script failed or ran out of time.
inline constexpr int kScriptFailedStatus = 1;

/// What a loop does around each engine frame (the window: events, real time, presenting).
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    /// Before a frame: the real seconds it covers (the simulated frame length when left alone).
    virtual double BeforeFrame(double simulatedSeconds) { return simulatedSeconds; }
    /// After the frame has run (and drawn).
    virtual void AfterFrame() {}
};

/// Runs an engine frame by frame.
class HeadlessDriver {
public:
    /// A driver for the engine at `fps` frames per simulated second (default 60).
    explicit HeadlessDriver(Engine& engine, double fps = 60);

    /// Replaces the simulated clock and adds per-frame work (null: back to the simulated clock).
    void SetHooks(FrameHooks* hooks) { hooks_ = hooks; }
    /// After `frames` frames, writes a picture of the frame to `file` and ends the run (0, or 1 when the
    /// picture cannot be made).
    void ScreenshotAfter(int frames, std::string file);
    /// Lets a bot act before every frame; its report is printed when the run ends.
    /// The bot plays before every frame; with `levels` the run ends once it has ended that many levels.
    void SetAutoPlayer(AutoPlayer* bot, std::optional<int> levels = std::nullopt) {
        bot_ = bot;
        botLevels_ = levels;
    }

    /// Runs frames until the game quits (its exit code), the script ends (0) or fails (1), or `seconds`
    /// have passed (0 without a script; 1 with one that has not ended). With neither a script nor a
    /// limit it runs until the game quits.
    int Run(ScriptRunner* script, std::optional<double> seconds);

private:
    int Loop(ScriptRunner* script, std::optional<double> seconds);

    Engine& engine_;
    double frameSeconds_;
    FrameHooks* hooks_ = nullptr;
    AutoPlayer* bot_ = nullptr;
    std::optional<int> botLevels_;
    int screenshotFrames_ = 0;
    std::string screenshotFile_;
};

}  // namespace mm::app
