#include "platform/input/InputSubsystem.h"

#include "platform/core/Log.h"
#include "platform/input/Bindings.h"
#include "platform/input/SdlDevices.h"
#include "platform/services/Settings.h"

namespace mm {

InputSubsystem::InputSubsystem() : loadContent_(true) {}

InputSubsystem::InputSubsystem(InputConfig config) : state_(std::move(config)) {}

InputConfig InputSubsystem::ContentConfig() {
    try {
        return InputConfig::LoadContent();
    } catch (const ContentError& e) {
        LogError(std::string(e.what()) + " (the default controls are used)");
        return InputConfig::Default();
    }
}

void InputSubsystem::LoadContentConfig() {
    loadContent_ = false;
    InputConfig config = ContentConfig();
    ApplyStoredBindings(config, Settings());
    state_.Configure(std::move(config));
}

void InputSubsystem::MovePointer() {
    const Vector3 at = state_.mousePosition();
    const Vector2 point{at.x, at.y};
    const Vector2 screen = input::ScreenSize();
    // A press and release between two frames shows as held in one frame and up in the next, so the
    // press still reaches the control.
    if (state_.GetKeyDown(KeyCode::Mouse0)) pointer_.Down(point, screen);
    if (state_.GetKey(KeyCode::Mouse0)) pointer_.Move(point, screen);
    if (state_.GetKeyUp(KeyCode::Mouse0)) pointer_.Up(point, screen);
    // The wheel scrolls the list under the pointer.
    if (const float wheel = state_.mouseWheel(); wheel != 0) pointer_.Scroll(point, screen, {0, wheel});
}

void InputSubsystem::SampleInput() {
    // Code that configured the state itself before the first frame keeps its configuration.
    if (loadContent_ && state_.configureCount() == 1) LoadContentConfig();
    loadContent_ = false;
    state_.Sample(Engine::Current().clock().unscaledDeltaTime);
    MovePointer();  // before the touch layer's sample, so controls the pointer moves count this frame
    touch_.Sample();
}

InputSubsystem* InputSubsystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<InputSubsystem>() : nullptr;
}

}  // namespace mm
