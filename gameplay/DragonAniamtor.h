#pragma once
// The playable dragon: the touch stick feeds its state machine, whose animations move it, and the fire
// breath switches its fire effect and damage volume on for 3 s of game time.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace mm {
class Animator;
class GameObject;
}  // namespace mm

/// Drives the dragon's animation parameters and its fire breath.
class DragonAniamtor : public mm::Behaviour {
public:
    float forwardMove = 0;                   ///< last touch "Horizontal"; drives "Forward"
    float turnMove = 0;                      ///< last touch "Vertical"; drives "Turn"
    mm::Ref<mm::Animator> m_animator;        ///< the dragon's state machine (first frame)
    mm::Ref<mm::GameObject> damageCollider;  ///< the breath's damage volume (carries a FireDamage)
    mm::Ref<mm::GameObject> fireAttack;      ///< carries the breath's particle system

    /// Seconds the parameters take to settle towards the stick.
    static constexpr float kDampTime = 0.1f;
    /// Seconds of scaled time a breath lasts.
    static constexpr float kBreathSeconds = 3.0f;

    void Start() override;
    void FixedUpdate() override;

    /// Damps "Forward" and "Turn" towards the last inputs over the step time.
    void UpdateAnimator();
    /// Fires the trigger "Attack".
    void fireAtatck();
    /// Fires the trigger "AttackBall".
    void fireBallAttack();
    /// Starts a breath: fire effect on and playing, damage volume on, StopAttack started.
    void DoAttack();
    /// Ends the breath after kBreathSeconds of scaled time.
    mm::Routine StopAttack();

    static void Describe(mm::TypeInfo<DragonAniamtor>& t);
};
