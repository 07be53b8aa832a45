/*
 * Turns trigger contacts into damage: a contact on the right layer, while armed, picks the target,
 * plays a reaction and has the PlayerController send the damage. Attack must be set again before
 * each further hit.
 */
#include "player/HitBoxDamage.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

using namespace mm;

void HitBoxDamage::Awake() {
    Control = GetComponentInParent<PlayerController>();
}

void HitBoxDamage::OnTriggerEnter(Collider& other) {
    GameObject* target = other.gameObject();
    if (target->layer != LayerNumber || !Attack) return;
    // Set before GiveDamage below, which sends to whatever Target holds.
    Control->Target = target;
    Attack = false;  // one hit per arming, however many enemies the volume touches
    if (IsSpecial) {
        // A special hit runs the listeners added by SpecialAttack in place of the target's "Hit"
        // reaction.
        TriggerEnter.Invoke(this);
    } else if (auto* reaction = target->GetComponent<Animator>()) {
        reaction->SetTrigger("Hit");
    }
    Control->GiveDamage(DamageAmount);
}

void HitBoxDamage::Describe(TypeInfo<HitBoxDamage>& t) {
    t.Field("Attack", &HitBoxDamage::Attack)
        .Field("IsSpecial", &HitBoxDamage::IsSpecial)
        .Field("Type", &HitBoxDamage::Type)
        .Field("TriggerEnter", &HitBoxDamage::TriggerEnter)
        .Field("DamageAmount", &HitBoxDamage::DamageAmount)
        .Field("LayerNumber", &HitBoxDamage::LayerNumber)
        .Field("Control", &HitBoxDamage::Control);
}
