/*
 * Watches the motor's grounded flag each frame and turns the change from air to ground into one
 * timed blast. A robot that starts on the ground with blast false gets one at once.
 */
#include "player/JumpPower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "player/ThirdPersonCharacter.h"

using namespace mm;

void JumpPower::Start() {
    motor_ = GetComponent<ThirdPersonCharacter>();
}

void JumpPower::Update() {
    if (motor_->m_IsGrounded) {
        if (!blast) {
            partcile->SetActive(true);
            colider->SetActive(true);
            blast = true;
            StartCoroutine(CloseAll());
        }
    } else {
        // Leaving the ground arms the next landing.
        blast = false;
    }
}

Routine JumpPower::CloseAll() {
    co_await WaitForSecondsRealtime(kBlastSeconds);
    partcile->SetActive(false);
    colider->SetActive(false);
}

void JumpPower::Describe(TypeInfo<JumpPower>& t) {
    t.Field("partcile", &JumpPower::partcile).Field("colider", &JumpPower::colider).Field("blast", &JumpPower::blast);
    t.Op("CloseAll", &JumpPower::CloseAll);
}
