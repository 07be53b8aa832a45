/*
 * Turns look input into accumulated yaw and pitch and blends the rig towards the resulting
 * orientation. OnEnable and ResetCam both zero the angles and block input, but take their base
 * from the robot and the rig respectively; Smooth unblocks input. LateUpdate then applies the
 * angles to that base, so no error builds up from frame to frame.
 */
#include "player/SmoothMouseLook.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/PlayerSettings.h"

using namespace mm;

void SmoothMouseLook::OnEnable() {
    if (auto* body = GetComponent<Rigidbody>()) body->SetFreezeRotation(true);
    // playerObj must be set before enabling. Its roll is dropped so the view starts level.
    const Vector3 e = playerObj->eulerAngles();
    originalRotation = Quaternion::Euler(e.x, e.y, 0);
    // The player's camera sensitivity scales the design value.
    sensitivityAmt = sensitivity * static_cast<float>(CurrentPlayerSettings().cameraSensitivity) / 100.0f;
    rotationX = rotationY = 0;
    dzAiming = true;
}

void SmoothMouseLook::ResetCam() {
    originalRotation = transform()->rotation();
    rotationX = rotationY = 0;
    dzAiming = true;
    // The method is named by string, so renaming Smooth means changing this text as well, or input
    // stays blocked.
    Invoke("Smooth", kResetPause);
}

void SmoothMouseLook::Smooth() {
    dzAiming = false;
}

// 400 becomes 40 before clamping, and -370 becomes -10.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothMouseLook::LateUpdate() {
    const float scale = Time::timeScale();
    const float smoothDt = Time::smoothDeltaTime();
    // A paused game has nothing to blend, and scale is a divisor below.
    if (scale <= 0 || smoothDt <= 0) return;
    if (!dzAiming) {
        rotationX += TouchInput::GetAxis("Mouse X") * sensitivityAmt * scale;
        const float pitch = TouchInput::GetAxis("Mouse Y") * sensitivityAmt * scale;
        // The player's invert look swaps whatever the rig was designed with.
        const bool inverted = invertVerticalLook != CurrentPlayerSettings().invertLook;
        // Two inversions cancel: input is flipped only when exactly one of the flags is set.
        rotationY += inverted ? -pitch : pitch;
    }
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    if (thirdPerson) return;
    // Yaw comes first and pitch turns about the already yawed left axis, so looking around adds no
    // roll to the base.
    const Quaternion look = originalRotation * Quaternion::AngleAxis(rotationX, Vector3::up()) *
                            Quaternion::AngleAxis(rotationY, Vector3::left());
    // Dividing by scale cancels slow motion: 1/60 s at scale 1 and 1/120 s at scale 0.5 both give
    // t = 0.35 for smoothSpeed 0.35.
    const float t = Mathf::Clamp01(smoothSpeed * smoothDt * 60 / scale);
    transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), look, t));
}

void SmoothMouseLook::Describe(TypeInfo<SmoothMouseLook>& t) {
    t.Field("playerObj", &SmoothMouseLook::playerObj)
        .Field("sensitivity", &SmoothMouseLook::sensitivity)
        .Field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt)
        .Field("minimumY", &SmoothMouseLook::minimumY)
        .Field("maximumY", &SmoothMouseLook::maximumY)
        .Field("rotationX", &SmoothMouseLook::rotationX)
        .Field("rotationY", &SmoothMouseLook::rotationY)
        .Field("originalRotation", &SmoothMouseLook::originalRotation)
        .Field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .Field("dzAiming", &SmoothMouseLook::dzAiming)
        .Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook)
        .Field("thirdPerson", &SmoothMouseLook::thirdPerson);
    t.Op("ResetCam", &SmoothMouseLook::ResetCam).Op("Smooth", &SmoothMouseLook::Smooth);
}
