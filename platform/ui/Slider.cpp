/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rectangles.
 * Setters and Awake store a clamped value, then call UpdateVisuals. Changing the range or
 * direction fields alone moves nothing on screen until the value is set again.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace mm {

// The ends are sorted first, so a range with minValue above maxValue still clamps.
float Slider::Clamped(float v) const {
    const float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

float Slider::value() const {
    return Clamped(value_);
}

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;
    // Compares clamped values, not the argument: setting 5 on a 0..1 slider already at 1 raises
    // nothing.
    const float before = value();
    SetValueWithoutNotify(v);
    if (value() != before) onValueChanged.Invoke(this, value());
}

void Slider::SetValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue, maxValue, value());
}

// The described field binds to value_ itself, bypassing SetValue, so a loaded value is clamped and
// shown here, without an event.
void Slider::Awake() {
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    // Like the well-known engine: the fill spans its start edge to the value, the handle sits at the value.
    const float t = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto axis = [vertical](Vector2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* fill = fillRect.Get()) {
        // At t = 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75; the other axis
        // keeps its anchors.
        axis(fill->anchorMin) = reversed ? 1 - t : 0;
        axis(fill->anchorMax) = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        axis(handle->anchorMin) = reversed ? 1 - t : t;
        axis(handle->anchorMax) = reversed ? 1 - t : t;
    }
}

void Slider::Describe(TypeInfo<Slider>& t) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue)
        .Op("SetNormalizedValue", &Slider::SetNormalizedValue);
}

}  // namespace mm
