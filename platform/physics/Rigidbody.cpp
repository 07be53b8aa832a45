/*
 * Keeps a simulated body's settings in plain fields and mirrors them into a Bullet body when there
 * is one. Enabling hands the component to the current world, disabling takes it out. The setters
 * for mass, drag, gravity and constraints store the field and then run ApplyMassAndFlags, which
 * pushes the whole set to Bullet. Motion calls use the live body if present, else the kept
 * velocity or the transform. body_ and world_ must be set together: ApplyMassAndFlags uses world_
 * once it has a body, and SetIsKinematic uses body_ once it has a world.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace mm {

using namespace bullet;

namespace {
// Above 0 because Bullet takes a mass of 0 as a static body, and because AddForce divides by the
// mass.
constexpr float kMinimumMass = 1e-7f;  // kilograms
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    // Describe binds the mass field directly, so a value set that way has not been through
    // SetMass. The negated >= catches NaN as well.
    if (!(mass_ >= kMinimumMass)) {
        LogError("Rigidbody on " + gameObject()->Path() + ": mass must be above 0 (got " + std::to_string(mass_) +
                 "); using " + std::to_string(kMinimumMass));
        mass_ = kMinimumMass;
    }
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(*this);
}

void Rigidbody::OnDisable() {
    // Removal comes first, so whatever it leaves in the kept velocities is cleared afterwards.
    if (world_) world_->Remove(*this);
    // A body switched off comes back at rest (a form brought back after a switch does not keep its speed).
    velocity_ = {};
    angularVelocity_ = {};
}

// Mass has to be set before gravity, because Bullet's setGravity turns the acceleration into a
// force using the current mass.
void Rigidbody::ApplyMassAndFlags() {
    if (!body_) return;
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (parts_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (isKinematic_) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Mass 0 becomes an inverse mass of 0, so forces and contacts cannot push the body.
        // setMassProps also raises the static flag here, and drops it for any other mass.
        b.setMassProps(0, btVector3(0, 0, 0));
        // The world puts a kinematic body to sleep once it stands still; moving it wakes it.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        // Forced, because a plain activate() skips static and kinematic bodies.
        b.activate(true);
        stillSteps_ = 0;
    } else {
        b.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Without colliders the inertia stays 0, which Bullet turns into an inverse inertia of 0,
        // so torques do not turn the body.
        if (!parts_.empty()) b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        b.setMassProps(mass_, inertia);
        // activate() cannot leave DISABLE_DEACTIVATION by itself, so that state is forced out
        // first.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.updateInertiaTensor();
    // A set bit gives factor 0, which cancels forces along that axis: constraints 10 (2 + 8, X and
    // Z) give the linear factor (0, 1, 0).
    auto bit = [&](int mask) { return (constraints_ & mask) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(bit(RigidbodyConstraints::FreezePositionX), bit(RigidbodyConstraints::FreezePositionY),
                                bit(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(bit(RigidbodyConstraints::FreezeRotationX), bit(RigidbodyConstraints::FreezeRotationY),
                                 bit(RigidbodyConstraints::FreezeRotationZ)));
    // Drag as a fraction of speed lost per second.
    b.setDamping(1.0f - std::exp(-std::max(0.0f, drag_)), 1.0f - std::exp(-std::max(0.0f, angularDrag_)));
    if (useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(world_->gravity()));
    } else {
        // The flag stops Bullet from giving the body the world's gravity when that gravity is set
        // again.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetMass(float m) {
    mass_ = std::max(m, kMinimumMass);
    ApplyMassAndFlags();
}

// Drag 1 becomes a damping of 1 - e^-1 = 0.632, and Bullet scales the speed by (1 - damping)^dt,
// so about 37% is left after one second. Negative drag acts as 0.
void Rigidbody::SetDrag(float d) {
    drag_ = d;
    ApplyMassAndFlags();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    ApplyMassAndFlags();
}

// ApplyMassAndFlags also wakes the body, so a sleeping one starts to fall when gravity is switched
// on.
void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    ApplyMassAndFlags();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    // Outside a world only the flag changes. Inside one the motion is stopped before the world
    // hears of the change, and the loop walks a copy of parts_ so that ShapeChanged may alter the
    // list.
    if (world_) {
        if (on) {
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
        }
        world_->BodySettingsChanged(*this);
        // Mesh colliders switch between exact and convex shapes.
        for (Collider* c : std::vector<Collider*>(parts_)) c->ShapeChanged();
        world_->StructureChanged();
    }
}

void Rigidbody::SetConstraints(int bits) {
    constraints_ = bits;
    ApplyMassAndFlags();
}

bool Rigidbody::freezeRotation() const {
    // All three bits are needed: 112 (16 + 32 + 64) passes, 48 does not.
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

// Unfreezing clears every rotation bit, including one set on its own before: 20 (position Y,
// rotation X) becomes 116 when frozen and 4 when released.
void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation);
    // The angular factor only scales later torques, so spin the body already has must be stopped
    // here.
    if (freeze && body_) body_->setAngularVelocity(btVector3(0, 0, 0));
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (isKinematic_) return;
    velocity_ = v;
    if (body_) {
        body_->setLinearVelocity(ToBt(v));
        body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (isKinematic_) return;
    angularVelocity_ = w;
    if (body_) {
        // The factor drops frozen axes: (1, 2, 3) with rotation Y frozen becomes (1, 0, 3).
        body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
        body_->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    // Force and Acceleration need a step's duration to change the velocity, so without a body they
    // are dropped.
    if (!body_) {
        // Outside a world the impulse kinds still change the kept velocity.
        if (mode == ForceMode::Impulse)
            velocity_ += force / mass_;
        else if (mode == ForceMode::VelocityChange)
            velocity_ += force;
        return;
    }
    const btVector3 f = ToBt(force);
    // Forces add up until the next step, impulses change the velocity at once. With mass 2, an
    // Impulse of 10 adds 5 m/s, while VelocityChange 10 is sent as impulse 20 and adds 10 m/s.
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || !body_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        // Bullet multiplies a torque by the inverse inertia, so scaling by the inertia first
        // cancels that and leaves t itself as the change.
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-free modes act on angular velocity directly, through the inertia.
            const btVector3 scaled = body_->getInvInertiaTensorWorld().inverse() * t;
            if (mode == ForceMode::Acceleration)
                body_->applyTorque(scaled);
            else
                body_->applyTorqueImpulse(scaled);
            break;
        }
    }
    body_->activate(true);
}

// With centre (0, 0, 0), radius 6, modifier 4, force 100 and a body at (3, 0, 0), the falloff is 1
// - 3/6 = 0.5 and the direction (3, 4, 0)/5, giving (30, 40, 0). The distance is measured from the
// true centre, not the lowered one.
void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
    const Vector3 origin = centre - Vector3{0, upwardsModifier, 0};
    const Vector3 offset = position() - origin;
    const float distance = (position() - centre).magnitude();
    if (radius > 0 && distance > radius) return;
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = offset.normalized();
    // A body exactly on the lowered origin has no direction of its own and is pushed straight up.
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::Sleep() {
    if (body_ && !isKinematic_) {
        // Speeds are cleared so that the body does not resume its old motion on waking.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

bool Rigidbody::IsSleeping() const {
    return body_ && !body_->isActive();
}

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Op("WakeUp", &Rigidbody::WakeUp)
        .Op("Sleep", &Rigidbody::Sleep);
}

}  // namespace mm
