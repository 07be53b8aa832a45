#pragma once
// The robot's motor: ground check, turning, jumping, extra gravity while airborne, the crouch capsule and
// the locomotion parameters of the state machine. Speed comes from the root motion of the locomotion
// clips, turned into a rigid-body velocity.
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace mm {
class CapsuleCollider;
class Rigidbody;
}  // namespace mm

class ThirdPersonUserControl;

/// Motor of the robot form; ThirdPersonUserControl calls Move once per physics step.
class ThirdPersonCharacter : public mm::Behaviour, public mm::AnimatorMoveReceiver {
public:
    float m_MovingTurnSpeed = 360;       ///< turn rate factor at full forward input
    float m_StationaryTurnSpeed = 180;   ///< turn rate factor at zero forward input
    float m_JumpPower = 12;              ///< upward velocity of a jump, m/s
    float m_GravityMultiplier = 2;       ///< gravity scale while airborne
    float m_RunCycleLegOffset = 0.2f;    ///< phase offset that picks the leading leg of a jump
    float m_MoveSpeedMultiplier = 1;     ///< scale of the root-motion displacement
    float m_AnimSpeedMultiplier = 1;     ///< playback speed while moving in camera-relative steering
    float m_GroundCheckDistance = 0.1f;  ///< current length of the ground ray, metres
    mm::LayerMask Mask;                  ///< layers the ground ray can hit (must hold the walkable ones)

    bool m_IsGrounded = true;             ///< result of the last ground check
    float m_OrigGroundCheckDistance = 0;  ///< m_GroundCheckDistance as it was on the first frame
    float m_TurnAmount = 0;               ///< last turn amount, radians
    float m_ForwardAmount = 0;            ///< last forward amount, -1..1
    mm::Vector3 m_GroundNormal{0, 1, 0};  ///< normal of the ground below (up when airborne)
    float m_CapsuleHeight = 0;            ///< capsule height on the first frame
    mm::Vector3 m_CapsuleCenter;          ///< capsule centre on the first frame
    bool m_Crouching = false;             ///< capsule currently halved

    mm::Ref<mm::Rigidbody> m_Rigidbody;      ///< the robot's body (first frame)
    mm::Ref<mm::Animator> m_Animator;        ///< the robot's state machine (first frame)
    mm::Ref<mm::CapsuleCollider> m_Capsule;  ///< the robot's capsule (first frame)
    mm::Ref<ThirdPersonUserControl> tpu;     ///< the robot's input component (first frame)

    static constexpr float k_Half = 0.5f;  ///< crouch and headroom factor

    /// One motor step: move is a world-space direction (length up to 1 is used as is).
    void Move(mm::Vector3 move, bool crouch, bool jump);

    void Start() override;
    void OnAnimatorMove() override;

    static void Describe(mm::TypeInfo<ThirdPersonCharacter>& t);

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    bool HeadroomBlocked() const;
    void UpdateAnimator(mm::Vector3 move);
};
