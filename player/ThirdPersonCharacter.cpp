/*
 * Moves a capsule character by combining physics with root motion. Move takes a wanted direction,
 * probes the ground, turns the body, handles jumping or falling, fits the capsule and feeds the
 * animator. OnAnimatorMove then converts the animation's displacement into rigidbody velocity
 * while grounded; in the air the rigidbody's own velocity carries on. m_IsGrounded links the two
 * paths, and m_GroundCheckDistance changes during a jump so that the take-off is not mistaken for
 * a landing.
 */
#include "player/ThirdPersonCharacter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/ThirdPersonUserControl.h"

using namespace mm;

namespace {
constexpr float kGroundRayLift = 0.1f;       // the ground ray starts this far above the feet
constexpr float kJumpGroundCheck = 0.1f;     // ground ray right after a jump
constexpr float kRisingGroundCheck = 0.01f;  // ground ray while rising, so a fresh jump does not land at once
// Slower than this upwards counts as not rising. A heavy landing sinks the capsule into the ground for a
// few steps, and the contact then lifts it out at a small upward speed; read as rising, that would keep
// the short ray (which cannot reach the ground from the raised origin) and the robot would never land.
constexpr float kRisingSpeed = 0.5f;          // metres per second
constexpr float kParameterDamping = 0.1f;     // seconds, for "Forward" and "Turn"
constexpr float kBackwardSpeedFactor = 0.7f;  // root-motion share backing up, and in forward/backward steering
constexpr float kShootingPlaybackSpeed = 0.8f;
}  // namespace

void ThirdPersonCharacter::Start() {
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
    m_Capsule = GetComponent<CapsuleCollider>();
    tpu = GetComponent<ThirdPersonUserControl>();
    // The standing size is saved before any crouch halves it, as both standing up and the headroom
    // test rely on it.
    m_CapsuleHeight = m_Capsule->height();
    m_CapsuleCenter = m_Capsule->center();
    m_Rigidbody->SetConstraints(m_Rigidbody->constraints() | RigidbodyConstraints::FreezeRotation);
    // Jumping overwrites m_GroundCheckDistance, so the configured value is kept for the fall.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(Vector3 move, bool crouch, bool jump) {
    // A diagonal (1, 0, 1) has length 1.41 and is cut to 1, while shorter input keeps its length
    // and so still means slower movement.
    if (move.magnitude() > 1.0f) move = move.normalized();
    move = transform()->InverseTransformDirection(move);
    // Must run before the projection, which uses the normal it finds, and before the grounded
    // branch below.
    CheckGroundStatus();
    move = Vector3::ProjectOnPlane(move, m_GroundNormal);
    // Angle in radians from straight ahead: local (0, 0, 1) gives 0, and (1, 0, 0) gives about
    // 1.57, a quarter turn to the right.
    m_TurnAmount = Mathf::Atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    ApplyExtraTurnRotation();
    if (m_IsGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement();
    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();
    UpdateAnimator(move);
}

// The ray starts 0.1 above the feet, so it reaches m_GroundCheckDistance minus 0.1 below them: a
// distance of 0.3 finds ground up to 0.2 down. Without a hit the normal falls back to straight up,
// so the projection in Move stays defined.
void ThirdPersonCharacter::CheckGroundStatus() {
    RaycastHit groundHit;
    const Vector3 origin = transform()->position() + Vector3::up() * kGroundRayLift;
    if (Physics::Raycast(origin, Vector3::down(), &groundHit, m_GroundCheckDistance, Mask.value)) {
        m_GroundNormal = groundHit.normal;
        m_IsGrounded = true;
        m_Animator->applyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = Vector3::up();
        m_Animator->applyRootMotion = false;
    }
}

void ThirdPersonCharacter::ApplyExtraTurnRotation() {
    const float turnSpeed = Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    // The turn amount scales a rate in degrees: 1.57 at a turn speed of 180 over 0.02 s rotates
    // about 5.7 degrees, and the turn slows as the body comes to face the wanted direction.
    transform()->Rotate(Vector3::up(), m_TurnAmount * turnSpeed * Time::deltaTime());
}

void ThirdPersonCharacter::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch) return;
    // Jump requests are ignored until the base layer is back in its "Grounded" state, so a press
    // during another state has no effect and is not remembered.
    if (!m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded")) return;
    const Vector3 v = m_Rigidbody->velocity();
    m_Rigidbody->SetVelocity({v.x, m_JumpPower, v.z});
    m_IsGrounded = false;
    m_Animator->applyRootMotion = false;
    // With the full distance the next ground check would still reach the floor and ground the
    // robot again; 0.1 from an origin raised by 0.1 ends at the feet.
    m_GroundCheckDistance = kJumpGroundCheck;
}

void ThirdPersonCharacter::HandleAirborneMovement() {
    const Vector3 g = Physics::gravity();
    m_Rigidbody->AddForce(g * m_GravityMultiplier * m_Rigidbody->mass() - g, ForceMode::Force);
    // Going up at 5 m/s the ray is 0.01 long and ends above the feet; once the speed drops below
    // 0.5 near the top, the configured length returns so that the landing can be found.
    m_GroundCheckDistance = m_Rigidbody->velocity().y < kRisingSpeed ? m_OrigGroundCheckDistance : kRisingGroundCheck;
}

// Sweeps a sphere narrower than the capsule up through the standing height, not the current one,
// so a crouched robot learns whether it could rise. With r 0.15 and height 1.6 the centre travels
// from 0.15 to 1.6 above the position. Trigger volumes do not count as a roof.
bool ThirdPersonCharacter::HeadroomBlocked() const {
    const float r = m_Capsule->radius() * k_Half;
    const Vector3 origin = m_Rigidbody->position() + Vector3::up() * r;
    RaycastHit roof;
    return Physics::SphereCast(origin, r, Vector3::up(), &roof, m_CapsuleHeight - r, kAllLayers,
                               QueryTriggerInteraction::Ignore);
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
    if (m_IsGrounded && crouch) {
        // Move calls this on every step; without the early return a height of 1.6 would go to 0.8,
        // then 0.4, and so on.
        if (m_Crouching) return;
        m_Capsule->SetHeight(m_Capsule->height() / 2.0f);
        m_Capsule->SetCenter(m_Capsule->center() / 2.0f);
        m_Crouching = true;
        return;
    }
    // Letting go of crouch under a low roof keeps the robot crouched and its capsule as it is,
    // until a later call finds room.
    if (HeadroomBlocked()) {
        m_Crouching = true;
        return;
    }
    // Restores the saved values rather than doubling, so repeated calls are harmless and no
    // rounding creeps in.
    m_Capsule->SetHeight(m_CapsuleHeight);
    m_Capsule->SetCenter(m_CapsuleCenter);
    m_Crouching = false;
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
    if (!m_Crouching && HeadroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacter::UpdateAnimator(Vector3 move) {
    Animator& a = *m_Animator;
    const float dt = Time::deltaTime();
    a.SetFloat("Forward", m_ForwardAmount, kParameterDamping, dt);
    a.SetFloat("Turn", m_TurnAmount, kParameterDamping, dt);
    a.SetBool("OnGround", m_IsGrounded);
    a.SetFloat("Jump", m_IsGrounded ? 0.0f : m_Rigidbody->velocity().y);
    // The whole part of normalizedTime counts finished loops, so only the fraction matters: 3.3
    // plus an offset of 0.1 gives 0.4 of a stride.
    const float runCycle = Mathf::Repeat(a.GetCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1.0f);
    const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    // Written only on the ground, so the leg chosen at take-off holds throughout the jump.
    if (m_IsGrounded) a.SetFloat("JumpLeg", jumpLeg);
    if (m_IsGrounded && move.magnitude() > 0) {
        // Playback speed is altered only while walking; standing and airborne clips run at normal
        // speed. takeHorizontalInput is false in shooting mode, which selects the slower walk.
        a.speed = tpu->takeHorizontalInput ? m_AnimSpeedMultiplier : kShootingPlaybackSpeed;
    } else {
        a.speed = 1;
    }
}

void ThirdPersonCharacter::OnAnimatorMove() {
    const float dt = Time::deltaTime();
    // Root motion counts only on the ground, and a zero time step would divide by zero below.
    if (!m_IsGrounded || dt <= 0) return;
    const Vector3 d = m_Animator->deltaPosition() * m_MoveSpeedMultiplier;
    Vector3 v;
    if (tpu->takeHorizontalInput) {
        // Backing up plays the forward walk while the robot moves backwards, as in shooting mode.
        v = tpu->m_Reversing ? d * -kBackwardSpeedFactor / dt : d / dt;
    } else {
        // Shooting mode picks the direction from the stick, not the clip: 0.05 m of animation in
        // 0.02 s is 2.5 m/s, applied as 1.75 forwards or backwards.
        const float k = TouchInput::GetAxis("Vertical") > 0 ? kBackwardSpeedFactor : -kBackwardSpeedFactor;
        v = d * k / dt;
    }
    // Vertical speed stays with physics, so the animation does not cancel gravity.
    v.y = m_Rigidbody->velocity().y;
    m_Rigidbody->SetVelocity(v);
}

// Tuning values and run-time state are listed together. Start overwrites the component references,
// the saved capsule size and m_OrigGroundCheckDistance, so values set for those beforehand are
// lost.
void ThirdPersonCharacter::Describe(TypeInfo<ThirdPersonCharacter>& t) {
    t.Field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
        .Field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
        .Field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
        .Field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
        .Field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset)
        .Field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
        .Field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
        .Field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance)
        .Field("Mask", &ThirdPersonCharacter::Mask)
        .Field("m_IsGrounded", &ThirdPersonCharacter::m_IsGrounded)
        .Field("m_OrigGroundCheckDistance", &ThirdPersonCharacter::m_OrigGroundCheckDistance)
        .Field("m_TurnAmount", &ThirdPersonCharacter::m_TurnAmount)
        .Field("m_ForwardAmount", &ThirdPersonCharacter::m_ForwardAmount)
        .Field("m_GroundNormal", &ThirdPersonCharacter::m_GroundNormal)
        .Field("m_CapsuleHeight", &ThirdPersonCharacter::m_CapsuleHeight)
        .Field("m_CapsuleCenter", &ThirdPersonCharacter::m_CapsuleCenter)
        .Field("m_Crouching", &ThirdPersonCharacter::m_Crouching)
        .Field("m_Rigidbody", &ThirdPersonCharacter::m_Rigidbody)
        .Field("m_Animator", &ThirdPersonCharacter::m_Animator)
        .Field("m_Capsule", &ThirdPersonCharacter::m_Capsule)
        .Field("tpu", &ThirdPersonCharacter::tpu);
}
