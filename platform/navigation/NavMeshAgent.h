#pragma once
// NavMeshAgent: walks its object over the navigation mesh to a destination, steering around other agents
// and obstacles. The navigation subsystem moves every agent once a frame, after Update and the routines
// and before animation, by the frame's scaled time (nothing moves while the time scale is 0).
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace mm {

class NavigationSubsystem;

/// An agent of the crowd. It joins the crowd when it is enabled on an active object near the mesh (its
/// object is placed on the mesh then) and leaves it when disabled. Moving the object by hand (or Warp)
/// puts the agent where the object is, keeping its destination.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;          ///< top speed, metres per second
    float angularSpeed = 120;    ///< turning speed, degrees per second (when updateRotation)
    float acceleration = 8;      ///< metres per second squared, speeding up and braking
    float stoppingDistance = 0;  ///< stops this far (along the path) before the destination
    float radius = 0.5f;         ///< for avoidance between agents
    float height = 2;            ///< for avoidance between agents
    float baseOffset = 0;        ///< the object stands this far above the mesh
    bool autoBraking = true;     ///< slows down in time to stop at the destination
    bool updatePosition = true;  ///< writes the object's position each frame
    bool updateRotation = true;  ///< turns the object to face where it goes
    int areaMask = -1;           ///< area types it may walk on (bit n: area type n); all by default
    /// Stopped: keeps its destination and path but does not move (it stands at once). Clear it to go on.
    bool isStopped = false;

    /// Heads for the point of the mesh nearest to `target`. False (the old destination stays) when no
    /// mesh lies within a few metres of it. An agent not yet on the mesh keeps it for when it gets there.
    bool SetDestination(const Vector3& target);
    /// The destination on the mesh, or the position of the object when there is none.
    Vector3 destination() const;
    /// Forgets the destination and the path; the agent brakes and stands.
    void ResetPath();
    /// True while the agent has a path to a destination (also once there, until ResetPath).
    bool hasPath() const;
    /// True while a path is being planned.
    bool pathPending() const;
    /// Distance along the path to the destination; 0 without a path.
    float remainingDistance() const;
    /// Current velocity, metres per second.
    Vector3 velocity() const;
    /// The velocity the agent steers for.
    Vector3 desiredVelocity() const;
    /// True when the agent is in the crowd, on the mesh.
    bool isOnNavMesh() const { return slot_ >= 0; }
    /// Moves the agent (and its object) to the point of the mesh nearest to `position`; false when none
    /// is close. The destination is kept.
    bool Warp(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeInfo<NavMeshAgent>& t);

private:
    friend class NavigationSubsystem;
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }

    int slot_ = -1;                 // index in the crowd; -1 while not on the mesh
    bool hasDestination_ = false;   // a destination was asked for and not reset
    bool destinationSent_ = false;  // the crowd has it
    Vector3 destination_{0, 0, 0};  // as asked; snapped when sent
    Vector3 written_{0, 0, 0};      // object position after the last move (to notice moves by hand)
    bool wasStopped_ = false;
    bool parked_ = false;        // stopped, its path kept while the crowd does not follow it (taken up on resume)
    float parkedRemaining_ = 0;  // path length left when it was parked
    bool warned_ = false;        // "not on the mesh" logged
};

}  // namespace mm
