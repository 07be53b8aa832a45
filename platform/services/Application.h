#pragma once
// The running program as the game sees it: data folder, identity, platform, quitting, frame pacing and
// the cursor. One process-wide object; the window layer and the main loop read and apply it.
#include <functional>
#include <optional>
#include <string>

namespace mm {

/// The platform the game believes it runs on; the game may run "as" another one (e.g. the phone layout).
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

/// Special values of Application::sleepTimeout.
namespace SleepTimeout {
/// The screen never dims while the game runs.
inline constexpr int NeverSleep = -1;
/// The system decides when the screen dims.
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

/// Process-wide application state; reach it through App().
class Application {
public:
    /// Uses this folder for saves, settings and the log file (already resolved and created), and removes
    /// the temporaries that a run killed mid-write left in it.
    void SetDataFolder(std::string folder);
    /// Folder for saves, settings and the log; empty until SetDataFolder is called.
    const std::string& persistentDataPath() const { return dataFolder_; }

    /// Application id, reverse-domain; default "com.mechmorph.game".
    const std::string& identifier() const { return identifier_; }
    /// Changes the application id.
    void SetIdentifier(std::string id) { identifier_ = std::move(id); }

    /// Platform the game behaves as; default LinuxPlayer.
    RuntimePlatform platform() const { return platform_; }
    /// Makes the game behave as another platform.
    void SetPlatform(RuntimePlatform p) { platform_ = p; }

    /// Asks the main loop to end after the current frame with this exit status.
    void Quit(int exitCode = 0);
    /// True once Quit was called; the main loop reads it.
    bool quitRequested() const { return quitRequested_; }
    /// Exit status passed to the last Quit; 0 by default.
    int exitCode() const { return exitCode_; }

    /// Frames per second the loop aims for; -1 (default) means the platform's default.
    int targetFrameRate() const { return targetFrameRate_; }
    /// Changes the frame-rate target.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Vertical blanks per frame: 0 off, 1 every blank (default 1).
    int vSyncCount() const { return vSyncCount_; }
    /// Changes the vertical-sync setting.
    void SetVSyncCount(int count) { vSyncCount_ = count; }

    /// Seconds before the screen dims, or a SleepTimeout value; default SleepTimeout::SystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    /// Changes the screen-dimming time-out.
    void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

    /// True when the cursor is held in the window centre; default false.
    bool cursorLocked() const { return cursorLocked_; }
    /// Locks or frees the cursor; calls onCursorChanged when the state changes.
    void SetCursorLocked(bool locked);
    /// True when the cursor is drawn; default true.
    bool cursorVisible() const { return cursorVisible_; }
    /// Shows or hides the cursor; calls onCursorChanged when the state changes.
    void SetCursorVisible(bool visible);

    /// Called with (locked, visible) after a cursor change; set by the window layer.
    std::function<void(bool locked, bool visible)> onCursorChanged;

    /// Back to the defaults, hook cleared (a fresh engine, or a test, starts clean).
    void Reset() { *this = Application(); }

private:
    std::string dataFolder_;
    std::string identifier_ = "com.mechmorph.game";
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
};

/// The process-wide application object.
Application& App();

/// The data folder: the --data-dir value, else $MECHMORPH_DATA_DIR, else $XDG_DATA_HOME/mechmorph, else
/// $HOME/.local/share/mechmorph. Creates it; logs an error when that fails. Empty values count as unset.
std::string ResolveDataFolder(const std::optional<std::string>& commandLineValue);

}  // namespace mm
