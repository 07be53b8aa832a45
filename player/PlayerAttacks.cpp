// The robot's melee, sword and special attacks: clip tables, hit-box lookups, damage and the trail.
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/packages/SwordTrail.h"
#include "player/HitBoxDamage.h"
#include "player/PlayerController.h"
#include "player/ShakeObject.h"

using namespace mm;

namespace {
constexpr float kSpecialShakePower = 0.08f;    // metres
constexpr float kSpecialShakeDuration = 0.2f;  // seconds
}  // namespace

void PlayerController::OverrideAnimation() {
    // Clips are keyed by row name, so the order of this table does not matter here.
    for (const auto& e : BaseAttackAnimationOverrideController)
        overrideController->SetClip(std::string(RowName(e.ClipName)), e.Clip);
}

void PlayerController::OverrideAnimationSpecial() {
    // SpecialAttack picks an entry by its position, so reordering this table changes which number
    // gets which hit box and damage, though the clips written here stay the same.
    for (const auto& e : SpecialAnimationOverrideController)
        overrideController->SetClip(std::string(RowName(e.ClipName)), e.Clip);
}

int PlayerController::GiveIndex(ColliderType Type) const {
    for (size_t i = 0; i < HitBoxDamageCache.size(); ++i)
        if (const HitBoxDamage* h = HitBoxDamageCache[i].Get(); h && h->Type == Type) return static_cast<int>(i);
    // 0 is also the index of a real first box and the answer for an empty cache, so callers check
    // it against the size before using it.
    return 0;
}

int PlayerController::GiveIndex(const AnimatorStateInfo& Info) const {
    for (size_t i = 0; i < BaseAttackAnimationOverrideController.size(); ++i)
        if (Info.IsName(RowName(BaseAttackAnimationOverrideController[i].ClipName))) return static_cast<int>(i);
    return 0;
}

void PlayerController::SpecialAttack() {
    // The upper bound is exclusive: with maxSpecialState 3 the draw gives 1, 2 or 3.
    SpecialAttack(GlobalRandom().Range(1, maxSpecialState + 1));
}

void PlayerController::SpecialAttack(int Num) {
    const int count = static_cast<int>(SpecialAnimationOverrideController.size());
    // Numbers start at 1: with 3 entries, 1 to 3 pass, while 0 and 4 are logged and start nothing.
    if (Num < 1 || Num > count) {
        LogError(name() + ": PlayerController.SpecialAttack(" + std::to_string(Num) +
                 ") has no such special; SpecialAnimationOverrideController has " + std::to_string(count) + " entries");
        return;
    }
    // Kept so that RemoveAllListenerForSpecial can look up the same hit box later.
    chacheIndexforSpecial = Num;
    const AnimationOverride& e = SpecialAnimationOverrideController[static_cast<size_t>(Num - 1)];
    const int h = GiveIndex(e.Type);
    if (h < static_cast<int>(HitBoxDamageCache.size())) {
        Ref<PlayerController> self(this);
        const float damage = e.Damage;
        // The listener outlives this call, so it copies the damage and checks its Ref before use.
        // Each special adds one more; they pile up on the box until RemoveAllListenerForSpecial
        // clears them.
        HitBoxDamageCache[static_cast<size_t>(h)]->TriggerEnter.AddListener([self, damage] {
            if (PlayerController* c = self.Get()) c->SpecialDamage(damage);
        });
    }
    anime->SetInteger("SpecialBase", Num);
    ShakeCamera(kSpecialShakePower, kSpecialShakeDuration);
}

void PlayerController::SpecialAttackOp(int Num) {
    // A binding without an argument passes 0: the special button's random special.
    if (Num == 0)
        SpecialAttack();
    else
        SpecialAttack(Num);
}

void PlayerController::RemoveAllListenerForSpecial() {
    // Before the first special the number is 0, the index becomes -1 and nothing is removed.
    const int index = chacheIndexforSpecial - 1;
    if (index < 0 || index >= static_cast<int>(SpecialAnimationOverrideController.size())) return;
    const int h = GiveIndex(SpecialAnimationOverrideController[static_cast<size_t>(index)].Type);
    if (h < static_cast<int>(HitBoxDamageCache.size()))
        if (HitBoxDamage* box = HitBoxDamageCache[static_cast<size_t>(h)].Get()) box->TriggerEnter.RemoveAllListeners();
}

void PlayerController::GiveDamage(float Damage) {
    // The target is whatever was hit or aimed at last; with none, the damage is dropped.
    if (GameObject* target = Target.Get()) target->SendMessage("ReceiveDamage", Arg{Damage}, false);
}

void PlayerController::SpecialDamage(float) {}

void PlayerController::Hit() {}

void PlayerController::ShowTrail(float timeScale) {
    Trail->SetEmission(true);
    // The scale applies to the whole game, so each ShowTrail needs a HideTrail after it. The
    // real-time waits of HealthManager and JumpPower keep their length meanwhile.
    Time::SetTimeScale(timeScale);
}

void PlayerController::ShakeCamera(float shakePower, float shakeDuration) {
    mainCam->gameObject()
        ->RequireComponent<ShakeObject>("ShakeObject to shake the camera")
        .ShakeCamera(shakePower, shakeDuration);
}

void PlayerController::ShakeCameraOp(std::string powerAndDuration) {
    float power = 0, duration = 0;
    // "0.08 0.2" gives power 0.08 and duration 0.2; text that does not parse is logged and shakes
    // nothing.
    if (!ShakeObject::ParseShake(powerAndDuration, power, duration)) {
        LogError(name() + ": PlayerController.ShakeCamera takes \"power duration\" (two numbers), not \"" +
                 powerAndDuration + "\"");
        return;
    }
    ShakeCamera(power, duration);
}

void PlayerController::HideTrail() {
    Trail->SetEmission(false);
    Time::SetTimeScale(1);
}
