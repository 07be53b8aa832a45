#pragma once
// Enemy robots and bikes on the navigation mesh: attack in place when the player's current form is
// close, chase it at high speed within detection range, otherwise wander to random nearby points.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {
class Animator;
class NavMeshAgent;
}  // namespace mm

class Transformation;

/// Moves an enemy by its distance to the form the player controls now; enemies on foot also drive
/// the animation bools "Run" and "Shoot".
class Robot_AI : public mm::Behaviour {
public:
    mm::Ref<mm::NavMeshAgent> agent;            ///< the agent on this object (first frame)
    float Detection_Radius = 0;                 ///< below this distance the enemy chases
    float Attack_Radius = 0;                    ///< below this (and detected) it stops and attacks
    mm::Ref<mm::Animator> anim;                 ///< the state machine on this object (first frame)
    mm::Ref<Transformation> transform_handler;  ///< the scene's form switching (first frame)
    bool Is_Bike = false;                       ///< bikes set no animation parameters
    float wanderRadius = 0;                     ///< how far a wander destination may lie
    float wanderTimer = 0;                      ///< seconds between wander destinations
    float timer = 0;                            ///< scaled seconds since the last wander destination

    /// Agent speed while chasing.
    static constexpr float kChaseSpeed = 13.0f;
    /// Agent speed while wandering.
    static constexpr float kWanderSpeed = 3.5f;

    /// A random point of the navigation mesh near `origin`: a draw inside the sphere of radius `dist`,
    /// then the nearest point of the mesh within `dist` of it on the areas of `layermask`. When the mesh
    /// has no such point, returns `origin` and sets *found to false.
    static mm::Vector3 RandomNavSphere(mm::Vector3 origin, float dist, int layermask, bool* found = nullptr);

    /// True while the player's current form was within detection range at the last frame's decision
    /// (chasing or attacking); false before the first decision. An enemy's guns fire only then.
    bool PlayerDetected() const { return detected_; }

    void Start() override;
    void Update() override;
    static void Describe(mm::TypeInfo<Robot_AI>& t);

private:
    bool detected_ = false;
    void Attack();
    void Chase(mm::Vector3 target);
    void Wander();
};
