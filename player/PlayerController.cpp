/*
 * Ties the robot's attack type to its buttons, animator and gun. Enabling the robot rebuilds the
 * hit-box lists, switches their colliders off and shows the fitting buttons; Start fetches the
 * components and fills the clip table. Update then turns the state of the "FireBullets" button
 * into animator flags or into starting and stopping the fire, while the aiming calls in
 * FixedUpdate and LateUpdate run only in shooting mode. Attack and shootingMode are the shared
 * state that decides which branch is taken.
 */
#include "player/PlayerController.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/SwordTrail.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "player/HitBoxDamage.h"
#include "player/ThirdPersonUserControl.h"

using namespace mm;

namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    go->SetActive(on);
}
}  // namespace

void PlayerController::OnEnable() {
    // Runs at every enabling, so controls hidden earlier come back. RetrieveAllCollider has to
    // precede DisableAllCollider, which walks the list it fills. None of the four calls uses a
    // component fetched in Start.
    EnableAllControlles();
    RetrieveAllCollider();
    DisableAllCollider();
    UpdateUIAccordingToType();
}

void PlayerController::Start() {
    tpu = GetComponent<ThirdPersonUserControl>();
    anime = GetComponent<Animator>();
    myAudio = GetComponent<AudioSource>();
    // The path is fixed: another object placed first on either level of the rig would be searched
    // for the Camera instead.
    camComponent = mainCam->GetChild(0)->GetChild(0)->GetComponent<Camera>();
    // Copied once here, so a later change of fireRate does not reach the particles by itself.
    bullets->emissionRate = fireRate;
    OverrideAnimationSpecial();
    OverrideAnimation();
}

void PlayerController::Update() {
    if (TouchInput::GetButton("FireBullets")) {
        anime->SetInteger("Special", GlobalRandom().Range(0, 10));
        // In the last branch, the groundShooting test lets a held key start the fire once instead
        // of in every frame.
        if (Attack == AttackType::Sword)
            anime->SetBool("Sword", true);
        else if (Attack == AttackType::Melee)
            anime->SetBool("Melee", true);
        else if (shootingMode && !groundShooting && Input::GetButton("FireBullets"))
            ShootBullet();  // the fire keys; the on-screen fire button starts the fire through its click
    } else {
        // Release clears the flag of the current type; the groundShooting test keeps StopFiring
        // out of frames in which the gun is not firing.
        if (Attack == AttackType::Sword)
            anime->SetBool("Sword", false);
        else if (Attack == AttackType::Melee)
            anime->SetBool("Melee", false);
        else if (groundShooting)
            StopFiring();
    }
    if (shootingMode) ReturnToMount();
}

void PlayerController::FixedUpdate() {
    if (shootingMode) Aim();
}

void PlayerController::LateUpdate() {
    // LateUpdate follows Update, so ReturnToMount has already run in this frame.
    if (shootingMode) FollowAim();
}

void PlayerController::EnableAllControlles() {
    for (const auto& c : disableControlles) SetActive(c, true);
}

void PlayerController::DisableAllControlles() {
    for (const auto& c : disableControlles) SetActive(c, false);
}

void PlayerController::UpdateUIAccordingToType() {
    switch (Attack) {
        case AttackType::Melee:
            SetActive(PunchButton, true);
            break;
        case AttackType::Shoot:
            SetActive(FireBulletButton, true);
            SetActive(PunchButton, false);
            break;
        case AttackType::Sword:
            // The sword hides the toggle of shooting mode and shares the attack button with melee.
            fireModeBtn->gameObject()->SetActive(false);
            SetActive(PunchButton, true);
            break;
    }
}

void PlayerController::UpdateEnum(int drop) {
    // Other indexes keep Attack as it is and just refresh the buttons.
    if (drop >= 0 && drop <= 2) {
        Attack = static_cast<AttackType>(drop);
        // GroundShootingMode toggles, so it is called only while the mode is on; otherwise a
        // change of type would enter it.
        if (shootingMode) GroundShootingMode();
    }
    UpdateUIAccordingToType();
}

void PlayerController::RetrieveAllCollider() {
    // Searching from the first child leaves out colliders on the robot object itself, so
    // DisableAllCollider does not switch those off.
    GameObject* body = transform()->GetChild(0)->gameObject();
    // Emptied first because this runs at each enabling; without it, the entries would double.
    HitBox.clear();
    for (Collider* c : body->GetComponentsInChildren<Collider>()) HitBox.emplace_back(c);
    HitBoxDamageCache.clear();
    // The two lists come from separate searches. Their indexes match only while each object found
    // carries exactly one Collider and one HitBoxDamage.
    for (HitBoxDamage* h : body->GetComponentsInChildren<HitBoxDamage>()) HitBoxDamageCache.emplace_back(h);
}

void PlayerController::DisableAllCollider() {
    for (const auto& c : HitBox)
        if (Collider* collider = c.Get()) collider->SetEnabled(false);
}

void PlayerController::LeftFoot() {
    myAudio->PlayOneShot(leftFootStep);
}

void PlayerController::RightFoot() {
    myAudio->PlayOneShot(rightFootStep);
}

std::string_view PlayerController::RowName(AnimationNameAttack row) {
    // Indexed by the enum's value, so the order must follow the declaration: Sword1 is 3 and
    // names[3] is "Sword1".
    static constexpr std::string_view names[] = {"Melee1", "Melee2", "MeleeSpecial",
                                                 "Sword1", "Sword2", "SwordSpecial"};
    const int i = static_cast<int>(row);
    // A value outside the enum, possible through a cast, gets an empty name instead of a read past
    // the table.
    return i >= 0 && i < 6 ? names[i] : std::string_view{};
}

std::string_view PlayerController::RowName(AnimationName row) {
    static constexpr std::string_view names[] = {"Special1", "Special2", "Special3", "Special4", "Special5",
                                                 "Special6", "Special7", "Special8", "Special9", "Special10"};
    const int i = static_cast<int>(row);
    return i >= 0 && i < 10 ? names[i] : std::string_view{};
}

void PlayerController::RegisterEnums() {
    RegisterEnum<AttackType>({{"Melee", 0}, {"Shoot", 1}, {"Sword", 2}});
    std::vector<std::pair<std::string, int>> attacks, specials;
    // Names come from RowName, so content, states and placeholder clips share one spelling. A new
    // row needs the name table, the bound in RowName and this loop's limit changed together.
    for (int i = 0; i < 6; ++i) attacks.emplace_back(RowName(static_cast<AnimationNameAttack>(i)), i);
    for (int i = 0; i < 10; ++i) specials.emplace_back(RowName(static_cast<AnimationName>(i)), i);
    RegisterEnum<AnimationNameAttack>(std::move(attacks));
    RegisterEnum<AnimationName>(std::move(specials));
    // These pairs are written by hand and have to follow the values in ColliderType.
    RegisterEnum<ColliderType>(
        {{"RightHand", 0}, {"LeftHand", 1}, {"RightKick", 2}, {"LeftKick", 3}, {"Sword", 4}, {"Base", 5}});
}

void PlayerController::AnimationOverrideBaseAttack::Describe(TypeInfo<AnimationOverrideBaseAttack>& t) {
    t.Field("ClipName", &AnimationOverrideBaseAttack::ClipName)
        .Field("Type", &AnimationOverrideBaseAttack::Type)
        .Field("Clip", &AnimationOverrideBaseAttack::Clip)
        .Field("Damage", &AnimationOverrideBaseAttack::Damage);
}

void PlayerController::AnimationOverride::Describe(TypeInfo<AnimationOverride>& t) {
    t.Field("ClipName", &AnimationOverride::ClipName)
        .Field("Type", &AnimationOverride::Type)
        .Field("Clip", &AnimationOverride::Clip)
        .Field("Damage", &AnimationOverride::Damage);
}

void PlayerController::Describe(TypeInfo<PlayerController>& t) {
    using P = PlayerController;
    // The strings are the names content uses, so renaming a member is harmless only while its
    // string stays.
    t.Field("Attack", &P::Attack)
        .Field("EnemyLayer", &P::EnemyLayer)
        .Field("maxSpecialState", &P::maxSpecialState)
        .Field("chacheIndexforSpecial", &P::chacheIndexforSpecial)
        .Field("Target", &P::Target)
        .Field("HitBox", &P::HitBox)
        .Field("HitBoxDamageCache", &P::HitBoxDamageCache)
        .Field("anime", &P::anime)
        .Field("overrideController", &P::overrideController)
        .Field("BaseAttackAnimationOverrideController", &P::BaseAttackAnimationOverrideController)
        .Field("SpecialAnimationOverrideController", &P::SpecialAnimationOverrideController)
        .Field("Trail", &P::Trail)
        .Field("PunchButton", &P::PunchButton)
        .Field("FireBulletButton", &P::FireBulletButton)
        .Field("fireModeBtn", &P::fireModeBtn)
        .Field("touchPannal", &P::touchPannal)
        .Field("stompButton", &P::stompButton)
        .Field("missileButton", &P::missileButton)
        .Field("TransformBtn", &P::TransformBtn)
        .Field("jumpBtn", &P::jumpBtn)
        .Field("disableControlles", &P::disableControlles)
        .Field("overRideSprite", &P::overRideSprite)
        .Field("shootingMode", &P::shootingMode)
        .Field("groundShooting", &P::groundShooting)
        .Field("gunMesh", &P::gunMesh)
        .Field("crossHair", &P::crossHair)
        .Field("muzzle", &P::muzzle)
        .Field("bullets", &P::bullets)
        .Field("bulletSpawnPoint", &P::bulletSpawnPoint)
        .Field("fireRate", &P::fireRate)
        .Field("DamageShooting", &P::DamageShooting)
        .Field("layerMask", &P::layerMask)
        .Field("Range", &P::Range)
        .Field("Red", &P::Red)
        .Field("Green", &P::Green)
        .Field("playerUperBody", &P::playerUperBody)
        .Field("uperBodyRotation", &P::uperBodyRotation)
        .Field("dumyUperRotation", &P::dumyUperRotation)
        .Field("camShakeBackSpeed", &P::camShakeBackSpeed)
        .Field("mainCam", &P::mainCam)
        .Field("camTargetObject", &P::camTargetObject)
        .Field("camComponent", &P::camComponent)
        .Field("myAudio", &P::myAudio)
        .Field("leftFootStep", &P::leftFootStep)
        .Field("rightFootStep", &P::rightFootStep)
        .Field("tpu", &P::tpu);
    // SpecialAttack and ShakeCamera are bound to their wrappers, because content passes at most
    // one argument: none arrives as 0 and picks a random special, and the shake takes both numbers
    // in one text.
    t.Op("EnableAllControlles", &P::EnableAllControlles)
        .Op("DisableAllControlles", &P::DisableAllControlles)
        .Op("UpdateUIAccordingToType", &P::UpdateUIAccordingToType)
        .Op("UpdateEnum", &P::UpdateEnum)
        .Op("RetrieveAllCollider", &P::RetrieveAllCollider)
        .Op("DisableAllCollider", &P::DisableAllCollider)
        .Op("LeftFoot", &P::LeftFoot)
        .Op("RightFoot", &P::RightFoot)
        .Op("OverrideAnimation", &P::OverrideAnimation)
        .Op("OverrideAnimationSpecial", &P::OverrideAnimationSpecial)
        .Op("SpecialAttack", &P::SpecialAttackOp)
        .Op("RemoveAllListenerForSpecial", &P::RemoveAllListenerForSpecial)
        .Op("GiveDamage", &P::GiveDamage)
        .Op("SpecialDamage", &P::SpecialDamage)
        .Op("Hit", &P::Hit)
        .Op("ShowTrail", &P::ShowTrail)
        .Op("HideTrail", &P::HideTrail)
        .Op("ShakeCamera", &P::ShakeCameraOp)
        .Op("GroundShootingMode", &P::GroundShootingMode)
        .Op("ShootBullet", &P::ShootBullet);
}
