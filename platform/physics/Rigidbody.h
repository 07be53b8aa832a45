#pragma once
// Rigidbody: puts its object under the physics simulation. The colliders on its object and below it (up
// to the next Rigidbody) form its shape. A dynamic body writes its pose back to the transform after every
// step; code that moves the transform teleports the body (velocity kept). A kinematic body is moved only
// by its transform (or its parent's) and pushes dynamic bodies out of the way.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Physics.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace mm {

class Collider;
class PhysicsWorld;
class Transform;

/// Axes a body may not move along or turn about (bits; combine with |).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2;
inline constexpr int FreezePositionY = 4;
inline constexpr int FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16;
inline constexpr int FreezeRotationY = 32;
inline constexpr int FreezeRotationZ = 64;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

/// A simulated body. Content fields: mass, drag, angularDrag, useGravity, isKinematic, constraints
/// (the bits of RigidbodyConstraints as a number).
class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms (at least 1e-7).
    float mass() const { return mass_; }
    void SetMass(float m);
    /// Linear drag (0: none) and angular drag.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    /// Whether world gravity pulls the body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// A kinematic body follows its transform and ignores forces.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    /// Frozen axes (RigidbodyConstraints bits).
    int constraints() const { return constraints_; }
    void SetConstraints(int bits);
    /// All three rotation axes frozen.
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);

    /// Velocity, metres per second, world space.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    /// Angular velocity, radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    /// The body's position and rotation as the simulation has them.
    Vector3 position() const;
    Quaternion rotation() const;

    /// Adds a force through the centre of mass (see ForceMode for units and timing).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes (same modes as AddForce).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A push away from `centre`: full `force` at the centre, falling linearly to 0 at `radius` (no push
    /// beyond it; radius 0 means no limit). The direction runs from the centre, lowered by
    /// `upwardsModifier`, to the body's position, so a positive modifier lifts the body.
    void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    /// The solid colliders that make up the body's shape while it is in the world, in order.
    const std::vector<Collider*>& colliders() const { return parts_; }
    /// Wakes a sleeping body / puts it to sleep.
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    friend class Collider;
    void ApplyMassAndFlags();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;

    // Values kept while the body is outside a world (or before it enters one).
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Vector3 stepStartVelocity_{};  // velocity before the current step (for contact records)

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // shape of a body without colliders
    std::vector<Collider*> parts_;                   // colliders in the compound, by child index
    Transform* tf_ = nullptr;
    uint64_t seenVersion_ = ~0ull;
    uint64_t writtenVersion_ = ~0ull;  // transform version right after the last write-back
    int stillSteps_ = 0;               // steps since a kinematic body was last moved
    uint64_t serial_ = 0;
    int seenLayer_ = -1;
};

}  // namespace mm
