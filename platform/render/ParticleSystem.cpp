/*
 * Runs an effect as a list of particles plus a small play state. Enabling the component or calling
 * Play fires the burst; each Simulate step then moves and ages the live particles, drops the
 * expired ones and emits what the rate has earned. playing_ and emitting_ are separate so that a
 * one-shot effect can finish emitting and still count as playing until its last particle is gone.
 * Colour and size are worked out on request from birth values and age.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSubsystem.h"

namespace mm {
namespace {
constexpr float kGravity = 9.81f;
}

template <class Fn>
void ParticleSystem::WithChildren(Fn&& fn) {
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::ReserveRoom() {
    // The burst, and what the rate keeps alive over one particle's life (plus the one a fraction may
    // add), up to the cap.
    const double alive = std::ceil(static_cast<double>(std::max(emissionRate, 0.0f)) *
                                   static_cast<double>(std::max(startLifetime, 0.001f)));
    // Capped while still a double, so a huge rate or lifetime cannot overflow the cast below. The
    // default settings give 0 + 50 + 1 = 51, well under the cap of 1000.
    const double want = std::min(static_cast<double>(std::max(burstCount, 0)) + alive + 1.0,
                                 static_cast<double>(std::max(maxParticles, 0)));
    const size_t room = static_cast<size_t>(want);
    if (particles_.capacity() < room) particles_.reserve(room);
}

void ParticleSystem::Play() {
    WithChildren([](ParticleSystem& p) {
        // A system that is still playing keeps its clock and gets no second burst; it only has
        // emission switched back on.
        if (!p.playing_) {
            p.ReserveRoom();
            p.time_ = 0;
            p.emitDebt_ = 0;
            p.playing_ = true;
            p.emitting_ = true;
            p.Emit(p.burstCount);
        }
        p.emitting_ = true;
    });
}

void ParticleSystem::Stop() {
    // Live particles are left in the list, and Simulate goes on ageing them because it does not
    // test playing_.
    WithChildren([](ParticleSystem& p) {
        p.playing_ = false;
        p.emitting_ = false;
    });
}

void ParticleSystem::StopAndClear() {
    WithChildren([](ParticleSystem& p) {
        p.playing_ = false;
        p.emitting_ = false;
        p.particles_.clear();
    });
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // The cap is tested before each particle, so whatever does not fit is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Seeding waits for the first particle so that a randomSeed set after construction counts. It
    // happens once: a later Play continues the sequence.
    if (!seeded_) {
        random_.Seed(randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : 0x9e3779b9u + id().index);
        seeded_ = true;
    }
    // A direction inside the cone around +Z; the base disc spreads the start points.
    const Vector2 disc = random_.InsideUnitCircle();
    // The same disc point sets both start and direction, so particles nearer the rim lean out
    // further. At 45 degrees the spread is 1, and rim point (1, 0) heads along (1, 0, 1). The
    // clamp stops short of 90, where the tangent has no finite value.
    const float spread = Mathf::Tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    const Vector3 localDir = Vector3(disc.x * spread, disc.y * spread, 1).normalized();
    const Vector3 localPos = Vector3(disc.x, disc.y, 0) * shapeRadius;
    Particle p;
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(startLifetime, 0.001f);
    p.size = startSize;
    p.color = startColor;
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(localPos);
        p.velocity = transform()->TransformDirection(localDir) * startSpeed;
    } else {
        p.position = localPos;
        p.velocity = localDir * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Local particles need world down turned into the object's space, or a tilted object would
    // make them fall sideways.
    const Vector3 gravity =
        simulationSpace == ParticleSimulationSpace::World
            ? Vector3::down() * (kGravity * gravityModifier)
            : transform()->InverseTransformDirection(Vector3::down()) * (kGravity * gravityModifier);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees room under the cap and lets
    // newcomers start at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        // The fraction of a particle is carried over to the next step. At 10 per second and dt
        // 0.25 the debt is 2.5: 2 are emitted and 0.5 stays, so the next step emits 3.
        emitDebt_ += std::max(emissionRate, 0.0f) * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        time_ += dt;
        if (time_ >= duration) {
            if (looping)
                time_ -= duration > 0 ? duration * std::floor(time_ / duration) : time_;
            else
                emitting_ = false;
        }
    }
    if (playing_ && !emitting_ && !looping && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return Color::Lerp(p.color, endColor, p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // endSize multiplies the birth size: size 2 with endSize 0.5 is 1.5 at half life.
    return p.size * Mathf::Lerp(1, endSize, p.age / p.lifetime);
}

void ParticleSystem::OnEnable() {
    render::TrackEffect(this);
    ReserveRoom();
    // Enabling a system that is already playing neither restarts it nor repeats the burst. Unlike
    // Play, this starts only this system, not its children.
    if (playOnAwake && !playing_) {
        time_ = 0;
        playing_ = emitting_ = true;
        Emit(burstCount);
    }
}

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("material", &ParticleSystem::material)
        .Field("collisionEnabled", &ParticleSystem::collisionEnabled)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit);
}

}  // namespace mm
