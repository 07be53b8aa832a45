#pragma once
// The damage volume of a fire attack (the dragon's breath, the animal's fire): every enemy that enters
// it gets "ReceiveDamage" with `damage`. One flag for the whole volume keeps enemy vehicles from being
// hit again while any enemy is inside.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

/// Trigger volume that sends "ReceiveDamage" to entering enemies.
class FireDamage : public mm::Behaviour, public mm::TriggerReceiver {
public:
    float damage = 0;       ///< health taken from each target per entry
    bool inAttack = false;  ///< set by a hit, cleared when an enemy leaves; blocks hits on vehicles while set

    void OnTriggerEnter(mm::Collider& other) override;
    void OnTriggerExit(mm::Collider& other) override;

    static void Describe(mm::TypeInfo<FireDamage>& t);
};
