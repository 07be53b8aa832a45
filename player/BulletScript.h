#pragma once
// Impacts of the robot's bullet stream: each impact moves the hit effect there and plays it. The bullets
// deal no damage; the press of the fire button does.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace mm

/// Where a particle met a collider.
struct BulletImpact {
    mm::Vector3 intersection;  ///< world point of the impact
    mm::Vector3 normal;        ///< surface normal there
};

/// Collects the impacts of up to this many particles at once (the list is made once and reused).
inline constexpr int kMaxBulletImpacts = 16;

/// The particle system's impacts on `other` this step, written into `events` (cleared first).
/// Particle collisions are not simulated by the engine yet, so the stream's axis is tested against the
/// object's colliders: one impact where the gun's line of fire meets them.
int GetCollisionEvents(const mm::ParticleSystem& part, const mm::GameObject& other,
                       std::vector<BulletImpact>& events);

/// On the bullet particle system.
class BulletScript : public mm::Behaviour {
public:
    mm::Ref<mm::Transform> hitEffect;                     ///< object with a particle system, played at each impact
    mm::Ref<mm::ParticleSystem> part;                     ///< the bullets (first frame)
    std::vector<BulletImpact> collisionEvents;  ///< scratch list, reused

    void Start() override;
    /// A bullet particle hit a collider of `other`.
    void OnParticleCollision(mm::GameObject* other);

    static void Describe(mm::TypeInfo<BulletScript>& t);
};
