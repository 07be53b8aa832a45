#pragma once
// ParticleSystem: sprays camera-facing quads from its object: a cone of directions, a rate per second,
// a lifetime, speed, size and colour per particle, fading to an end colour. Simulated every frame in
// scaled time by the render subsystem, headless too, so the game can rely on isPlaying and counts.
// Collisions of particles with colliders (OnParticleCollision) are not simulated yet.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"

namespace mm {

/// Where particles live once emitted.
enum class ParticleSimulationSpace { Local, World };

/// A particle effect.
class ParticleSystem : public Behaviour {
public:
    /// One live particle.
    struct Particle {
        Vector3 position;    ///< metres, in the simulation space
        Vector3 velocity;    ///< metres per second
        float age = 0;       ///< seconds since emission
        float lifetime = 1;  ///< seconds it lives
        float size = 1;      ///< metres across at birth
        Color color;         ///< colour at birth
    };

    float duration = 5;                 ///< seconds of one emission cycle
    bool looping = true;                ///< cycles repeat until Stop
    bool playOnAwake = true;            ///< starts playing when the object becomes active
    float startLifetime = 5;            ///< seconds a particle lives
    float startSpeed = 5;               ///< metres per second at birth
    float startSize = 1;                ///< metres across at birth
    float endSize = 1;                  ///< size multiplier reached at the end of life
    Color startColor = Color::white();  ///< colour at birth
    Color endColor = Color::white();    ///< colour reached at the end of life (alpha fades too)
    float gravityModifier = 0;          ///< multiples of 9.81 m/s² pulling down
    int maxParticles = 1000;            ///< live particles at most
    float emissionRate = 10;            ///< particles per second while emitting ("rateOverTime")
    int burstCount = 0;                 ///< particles emitted at once when playing starts
    float shapeAngle = 25;              ///< half-angle of the emission cone around +Z, degrees (0: a straight jet)
    float shapeRadius = 0;              ///< radius of the cone's base, metres
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;  ///< where particles move
    std::shared_ptr<Material> material;  ///< drawn with it ("Particles/Additive" glows); null: plain soft dots
    bool collisionEnabled = false;       ///< content flag for particle collisions (not simulated yet)
    int randomSeed = 0;                  ///< seed of the spray (0: from the object's id)

    /// Made with room for a cycle of the settings above, so a system built ahead of use (a pooled
    /// effect) does not grow its list when it first plays; waking and Play make room for the settings
    /// it was given.
    ParticleSystem() { ReserveRoom(); }

    /// Starts (or resumes) emitting, here and on child systems.
    void Play();
    /// Stops emitting, here and on child systems; live particles play out.
    void Stop();
    /// Stops and removes every live particle, here and on child systems.
    void StopAndClear();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now.
    void Emit(int count);
    /// True from Play until Stop, or until a non-looping cycle has ended and its particles are gone.
    bool isPlaying() const { return playing_; }
    /// True while new particles are being emitted.
    bool isEmitting() const { return emitting_; }
    /// Number of live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// The live particles.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances the effect by dt seconds (the render subsystem calls it each frame).
    void Simulate(float dt);
    /// A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;
    /// Colour and size of a particle now.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    void OnEnable() override;
    static void Describe(TypeInfo<ParticleSystem>& t);

private:
    void EmitOne();
    void ReserveRoom();  // room for a whole cycle's particles, so playing does not grow the list
    template <class Fn>
    void WithChildren(Fn&& fn);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    Random random_;
};

}  // namespace mm
