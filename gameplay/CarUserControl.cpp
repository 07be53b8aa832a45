#include "gameplay/CarUserControl.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Vehicle.h"

using namespace mm;

void CarUserControl::Awake() {
    vehicle_ = GetComponent<Vehicle>();
    if (!vehicle_) LogWarning("CarUserControl on " + gameObject()->name + ": no Vehicle beside it");
}

void CarUserControl::FixedUpdate() {
    if (!vehicle_) return;
    const float throttle = std::clamp(TouchInput::GetAxis(throttleAxis), -1.0f, 1.0f);
    const float steer = std::clamp(TouchInput::GetAxis(steerAxis), -1.0f, 1.0f);
    float brake = TouchInput::GetButton(brakeButton) ? 1.0f : 0.0f;
    // Pulling back while still rolling forward (or pushing while rolling back) brakes first.
    const float speed = vehicle_->forwardSpeed();
    float drive = throttle;
    if ((throttle < 0 && speed > reverseBelowSpeed) || (throttle > 0 && speed < -reverseBelowSpeed)) {
        brake = std::max(brake, std::abs(throttle));
        drive = 0;
    }
    vehicle_->SetInput(drive, steer, brake);
}

void CarUserControl::OnDisable() {
    // A car left behind by a form switch rolls to a stop instead of driving on.
    if (vehicle_) vehicle_->SetInput(0, 0, 1);
}

void CarUserControl::Describe(TypeInfo<CarUserControl>& t) {
    t.Field("throttleAxis", &CarUserControl::throttleAxis)
        .Field("steerAxis", &CarUserControl::steerAxis)
        .Field("brakeButton", &CarUserControl::brakeButton)
        .Field("reverseBelowSpeed", &CarUserControl::reverseBelowSpeed);
}
