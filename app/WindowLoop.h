#pragma once
// The windowed run: the frame loop of HeadlessDriver on the real clock, fed by the window's events and
// shown in the window after every frame.
#include "app/HeadlessDriver.h"

namespace mm::render {
class Window;
}

namespace mm::app {

/// Window events before each frame, real time as the frame length, the picture shown after it.
class WindowHooks : public FrameHooks {
public:
    /// Hooks for this window (kept alive by the caller).
    explicit WindowHooks(render::Window& window);

    /// Hands every event to the input layers; closing quits; Escape quits unless the game plays as a
    /// phone (where it is the back key the screens read); F11 switches full screen.
    double BeforeFrame(double simulatedSeconds) override;
    /// Shows the frame; waits out the rest of the frame at the game's frame-rate target (default 60).
    void AfterFrame() override;
    /// Off while a replay plays in the window: the devices' input is dropped (closing still quits).
    void TakeInputFromDevices(bool on) { devices_ = on; }

private:
    render::Window& window_;
    bool devices_ = true;
    unsigned long long lastCounter_ = 0;
    unsigned long long frameStart_ = 0;
};

}  // namespace mm::app
