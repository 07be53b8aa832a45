/*
 * Turns pointer positions into a deflection of at most length 1, feeds it to two touch axes and
 * moves the knob to match. Press and drag both go through Follow to SetValue; pointer-up and
 * disabling go through Release.
 */
#include "platform/input/TouchJoystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/RectTransform.h"

namespace mm {

void TouchJoystick::SetValue(Vector2 value) {
    // One NaN or infinite component resets the whole deflection, so it cannot reach the axes or
    // the knob.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {};
    value_ = Vector2::ClampMagnitude(value, 1);
    if (!horizontalAxis.empty()) TouchInput::SetAxis(horizontalAxis, value_.x);
    if (!verticalAxis.empty()) TouchInput::SetAxis(verticalAxis, value_.y);
    MoveHandle();
}

void TouchJoystick::Release() {
    value_ = {};
    // Releases the axes instead of setting them to 0, which would keep them held.
    if (!horizontalAxis.empty()) TouchInput::ReleaseAxis(horizontalAxis);
    if (!verticalAxis.empty()) TouchInput::ReleaseAxis(verticalAxis);
    MoveHandle();
}

void TouchJoystick::Follow(const PointerEventData& data) {
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->GetWorldRect(data.screenSize);
    const float radius = 0.5f * Mathf::Min(r.width, r.height);
    // A rectangle without area has no usable radius to divide by.
    if (radius <= 0) return;
    // In a 200 × 160 rectangle the radius is 80, so a pointer 40 to the right of the centre gives
    // (0.5, 0).
    SetValue((data.position - r.center()) / radius);
}

// The knob sits at the deflection, with the rim at half the stick's smaller side.
void TouchJoystick::MoveHandle() {
    if (!handle.Alive()) return;
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const float radius = 0.5f * Mathf::Min(rt->sizeDelta.x, rt->sizeDelta.y);
    handle->anchoredPosition = value_ * radius;
}

void TouchJoystick::OnPointerDown(const PointerEventData& data) {
    Follow(data);
}

void TouchJoystick::OnDrag(const PointerEventData& data) {
    Follow(data);
}

void TouchJoystick::OnPointerUp(const PointerEventData&) {
    Release();
}

void TouchJoystick::OnDisable() {
    Release();
}

void TouchJoystick::Describe(TypeInfo<TouchJoystick>& t) {
    t.Field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .Field("verticalAxis", &TouchJoystick::verticalAxis)
        .Field("handle", &TouchJoystick::handle);
}

}  // namespace mm
