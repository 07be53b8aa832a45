#pragma once
// Slider: a value between minValue and maxValue, shown by stretching its fill rectangle (the loading
// screen's progress bar).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace mm {

class RectTransform;

/// Which way a slider's value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A control holding a number in a range.
class Slider : public Selectable {
public:
    float minValue = 0;                                        ///< lower end of the range
    float maxValue = 1;                                        ///< upper end of the range
    bool wholeNumbers = false;                                 ///< values are rounded to whole numbers
    SliderDirection direction = SliderDirection::LeftToRight;  ///< growth direction of the fill
    Ref<RectTransform> fillRect;                               ///< stretched from its start edge to the value
    Ref<RectTransform> handleRect;                             ///< placed at the value
    UiEvent<float> onValueChanged;                             ///< raised with the new value when it changes

    /// The value, clamped to the range and rounded when wholeNumbers; default 0.
    float value() const;
    /// Sets the value (clamped, rounded); raises onValueChanged when it changed.
    void SetValue(float v);
    /// Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

    void Awake() override;
    static void Describe(TypeInfo<Slider>& t);

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace mm
