/*
 * Merges two layers behind one set of names: the on-screen controls and the keyboard's InputState.
 * Reads consult both, writes go to the touch layer alone. No state is kept here; both layers are
 * fetched from the current InputSubsystem on each call.
 */
#include "platform/input/TouchInput.h"

#include "platform/input/InputSubsystem.h"

namespace mm {

VirtualControls* TouchInput::controls() {
    InputSubsystem* s = InputSubsystem::Current();
    return s ? &s->touch() : nullptr;
}

namespace {

// The keyboard layer, asked only for names it knows (so a touch-only name never warns there).
const InputState* KeyboardFor(std::string_view name, bool axis) {
    // The pointer returned leads into the current subsystem, so it is used within the call and not
    // stored.
    InputSubsystem* s = InputSubsystem::Current();
    if (!s) return nullptr;
    const InputState& state = s->state();
    return (axis ? state.HasAxis(name) : state.HasButton(name)) ? &state : nullptr;
}

}  // namespace

float TouchInput::GetAxis(std::string_view name) {
    // A touch value of 0 counts as at rest even while a stick is held. A stick at 0.4 wins over a
    // key at 1, but a centred stick lets the key's 1 through.
    if (const VirtualControls* c = controls(); c && c->Axis(name) != 0) return c->Axis(name);
    const InputState* k = KeyboardFor(name, true);
    return k ? k->GetAxis(name) : 0.0f;
}

float TouchInput::GetAxisRaw(std::string_view name) {
    if (const VirtualControls* c = controls(); c && c->Axis(name) != 0) return c->Axis(name);
    const InputState* k = KeyboardFor(name, true);
    return k ? k->GetAxisRaw(name) : 0.0f;
}

bool TouchInput::GetButton(std::string_view name) {
    const VirtualControls* c = controls();
    const InputState* k = KeyboardFor(name, false);
    return (c && c->Held(name)) || (k && k->GetButton(name));
}

bool TouchInput::GetButtonDown(std::string_view name) {
    const VirtualControls* c = controls();
    const InputState* k = KeyboardFor(name, false);
    return (c && c->Down(name)) || (k && k->GetButtonDown(name));
}

bool TouchInput::GetButtonUp(std::string_view name) {
    const VirtualControls* c = controls();
    const InputState* k = KeyboardFor(name, false);
    // The layers are tested separately, so a release in one reports true even if the other still
    // holds the button.
    return (c && c->Up(name)) || (k && k->GetButtonUp(name));
}

void TouchInput::SetAxis(std::string_view name, float value) {
    if (VirtualControls* c = controls()) c->SetAxis(name, value);
}

void TouchInput::ReleaseAxis(std::string_view name) {
    if (VirtualControls* c = controls()) c->ReleaseAxis(name);
}

void TouchInput::SetButton(std::string_view name, bool held) {
    if (VirtualControls* c = controls()) c->SetButton(name, held);
}

}  // namespace mm
