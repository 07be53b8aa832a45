#pragma once
// TouchLookArea: a screen area that turns pointer drags into look axes ("Mouse X", "Mouse Y"): each
// frame of a drag, the axes hold the pointer's movement in that frame (pixels times the sensitivity);
// between drags they rest.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UiEvents.h"

namespace mm {

/// Feeds TouchInput's look axes from drags on the object's rectangle.
class TouchLookArea : public Behaviour, public PointerHandler {
public:
    std::string horizontalAxis = "Mouse X";  ///< fed by the drag's x movement (right positive)
    std::string verticalAxis = "Mouse Y";    ///< fed by the drag's y movement (up positive)
    float sensitivity = 0.1f;                ///< axis units per pixel of movement

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    /// True while a pointer drags on the area.
    bool dragging() const { return dragging_; }

    /// A hidden or disabled area lets the axes rest.
    void OnDisable() override;
    static void Describe(TypeInfo<TouchLookArea>& t);

private:
    void Feed(float x, float y);
    void Release();

    bool dragging_ = false;
};

}  // namespace mm
