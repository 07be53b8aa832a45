#pragma once
// The player's hands on the car form: the on-screen stick (or the keys) drive the car's ray-cast vehicle.
#include <string>

#include "platform/core/Component.h"

namespace mm {
class Vehicle;
}

/// Feeds the vehicle beside it from the input axes every physics step.
class CarUserControl : public mm::Behaviour {
public:
    std::string throttleAxis = "Vertical";  ///< forward / reverse
    std::string steerAxis = "Horizontal";   ///< left / right
    std::string brakeButton = "Jump";       ///< hand brake while held
    /// Throttle against the direction of travel above this speed (m/s) brakes instead of reversing.
    float reverseBelowSpeed = 1.0f;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void Describe(mm::TypeInfo<CarUserControl>& t);

private:
    mm::Vehicle* vehicle_ = nullptr;
};
