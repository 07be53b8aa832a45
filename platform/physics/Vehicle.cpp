/*
 * Holds the driver's input and tuning values of a wheeled vehicle and enters it into the physics
 * world while enabled. SetInput only stores clamped values, which stay in force until the next
 * call. Speed is read from the Rigidbody on the same object, ground contact from the Bullet
 * vehicle, so both queries have a fallback for when their source is absent.
 */
#include "platform/physics/Vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace mm {

void VehicleWheel::Describe(TypeInfo<VehicleWheel>& t) {
    t.Field("position", &VehicleWheel::position)
        .Field("steered", &VehicleWheel::steered)
        .Field("driven", &VehicleWheel::driven)
        .Field("braked", &VehicleWheel::braked);
}

Vehicle::Vehicle() = default;

Vehicle::~Vehicle() {
    if (world_) world_->Remove(*this);
}

void Vehicle::SetInput(float throttle, float steer, float brake) {
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
}

// Projects the velocity on the forward axis, so sideways sliding does not count and rolling
// backwards is negative: velocity (3, 0, 4) facing +Z gives 4.
float Vehicle::forwardSpeed() const {
    const Rigidbody* body = GetComponent<Rigidbody>();
    return body ? Vector3::Dot(body->velocity(), transform()->forward()) : 0.0f;
}

bool Vehicle::IsWheelGrounded(int index) const {
    // The bound is the Bullet vehicle's own wheel count, which can differ from the public wheels
    // list if that is edited later.
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return false;
    return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

void Vehicle::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(*this);
}

void Vehicle::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Vehicle::Describe(TypeInfo<Vehicle>& t) {
    t.Field("wheels", &Vehicle::wheels)
        .Field("wheelRadius", &Vehicle::wheelRadius)
        .Field("suspensionRestLength", &Vehicle::suspensionRestLength)
        .Field("suspensionStiffness", &Vehicle::suspensionStiffness)
        .Field("dampingCompression", &Vehicle::dampingCompression)
        .Field("dampingRelaxation", &Vehicle::dampingRelaxation)
        .Field("frictionSlip", &Vehicle::frictionSlip)
        .Field("rollInfluence", &Vehicle::rollInfluence)
        .Field("maxEngineForce", &Vehicle::maxEngineForce)
        .Field("maxBrakeForce", &Vehicle::maxBrakeForce)
        .Field("maxSteerAngle", &Vehicle::maxSteerAngle);
}

}  // namespace mm
