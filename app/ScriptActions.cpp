/*
 * Carries out what script commands ask of the UI and the input devices, reporting trouble as text
 * and success as an empty string. PressButton runs a button directly. A pointer click takes
 * several calls with frames between them: ScreenPointOf finds the point, HoldMouse presses there,
 * PointerReached checks on a later frame what took the press, and HoldMouse releases. The axis,
 * button, key and pad functions each write one value to the current input state.
 */
#include "app/ScriptActions.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/SdlDevices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvents.h"

namespace mm::app {

// Does not look at what covers the button on screen. An empty result means Press was called, not
// that its handlers did what they should.
std::string PressButton(GameObject& go) {
    Button* button = go.GetComponent<Button>();
    if (!button) return go.Path() + " has no Button";
    // What a pointer needs: the button active and enabled, interactable, and not under a canvas group
    // that blocks it.
    if (!button->IsClickable()) return "button " + go.Path() + " is not interactable";
    Engine::Current().Guard(button, "click", [&] { button->Press(); });
    return {};
}

namespace {

// The casts cut off fractions: (12.9, 7.2) reads "(12, 7)". Used in messages only.
std::string Pixels(Vector2 p) {
    return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")";
}

}  // namespace

// point is written only on success. Whether something covers the middle is not tested here;
// PointerReached finds that out after the press.
std::string ScreenPointOf(GameObject& go, Vector2* point) {
    if (!go.activeInHierarchy()) return go.Path() + " is not shown (inactive)";
    const auto* rect = go.GetComponent<RectTransform>();
    if (!rect) return go.Path() + " has no RectTransform: it is not on the screen";
    const Rect r = rect->GetWorldRect(input::ScreenSize());
    if (r.width <= 0 || r.height <= 0) return go.Path() + " has an empty rectangle: nothing to press";
    *point = r.center();
    return {};
}

// Sets position and button in one call, with no frame between. For the release the caller passes
// the same point again.
std::string HoldMouse(Vector2 point, bool down) {
    InputSubsystem* input = InputSubsystem::Current();
    if (!input) return "the game runs without input";
    input->state().SetMousePosition(point);
    input->state().SetKey(KeyCode::Mouse0, down);
    return {};
}

// Call it after a frame has handled the press and before the release, as it judges by the control
// the pointer still holds.
std::string PointerReached(GameObject& go, Vector2 point) {
    InputSubsystem* input = InputSubsystem::Current();
    if (!input) return "the game runs without input";
    GameObject* held = input->pointer().held();
    const std::string at = "the pointer at " + Pixels(point);
    if (!held) {
        const Graphic* top = UiEvents::FindGraphicAt(point, input::ScreenSize());
        return at + " reaches no control" + (top ? " (" + top->gameObject()->Path() + " is on top)" : std::string());
    }
    bool inside = false;
    // Climbs from the object to its ancestors. Naming a label inside a button passes when the
    // button is held; naming a panel whose child button is held fails.
    for (Transform* t = go.transform(); t && !inside; t = t->parent()) inside = t->gameObject() == held;
    if (!inside) return at + " reaches " + held->Path() + ", not " + go.Path();
    if (const Button* b = held->GetComponent<Button>(); b && !b->IsClickable())
        return "button " + held->Path() + " is not interactable";
    if (const Toggle* t = held->GetComponent<Toggle>(); t && !t->IsClickable())
        return "toggle " + held->Path() + " is not interactable";
    return {};
}

// Activity is not tested, so the text of a hidden object can be checked too.
std::optional<std::string> ShownText(const GameObject& go) {
    if (const Text* text = go.GetComponent<Text>()) return text->text;
    return std::nullopt;
}

namespace {

// The keyboard-and-mouse layer a script feeds, as a device would.
InputState* Devices() {
    // Looked up afresh on each call rather than kept; null when there is no input subsystem.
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

// Key names are the one kind here whose failed lookup is reported, so a mistyped key stops the
// script at its line.
std::string HoldKey(const std::string& name, bool down) {
    InputState* state = Devices();
    if (!state) return kNoInput;
    if (!state->SetKey(name, down)) return "unknown key " + name;
    return {};
}

// Neither name nor range is checked here. CheckValues has done both for scripts; another caller
// must do it itself.
std::string MovePad(const std::string& axis, float value) {
    InputState* state = Devices();
    if (!state) return kNoInput;
    state->SetGamepadAxis(GamepadAxisFromName(axis), value);
    return {};
}

}  // namespace mm::app
