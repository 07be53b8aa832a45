#pragma once
// A hit box on a limb or weapon of the robot: a trigger volume that, while armed, turns the first
// contact on the enemy layer into one hit.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiEvent.h"
#include "player/ColliderType.h"

class PlayerController;

/// One hit box; armed and disarmed by the attack state hooks.
class HitBoxDamage : public mm::Behaviour, public mm::TriggerReceiver {
public:
    bool Attack = false;                          ///< armed: the next qualifying contact is a hit
    bool IsSpecial = false;                       ///< serving a special attack
    ColliderType Type = ColliderType::RightHand;  ///< which limb or weapon
    mm::UiEvent<> TriggerEnter;                   ///< called on a special hit (bindings, then run-time listeners)
    float DamageAmount = 0;                       ///< damage sent with a hit
    int LayerNumber = 0;                          ///< layer a contact must be on to count
    mm::Ref<PlayerController> Control;            ///< controller on this object or the nearest ancestor

    void Awake() override;
    void OnTriggerEnter(mm::Collider& other) override;

    static void Describe(mm::TypeInfo<HitBoxDamage>& t);
};
