#pragma once
// Inside the physics world: the Bullet objects it owns and the helpers its source files share.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>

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

/// The collider a Bullet object and a compound child index stand for (null for query objects).
Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

/// The rays of a vehicle's wheels: solid colliders of every layer but the chassis' own.
std::unique_ptr<btVehicleRaycaster> MakeWheelRays(const PhysicsWorld* world, btDiscreteDynamicsWorld* bullet,
                                                  const Rigidbody* chassis);

}  // namespace bullet
}  // namespace mm
