#pragma once
// Lets the mouse (or a finger) set a slider: a press on the bar puts the value under the pointer, and a
// drag moves it along. The settings screen's volume and sensitivity bars carry one beside their Slider.
#include "platform/core/Component.h"
#include "platform/ui/UiEvents.h"

/// Follows a pointer over the Slider of its object, left to right.
class SliderDrag : public mm::Behaviour, public mm::PointerHandler {
public:
    void OnPointerDown(const mm::PointerEventData& data) override;
    void OnDrag(const mm::PointerEventData& data) override;

    /// No fields or operations.
    static void Describe(mm::TypeInfo<SliderDrag>& t);

private:
    void Follow(const mm::PointerEventData& data);
};
