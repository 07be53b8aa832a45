/*
 * Forwards each query to the InputState of the current InputSubsystem, so callers need no pointer
 * to it. Calls by key name and by mouse button are first turned into a KeyCode and then take the
 * same path as the KeyCode calls. Every query fetches the state again, and a null state is
 * answered with zero or false.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSubsystem.h"

namespace mm {
namespace {

// Relies on Mouse0 to Mouse6 being consecutive: button 2 becomes Mouse2, while -1 and 7 become
// None.
KeyCode MouseKey(int button) {
    return button >= 0 && button < 7 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button) : KeyCode::None;
}

// An unknown name becomes None, so it goes through the same query as a real key.
KeyCode Named(std::string_view name) {
    return KeyFromName(name).value_or(KeyCode::None);
}

}  // namespace

// Looked up on each call, because the current subsystem can be missing; the pointer belongs to
// that subsystem.
InputState* Input::state() {
    InputSubsystem* s = InputSubsystem::Current();
    return s ? &s->state() : nullptr;
}

float Input::GetAxis(std::string_view name) {
    const InputState* s = state();
    return s ? s->GetAxis(name) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const InputState* s = state();
    return s ? s->GetAxisRaw(name) : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const InputState* s = state();
    return s && s->GetButton(name);
}

bool Input::GetButtonDown(std::string_view name) {
    const InputState* s = state();
    return s && s->GetButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
    const InputState* s = state();
    return s && s->GetButtonUp(name);
}

bool Input::GetKey(KeyCode key) {
    const InputState* s = state();
    return s && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputState* s = state();
    return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputState* s = state();
    return s && s->GetKeyUp(key);
}

bool Input::GetKey(std::string_view name) {
    return GetKey(Named(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(Named(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(Named(name));
}

bool Input::GetMouseButton(int button) {
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseKey(button));
}

Vector3 Input::mousePosition() {
    const InputState* s = state();
    return s ? s->mousePosition() : Vector3{};
}

bool Input::anyKey() {
    const InputState* s = state();
    return s && s->anyKey();
}

bool Input::anyKeyDown() {
    const InputState* s = state();
    return s && s->anyKeyDown();
}

}  // namespace mm
