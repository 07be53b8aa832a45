#pragma once
// The animal form: turned by physics from "Horizontal", walked at a fixed speed while "Vertical" is
// pushed (only its sign counts), an extra run on demand, turning in place from the touch axis "Rotate"
// while the stick is at rest, and the jump and fire-attack actions of its on-screen buttons and
// animation events.
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {
class GameObject;
class Rigidbody;
}  // namespace mm

/// Moves and animates the animal form; takes the animator's root motion itself.
class AnimalController : public mm::Behaviour, public mm::AnimatorMoveReceiver {
public:
    float m_GroundCheckDistance = 0.1f;    ///< metres of the downward ground ray
    mm::LayerMask Mask;                    ///< layers that count as ground
    bool m_IsGrounded = true;              ///< result of the last ground check
    float speedforward = 1;                ///< walking speed, metres per second
    float speedTurn = 10;                  ///< radians per second per unit of "Horizontal"
    float speedRun = 1;                    ///< extra running speed, metres per second
    mm::Ref<mm::Rigidbody> m_Rigidbody;    ///< the animal's body (first frame)
    mm::Ref<mm::Animator> m_Animator;      ///< the animal's state machine (first frame)
    mm::Vector3 newPosition;               ///< scratch: the position being computed
    bool RunNow = false;                   ///< running is on
    mm::Ref<mm::GameObject> fireParticle;  ///< carries the fire's particle system
    mm::Ref<mm::GameObject> fireCollider;  ///< the fire's damage volume
    float rotationSpeed = 0;               ///< degrees per second per unit of "Rotate", turning in place

    /// Height above the animal's position the ground ray starts from, metres.
    static constexpr float kGroundRayLift = 0.1f;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnAnimatorMove() override;

    /// x: forward input, y: turn input. Ground check, "Forward", angular velocity.
    void Move(float x, float y);
    /// Casts the ground ray; root motion follows the result.
    void CheckGroundStatus();
    /// Running on.
    void Run();
    /// Running off.
    void StopRun();
    /// Fires the trigger "Jump".
    void Jump();
    /// Fires the trigger "Attack".
    void FireAttack();
    /// Fire effect playing, damage volume on.
    void DoAttack();
    /// Fire effect stopped, damage volume off.
    void StopAttack();

    static void Describe(mm::TypeInfo<AnimalController>& t);
};
