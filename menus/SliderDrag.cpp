/*
 * Turns a pointer's horizontal position into a slider value, with press and drag both going
 * through Follow.
 */
#include "menus/SliderDrag.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

void SliderDrag::OnPointerDown(const mm::PointerEventData& data) {
    Follow(data);
}

void SliderDrag::OnDrag(const mm::PointerEventData& data) {
    Follow(data);
}

void SliderDrag::Follow(const mm::PointerEventData& data) {
    if (!enabled()) return;
    mm::Slider* slider = gameObject()->GetComponent<mm::Slider>();
    mm::RectTransform* rect = gameObject()->GetComponent<mm::RectTransform>();
    if (!slider || !rect) return;
    const mm::Rect r = rect->GetWorldRect(data.screenSize);
    if (r.width <= 0) return;
    // The left edge gives 0 and the right edge 1: with xMin 100 and width 400, a pointer at x 300
    // gives 0.5.
    slider->SetNormalizedValue((data.position.x - r.xMin()) / r.width);
}

void SliderDrag::Describe(mm::TypeInfo<SliderDrag>&) {}
