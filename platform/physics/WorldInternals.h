#pragma once
// Inside the physics world: the Bullet objects it owns and the helpers its source files share.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace mm {

/// Broadphase filter: the layer matrix, ignored pairs, and the pairs that can never matter.
struct PhysicsFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->PairAllowed(p0->m_clientObject, p1->m_clientObject);
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PhysicsFilter filter;
    btSphereShape probeSphere{0.5f};
};

namespace bullet {

/// An object's id as one number, the key of the ignored pairs.
inline uint64_t PackId(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

/// The two keys of a pair in one order, whichever way round they are given.
inline std::pair<uint64_t, uint64_t> OrderedPair(uint64_t a, uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

/// The collider a Bullet object and a compound child index stand for (null for query objects).
Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

/// The rays of a vehicle's wheels: solid colliders of every layer but the chassis' own.
std::unique_ptr<btVehicleRaycaster> MakeWheelRays(const PhysicsWorld* world, btDiscreteDynamicsWorld* bullet,
                                                  const Rigidbody* chassis);

}  // namespace bullet
}  // namespace mm
