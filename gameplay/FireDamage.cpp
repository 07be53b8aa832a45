/*
 * Turns trigger entries into damage messages, with inAttack shared by all targets in the volume.
 */
#include "gameplay/FireDamage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

using namespace mm;

void FireDamage::OnTriggerEnter(Collider& other) {
    GameObject* target = other.gameObject();
    const bool onFoot = target->CompareTag("Enemy");
    // Enemies on foot pass whatever the flag says; a vehicle passes only while it is clear. So a
    // vehicle entering just after an enemy on foot takes nothing.
    if (!onFoot && !(target->CompareTag("EnemyCar") && !inAttack)) return;
    inAttack = true;
    target->SendMessage("ReceiveDamage", Arg{damage}, false);
}

void FireDamage::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Enemy") || other.CompareTag("EnemyCar")) inAttack = false;
}

void FireDamage::Describe(TypeInfo<FireDamage>& t) {
    t.Field("damage", &FireDamage::damage).Field("inAttack", &FireDamage::inAttack);
}
