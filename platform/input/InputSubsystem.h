#pragma once
// The engine's input step: owns the keyboard layer and the touch layer and samples both at the start of
// every frame (step 1 of the frame).
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/input/VirtualControls.h"

namespace mm {

/// Input sampling; add one to the engine (Engine::AddSubsystem<InputSubsystem>()).
class InputSubsystem : public Subsystem {
public:
    explicit InputSubsystem(InputConfig config = InputConfig::Default()) : state_(std::move(config)) {}

    /// Samples both layers with the frame's real time.
    void SampleInput() override;

    /// The keyboard-and-mouse layer (Input reads it).
    InputState& state() { return state_; }
    /// The on-screen controls layer (TouchInput reads it).
    VirtualControls& touch() { return touch_; }

    /// The current engine's input subsystem, or null (no engine, or none added).
    static InputSubsystem* Current();

private:
    InputState state_;
    VirtualControls touch_;
};

}  // namespace mm
