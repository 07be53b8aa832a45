#pragma once
// The physics interface game code calls: force modes, query results, contact records, the receiver
// interfaces of trigger and collision callbacks, and the world queries (rays, sphere casts, overlaps).
//
// Callbacks. After each physics step the engine delivers, through its callback guard:
//   - OnTriggerEnter / OnTriggerExit(other collider) when a trigger volume and another collider start or
//     stop touching (either side may be the trigger);
//   - OnCollisionEnter / OnCollisionExit(Collision) when two solid colliders start or stop touching.
// A callback goes to every enabled behaviour deriving from TriggerReceiver / CollisionReceiver on the
// collider's object and, when the collider belongs to a rigid body on another object (a child collider of
// a compound body), on the body's object too. Enter and exit always come in pairs: a collider that is
// disabled, or whose object is deactivated, while it touches another gets its exit in the next physics
// step; one that is destroyed gets its exit at once, while it still exists. Pairs are reported at most
// once per step.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace mm {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// How AddForce treats its vector.
enum class ForceMode {
    Force,          ///< newtons, applied over the next physics step (mass matters)
    Acceleration,   ///< metres per second squared over the next step (mass ignored)
    Impulse,        ///< newton-seconds, at once (mass matters)
    VelocityChange  ///< metres per second, at once (mass ignored)
};

/// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< the world's setting (Physics::queriesHitTriggers, true by default)
    Ignore,     ///< triggers are invisible to the query
    Collide     ///< triggers are hit like solid colliders
};

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Every layer but 2 ("Ignore Raycast"): what queries hit when no mask is given.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

/// What a ray or sphere cast hit.
struct RaycastHit {
    Vector3 point;                   ///< where the ray (or the sphere's surface) touched, world space
    Vector3 normal;                  ///< surface normal there, pointing back towards the caster
    float distance = 0;              ///< from the origin along the direction
    Collider* collider = nullptr;    ///< the collider hit
    Rigidbody* rigidbody = nullptr;  ///< its rigid body, or null for a static collider

    /// The transform of the collider hit (null when nothing was hit).
    Transform* transform() const;
    /// The object of the collider hit (null when nothing was hit).
    GameObject* gameObject() const;
};

/// One point of a contact between two colliders.
struct ContactPoint {
    Vector3 point;                      ///< world position (between the two surfaces)
    Vector3 normal;                     ///< points from the other collider towards this one
    float separation = 0;               ///< distance between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;   ///< the receiver's collider
    Collider* otherCollider = nullptr;  ///< the collider touched
};

/// What OnCollisionEnter / OnCollisionExit receive: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;        ///< the other collider
    Rigidbody* rigidbody = nullptr;      ///< the other collider's rigid body, or null
    GameObject* gameObject = nullptr;    ///< the other collider's object
    Transform* transform = nullptr;      ///< the other collider's transform
    Vector3 relativeVelocity;            ///< velocity of the other side relative to this one
    std::vector<ContactPoint> contacts;  ///< points of the contact (empty on exit)
};

/// Mix into a behaviour to receive trigger callbacks (see the top of this file).
struct TriggerReceiver {
    virtual ~TriggerReceiver() = default;
    /// `other` started touching a trigger volume this object takes part in.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// `other` stopped touching it (or was disabled or destroyed inside it).
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

/// Mix into a behaviour to receive collision callbacks (see the top of this file).
struct CollisionReceiver {
    virtual ~CollisionReceiver() = default;
    /// A solid collider of this object started touching another.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// They stopped touching.
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

/// The world queries and settings of the current engine's physics. Without a physics subsystem every
/// query reports nothing.
namespace Physics {

/// World gravity, metres per second squared (config/physics.json, default (0, -9.81, 0)).
Vector3 gravity();
void SetGravity(Vector3 g);
/// Whether queries with QueryTriggerInteraction::UseGlobal hit triggers (default true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

/// Closest hit of a ray from `origin` along `direction` (normalised here) within maxDistance, against the
/// layers of `layerMask`. Colliders that contain the origin are not reported.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// The same without the hit record.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Closest hit of a sphere of `radius` swept from `origin` along `direction`. Colliders the sphere
/// already overlaps at the start are not reported.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance = Mathf::Infinity,
                uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Every enabled collider that touches or lies inside the sphere, each once, in a stable order (the order
/// in which they entered the world).
std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
/// Ground probe of a character: a ray from `position` raised by `lift`, straight down, `distance` long,
/// ignoring triggers.
bool ProbeGround(Vector3 position, float distance, uint32_t layerMask, RaycastHit* hit = nullptr, float lift = 0.1f);

/// Makes the two colliders pass through each other (and report no contact), or collide again.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
/// True when IgnoreCollision was set for the pair.
bool GetIgnoreCollision(const Collider& a, const Collider& b);
/// Lets colliders on the two layers pass through each other, or collide again.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
/// True when the two layers do not collide.
bool GetIgnoreLayerCollision(int layerA, int layerB);

/// Pushes every transform moved by code into the simulation now (queries and steps do it by themselves).
void SyncTransforms();

}  // namespace Physics

}  // namespace mm
