#include "app/ScriptActions.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSubsystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace mm::app {

std::string PressButton(GameObject& go) {
    Button* button = go.GetComponent<Button>();
    if (!button) return go.Path() + " has no Button";
    // What a pointer needs: the button active and enabled, interactable, and not under a canvas group
    // that blocks it.
    if (!button->IsClickable()) return "button " + go.Path() + " is not interactable";
    Engine::Current().Guard(button, "click", [&] { button->Press(); });
    return {};
}

std::optional<std::string> ShownText(const GameObject& go) {
    if (const Text* text = go.GetComponent<Text>()) return text->text;
    return std::nullopt;
}

namespace {

// The keyboard-and-mouse layer a script feeds, as a device would.
InputState* Devices() {
    InputSubsystem* input = InputSubsystem::Current();
    return input ? &input->state() : nullptr;
}

constexpr const char* kNoInput = "the game runs without input";

}  // namespace

std::string HoldAxis(const std::string& name, float value) {
    InputState* state = Devices();
    if (!state) return kNoInput;
    state->SetAxis(name, value);
    return {};
}

std::string HoldButton(const std::string& name, bool down) {
    InputState* state = Devices();
    if (!state) return kNoInput;
    state->SetButton(name, down);
    return {};
}

std::string HoldKey(const std::string& name, bool down) {
    InputState* state = Devices();
    if (!state) return kNoInput;
    if (!state->SetKey(name, down)) return "unknown key " + name;
    return {};
}

}  // namespace mm::app
