#include "platform/input/TouchJoystick.h"

#include "platform/input/TouchInput.h"

namespace mm {

void TouchJoystick::SetValue(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {};
    value_ = Vector2::ClampMagnitude(value, 1);
    if (!horizontalAxis.empty()) TouchInput::SetAxis(horizontalAxis, value_.x);
    if (!verticalAxis.empty()) TouchInput::SetAxis(verticalAxis, value_.y);
}

void TouchJoystick::OnDisable() {
    value_ = {};
    if (!horizontalAxis.empty()) TouchInput::ReleaseAxis(horizontalAxis);
    if (!verticalAxis.empty()) TouchInput::ReleaseAxis(verticalAxis);
}

void TouchJoystick::Describe(TypeInfo<TouchJoystick>& t) {
    t.Field("horizontalAxis", &TouchJoystick::horizontalAxis).Field("verticalAxis", &TouchJoystick::verticalAxis);
}

}  // namespace mm
