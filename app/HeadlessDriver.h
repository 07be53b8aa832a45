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
class ReplayWriter;
struct Replay;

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

    /// Records the run as it goes: every frame length that changes, the input fed before each frame by
    /// the devices and the script (not the bot's, which plays again by itself), window resizes, and the
    /// end.
    void RecordTo(ReplayWriter* writer) { recorder_ = writer; }
    /// Plays a recording instead of the script and the devices: its frame lengths, input and resizes,
    /// frame by frame, until its end (the recorded exit status).
    void PlayBack(const Replay* replay) { replay_ = replay; }

    /// Runs frames until the game quits (its exit code), the script ends (0) or fails (1), or `seconds`
    /// have passed (0 without a script; 1 with one that has not ended). With neither a script nor a
    /// limit it runs until the game quits.
    int Run(ScriptRunner* script, std::optional<double> seconds);

private:
    int Loop(ScriptRunner* script, std::optional<double> seconds);
    /// Feeds what the replay holds for this frame; the exit status when the recorded run ended before it.
    std::optional<int> PlayBackFrame();
    void RecordFrame(double seconds);
    void Arm(bool on);
    class Replies;
    friend class Replies;

    Engine& engine_;
    double frameSeconds_;
    FrameHooks* hooks_ = nullptr;
    AutoPlayer* bot_ = nullptr;
    std::optional<int> botLevels_;
    int screenshotFrames_ = 0;
    std::string screenshotFile_;
    ReplayWriter* recorder_ = nullptr;
    const Replay* replay_ = nullptr;
    size_t replayAt_ = 0;     // next record of the replay
    int frame_ = 0;           // frames run by this loop
    double lastSeconds_ = 0;  // length of the last frame recorded or played
    int width_ = 0;           // screen size last recorded
    int height_ = 0;
    bool armed_ = false;  // input fed now is recorded
};

}  // namespace mm::app
