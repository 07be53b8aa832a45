/*
 * Drives an animal from the input axes. Each physics step, FixedUpdate passes them to Move, which
 * refreshes the ground flag, hands the forward input to the animator and the turn to the
 * rigidbody; OnAnimatorMove later reads "Forward" back from the animator and shifts the transform.
 * Run and StopRun switch a separate forward motion, applied in Update. FireAttack only triggers
 * the animation, while DoAttack and StopAttack switch the particles and the collider.
 */
#include "gameplay/AnimalController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

using namespace mm;

void AnimalController::Awake() {
    // Before the first frame: the animal can be switched on mid-frame and moved by its animator at once.
    m_Animator = GetComponent<Animator>();
    m_Rigidbody = GetComponent<Rigidbody>();
}

void AnimalController::FixedUpdate() {
    // The animal's on-screen stick feeds the touch layer, which falls back to the keyboard's virtual
    // axes while the stick is at rest: both drive the animal.
    const float h = TouchInput::GetAxis("Horizontal");
    const float v = TouchInput::GetAxis("Vertical");
    // Move takes the forward input first and the turn second.
    Move(v, h);
    if (TouchInput::GetAxis("Vertical") == 0.0f)
        transform()->Rotate(Vector3::up(), rotationSpeed * TouchInput::GetAxis("Rotate") * Time::deltaTime(),
                            Space::World);
}

void AnimalController::Move(float x, float y) {
    CheckGroundStatus();
    m_Animator->SetFloat("Forward", x);
    // Replaces the whole angular velocity, so pitch and roll picked up in collisions are dropped
    // and a centred stick stops the turn at once.
    m_Rigidbody->SetAngularVelocity(Vector3::up() * y * speedTurn);
}

void AnimalController::CheckGroundStatus() {
    // Starting above the pivot lets the ray hit ground level with it. The lift uses up part of the
    // check distance: a lift of 0.1 and a distance of 0.3 reach 0.2 below the pivot.
    const Vector3 origin = transform()->position() + Vector3::up() * kGroundRayLift;
    m_IsGrounded = Physics::Raycast(origin, Vector3::down(), m_GroundCheckDistance, Mask);
    m_Animator->applyRootMotion = m_IsGrounded;
}

void AnimalController::OnAnimatorMove() {
    const float dt = Time::deltaTime();
    // In the air this leaves before the velocity reset below, so horizontal momentum survives a
    // jump or fall.
    if (!m_IsGrounded || !(dt > 0)) return;
    const float forward = m_Animator->GetFloat("Forward");
    Transform* t = transform();
    // Only the sign of the input counts: with speedforward 3 and dt 0.02, inputs of 0.2 and 1 both
    // move 0.06.
    if (forward > 0) {
        newPosition = t->position() + t->forward() * (speedforward * dt);
        t->SetPosition(newPosition);
    }
    if (forward < 0) {
        newPosition = t->position() - t->forward() * (speedforward * dt);
        t->SetPosition(newPosition);
    }
    // The transform was moved directly, so horizontal velocity is cleared to keep physics from
    // adding drift; the vertical part stays for gravity.
    m_Rigidbody->SetVelocity({0, m_Rigidbody->velocity().y, 0});
}

void AnimalController::Update() {
    if (!RunNow) return;
    Transform* t = transform();
    // Needs no ground contact and adds to any step OnAnimatorMove makes.
    newPosition = t->position() + t->forward() * (speedRun * Time::deltaTime());
    t->SetPosition(newPosition);
}

void AnimalController::Run() {
    // The flag moves the body and the animator bool picks the animation, so both change together,
    // here and in StopRun.
    RunNow = true;
    m_Animator->SetBool("StartRun", true);
}

void AnimalController::StopRun() {
    RunNow = false;
    m_Animator->SetBool("StartRun", false);
}

void AnimalController::Jump() {
    m_Animator->SetTrigger("Jump");
}

void AnimalController::FireAttack() {
    m_Animator->SetTrigger("Attack");
}

void AnimalController::DoAttack() {
    fireParticle->RequireComponent<ParticleSystem>("ParticleSystem for AnimalController.fireParticle").Play();
    fireCollider->SetActive(true);
}

void AnimalController::StopAttack() {
    fireParticle->RequireComponent<ParticleSystem>("ParticleSystem for AnimalController.fireParticle").Stop();
    fireCollider->SetActive(false);
}

void AnimalController::Describe(TypeInfo<AnimalController>& t) {
    t.Field("m_GroundCheckDistance", &AnimalController::m_GroundCheckDistance)
        .Field("Mask", &AnimalController::Mask)
        .Field("m_IsGrounded", &AnimalController::m_IsGrounded)
        .Field("speedforward", &AnimalController::speedforward)
        .Field("speedTurn", &AnimalController::speedTurn)
        .Field("speedRun", &AnimalController::speedRun)
        .Field("m_Rigidbody", &AnimalController::m_Rigidbody)
        .Field("m_Animator", &AnimalController::m_Animator)
        .Field("newPosition", &AnimalController::newPosition)
        .Field("RunNow", &AnimalController::RunNow)
        .Field("fireParticle", &AnimalController::fireParticle)
        .Field("fireCollider", &AnimalController::fireCollider)
        .Field("rotationSpeed", &AnimalController::rotationSpeed);
    t.Op("CheckGroundStatus", &AnimalController::CheckGroundStatus)
        .Op("Run", &AnimalController::Run)
        .Op("StopRun", &AnimalController::StopRun)
        .Op("Jump", &AnimalController::Jump)
        .Op("FireAttack", &AnimalController::FireAttack)
        .Op("DoAttack", &AnimalController::DoAttack)
        .Op("StopAttack", &AnimalController::StopAttack);
}
