/*
 * Passes an agent's requests to the current navigation subsystem and reads its state back from the
 * Detour crowd. What was asked for lives in the agent's own fields, so a destination given before
 * the agent has a crowd slot waits there. The slot links the two sides: while it is negative,
 * velocities read as zero and there is no path. Enabling and disabling only track and untrack the
 * agent.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/core/Transform.h"
#include "platform/navigation/NavigationSubsystem.h"

namespace mm {
namespace {

// The pointer belongs to the crowd, so fetch it again for each query instead of keeping it.
const dtCrowdAgent* CrowdAgent(int slot) {
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    if (slot < 0 || !nav || !nav->crowd()) return nullptr;
    return nav->crowd()->getAgent(slot);
}

}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // SendDestination gets only the agent, so the new target must be in the fields before the
    // call; the old values are saved to undo that.
    const Vector3 previous = destination_;
    const bool had = hasDestination_;
    destination_ = target;
    hasDestination_ = true;
    destinationSent_ = false;
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    if (slot_ < 0 || !nav) return true;  // sent when the agent reaches the mesh
    if (nav->SendDestination(*this)) return true;
    destination_ = previous;
    hasDestination_ = had;
    // The sent flag was cleared above, so the old destination has to be sent again.
    if (had) nav->SendDestination(*this);
    return false;
}

Vector3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : transform()->position();
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    destinationSent_ = false;
    parked_ = false;
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    if (slot_ >= 0 && nav && nav->crowd()) nav->crowd()->resetMoveTarget(slot_);
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = CrowdAgent(slot_);
    // A parked agent keeps its path while the crowd does not follow it, so the crowd's target
    // state is not asked then.
    return ag && destinationSent_ && (parked_ || ag->targetState == DT_CROWDAGENT_TARGET_VALID) &&
           ag->corridor.getPathCount() > 0;
}

bool NavMeshAgent::pathPending() const {
    // Covers the time before the crowd has the request, when its target state says nothing about
    // it.
    if (hasDestination_ && !destinationSent_) return true;
    const dtCrowdAgent* ag = CrowdAgent(slot_);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    return nav ? nav->RemainingDistance(*this) : 0;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgent(slot_);
    return ag ? Vector3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vector3::zero();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = CrowdAgent(slot_);
    return ag ? Vector3(ag->dvel[0], ag->dvel[1], ag->dvel[2]) : Vector3::zero();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSubsystem* nav = NavigationSubsystem::Current();
    if (!nav || !isActiveAndEnabled()) return false;
    nav->Track(this);
    // PlaceAgent works at mesh height: with baseOffset 0.5, a position at y 3 is looked up at y
    // 2.5.
    if (nav->PlaceAgent(*this, position - Vector3(0, baseOffset, 0))) return true;
    transform()->SetPosition(position);
    // Records the new position as already known, so that it is not taken for a move by hand later.
    written_ = transform()->position();
    return false;
}

void NavMeshAgent::OnEnable() {
    if (NavigationSubsystem* nav = NavigationSubsystem::Current()) nav->Track(this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSubsystem* nav = NavigationSubsystem::Current()) nav->Untrack(this);
}

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Op("ResetPath", &NavMeshAgent::ResetPath)
        .Op("Stop", &NavMeshAgent::Stop)
        .Op("Resume", &NavMeshAgent::Resume);
}

}  // namespace mm
