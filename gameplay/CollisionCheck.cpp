/*
 * Picks a reaction from the layer of the object that owns the entering collider: an enemy is sent
 * a damage message, a loose body is pushed away, and an object on another layer is left alone.
 */
#include "gameplay/CollisionCheck.h"

#include "gameplay/EnemyHealthManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace mm;

void CollisionCheck::OnTriggerEnter(Collider& other) {
    GameObject* touched = other.gameObject();
    if (touched->layer == kEnemyLayer || touched->layer == kEnemyVehicleLayer) {
        // Without the health component an object on an enemy layer is passed over silently.
        if (touched->GetComponent<EnemyHealthManager>())
            touched->SendMessage("ReceiveDamage", Arg{kCrushDamage}, false);
    } else if (touched->layer == kLooseBodyLayer) {
        touched->RequireComponent<Rigidbody>("Rigidbody to push (it is on the loose-body layer)")
            .AddExplosionForce(kPushForce, transform()->position(), kPushRadius, 0, ForceMode::Force);
    }
}

void CollisionCheck::Describe(TypeInfo<CollisionCheck>& /*t*/) {}
