/*
 * Hides waypoint markers, gathers them into a list and drives riders along a route. The rider does
 * not use that list: Start looks up the "Waypoints" object, and FixedUpdate walks its children by
 * index, so child order sets the route. A missing route or unusable index ends in StopWorking,
 * which logs the reason and disables the rider.
 */
#include "utilities/Waypoints.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

using namespace mm;

void Waypoint::Start() {
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

void Waypoint::Describe(TypeInfo<Waypoint>&) {}

void WaypointManager::Start() {
    // Drops entries already held in the public field, so a waypoint listed there is not added
    // twice.
    Waypoints.clear();
    for (Waypoint* w : Engine::Current().FindObjectsOfType<Waypoint>()) Waypoints.emplace_back(w);
}

void WaypointManager::Describe(TypeInfo<WaypointManager>& t) {
    t.Field("Waypoints", &WaypointManager::Waypoints);
}

void WaypointRider::Start() {
    if (GameObject* route = Find("Waypoints"))
        _waypoints = route->transform();
    else
        StopWorking("finds no object named \"Waypoints\"");
}

void WaypointRider::StopWorking(const char* why) {
    LogError(gameObject()->Path() + ": WaypointRider " + why + "; the rider stops");
    SetEnabled(false);
}

void WaypointRider::FixedUpdate() {
    Transform* route = _waypoints.Get();
    if (!route) return StopWorking("has lost its \"Waypoints\" object");
    // Runs before GetChild on every step, because the child count may change during play. With no
    // children, index 0 already fails as 0 >= 0.
    if (_targetWaypoint < 0 || _targetWaypoint >= route->childCount())
        return StopWorking(route->childCount() == 0 ? "has a \"Waypoints\" object without children"
                                                    : "has a waypoint index outside the children of \"Waypoints\"");
    Transform* self = transform();
    const Vector3 offset = route->GetChild(_targetWaypoint)->position() - self->position();
    const float distance = offset.magnitude();
    const Vector3 direction = offset.normalized();
    if (static_cast<double>(distance) < kReachDistance) {
        if (_targetWaypoint + 1 >= route->childCount()) {
            mm::Destroy(gameObject());
            SetEnabled(false);  // no further steps before the object goes at the end of the frame
            return;
        }
        // This step only advances the index; the turn below still uses the direction to the
        // waypoint just reached.
        ++_targetWaypoint;
    } else {
        // At 3 m/s and a 0.02 s step, this moves the rider 0.06 m.
        self->SetPosition(self->position() + direction * movementSpeed * Time::fixedDeltaTime());
    }
    // A rider exactly on its waypoint has no heading: it keeps the way it faces.
    if (direction.sqrMagnitude() > 0)
        self->SetRotation(Quaternion::Lerp(self->rotation(), Quaternion::LookRotation(direction), kTurnBlend));
}

void WaypointRider::Describe(TypeInfo<WaypointRider>& t) {
    t.Field("_targetWaypoint", &WaypointRider::_targetWaypoint)
        .Field("_waypoints", &WaypointRider::_waypoints)
        .Field("movementSpeed", &WaypointRider::movementSpeed);
}
