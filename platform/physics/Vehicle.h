#pragma once
// Vehicle: wheeled driving on Bullet's ray-cast vehicle. Sits next to a Rigidbody (the chassis); each wheel
// is a ray down from its mount point with a spring. The caller sets throttle, steering and brake each frame
// (from whatever input it reads); the physics step turns them into engine force, brake force and wheel
// angles.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace mm {

class PhysicsWorld;
class Rigidbody;

/// One wheel of a vehicle (content record).
struct VehicleWheel {
    Vector3 position;      ///< mount point in the chassis object's space (top of the suspension)
    bool steered = false;  ///< turns with the steering input
    bool driven = true;    ///< gets engine force
    bool braked = true;    ///< gets brake force

    static void Describe(TypeInfo<VehicleWheel>& t);
};

/// A car on ray-cast wheels. Fields: wheels, wheelRadius, suspensionRestLength, suspensionStiffness,
/// dampingCompression, dampingRelaxation, frictionSlip, rollInfluence, maxEngineForce, maxBrakeForce,
/// maxSteerAngle (degrees).
class Vehicle : public Behaviour {
public:
    Vehicle();
    ~Vehicle() override;

    std::vector<VehicleWheel> wheels;
    float wheelRadius = 0.4f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 20.0f;
    float dampingCompression = 2.3f;
    float dampingRelaxation = 4.4f;
    float frictionSlip = 10.0f;
    float rollInfluence = 0.1f;
    float maxEngineForce = 2000.0f;
    float maxBrakeForce = 100.0f;
    float maxSteerAngle = 30.0f;

    /// Driver input: throttle -1..1 (negative reverses), steer -1..1 (positive turns right), brake 0..1.
    void SetInput(float throttle, float steer, float brake = 0);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    float brake() const { return brake_; }
    /// Speed along the chassis' forward axis, metres per second.
    float forwardSpeed() const;
    /// Whether the wheel at `index` touches the ground (after the last step).
    bool IsWheelGrounded(int index) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Vehicle>& t);

private:
    friend class PhysicsWorld;
    float throttle_ = 0, steer_ = 0, brake_ = 0;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* chassis_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace mm
