#pragma once
// TouchJoystick: an on-screen stick that holds two named touch axes (movement, camera turn).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

/// Sets TouchInput's axes from a stick deflection.
class TouchJoystick : public Behaviour {
public:
    std::string horizontalAxis = "Horizontal";  ///< axis fed by x; empty: not fed
    std::string verticalAxis = "Vertical";      ///< axis fed by y; empty: not fed

    /// Deflects the stick; longer than 1 is shortened to 1. Zero lets the axes go to rest.
    void SetValue(Vector2 value);
    /// The current deflection.
    Vector2 value() const { return value_; }

    /// A hidden or disabled stick springs back to rest.
    void OnDisable() override;
    static void Describe(TypeInfo<TouchJoystick>& t);

private:
    Vector2 value_;
};

}  // namespace mm
