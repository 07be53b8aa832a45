/*
 * Rebuilds the path each particle covered this frame, casts it against the physics world and
 * stores the impacts, then tells the behaviours on the same object about each object hit. events_
 * and eventOwners_ run in parallel, one owner id per impact, while hitObjects_ holds each hit
 * object once. LateUpdate clears all three, fills them in TestParticles and calls Deliver last, so
 * a callback can already read the frame's impacts.
 */
#include "platform/packages/ParticleCollision.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace mm {

namespace {
constexpr float kShortestPath = 1e-6f;  // metres; a particle that moved less is not traced
constexpr const char* kCallback = "OnParticleCollision";
}  // namespace

// Reserves for the cap up front, so that recording impacts does not grow the event lists during
// play unless maxCollisionEvents is raised later; a negative cap counts as 0.
void ParticleCollision::Awake() {
    const size_t cap = static_cast<size_t>(std::max(maxCollisionEvents, 0));
    events_.reserve(cap);
    eventOwners_.reserve(cap);
    hitObjects_.reserve(std::min<size_t>(cap, 32));
}

int ParticleCollision::GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& events) const {
    events.clear();
    const ObjectId id = other.id();
    for (size_t i = 0; i < events_.size(); ++i)
        if (eventOwners_[i] == id) events.push_back(events_[i]);
    return static_cast<int>(events.size());
}

void ParticleCollision::LateUpdate() {
    events_.clear();
    eventOwners_.clear();
    hitObjects_.clear();
    if (!part.Alive()) part = GetComponent<ParticleSystem>();
    ParticleSystem* ps = part.Get();
    // The effect moves in the animation step by the frame's scaled time; a frozen or switched-off effect
    // has not moved.
    const float dt = Time::deltaTime();
    // The lists are already empty here, so an effect that is off or a frame without scaled time
    // leaves no old impacts behind.
    if (!ps || !ps->isActiveAndEnabled() || dt <= 0) return;
    TestParticles(*ps, dt);
    if (!hitObjects_.empty()) Deliver();
}

void ParticleCollision::TestParticles(ParticleSystem& ps, float dt) {
    const bool world = ps.simulationSpace == ParticleSimulationSpace::World;
    const Transform* tf = ps.transform();
    const QueryTriggerInteraction triggers =
        hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    const size_t cap = static_cast<size_t>(std::max(maxCollisionEvents, 0));
    for (const ParticleSystem::Particle& p : ps.particles()) {
        // Once the cap is reached the remaining particles are not cast at all, so an object only
        // they would hit gets no callback either.
        if (events_.size() >= cap) break;
        // The step moved the particle by its (new) velocity times the frame time; one emitted during
        // the frame has not moved yet.
        const float moved = std::min(dt, p.age);
        // A particle of age 0.005 in a 0.02 s frame is traced over 0.005 s only: at 10 m/s that is
        // 0.05 m, not 0.2 m.
        if (moved <= 0) continue;
        const Vector3 localTo = p.position;
        const Vector3 localFrom = p.position - p.velocity * moved;
        const Vector3 to = world ? localTo : tf->TransformPoint(localTo);
        const Vector3 from = world ? localFrom : tf->TransformPoint(localFrom);
        const Vector3 path = to - from;
        const float length = path.magnitude();
        // Also keeps the division below from a zero length.
        if (length < kShortestPath) continue;
        const Vector3 dir = path / length;
        RaycastHit hit;
        const bool any = radius > 0 ? Physics::SphereCast(from, radius, dir, &hit, length, collidesWith, triggers)
                                    : Physics::Raycast(from, dir, &hit, length, collidesWith, triggers);
        if (!any || !hit.collider) continue;
        GameObject* other = hit.gameObject();
        ParticleCollisionEvent e;
        e.intersection = hit.point;
        e.normal = hit.normal;
        e.velocity = world ? p.velocity : tf->TransformDirection(p.velocity);
        e.collider = hit.collider;
        events_.push_back(e);
        eventOwners_.push_back(other->id());
        const bool seen = std::any_of(hitObjects_.begin(), hitObjects_.end(),
                                      [other](const Ref<GameObject>& r) { return r.id() == other->id(); });
        if (!seen) hitObjects_.push_back(other);
    }
}

void ParticleCollision::Deliver() {
    // Receivers are gathered first: a callback may destroy or add behaviours, or the hit object itself.
    receivers_.clear();
    for (auto& comp : gameObject()->components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers_.push_back(b);
    for (size_t i = 0; i < hitObjects_.size(); ++i) {
        for (const Ref<Behaviour>& r : receivers_) {
            // Both references are resolved anew for each call, since the previous callback may
            // have destroyed either. Disabling this component ends the delivery, a lost hit object
            // skips to the next one, and a lost or disabled receiver is passed over.
            Behaviour* b = r.Get();
            GameObject* other = hitObjects_[i].Get();
            if (!isActiveAndEnabled()) return;
            if (!other) break;
            if (!b || !b->isActiveAndEnabled()) continue;
            // The interface comes first, so a behaviour that also registers the named operation is
            // still called once per object.
            if (auto* receiver = dynamic_cast<ParticleCollisionReceiver*>(b)) {
                Engine::Current().Guard(b, kCallback, [&] { receiver->OnParticleCollision(*other); });
                continue;
            }
            const TypeDesc* type = Types().TypeOf(*b);
            if (!type || !type->FindOp(kCallback)) continue;
            Engine::Current().Guard(
                b, kCallback, [&] { type->Call(static_cast<Component*>(b), kCallback, Arg{Ref<GameObject>(other)}); });
        }
    }
}

void ParticleCollision::Describe(TypeInfo<ParticleCollision>& t) {
    t.Field("part", &ParticleCollision::part)
        .Field("collidesWith", &ParticleCollision::collidesWith)
        .Field("radius", &ParticleCollision::radius)
        .Field("hitTriggers", &ParticleCollision::hitTriggers)
        .Field("maxCollisionEvents", &ParticleCollision::maxCollisionEvents);
}

int GetCollisionEvents(const ParticleSystem& part, const GameObject& other,
                       std::vector<ParticleCollisionEvent>& events) {
    // Cleared here as well, so the list is empty even when no ParticleCollision is found.
    events.clear();
    const ParticleCollision* collision = part.GetComponent<ParticleCollision>();
    return collision ? collision->GetCollisionEvents(other, events) : 0;
}

}  // namespace mm
