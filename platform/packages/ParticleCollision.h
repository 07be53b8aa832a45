#pragma once
// ParticleCollision: particles of an effect that meet colliders. Beside a ParticleSystem it tests, every
// frame after the particles have moved (LateUpdate), each live particle's path of that frame against the
// physics world: a ray, or a sphere cast when `radius` is above 0, against the layers of `collidesWith`.
// For every object hit that frame the emitter's behaviours get one OnParticleCollision(other), and
// GetCollisionEvents reads where the particles met it (the impacts stay readable until the next frame's
// test).
//
// Receivers: every enabled behaviour on the emitter's object that derives from ParticleCollisionReceiver,
// called through the engine's callback guard; a behaviour that is not a receiver but registers a named
// operation "OnParticleCollision" taking an object gets that operation instead.
//
// A particle is reported when its path enters a collider; a path that starts inside one reports nothing,
// so a particle crossing a box is reported once, where it went in. Particles are not stopped by what they
// hit. Local-space particles are traced in the emitter's current pose.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace mm {

class Collider;
class GameObject;
class ParticleSystem;

/// Where one particle met a collider.
struct ParticleCollisionEvent {
    Vector3 intersection;    ///< world point of the impact (on the surface the particle reached)
    Vector3 normal;          ///< surface normal there, pointing back towards the particle
    Vector3 velocity;        ///< the particle's velocity at the impact, metres per second (world space)
    Ref<Collider> collider;  ///< the collider hit
};

/// Mix into a behaviour beside a ParticleCollision to hear about its particles' impacts.
struct ParticleCollisionReceiver {
    virtual ~ParticleCollisionReceiver() = default;
    /// Particles of this object's effect hit a collider of `other` this frame (once per object a frame).
    virtual void OnParticleCollision(GameObject& other) = 0;
};

/// Collision tests for the particles of a ParticleSystem.
class ParticleCollision : public Behaviour {
public:
    Ref<ParticleSystem> part;  ///< the effect; empty: the ParticleSystem on this object
    /// Layers the particles hit (default: every layer but "Ignore Raycast").
    LayerMask collidesWith{~(1u << 2)};
    float radius = 0;              ///< particle radius for the test, metres; 0 traces rays
    bool hitTriggers = false;      ///< trigger volumes count as obstacles too
    int maxCollisionEvents = 256;  ///< impacts kept per frame; later ones that frame are dropped

    /// This frame's impacts on `other` (any of its colliders), written into `events` (cleared first);
    /// returns how many. Reuses the list's storage.
    int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& events) const;
    /// Every impact of this frame, in the order the particles were tested.
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return events_; }

    void Awake() override;
    void LateUpdate() override;
    static void Describe(TypeInfo<ParticleCollision>& t);

private:
    void TestParticles(ParticleSystem& ps, float dt);
    void Deliver();

    std::vector<ParticleCollisionEvent> events_;
    std::vector<ObjectId> eventOwners_;        // object hit, one per event
    std::vector<Ref<GameObject>> hitObjects_;  // distinct objects hit this frame, in order of first hit
    std::vector<Ref<Behaviour>> receivers_;    // scratch for the delivery
};

/// The impacts of `part`'s particles on `other` this frame (through the ParticleCollision beside it),
/// written into `events` (cleared first); 0 when the effect has no ParticleCollision.
int GetCollisionEvents(const ParticleSystem& part, const GameObject& other,
                       std::vector<ParticleCollisionEvent>& events);

}  // namespace mm
