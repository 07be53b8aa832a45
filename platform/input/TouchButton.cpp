/*
 * Passes presses on to TouchInput under buttonName and remembers them, so that only a press of its
 * own is ever released.
 */
#include "platform/input/TouchButton.h"

#include "platform/input/TouchInput.h"

namespace mm {

void TouchButton::Press() {
    pressed_ = true;
    TouchInput::SetButton(buttonName, true);
}

void TouchButton::Release() {
    // OnDisable comes here for idle buttons too; without this check it would let go a name that
    // something else holds.
    if (!pressed_) return;
    pressed_ = false;
    TouchInput::SetButton(buttonName, false);
}

void TouchButton::OnDisable() {
    Release();
}

void TouchButton::Describe(TypeInfo<TouchButton>& t) {
    t.Field("buttonName", &TouchButton::buttonName)
        .Op("Press", &TouchButton::Press)
        .Op("Release", &TouchButton::Release)
        // The UI pointer's messages: down holds, up lets go.
        .Op("OnPointerDown", &TouchButton::Press)
        .Op("OnPointerUp", &TouchButton::Release);
}

}  // namespace mm
