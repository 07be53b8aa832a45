#pragma once
// The engine's input step: owns the keyboard, mouse and gamepad layer and the touch layer, samples both
// at the start of every frame (step 1 of the frame), and moves the UI pointer with the mouse, so a
// mouse click presses the control under it and drags the on-screen sticks.
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/UiEvents.h"

namespace mm {

/// Input sampling; add one to the engine (Engine::AddSubsystem<InputSubsystem>()).
class InputSubsystem : public Subsystem {
public:
    /// Takes its axes and buttons from the content folder's config/input.json on the first frame
    /// (InputConfig::Default() when there is no such file; a malformed file is logged as an error,
    /// naming the file and the field, and the default set is used), with the player's stored
    /// bindings applied, unless code configured state() before that frame.
    InputSubsystem();
    /// Uses this configuration and never reads the content folder.
    explicit InputSubsystem(InputConfig config);

    /// Samples both layers with the frame's real time, then hands the left mouse button to the UI
    /// pointer: down and up at the mouse position, and a drag each frame while it is held.
    void SampleInput() override;

    /// The keyboard, mouse and gamepad layer (Input reads it).
    InputState& state() { return state_; }
    /// The on-screen controls layer (TouchInput reads it).
    VirtualControls& touch() { return touch_; }
    /// The pointer the mouse moves.
    UiPointer& pointer() { return pointer_; }

    /// The content's controls without the player's bindings (what a reset goes back to); a malformed
    /// file is logged and gives InputConfig::Default().
    static InputConfig ContentConfig();

    /// The current engine's input subsystem, or null (no engine, or none added).
    static InputSubsystem* Current();

private:
    void LoadContentConfig();
    void MovePointer();

    InputState state_;
    VirtualControls touch_;
    UiPointer pointer_;
    bool loadContent_ = false;
};

}  // namespace mm
