/*
 * Hands an obstacle to the current navigation subsystem on enable, takes it back on disable and
 * lists its fields for reflection. With no current subsystem, enabling or disabling an obstacle
 * tells nobody.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationSubsystem.h"

namespace mm {

void NavMeshObstacle::OnEnable() {
    if (NavigationSubsystem* nav = NavigationSubsystem::Current()) nav->Track(this);
}

void NavMeshObstacle::OnDisable() {
    if (NavigationSubsystem* nav = NavigationSubsystem::Current()) nav->Untrack(this);
}

void NavMeshObstacle::Describe(TypeInfo<NavMeshObstacle>& t) {
    t.Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height);
}

}  // namespace mm
