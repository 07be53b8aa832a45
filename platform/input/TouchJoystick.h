#pragma once
// TouchJoystick: an on-screen stick that holds two named touch axes (movement, camera turn). The mouse
// or a finger drags it: the deflection is the pointer's offset from the stick's middle over half the
// stick's smaller side, so the rim is full deflection.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvents.h"

namespace mm {

class RectTransform;

/// Sets TouchInput's axes from a stick deflection.
class TouchJoystick : public Behaviour, public PointerHandler {
public:
    std::string horizontalAxis = "Horizontal";  ///< axis fed by x; empty: not fed
    std::string verticalAxis = "Vertical";      ///< axis fed by y; empty: not fed
    Ref<RectTransform> handle;                  ///< the knob, moved with the deflection (optional)

    /// Deflects the stick; longer than 1 is shortened to 1. Zero holds the axes at rest.
    void SetValue(Vector2 value);
    /// The current deflection.
    Vector2 value() const { return value_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    /// Letting go springs the stick back and hands the axes back to the keyboard.
    void OnPointerUp(const PointerEventData& data) override;

    /// A hidden or disabled stick springs back to rest.
    void OnDisable() override;
    static void Describe(TypeInfo<TouchJoystick>& t);

private:
    void Follow(const PointerEventData& data);
    void MoveHandle();
    void Release();

    Vector2 value_;
};

}  // namespace mm
