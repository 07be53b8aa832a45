// The robot's shooting mode: the mode switch, aiming with the look camera, firing and the body that
// follows the camera.
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/SdlDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/FollowCamera.h"
#include "player/Mortal.h"
#include "player/PlayerController.h"
#include "player/SmoothMouseLook.h"
#include "player/ThirdPersonUserControl.h"

using namespace mm;

namespace {
constexpr float kGunResetAngle = 100;  // |angle - 180| below this (angle above 80 degrees) resets the gun

void SetActive(const Ref<GameObject>& go, bool on) {
    go->SetActive(on);
}

// Yields a reference into the button's own Image, so setting overrideSprite on the result changes
// the button on screen.
Image& ButtonImage(const Ref<Button>& button) {
    return *Ref<Image>(button->GetComponent<Image>());
}
}  // namespace

void PlayerController::GroundShootingMode() {
    if (shootingMode)
        LeaveShootingMode();
    else
        EnterShootingMode();
}

// Exactly one of the two camera drivers is left enabled, and the outgoing one is switched off
// first so they do not both move the rig. ResetCam must accompany enabling:
// SmoothMouseLook::OnEnable also sets dzAiming but schedules nothing to clear it, while ResetCam
// queues the Smooth call that lets look input through again.
void PlayerController::SetCameraComponents(bool look) {
    GameObject* rig = mainCam->gameObject();
    auto& follow = *Ref<FollowCamera>(rig->GetComponent<FollowCamera>());
    auto& mouseLook = *Ref<SmoothMouseLook>(rig->GetComponent<SmoothMouseLook>());
    if (look) {
        follow.SetEnabled(false);
        mouseLook.ResetCam();
        mouseLook.SetEnabled(true);
    } else {
        mouseLook.SetEnabled(false);
        follow.SetEnabled(true);
    }
}

void PlayerController::EnterShootingMode() {
    Attack = AttackType::Shoot;
    shootingMode = true;
    tpu->takeHorizontalInput = false;
    SetCameraComponents(true);
    // Entry 1 is the shooting mount, so the list must hold at least two entries before it is
    // indexed.
    if (camTargetObject.size() < 2) throw MissingReference("PlayerController.camTargetObject needs a mount at entry 1");
    mainCam->SetParent(camTargetObject[1].Get());
    // A zero local pose puts the camera exactly on the mount; ReturnToMount later eases back to
    // this same zero.
    mainCam->SetLocalPosition(Vector3::zero());
    mainCam->SetLocalRotation(Quaternion::identity());
    anime->SetBool("Aim", true);
    SetActive(touchPannal, true);
    SetActive(crossHair, true);
    SetActive(TransformBtn, false);
    SetActive(jumpBtn, false);
    SetActive(FireBulletButton, true);
    SetActive(PunchButton, false);
    SetActive(stompButton, false);
    ButtonImage(fireModeBtn).overrideSprite = overRideSprite;
    // The missile button appears only when the stored value is 1; with nothing stored the default
    // 0 leaves it as it was.
    if (Settings().GetInt("bazokaActivated", 0) == 1) SetActive(missileButton, true);
    SetActive(gunMesh, true);
    DisableAllControlles();
}

void PlayerController::LeaveShootingMode() {
    Attack = AttackType::Melee;
    shootingMode = false;
    tpu->takeHorizontalInput = true;
    // The rig leaves the mount before FollowCamera is enabled, so the robot's body no longer
    // carries it along while the chase camera steers it.
    mainCam->SetParent(nullptr, true);
    SetCameraComponents(false);
    anime->SetBool("Aim", false);
    SetActive(touchPannal, false);
    SetActive(crossHair, false);
    SetActive(FireBulletButton, false);
    SetActive(PunchButton, true);
    SetActive(stompButton, true);
    ButtonImage(fireModeBtn).overrideSprite = nullptr;
    SetActive(missileButton, false);
    SetActive(gunMesh, false);
    SetActive(jumpBtn, true);
    SetActive(TransformBtn, true);
    Transform* cross = crossHair->transform();
    // Clears the offset PlaceCrossHair has built up, so the next session starts with a centred
    // cross hair. The two resets after it likewise drop the pitch written by FollowAim and any
    // turn of the bullet stream.
    if (auto* rect = crossHair->GetComponent<RectTransform>()) rect->anchoredPosition = Vector2::zero();
    cross->SetLocalPosition(Vector3::zero());
    dumyUperRotation->SetLocalEulerAngles(Vector3::zero());
    bullets->transform()->SetLocalEulerAngles(Vector3::zero());
    EnableAllControlles();
}

// Flag, animator bool and both effects stay on until StopFiring reverses them.
void PlayerController::ShootBullet() {
    groundShooting = true;
    anime->SetBool("Shoot", true);
    GiveDamage(DamageShooting);  // once per press: the stream itself is only seen
    bullets->Play();
    muzzle->Play();
}

void PlayerController::StopFiring() {
    groundShooting = false;
    anime->SetBool("Shoot", false);
    bullets->Stop();
    muzzle->Stop();
    // The spawn point may have no child, so the count is checked before the first one is put back
    // at its origin.
    if (bulletSpawnPoint->childCount() > 0) bulletSpawnPoint->GetChild(0)->SetLocalPosition(Vector3::zero());
}

// Null, an untagged object and a tagged one without a Mortal all count as not alive, so Aim shows
// them green.
bool PlayerController::IsLiveEnemy(const GameObject* go) {
    if (!go || !(go->CompareTag("Enemy") || go->CompareTag("EnemyCar"))) return false;
    const Mortal* health = go->GetComponent<Mortal>();
    return health && health->IsAlive();
}

void PlayerController::TintCrossHair(const Color& c) {
    if (auto* image = crossHair->GetComponent<Image>()) image->color = c;
}

// With a RectTransform the cross hair is moved by the difference between wanted and current
// centre, whatever its anchors are: from (400, 300) to (450, 280) adds (50, -20). Repeating the
// same point adds nothing.
void PlayerController::PlaceCrossHair(Vector3 worldPoint) {
    const Vector2 screen = input::ScreenSize();
    const Vector3 p = camComponent->WorldToScreenPoint(worldPoint, screen);
    if (auto* rect = crossHair->GetComponent<RectTransform>()) {
        const Vector2 now = rect->GetWorldRect(screen).center();
        rect->anchoredPosition += Vector2{p.x, p.y} - now;
    } else {
        crossHair->transform()->SetPosition({p.x, p.y, 0});
    }
}

// Casts from the camera, not the gun, then turns the gun towards the point found. On a miss only
// the tint changes: cross hair position, gun direction and Target keep their last values.
void PlayerController::Aim() {
    Transform* rig = mainCam.operator->();
    if (!Physics::Raycast(rig->position(), rig->forward(), &hit, Range, layerMask.value)) {
        TintCrossHair(Green);
        return;
    }
    PlaceCrossHair(hit.point);
    Transform* gun = bulletSpawnPoint.operator->();
    gun->LookAt(hit.point);
    Target = hit.gameObject();
    TintCrossHair(IsLiveEnemy(hit.gameObject()) ? Red : Green);
    // A hit point beside or behind the muzzle would swing the gun away from the view. An angle of
    // 90 gives |90 - 180| = 90, below 100, and resets it; 60 gives 120 and keeps the aim.
    const float a = Vector3::Angle(rig->forward(), gun->forward());
    if (Mathf::Abs(a - 180.0f) < kGunResetAngle) gun->SetLocalEulerAngles(Vector3::zero());
}

// The upper body takes the pitch stored by an earlier call, since the rig's pitch is copied only
// at the end: if the rig goes from 10 to 20 degrees, this call bends by 10 and the next by 20. The
// robot itself takes only yaw, which keeps it upright.
void PlayerController::FollowAim() {
    Transform* rig = mainCam.operator->();
    Transform* pitch = dumyUperRotation.operator->();
    uperBodyRotation.z = pitch->eulerAngles().x;
    playerUperBody->SetLocalEulerAngles(uperBodyRotation);
    transform()->SetRotation(Quaternion::Euler(0, rig->eulerAngles().y, 0));
    // Read after the body has turned, so the yaw and roll written back are the current ones.
    const Vector3 own = pitch->eulerAngles();
    pitch->SetEulerAngles({rig->eulerAngles().x, own.y, own.z});
}

void PlayerController::ReturnToMount() {
    Transform* rig = mainCam.operator->();
    // The clamp stops a long frame from overshooting the mount. At speed 5 and 0.02 s, t is 0.1,
    // so an offset of 1 m shrinks to 0.9 m.
    const float t = Mathf::Clamp01(Time::deltaTime() * camShakeBackSpeed);
    rig->SetLocalPosition(Vector3::Lerp(rig->localPosition(), Vector3::zero(), t));
}
