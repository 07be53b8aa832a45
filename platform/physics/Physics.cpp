/*
 * Forwards the free functions of the physics interface to the current PhysicsWorld, which is
 * looked up on each call and not cached. With no world, setters do nothing, queries report a miss
 * or an empty list, and the gravity and trigger settings read as defaults. No state is kept here.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace mm {

// The hit holds a plain pointer, so ask only while the collider still exists.
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

namespace Physics {

// Without a world this yields the default settings' gravity rather than zero.
Vector3 gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : PhysicsSettings().gravity;
}

// A value set while there is no world is dropped, not saved for a later one.
void SetGravity(Vector3 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

bool queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->queriesHitTriggers() : true;
}

void SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(hit);
}

// Without a world `hit` is left untouched, so check the result before reading it. `hit` may be
// null, as the overload below passes it.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, hit);
}

std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(centre, radius, layerMask, triggers) : std::vector<Collider*>{};
}

// The lift uses up part of the ray: with lift 0.1 and distance 0.3 it reaches 0.2 below
// `position`, and ground exactly at `position` reports a distance of 0.1.
bool ProbeGround(Vector3 position, float distance, uint32_t layerMask, RaycastHit* hit, float lift) {
    return Raycast(position + Vector3::up() * lift, Vector3::down(), hit, distance, layerMask,
                   QueryTriggerInteraction::Ignore);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->GetIgnoreCollision(a, b);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

// Without a world this answers false, as if the layers collide.
bool GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace Physics
}  // namespace mm
