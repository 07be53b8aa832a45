/*
 * Feeds each drag event's movement, times the sensitivity, to two touch axes until the pointer
 * lifts or the area is disabled.
 */
#include "platform/input/TouchLookArea.h"

#include <cmath>

#include "platform/input/TouchInput.h"

namespace mm {

void TouchLookArea::Feed(float x, float y) {
    // If either component is not finite, both count as no movement.
    if (!std::isfinite(x) || !std::isfinite(y)) x = y = 0;
    if (!horizontalAxis.empty()) TouchInput::SetAxis(horizontalAxis, x * sensitivity);
    if (!verticalAxis.empty()) TouchInput::SetAxis(verticalAxis, y * sensitivity);
}

void TouchLookArea::Release() {
    dragging_ = false;
    if (!horizontalAxis.empty()) TouchInput::ReleaseAxis(horizontalAxis);
    if (!verticalAxis.empty()) TouchInput::ReleaseAxis(verticalAxis);
}

void TouchLookArea::OnPointerDown(const PointerEventData&) {
    dragging_ = true;
    // Holds the axes at 0 from the press on, before there is movement.
    Feed(0, 0);
}

void TouchLookArea::OnDrag(const PointerEventData& data) {
    // After a disable in mid-drag, further drag events are ignored until the next press.
    if (dragging_) Feed(data.delta.x, data.delta.y);
}

void TouchLookArea::OnPointerUp(const PointerEventData&) {
    Release();
}

void TouchLookArea::OnDisable() {
    Release();
}

void TouchLookArea::Describe(TypeInfo<TouchLookArea>& t) {
    t.Field("horizontalAxis", &TouchLookArea::horizontalAxis)
        .Field("verticalAxis", &TouchLookArea::verticalAxis)
        .Field("sensitivity", &TouchLookArea::sensitivity);
}

}  // namespace mm
