/*
 * Feeds the stick into two animator parameters on every physics step while the component is
 * enabled, and runs the two attacks. fireAtatck and fireBallAttack only fire animator triggers;
 * the breath's effect and damage volume are switched on separately by DoAttack, which starts
 * StopAttack as a coroutine to switch them off again. Start has to find the Animator before the
 * steps and triggers use it.
 */
#include "gameplay/DragonAniamtor.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/TouchInput.h"
#include "platform/render/ParticleSystem.h"

using namespace mm;

void DragonAniamtor::Start() {
    m_animator = GetComponent<Animator>();
}

void DragonAniamtor::FixedUpdate() {
    // The stick's "Horizontal" drives "Forward" and its "Vertical" drives "Turn", as the dragon's
    // controls are laid out.
    forwardMove = TouchInput::GetAxis("Horizontal");
    turnMove = TouchInput::GetAxis("Vertical");
    UpdateAnimator();
}

void DragonAniamtor::UpdateAnimator() {
    const float dt = Time::deltaTime();
    // With damping, a stick jump from 0 to 1 reaches the animator over several steps rather than
    // at once.
    m_animator->SetFloat("Forward", forwardMove, kDampTime, dt);
    m_animator->SetFloat("Turn", turnMove, kDampTime, dt);
}

void DragonAniamtor::fireAtatck() {
    m_animator->SetTrigger("Attack");
}

void DragonAniamtor::fireBallAttack() {
    m_animator->SetTrigger("AttackBall");
}

void DragonAniamtor::DoAttack() {
    fireAttack->SetActive(true);
    fireAttack->RequireComponent<ParticleSystem>("ParticleSystem for DragonAniamtor.fireAttack").Play();
    damageCollider->SetActive(true);
    StartCoroutine(StopAttack());
}

Routine DragonAniamtor::StopAttack() {
    // This is scaled time: while the game is paused by a time scale of 0 the breath doesn't run
    // out.
    co_await WaitForSeconds(kBreathSeconds);
    fireAttack->RequireComponent<ParticleSystem>("ParticleSystem for DragonAniamtor.fireAttack").Stop();
    fireAttack->SetActive(false);
    damageCollider->SetActive(false);
}

void DragonAniamtor::Describe(TypeInfo<DragonAniamtor>& t) {
    t.Field("forwardMove", &DragonAniamtor::forwardMove)
        .Field("turnMove", &DragonAniamtor::turnMove)
        .Field("m_animator", &DragonAniamtor::m_animator)
        .Field("damageCollider", &DragonAniamtor::damageCollider)
        .Field("fireAttack", &DragonAniamtor::fireAttack);
    t.Op("UpdateAnimator", &DragonAniamtor::UpdateAnimator)
        .Op("fireAtatck", &DragonAniamtor::fireAtatck)
        .Op("fireBallAttack", &DragonAniamtor::fireBallAttack)
        .Op("DoAttack", &DragonAniamtor::DoAttack)
        .Op("StopAttack", &DragonAniamtor::StopAttack);
}
