#pragma once
// Impacts of the robot's bullet stream: each impact moves the hit effect there and plays it. The bullets
// deal no damage; the press of the fire button does. The impacts come from the ParticleCollision that
// sits beside the bullets' particle system.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/ParticleCollision.h"

namespace mm {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace mm

/// On the bullet particle system, beside its ParticleCollision.
class BulletScript : public mm::Behaviour {
public:
    mm::Ref<mm::Transform> hitEffect;                         ///< object with a particle system, played at each impact
    mm::Ref<mm::ParticleSystem> part;                         ///< the bullets (first frame)
    std::vector<mm::ParticleCollisionEvent> collisionEvents;  ///< scratch list, made once and reused

    /// Impacts read at once; more in one frame reuse the list's storage after it grows.
    static constexpr size_t kReservedImpacts = 16;

    void Start() override;
    /// Bullet particles hit a collider of `other` this frame.
    void OnParticleCollision(mm::GameObject* other);

    static void Describe(mm::TypeInfo<BulletScript>& t);
};
