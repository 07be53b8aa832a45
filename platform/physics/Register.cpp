/*
 * Makes the physics enums and component classes known by name to the reflection layer, and adds
 * the physics world to the engine as a subsystem.
 */
#include "platform/physics/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Vehicle.h"

namespace mm::physics {

void RegisterTypes(TypeRegistry& registry) {
    // The numbers are written out by hand, so they have to follow the enumerators whenever those
    // change; the same goes for the enum below.
    RegisterEnum<ForceMode>({{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
    RegisterEnum<QueryTriggerInteraction>({{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<Collider>("Collider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<Vehicle>("Vehicle");
}

void AddSubsystems(Engine& engine) {
    engine.AddSubsystem<PhysicsWorld>();
}

}  // namespace mm::physics
