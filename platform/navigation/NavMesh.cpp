/*
 * Hands each call to the current engine's navigation subsystem and, when there is none, answers
 * with no hit, a default report or false, so callers need no check of their own.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/NavigationSubsystem.h"

namespace mm::NavMesh {

std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance, int areaMask) {
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    return nav ? nav->SamplePosition(point, maxDistance, areaMask) : std::nullopt;
}

NavMeshBuildReport Build() {
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    return nav ? nav->Build() : NavMeshBuildReport{};
}

bool Exists() {
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    return nav && nav->world();
}

}  // namespace mm::NavMesh
