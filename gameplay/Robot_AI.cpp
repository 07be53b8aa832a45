/*
 * Steers an enemy by one distance, measured anew each frame to the form in
 * Transformation::currentPlayer. Start looks up the agent, the animator and the form switcher;
 * Update then picks Attack, Chase or Wander, which share the agent's stop flag, speed and
 * destination. What one of them sets stays in force until another changes it, so the order of
 * states matters.
 */
#include "gameplay/Robot_AI.h"

#include "gameplay/Transformation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"

using namespace mm;

Vector3 Robot_AI::RandomNavSphere(Vector3 origin, float dist, int layermask, bool* found) {
    // The two steps add up: with dist 10 the draw lies up to 10 from origin and the mesh point up
    // to 10 from the draw, so the result can be 20 away.
    const Vector3 draw = origin + GlobalRandom().InsideUnitSphere() * dist;
    const auto hit = NavMesh::SamplePosition(draw, dist, layermask);
    if (found) *found = hit.has_value();
    return hit ? hit->position : origin;
}

void Robot_AI::Start() {
    agent = GetComponent<NavMeshAgent>();
    anim = GetComponent<Animator>();
    transform_handler = FindObjectOfType<Transformation>();
}

void Robot_AI::Update() {
    const Vector3 player = transform_handler->currentPlayer->transform()->position();
    const float d = Vector3::Distance(transform()->position(), player);
    detected_ = d < Detection_Radius;
    // With radii 20 and 8, distance 5 attacks, 12 chases and exactly 20 wanders; an Attack_Radius
    // above Detection_Radius adds nothing.
    if (d < Detection_Radius && d < Attack_Radius) {
        Attack();
    } else if (d < Detection_Radius) {
        Chase(player);
    } else {
        if (!Is_Bike) {
            anim->SetBool("Run", false);
            anim->SetBool("Shoot", false);
        }
        Wander();
    }
}

void Robot_AI::Attack() {
    agent->isStopped = true;  // keeps its path, stands still
    if (!Is_Bike) anim->SetBool("Shoot", true);
}

void Robot_AI::Chase(Vector3 target) {
    NavMeshAgent& a = *agent;
    a.isStopped = false;
    a.SetDestination(target);
    if (!Is_Bike) {
        anim->SetBool("Shoot", false);
        anim->SetBool("Run", true);
    }
    a.speed = kChaseSpeed;
}

void Robot_AI::Wander() {
    // Only the chase resumes a stopped agent: one stopped in attack range stays so while wandering.
    timer += Time::deltaTime();
    // The timer advances only in this state, so after a chase the agent keeps the chase's
    // destination and speed until the interval is up.
    if (timer < wanderTimer) return;
    NavMeshAgent& a = *agent;
    bool found = false;
    const Vector3 point = RandomNavSphere(transform()->position(), wanderRadius, NavMesh::AllAreas, &found);
    // With no mesh point near the draw the agent keeps its current destination.
    if (found) a.SetDestination(point);
    a.speed = kWanderSpeed;
    // Restarts the interval after a failed draw too, so the next try waits a full wanderTimer.
    timer = 0;
}

void Robot_AI::Describe(TypeInfo<Robot_AI>& t) {
    t.Field("agent", &Robot_AI::agent)
        .Field("Detection_Radius", &Robot_AI::Detection_Radius)
        .Field("Attack_Radius", &Robot_AI::Attack_Radius)
        .Field("anim", &Robot_AI::anim)
        .Field("transform_handler", &Robot_AI::transform_handler)
        .Field("Is_Bike", &Robot_AI::Is_Bike)
        .Field("wanderRadius", &Robot_AI::wanderRadius)
        .Field("wanderTimer", &Robot_AI::wanderTimer)
        .Field("timer", &Robot_AI::timer);
}
