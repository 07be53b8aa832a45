/*
 * Makes navigation known to the engine: one function registers the enums and components with
 * reflection so they can be named in data, the other adds the subsystem that runs them.
 */
#include "platform/navigation/Register.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSubsystem.h"

namespace mm::navigation {

void RegisterTypes(TypeRegistry& registry) {
    RegisterEnum<NavMeshSourceShape>({{"Box", 0}, {"Mesh", 1}});
    RegisterEnum<NavMeshObstacleShape>({{"Box", 0}, {"Capsule", 1}});
    registry.Register<NavMeshSource>("NavMeshSource");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
    registry.Register<NavMeshAgent>("NavMeshAgent");
}

void AddSubsystems(Engine& engine) {
    // The engine is the constructor argument, held there by reference, so it must outlive the
    // subsystem.
    engine.AddSubsystem<NavigationSubsystem>(engine);
}

}  // namespace mm::navigation
