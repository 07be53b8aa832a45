/*
 * Presses an on-screen button from a virtual button, after a hit test at its centre confirms that
 * a pointer would reach it.
 */
#include "platform/input/KeyButton.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/SdlDevices.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace mm {

bool KeyButton::Reachable() const {
    const Button* button = GetComponent<Button>();
    if (!button || !button->IsClickable()) return false;
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return false;
    const Vector2 screen = input::ScreenSize();
    const Rect r = rect->GetWorldRect(screen);
    if (r.width <= 0 || r.height <= 0) return false;
    // A control in front makes the hit test return something else, so the comparison fails.
    return UiEvents::FindButtonAt(r.center(), screen) == button;
}

void KeyButton::Update() {
    if (buttonName.empty() || !Input::GetButtonDown(buttonName)) return;
    // A press that arrives while the button is unreachable is dropped, not kept for later. Passing
    // this check also guarantees that the Button below exists.
    if (!Reachable()) return;
    GetComponent<Button>()->Press();
}

void KeyButton::Describe(TypeInfo<KeyButton>& t) {
    t.Field("buttonName", &KeyButton::buttonName);
}

}  // namespace mm
