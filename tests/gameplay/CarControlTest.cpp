// The car form answers the stick: forward drives, pulling back while rolling brakes before it reverses,
// and a car switched off is left braking.
#include <gtest/gtest.h>

#include "gameplay/CarUserControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSubsystem.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"

namespace gameplaytest {
namespace {

// Puts a car with four wheels and the control under test on a flat road with real physics, so the
// tests set a stick axis, step frames and read what reached the Vehicle.
class CarControlTest : public ::testing::Test {
protected:
    CarControlTest() {
        mm::SetLogToStderr(false);
        mm::physics::RegisterTypes(mm::Types());
        engine.AddSubsystem<mm::InputSubsystem>();
        mm::physics::AddSubsystems(engine);
        mm::GameObject* road = engine.CreateObject("Road");
        road->transform()->SetPosition({0, -0.5f, 0});
        road->AddComponent<mm::BoxCollider>()->SetSize({400, 1, 400});
        car = engine.CreateObject("Car");
        car->transform()->SetPosition({0, 1, 0});
        car->AddComponent<mm::BoxCollider>()->SetSize({1.8f, 0.6f, 4});
        car->AddComponent<mm::Rigidbody>()->SetMass(800);
        vehicle = car->AddComponent<mm::Vehicle>();
        vehicle->wheels = {{{-0.8f, -0.2f, 1.4f}, true, false, true},
                           {{0.8f, -0.2f, 1.4f}, true, false, true},
                           {{-0.8f, -0.2f, -1.4f}, false, true, true},
                           {{0.8f, -0.2f, -1.4f}, false, true, true}};
        control = car->AddComponent<CarUserControl>();
        // The car starts at y = 1 above a road whose top is at y = 0, so one second of frames lets
        // it drop and settle before a test touches the stick.
        Step(50);
    }
    ~CarControlTest() override {
        // The axes are set through static calls, not on this engine, so a value left held could
        // drive the next test's car.
        mm::TouchInput::ReleaseAxis("Vertical");
        mm::TouchInput::ReleaseAxis("Horizontal");
    }
    void Step(int n) { engine.RunFrames(n, 50); }

    mm::Engine engine;
    mm::GameObject* car = nullptr;
    mm::Vehicle* vehicle = nullptr;
    CarUserControl* control = nullptr;
};

TEST_F(CarControlTest, StickDrivesBrakesThenReverses) {
    mm::TouchInput::SetAxis("Vertical", 1);
    Step(100);
    EXPECT_GT(vehicle->forwardSpeed(), 3.0f);
    EXPECT_GT(car->transform()->position().z, 3.0f);

    // Pulled back at speed: a brake, not a reverse gear.
    mm::TouchInput::SetAxis("Vertical", -1);
    // One frame only: the car is still rolling forward at over 3, which must give full brake and
    // no throttle. The 200 frames after it, four seconds, leave time to stop and back up.
    Step(1);
    EXPECT_EQ(vehicle->throttle(), 0.0f);
    EXPECT_EQ(vehicle->brake(), 1.0f);
    Step(200);
    EXPECT_LT(vehicle->forwardSpeed(), -0.5f) << "stopped, then backing up";
    EXPECT_LT(vehicle->throttle(), 0.0f);
}

TEST_F(CarControlTest, ACarSwitchedOffIsLeftBraking) {
    mm::TouchInput::SetAxis("Vertical", 1);
    mm::TouchInput::SetAxis("Horizontal", 0.5f);
    Step(50);
    EXPECT_GT(vehicle->steer(), 0.0f);
    control->SetEnabled(false);
    // No frame runs after the switch-off, so these values must be set within SetEnabled itself.
    // The steer check before it shows there was a turn to clear.
    EXPECT_EQ(vehicle->throttle(), 0.0f);
    EXPECT_EQ(vehicle->steer(), 0.0f);
    EXPECT_EQ(vehicle->brake(), 1.0f);
}

}  // namespace
}  // namespace gameplaytest
