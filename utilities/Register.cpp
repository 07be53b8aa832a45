/*
 * Ties the component classes to string names in the registry the caller passes in.
 */
#include "utilities/Register.h"

#include "platform/core/Reflection.h"
#include "utilities/Destroy.h"
#include "utilities/FaceCamera.h"
#include "utilities/HideOnShow.h"
#include "utilities/ObjectiveTrigger.h"
#include "utilities/SceneMarkers.h"
#include "utilities/Waypoints.h"

namespace mm::utilities {

// The names are literals typed apart from the class names, so renaming a class leaves its
// registered name unchanged until the string is edited too.
void RegisterTypes(TypeRegistry& registry) {
    registry.Register<Destroy>("Destroy");
    registry.Register<Waypoint>("Waypoint");
    registry.Register<WaypointManager>("WaypointManager");
    registry.Register<WaypointRider>("WaypointRider");
    registry.Register<CamStats>("CamStats");
    registry.Register<ObjectSpawner>("ObjectSpawner");
    registry.Register<ObjectiveTrigger>("ObjectiveTrigger");
    registry.Register<FaceCamera>("FaceCamera");
    registry.Register<HideOnShow>("HideOnShow");
}

}  // namespace mm::utilities
