#pragma once
// Waypoint markers, the list of them, and a rider that follows the children of the object named
// "Waypoints" one after another and removes itself at the last one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mm {
class Transform;
}

/// Marks its object as a waypoint; its renderer is hidden in play.
class Waypoint : public mm::Behaviour {
public:
    void Start() override;

    static void Describe(mm::TypeInfo<Waypoint>& t);
};

/// Lists every waypoint of the loaded scenes on the first frame.
class WaypointManager : public mm::Behaviour {
public:
    std::vector<mm::Ref<Waypoint>> Waypoints;  ///< every waypoint, as the scene search returns them

    void Start() override;

    static void Describe(mm::TypeInfo<WaypointManager>& t);
};

/// Moves along the children of "Waypoints" at a constant speed, one physics step at a time.
class WaypointRider : public mm::Behaviour {
public:
    int _targetWaypoint = 0;            ///< index of the child being approached
    mm::Ref<mm::Transform> _waypoints;  ///< transform of the object named "Waypoints" (first frame)
    float movementSpeed = 3.0f;         ///< metres per second

    /// A waypoint closer than this counts as reached, metres.
    static constexpr double kReachDistance = 0.1;
    /// Share of the way the rider turns towards its heading each step.
    static constexpr float kTurnBlend = 0.5f;

    void Start() override;
    void FixedUpdate() override;

    static void Describe(mm::TypeInfo<WaypointRider>& t);

private:
    void StopWorking(const char* why);
};
